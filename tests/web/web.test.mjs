// The web build in Debian's chromium, headless, driven through the DevTools protocol. Serves
// build/web (and the recorded solutions under /solutions/), then loads the page as a phone
// would: the title drawn, touch buttons, a solution played to the next scene, the level's
// colours on screen, the progress kept over a reload. Prints the page's figures (start to
// title, download size, time per frame) as `figure:` lines.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';
import { decodePng } from './png.mjs';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const webDir = path.join(root, 'build/web');
const nativeBinary = process.env.SL_NATIVE_BINARY || path.join(root, 'build/ci/stretchling');
const project = JSON.parse(fs.readFileSync(path.join(root, 'project.json'), 'utf8'));
const touchRect = (name) => project.bindings.touch.find((b) => b.name === name).rect;
const level = project.scenes[1].name; // the first level after the title
const nextLevel = project.scenes[2].name;
const W = 640, H = 360; // the viewport is the canvas's size, so the letterbox is 1:1

let server, base, browser, profileDir;

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
function serve(req, res) {
  const url = new URL(req.url, 'http://localhost');
  const [dir, rel] = url.pathname.startsWith('/solutions/')
    ? [path.join(root, 'tests/solutions'), url.pathname.slice('/solutions/'.length)]
    : [webDir, url.pathname === '/' ? 'index.html' : url.pathname.slice(1)];
  const file = path.join(dir, path.normalize(rel));
  if (!file.startsWith(dir + path.sep) || !fs.existsSync(file)) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(res);
}

