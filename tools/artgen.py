#!/usr/bin/env python3
"""Draws the game's sprites from the sheet descriptions in tools/art/ into PNGs.

Each tools/art/<name>.json becomes assets/sprites/<name>.png; a sheet with frames also gets
assets/sprites/<name>.json, the frame list the engine's sprite loader reads. The output depends
only on the descriptions: no clock, no randomness without a seed, fixed zlib settings.
Standard library only. See docs/assets.md for the description format.
"""

import json
import math
import os
import struct
import sys
import zlib

from xorshift import XorShift32

# Ordered dithering threshold map, used for gradients so they stay crisp pixel art.
BAYER4 = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]
DIRS = ("up", "right", "down", "left")


class ArtError(Exception):
    pass


def parse_color(text, palette):
    if text is None or text == ".":
        return (0, 0, 0, 0)
    if text in palette:
        return parse_color(palette[text], {})
    if isinstance(text, str) and text.startswith("#") and len(text) in (7, 9):
        v = [int(text[i:i + 2], 16) for i in range(1, len(text), 2)]
        return tuple(v + [255]) if len(v) == 3 else tuple(v)
    raise ArtError("unknown colour %r" % (text,))


class Rng(XorShift32):
    """Uniform numbers in [0, 1)."""

    def __init__(self, seed):
        super().__init__(seed, 1)

    def next(self):
        return self.next_u32() / 4294967296.0