before(async () => {
  profileDir = fs.mkdtempSync(path.join(os.tmpdir(), 'sl-chromium-'));
  server = http.createServer(serve);
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  base = `http://127.0.0.1:${server.address().port}/`;
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-default-apps', '--no-first-run', '--no-default-browser-check',
    '--disable-extensions', '--mute-audio', `--user-data-dir=${profileDir}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({ executablePath: process.env.SL_CHROMIUM || '/usr/bin/chromium',
    headless: true, args, defaultViewport: null });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  if (profileDir) fs.rmSync(profileDir, { recursive: true, force: true });
});

// A page sized like a phone held sideways, touch on (or `viewport`), its console lines
// collected; the sound contexts it makes are listed in window.soundContexts.
async function openPage(query = '', viewport = { width: W, height: H, deviceScaleFactor: 1,
  isMobile: true, hasTouch: true }) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => {
    const Native = window.AudioContext;
    window.soundContexts = [];
    window.AudioContext = function (options) {
      const ctx = new Native(options);
      window.soundContexts.push(ctx);
      return ctx;
    };
    window.AudioContext.prototype = Native.prototype;
  });
  await page.setViewport(viewport);
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => lines.push('pageerror: ' + e.message));
  await page.goto(base + query);
  return { page, lines };
}

const traceEvents = (lines) => lines.flatMap((l) => {
  try { return [JSON.parse(l)]; } catch { return []; }
});

async function waitFor(what, predicate, timeoutMs, lines) {
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    const found = await predicate();
    if (found) return found;
    await new Promise((r) => setTimeout(r, 50));
  }
  assert.fail(`timed out waiting for ${what}; console:\n${lines.slice(-20).join('\n')}`);
}

// What the input tests wait on. The body starts at rest on the ground: once the level has
// played a few frames it can walk and jump, however long the machine took to get there.
const underWay = (page, lines) => waitFor('the level under way', () => page.evaluate(
  () => window.stretchlingFrameTimes.length >= 10), 20000, lines);
const jumped = (lines) =>
  traceEvents(lines).some((e) => e.event === 'sound' && /jump/.test(e.clip));

// The colours that cover at least `share` of a native headless screenshot of `scene` at
// `frame`: the reference for what the browser must show.
function nativeColours(scene, frame, share = 0.02) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'sl-native-'));
  const shot = path.join(dir, 'shot.png');
  execFileSync(nativeBinary, ['--headless', '--project', root, '--scene', scene,
    '--frames', String(frame), '--screenshot', `${frame}:${shot}`], { stdio: 'pipe' });
  const { pixels } = decodePng(fs.readFileSync(shot));
  fs.rmSync(dir, { recursive: true });
  const counts = new Map();
  for (let i = 0; i < pixels.length; i += 4) {
    const key = (pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2];
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  const total = pixels.length / 4;
  return [...counts].filter(([, n]) => n / total >= share)
    .map(([key, n]) => ({ rgb: [key >> 16, (key >> 8) & 255, key & 255], share: n / total }));
}

// Share of `pixels` (RGBA) within 3 of each channel of `rgb`.
function shareOf(pixels, rgb) {
  let n = 0;
  for (let i = 0; i < pixels.length; i += 4)
    if (Math.abs(pixels[i] - rgb[0]) <= 3 && Math.abs(pixels[i + 1] - rgb[1]) <= 3 &&
        Math.abs(pixels[i + 2] - rgb[2]) <= 3) ++n;
  return n / (pixels.length / 4);
}

// Each reference colour must cover at least half its native share (touch buttons and text
// drawn over the window take the rest).
function missingColours(pixels, reference) {
  return reference.filter((c) => shareOf(pixels, c.rgb) < c.share / 2)
    .map((c) => `rgb(${c.rgb}) native ${(100 * c.share).toFixed(1)}%, page ${
      (100 * shareOf(pixels, c.rgb)).toFixed(1)}%`);
}

test('the title is drawn in the canvas, with the colours of the native title', async () => {
  const reference = nativeColours(project.firstScene, 30);
  assert.ok(reference.length >= 2, 'the native title shows at least two colours');
  const { page, lines } = await openPage();
  // Each frame's pixels are read right after the game drew them, before the browser shows
  // and clears them; the first frame holding the title's colours is timed from page start.
  await page.evaluate((ref) => {
    const wrapped = Module.postMainLoop;
    Module.postMainLoop = () => {
      wrapped();
      if (window.titleDrawnAt) return;
      const gl = Module.ctx;
      const w = gl.drawingBufferWidth, h = gl.drawingBufferHeight;
      const px = new Uint8Array(w * h * 4);
      gl.readPixels(0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, px);
      const near = (i, c) => Math.abs(px[i] - c[0]) <= 3 && Math.abs(px[i + 1] - c[1]) <= 3 &&
        Math.abs(px[i + 2] - c[2]) <= 3;
      const drawn = ref.every((c) => {
        let n = 0;
        for (let i = 0; i < px.length; i += 4) if (near(i, c.rgb)) ++n;
        return n / (w * h) >= c.share / 2;
      });
      if (drawn) window.titleDrawnAt = performance.now();
    };
  }, reference);
  const at = await waitFor('the title drawn', () => page.evaluate(() => window.titleDrawnAt),
    20000, lines);
  console.log(`figure: page start to title drawn ${Math.round(at)} ms`);
  await page.close();
});

// Below the game's 640 x 360 the nearest-filtered text would lose whole columns of pixels: with
// a mouse, a smaller window keeps the canvas (and its drawing buffer) at that size and scrolls
// to it; a larger one is filled.
test('the canvas is never smaller than the game, and fills a larger window', async () => {
  const desktop = (width, height) => ({ width, height, deviceScaleFactor: 1 });
  const { page, lines } = await openPage('', desktop(480, 270));
  const canvasAt = () => page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    const s = document.scrollingElement;
    return { css: [r.width, r.height], buffer: [c.width, c.height],
      scroll: [s.scrollWidth, s.scrollHeight] };
  });
  const settled = async (what, want) => waitFor(what, async () => {
    const at = await canvasAt();
    return want(at) ? at : null;
  }, 20000, lines);
  await waitFor('frames drawn', () => page.evaluate(() => window.stretchlingFrameTimes.length > 30),
    20000, lines);
  const small = await canvasAt();
  assert.ok(small.css[0] >= W && small.css[1] >= H, `canvas drawn at ${small.css}`);
  assert.ok(small.buffer[0] >= W && small.buffer[1] >= H, `drawing buffer ${small.buffer}`);
  assert.ok(small.scroll[0] >= W && small.scroll[1] >= H, `the page scrolls to ${small.scroll}`);
  await page.setViewport(desktop(1000, 600));
  const large = await settled('the canvas to fill the window', (at) => at.buffer[0] === 1000);
  assert.deepEqual(large, { css: [1000, 600], buffer: [1000, 600], scroll: [1000, 600] });
  await page.close();
  // A touch screen that small keeps the whole picture: a part scrolled away could not be
  // reached, the canvas taking the touches.
  const phone = await openPage('', { width: 480, height: 270, deviceScaleFactor: 1,
    isMobile: true, hasTouch: true });
  const fits = await waitFor('the canvas to fit the touch screen', () => phone.page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return r.width === 480 && r.height === 270 ? [r.width, r.height] : null;
  }), 20000, phone.lines);
  assert.deepEqual(fits, [480, 270]);
  await phone.page.close();
});

test('the download is the page, the script, the module and the data, compressed', () => {
  let raw = 0, gz = 0;
  for (const f of ['index.html', 'stretchling.js', 'stretchling.wasm', 'stretchling.data']) {
    const bytes = fs.readFileSync(path.join(webDir, f));
    raw += bytes.length;
    gz += zlib.gzipSync(bytes, { level: 9 }).length;
  }
  console.log(`figure: download ${(raw / 1e6).toFixed(2)} MB, ${(gz / 1e6).toFixed(2)} MB gzip`);
  assert.ok(gz > 0);
});

// The tap point of a touch button: canvas and page pixels agree at this viewport.
const centre = (name) => {
  const [x, y, w, h] = touchRect(name);
  return { x: x + w / 2, y: y + h / 2 };
};

async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map(([name, id]) => ({ ...centre(name), id })) });
}

test('touch: a finger holds Right while another taps Jump, and the touch starts the sound', async () => {
  const frames = 300;
  const run = async (withTouch) => {
    const { page, lines } = await openPage(`?scene=${level}&trace=1&frames=${frames}`);
    await waitFor('the level', () => traceEvents(lines).some((e) => e.event === 'scene'), 20000,
      lines);
    const soundStates = () => page.evaluate(() => window.soundContexts.map((c) => c.state));
    if (withTouch) {
      assert.ok((await soundStates()).every((st) => st === 'suspended'),
        'no sound before a gesture');
      const cdp = await page.createCDPSession();
      await underWay(page, lines);
      await touch(cdp, 'touchStart', [['Right', 1]]);
      await new Promise((r) => setTimeout(r, 300)); // Right held alone
      await touch(cdp, 'touchStart', [['Right', 1], ['Jump', 2]]);
      await waitFor('the jump', () => jumped(lines), 5000, lines);
      await touch(cdp, 'touchMove', [['Right', 1]]); // the Jump finger lifts
      await new Promise((r) => setTimeout(r, 500)); // Right held on
      await touch(cdp, 'touchEnd', []);
      await waitFor('the sound started by the touch', async () => {
        const states = await soundStates();
        return states.length > 0 && states.every((st) => st === 'running');
      }, 5000, lines);
    }
    const state = await waitFor('the final state',
      () => traceEvents(lines).find((e) => e.event === 'state'), 30000, lines);
    await page.close();
    return { state, lines };
  };
  const still = await run(false);
  const touched = await run(true);
  assert.ok(!jumped(still.lines), 'no jump without a touch');
  assert.ok(touched.state.player.x > still.state.player.x + 16,
    `the Right finger walked: x ${touched.state.player.x} against ${still.state.player.x}`);
});

test('keyboard: Space jumps, as on the desktop', async () => {
  const { page, lines } = await openPage(`?scene=${level}&trace=1`);
  await waitFor('the level', () => traceEvents(lines).some((e) => e.event === 'scene'), 20000,
    lines);
  await underWay(page, lines);
  assert.ok(!jumped(lines), 'no jump before the key');
  await page.keyboard.down('Space'); // held until the game has jumped
  await waitFor('the jump sound', () => jumped(lines), 5000, lines);
  await page.keyboard.up('Space');
  await page.close();
});

// The save file as the page's game sees it, once its storage is read; null when there is none.
const readSave = (page) => waitFor('the game started', () => page.evaluate(() => {
  if (!window.Module || !Module.calledRun) return undefined;
  try {
    return { save: JSON.parse(new TextDecoder().decode(Module.FS.readFile('/save/save.json'))) };
  } catch {
    return { save: null };
  }
}), 20000, []).then((r) => r.save);

// The save file as the browser's storage holds it (what a reload reads back), or null. The game
// mounts its save folder on IndexedDB: one database named after the folder, one record a file.
const keptSave = (page) => page.evaluate(() => new Promise((resolve) => {
  const open = indexedDB.open('/save');
  open.onerror = () => resolve(null);
  open.onsuccess = () => {
    const db = open.result;
    const done = (save) => { db.close(); resolve(save); };
    if (!db.objectStoreNames.contains('FILE_DATA')) return done(null);
    const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/save/save.json');
    get.onerror = () => done(null);
    get.onsuccess = () => {
      try {
        done(JSON.parse(new TextDecoder().decode(get.result.contents)));
      } catch {
        done(null);
      }
    };
  };
}));

test(`the solution of ${level} plays through to ${nextLevel}, and the finish is kept over a reload`,
  async () => {
    const { page, lines } = await openPage(
      `?scene=${level}&input=solutions/${level}.input&trace=1&headless=1`);
    const before = await readSave(page);
    assert.ok(!before || !(level in before.levels), 'a fresh browser has no finish kept');
    await waitFor(`the scene ${nextLevel}`, () => traceEvents(lines).some(
      (e) => e.event === 'scene' && e.name === nextLevel), 60000, lines);
    // The headless frames are the game's logic and physics alone (nothing is drawn).
    const times = await page.evaluate(() => window.stretchlingFrameTimes.slice(1));
    times.sort((a, b) => a - b);
    const mean = times.reduce((a, b) => a + b, 0) / times.length;
    console.log(`figure: logic and physics per frame over ${times.length} frames: median ${
      times[times.length >> 1].toFixed(3)} ms, mean ${mean.toFixed(3)} ms, 95th percentile ${
      times[Math.floor(times.length * 0.95)].toFixed(3)} ms`);

    // The copy to IndexedDB finishes after the frame that saved; a reload reads it back.
    await waitFor(`the finish of ${level} in IndexedDB`, async () => {
      const kept = await keptSave(page);
      return kept && level in kept.levels;
    }, 10000, lines);
    await page.goto(base); // the title, as a player comes back to it
    const after = await readSave(page);
    assert.ok(after && level in after.levels,
      `the finish of ${level} is kept: ${JSON.stringify(after)}`);
    await page.close();
  });

test(`a screenshot of ${level} shows the level's colours`, async () => {
  const reference = nativeColours(level, 60);
  const { page, lines } = await openPage(`?scene=${level}`);
  await waitFor('60 frames', () => page.evaluate(() => window.stretchlingFrameTimes.length >= 60),
    20000, lines);
  const { pixels } = decodePng(await page.screenshot({ type: 'png' }));
  assert.deepEqual(missingColours(pixels, reference), []);
  await page.close();
});