class Image:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [(0, 0, 0, 0)] * (w * h)

    def get(self, x, y):
        if 0 <= x < self.w and 0 <= y < self.h:
            return self.px[y * self.w + x]
        return (0, 0, 0, 0)

    def put(self, x, y, c):
        if c[3] == 0 or not (0 <= x < self.w and 0 <= y < self.h):
            return
        if c[3] == 255:
            self.px[y * self.w + x] = c
            return
        # Source-over blending in integers so results never depend on float rounding.
        d = self.px[y * self.w + x]
        a = c[3] + d[3] * (255 - c[3]) // 255
        if a == 0:
            return
        out = tuple((c[i] * c[3] + d[i] * d[3] * (255 - c[3]) // 255) // a for i in range(3))
        self.px[y * self.w + x] = out + (a,)

    def blit(self, other, ox, oy):
        for y in range(other.h):
            for x in range(other.w):
                self.put(ox + x, oy + y, other.get(x, y))


def font_glyphs(font):
    glyphs = {}
    for ch, rows in font["glyphs"].items():
        glyphs[ch] = rows
    return glyphs


def text_width(text, font, scale):
    g = font_glyphs(font)
    w = 0
    for ch in text:
        rows = g.get(ch, g.get(" "))
        w += (len(rows[0]) + font.get("spacing", 1)) * scale
    return max(0, w - font.get("spacing", 1) * scale)


def draw_text(img, text, x, y, color, scale, font, scale_y=None):
    g = font_glyphs(font)
    scale_y = scale_y or scale
    cx = x
    for ch in text:
        rows = g.get(ch)
        if rows is None:
            raise ArtError("the font has no glyph %r" % ch)
        for ry, row in enumerate(rows):
            for rx, cell in enumerate(row):
                if cell != ".":
                    for sy in range(scale_y):
                        for sx in range(scale):
                            img.put(cx + rx * scale + sx, y + ry * scale_y + sy, color)
        cx += (len(rows[0]) + font.get("spacing", 1)) * scale


def inside_rrect(x, y, rx, ry, rw, rh, r):
    if not (rx <= x < rx + rw and ry <= y < ry + rh):
        return False
    # Distance from the nearest corner circle's centre, measured at pixel centres.
    px, py = x + 0.5, y + 0.5
    cx = min(max(px, rx + r), rx + rw - r)
    cy = min(max(py, ry + r), ry + rh - r)
    return (px - cx) ** 2 + (py - cy) ** 2 <= r * r + 0.01


class Drawer:
    def __init__(self, palette, font, frames, rng_base):
        self.palette = palette
        self.font = font
        self.frames = frames  # frames drawn so far, for "use"
        self.rng_base = rng_base

    def c(self, name):
        return parse_color(name, self.palette)

    def when(self, op, mask):
        cond = op.get("if")
        if cond is None:
            return True
        for term in cond.split():
            want = not term.startswith("!")
            name = term.lstrip("!")
            if name not in DIRS:
                raise ArtError("unknown condition %r" % term)
            if bool(mask & (1 << DIRS.index(name))) != want:
                return False
        return True

    def draw(self, img, ops, mask=0):
        for op in ops:
            if not self.when(op, mask):
                continue
            self.op(img, op, mask)

    def op(self, img, op, mask):
        kind = op["op"]
        if kind == "fill":
            col = self.c(op["c"])
            for y in range(img.h):
                for x in range(img.w):
                    img.put(x, y, col)
        elif kind == "rect":
            x0, y0, w, h = op["at"]
            col = self.c(op["c"])
            for y in range(y0, y0 + h):
                for x in range(x0, x0 + w):
                    img.put(x, y, col)
        elif kind == "clear":
            x0, y0, w, h = op["at"]
            for y in range(max(0, y0), min(img.h, y0 + h)):
                for x in range(max(0, x0), min(img.w, x0 + w)):
                    img.px[y * img.w + x] = (0, 0, 0, 0)
        elif kind == "rrect":
            x0, y0, w, h = op["at"]
            r = op.get("r", 2)
            col = self.c(op["c"])
            line = self.c(op["outline"]) if "outline" in op else None
            for y in range(y0, y0 + h):
                for x in range(x0, x0 + w):
                    if not inside_rrect(x, y, x0, y0, w, h, r):
                        continue
                    edge = line and not all(
                        inside_rrect(x + dx, y + dy, x0, y0, w, h, r)
                        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                    img.put(x, y, line if edge else col)
        elif kind == "ellipse":
            cx, cy, rx, ry = op["at"]
            col = self.c(op["c"])
            for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
                for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
                    dx, dy = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
                    if dx * dx + dy * dy <= 1.0:
                        img.put(x, y, col)
        elif kind == "line":
            x0, y0, x1, y1 = op["at"]
            col = self.c(op["c"])
            t = op.get("thick", 1)
            n = max(abs(x1 - x0), abs(y1 - y0), 1)
            for i in range(n + 1):
                # round-half-up in integers keeps the result independent of float rounding
                px = x0 + ((x1 - x0) * i * 2 + n) // (2 * n) - t // 2
                py = y0 + ((y1 - y0) * i * 2 + n) // (2 * n) - t // 2
                for by in range(t):
                    for bx in range(t):
                        img.put(px + bx, py + by, col)
        elif kind == "grid":
            ox, oy = op.get("at", [0, 0])
            legend = op.get("legend", {})
            for y, row in enumerate(op["rows"]):
                for x, ch in enumerate(row):
                    if ch == ".":
                        continue
                    img.put(ox + x, oy + y, self.c(legend.get(ch, ch)))
        elif kind == "text":
            scale = op.get("scale", 1)
            x, y = op.get("at", [0, 0])
            if op.get("center"):
                x = (img.w - text_width(op["text"], self.font, scale)) // 2
            scale_y = op.get("scaleY", scale)
            if "shadow" in op:
                sx, sy = op.get("shadowOffset", [scale, scale])
                draw_text(img, op["text"], x + sx, y + sy, self.c(op["shadow"]), scale, self.font,
                          scale_y)
            draw_text(img, op["text"], x, y, self.c(op["c"]), scale, self.font, scale_y)
        elif kind == "vgrad":
            x0, y0, w, h = op.get("at", [0, 0, img.w, img.h])
            cols = [self.c(c) for c in op["colors"]]
            bands = len(cols) - 1
            for y in range(y0, y0 + h):
                t = (y - y0) / max(1, h - 1) * bands
                for x in range(x0, x0 + w):
                    i = min(int(t), bands - 1)
                    frac = t - i
                    pick = cols[i + 1] if frac * 16 > BAYER4[y % 4][x % 4] + 0.5 else cols[i]
                    img.put(x, y, pick)
        elif kind == "wave":
            # Fills below a curve made of sines: hills, dunes, water.
            x0, y0, w, h = op.get("at", [0, 0, img.w, img.h])
            col = self.c(op["c"])
            base = op["base"]
            terms = op.get("terms", [])
            for x in range(x0, x0 + w):
                top = base + sum(a * math.sin(2 * math.pi * (x / p) + ph) for a, p, ph in terms)
                for y in range(max(y0, int(round(top))), y0 + h):
                    img.put(x, y, col)
        elif kind == "scatter":
            x0, y0, w, h = op.get("at", [0, 0, img.w, img.h])
            col = self.c(op["c"])
            rng = Rng(self.rng_base + op.get("seed", 0))
            for y in range(y0, y0 + h):
                for x in range(x0, x0 + w):
                    if rng.next() < op["density"] and (op.get("onto") is None or
                                                       img.get(x, y) == self.c(op["onto"])):
                        img.put(x, y, col)
        elif kind == "outline":
            # A 1-pixel outline around every opaque pixel, outside the shape.
            col = self.c(op["c"])
            src = list(img.px)
            for y in range(img.h):
                for x in range(img.w):
                    if src[y * img.w + x][3]:
                        continue
                    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                        nx, ny = x + dx, y + dy
                        if 0 <= nx < img.w and 0 <= ny < img.h and src[ny * img.w + nx][3]:
                            img.put(x, y, col)
                            break
        elif kind == "mirror":
            # Copies the left half onto the right, mirrored: symmetric shapes drawn once.
            for y in range(img.h):
                for x in range(img.w // 2):
                    img.px[y * img.w + img.w - 1 - x] = img.px[y * img.w + x]
        elif kind == "use":
            other = self.frames.get(op["frame"])
            if other is None:
                raise ArtError("frame %r is not drawn yet" % op["frame"])
            ox, oy = op.get("at", [0, 0])
            img.blit(other, ox, oy)
        elif kind == "shift":
            dx, dy = op["by"]
            old = list(img.px)
            img.px = [(0, 0, 0, 0)] * (img.w * img.h)
            for y in range(img.h):
                for x in range(img.w):
                    sx, sy = x - dx, y - dy
                    if 0 <= sx < img.w and 0 <= sy < img.h:
                        img.px[y * img.w + x] = old[sy * img.w + sx]
        elif kind == "recolor":
            src, dst = self.c(op["from"]), self.c(op["to"])
            img.px = [dst if p == src else p for p in img.px]
        else:
            raise ArtError("unknown op %r" % kind)


# Deflate written here rather than by zlib.compress, whose output may change from one zlib
# build to another: fixed Huffman codes and greedy LZ77 give the same bytes everywhere.
LEN_BASE = [3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83, 99,
            115, 131, 163, 195, 227, 258]
LEN_EXTRA = [0] * 8 + [1] * 4 + [2] * 4 + [3] * 4 + [4] * 4 + [5] * 4 + [0]
DIST_BASE = [1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513, 769, 1025,
             1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577]
DIST_EXTRA = [0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12,
              12, 13, 13]


def _reversed_bits(code, n):
    r = 0
    for _ in range(n):
        r = (r << 1) | (code & 1)
        code >>= 1
    return r


def _fixed_code(sym):
    if sym < 144:
        return _reversed_bits(0x30 + sym, 8), 8
    if sym < 256:
        return _reversed_bits(0x190 + sym - 144, 9), 9
    if sym < 280:
        return _reversed_bits(sym - 256, 7), 7
    return _reversed_bits(0xC0 + sym - 280, 8), 8


LITLEN_CODES = [_fixed_code(s) for s in range(288)]
DIST_CODES = [(_reversed_bits(d, 5), 5) for d in range(30)]
LEN_SYMBOL = [0] * 259  # match length -> index into LEN_BASE
for _i, _base in enumerate(LEN_BASE):
    for _l in range(_base, (LEN_BASE[_i + 1] if _i + 1 < len(LEN_BASE) else 259)):
        LEN_SYMBOL[_l] = _i
LEN_SYMBOL[258] = 28


def _dist_symbol(d):
    lo, hi = 0, len(DIST_BASE) - 1
    while lo < hi:
        mid = (lo + hi + 1) // 2
        if DIST_BASE[mid] <= d:
            lo = mid
        else:
            hi = mid - 1
    return lo


def deflate(data):
    out = bytearray()
    acc = nbits = 0

    def put(value, n):
        nonlocal acc, nbits
        acc |= value << nbits
        nbits += n
        while nbits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            nbits -= 8

    put(1, 1)  # the final block
    put(1, 2)  # fixed Huffman codes
    last = {}
    n = len(data)
    i = 0
    while i < n:
        length = 0
        if i + 2 < n:
            key = data[i:i + 3]
            j = last.get(key)
            last[key] = i
            if j is not None and i - j <= 32768:
                limit = min(258, n - i)
                length = 3
                while length < limit and data[j + length] == data[i + length]:
                    length += 1
                dist = i - j
        if length >= 3:
            li = LEN_SYMBOL[length]
            put(*LITLEN_CODES[257 + li])
            if LEN_EXTRA[li]:
                put(length - LEN_BASE[li], LEN_EXTRA[li])
            di = _dist_symbol(dist)
            put(*DIST_CODES[di])
            if DIST_EXTRA[di]:
                put(dist - DIST_BASE[di], DIST_EXTRA[di])
            for k in range(i + 1, min(i + length, n - 2)):
                last[data[k:k + 3]] = k
            i += length
        else:
            put(*LITLEN_CODES[data[i]])
            i += 1
    put(*LITLEN_CODES[256])
    if nbits:
        out.append(acc & 0xFF)
    return bytes(out)


def zlib_stream(data):
    body = b"\x78\x01" + deflate(data) + struct.pack(">I", zlib.adler32(data) & 0xFFFFFFFF)
    if zlib.decompress(body) != data:  # a guard on the encoder above
        raise ArtError("deflate produced a stream that does not decode back")
    return body


def png_bytes(img):
    raw = bytearray()
    for y in range(img.h):
        raw.append(0)  # no filter: simple and reproducible
        for x in range(img.w):
            raw.extend(img.px[y * img.w + x])

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", img.w, img.h, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib_stream(bytes(raw))) + chunk(b"IEND", b""))


def expand_frames(sheet):
    """The sheet's frames in order; a "tileset" entry stands for 16 frames, one per mask."""
    out = []
    for f in sheet["frames"]:
        if "tileset" in f:
            for mask in range(16):
                out.append(dict(f, name="%s_%d" % (f["tileset"], mask), mask=mask))
        elif "count" in f:
            # Numbered frames whose ops may read the frame index through "each".
            for i in range(f["count"]):
                each = f.get("each", [])
                ops = (list(f.get("ops", [])) + (each[i] if i < len(each) else []) +
                       list(f.get("after", [])))
                out.append(dict(f, name="%s_%d" % (f["name"], i), ops=ops))
        else:
            out.append(f)
    return out


def build_sheet(path, common):
    with open(path, encoding="utf-8") as fh:
        sheet = json.load(fh)
    name = os.path.splitext(os.path.basename(path))[0]
    palette = dict(common["palette"])
    palette.update(sheet.get("palette", {}))
    size = sheet.get("size", [32, 32])
    frames = expand_frames(sheet)
    drawn = {}
    drawer = Drawer(palette, common["font"], drawn, zlib.crc32(name.encode()))
    images = []
    for f in frames:
        w, h = f.get("size", size)
        img = Image(w, h)
        try:
            drawer.draw(img, f.get("ops", []), f.get("mask", 0))
        except (ArtError, KeyError, ValueError, TypeError) as e:
            raise ArtError("%s: frame %s: %s" % (path, f["name"], e))
        drawn[f["name"]] = img
        images.append((f, img))
    images = [(f, img) for f, img in images if not f.get("helper")]

    # Shelf packing in description order, one transparent pixel between frames.
    max_w = sheet.get("sheetWidth", 512)
    pad = 1 if len(images) > 1 else 0
    x = y = shelf = 0
    places = []
    for f, img in images:
        if x > 0 and x + img.w > max_w:
            x, y, shelf = 0, y + shelf + pad, 0
        places.append((x, y))
        x += img.w + pad
        shelf = max(shelf, img.h)
    width = max(px + img.w for (px, _), (_, img) in zip(places, images))
    height = max(py + img.h for (_, py), (_, img) in zip(places, images))
    out = Image(width, height)
    listing = {}
    for (px, py), (f, img) in zip(places, images):
        for yy in range(img.h):
            out.px[(py + yy) * width + px:(py + yy) * width + px + img.w] = \
                img.px[yy * img.w:(yy + 1) * img.w]
        entry = {"rect": [px, py, img.w, img.h]}
        pivot = f.get("pivot", sheet.get("pivot"))
        if pivot is not None:
            entry["pivot"] = pivot
        listing[f["name"]] = entry
    frame_list = None
    if len(images) > 1 or sheet.get("frameList"):
        frame_list = {"frames": listing}
        if "pivot" in sheet:
            frame_list["pivot"] = sheet["pivot"]
    return name, png_bytes(out), frame_list


def frame_list_bytes(frame_list):
    lines = ["{"]
    if "pivot" in frame_list:
        lines.append('  "pivot": %s,' % json.dumps(frame_list["pivot"]))
    lines.append('  "frames": {')
    items = list(frame_list["frames"].items())
    for i, (k, v) in enumerate(items):
        lines.append("    %s: %s%s" % (json.dumps(k), json.dumps(v), "," if i + 1 < len(items) else ""))
    lines.append("  }")
    lines.append("}")
    return ("\n".join(lines) + "\n").encode("utf-8")


def main(argv):
    if len(argv) != 3:
        print("usage: artgen.py ART_DIR OUT_SPRITES_DIR", file=sys.stderr)
        return 2
    art_dir, out_dir = argv[1], argv[2]
    with open(os.path.join(art_dir, "common.json"), encoding="utf-8") as fh:
        common = json.load(fh)
    os.makedirs(out_dir, exist_ok=True)
    for fname in sorted(os.listdir(art_dir)):
        if not fname.endswith(".json") or fname == "common.json":
            continue
        try:
            name, png, frame_list = build_sheet(os.path.join(art_dir, fname), common)
        except ArtError as e:
            print("artgen: %s" % e, file=sys.stderr)
            return 1
        with open(os.path.join(out_dir, name + ".png"), "wb") as fh:
            fh.write(png)
        if frame_list is not None:
            with open(os.path.join(out_dir, name + ".json"), "wb") as fh:
                fh.write(frame_list_bytes(frame_list))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
