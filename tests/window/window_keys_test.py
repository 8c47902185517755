#!/usr/bin/env python3
"""The game in a window under Xvfb, played with real key presses (XTest, through xdotool): the
title's settings line, the music volume, a control remapped, the pause menu's Quit with its
question; then the save file, and a second start that reads both back. And SIGINT and SIGTERM
sent to a windowed game: a clean end, as a quit.

Usage: window_keys_test.py GAME_BINARY PROJECT_DIR. Exits 77 (skipped) without xvfb-run.

Each key is held until the game's trace shows what it did (a menu's chosen line, a menu
closing); then it is let go, and the next key waits until the game's live recording shows it
up (a key let go and pressed again within one frame would not count as a press). So a slow
machine makes the run slower, never different."""
import json
import os
import pathlib
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

SKIP = 77
STEP_SECONDS = 60  # for one key's effect; generous for a loaded machine and a sanitizer build
X_SERVER = "-screen 0 1280x1024x24 -noreset"


class Follow:
    """A file the game writes line by line, read as it grows."""

    def __init__(self, path):
        self.path = path
        self.seen = 0

    def new_lines(self):
        lines = self.path.read_text().splitlines(True) if self.path.exists() else []
        complete = [l.rstrip("\n") for l in lines if l.endswith("\n")]
        new = complete[self.seen:]
        self.seen = len(complete)
        return new


def menu_line(menu, test):
    """A trace event: the chosen line of `menu` passes `test`."""
    return lambda e: e["event"] == "menu" and e["menu"] == menu and test(e.get("line", ""))


def menu_closed(menu):
    return lambda e: e["event"] == "menu" and e["menu"] == menu and e.get("closed", False)


class Game:
    """One windowed run of the game, its trace and its recording read as they grow."""

    def __init__(self, binary, project, save_dir, folder, name):
        self.trace = Follow(folder / f"{name}.trace")
        self.recording = Follow(folder / f"{name}.input")
        self.err_path = folder / f"{name}.err"
        # No session bus: SDL's start-up would try to launch one, which can hang a sanitizer
        # build for good.
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", ASAN_OPTIONS="detect_leaks=0",
                   DBUS_SESSION_BUS_ADDRESS="disabled:")
        env.pop("SDL_VIDEODRIVER", None)
        with open(self.err_path, "w") as err:
            self.proc = subprocess.Popen(
                [binary, "--project", project, "--save-dir", save_dir, "--window", "640x360",
                 "--trace", str(self.trace.path), "--record", str(self.recording.path)],
                env=env, stdout=subprocess.DEVNULL, stderr=err)
        self._focus()

    def _focus(self):
        """Waits for the first scene, then gives the game's window the keyboard. The scene comes
        after the window and its renderer are made: the renderer can replace the window it was
        made for, so a window found before may be gone by the time it is given the focus. A
        window that goes away while it is given the focus is looked for again."""
        self.wait(lambda e: e["event"] == "scene", "the first scene")
        deadline = time.monotonic() + STEP_SECONDS
        while time.monotonic() < deadline:
            try:
                focused = subprocess.run(["xdotool", "windowfocus", "--sync", self._window()],
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                         timeout=10)
                if focused.returncode == 0:
                    return
            except subprocess.TimeoutExpired:
                pass
            time.sleep(0.1)
        raise AssertionError(f"the game's window took no focus within {STEP_SECONDS} s")

    def _window(self):
        """The game's window id. Polled rather than `search --sync`, which can stall for good
        when a window of the display goes away while it walks the tree."""
        deadline = time.monotonic() + STEP_SECONDS
        while time.monotonic() < deadline:
            if self.proc.poll() is not None:
                raise AssertionError(f"the game ended ({self.proc.returncode}) before its window")
            try:
                found = subprocess.run(["xdotool", "search", "--pid", str(self.proc.pid)],
                                       capture_output=True, text=True, timeout=10)
                if found.stdout.split():
                    return found.stdout.split()[0]
            except subprocess.TimeoutExpired:
                pass
            time.sleep(0.1)
        raise AssertionError(f"no window within {STEP_SECONDS} s")

    def events(self):
        return [json.loads(l) for l in self.trace.new_lines()]

    def wait(self, wanted, what, read=None):
        """The first new item of `read` (the trace's events) for which `wanted` holds."""
        deadline = time.monotonic() + STEP_SECONDS
        while time.monotonic() < deadline:
            for item in (read or self.events)():
                if wanted(item):
                    return item
            if self.proc.poll() is not None:
                raise AssertionError(f"the game ended ({self.proc.returncode}) before {what}")
            time.sleep(0.02)
        raise AssertionError(f"no {what} within {STEP_SECONDS} s")

    def press(self, key, wanted, what):
        """Holds `key` until the trace shows `wanted`, then lets it go and waits until the game
        has seen it up. Returns the event."""
        subprocess.run(["xdotool", "keydown", key], check=True, timeout=STEP_SECONDS)
        try:
            found = self.wait(wanted, what)
        finally:
            subprocess.run(["xdotool", "keyup", key], timeout=STEP_SECONDS)
        let_go = re.compile(rf"\d+ key {key.capitalize()} up")
        self.wait(let_go.fullmatch, f"{key} let go", self.recording.new_lines)
        return found

    def open_settings(self):
        """S (Crouch) on the title: the settings open on Music. Returns its percentage."""
        e = self.press("s", menu_line("settings", lambda l: l.startswith("Music ")),
                       "the settings opened from the title")
        return int(re.fullmatch(r"Music (\d+)%", e["line"]).group(1))

    def quit(self, jump_key):
        """From the settings: close them, pause, Quit, confirm with `jump_key`; the exit code."""
        self.press("s", menu_closed("settings"), "the settings closed")
        self.press("p", menu_line("pause", lambda l: l == "Resume"), "the pause menu")
        self.press("Up", menu_line("pause", lambda l: l == "Quit"), "Quit chosen")
        self.press(jump_key, menu_line("pause", lambda l: l.startswith("Quit?")), "the question")
        subprocess.run(["xdotool", "keydown", jump_key], check=True, timeout=STEP_SECONDS)
        try:
            self.wait(lambda e: e["event"] == "quit", "the quit")
            return self.proc.wait(timeout=STEP_SECONDS)
        finally:
            subprocess.run(["xdotool", "keyup", jump_key], timeout=STEP_SECONDS)

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()

    def stderr(self):
        return self.err_path.read_text()


class WindowKeys(unittest.TestCase):
    binary = ""
    project = ""

    def setUp(self):
        self.dir = pathlib.Path(tempfile.mkdtemp(prefix="sl-xkeys-"))
        self.save = self.dir / "save"
        self.addCleanup(shutil.rmtree, self.dir, True)

    def start(self, name):
        game = Game(self.binary, self.project, str(self.save), self.dir, name)
        self.addCleanup(game.close)
        return game

    def test_settings_changed_by_keys_are_saved_and_read_back(self):
        game = self.start("first")
        music = game.open_settings()
        self.assertGreater(music, 0)
        quieter = f"Music {music - 10}%"
        game.press("Left", menu_line("settings", lambda l: l == quieter), quieter)
        # From Music up to Back, up to Controls; then down the controls to Jump.
        game.press("Up", menu_line("settings", lambda l: l == "Back"), "Back chosen")
        game.press("Up", menu_line("settings", lambda l: l == "Controls"), "Controls chosen")
        any_line = menu_line("controls", lambda l: True)
        chosen = game.press("space", any_line, "the controls")
        for _ in range(30):
            if chosen["line"].startswith("Jump "):
                break
            chosen = game.press("Down", any_line, "a move down the controls")
        self.assertTrue(chosen["line"].startswith("Jump "), chosen)
        game.press("space", menu_line("controls", lambda l: "press a key" in l), "the wait")
        game.press("k", menu_line("controls", lambda l: l.startswith("Jump   K   ")),
                   "Jump on K")
        game.press("s", menu_closed("controls"), "the controls closed")
        # Space is Jump no more: the question is asked and answered with K.
        self.assertEqual(game.quit("k"), 0, game.stderr())

        saved = json.loads((self.save / "save.json").read_text())["settings"]
        self.assertAlmostEqual(saved["musicVolume"], (music - 10) / 100, places=3)
        self.assertEqual(saved["bindings"]["buttons"]["Jump"]["keys"], ["K"])

        again = self.start("second")
        self.assertEqual(again.open_settings(), music - 10)
        self.assertEqual(again.quit("k"), 0, again.stderr())


class WindowSignals(unittest.TestCase):
    """A stop signal ends a windowed run as a quit does: exit 0, no line, the trace's
    final state written, the recording whole, the save file as the last change left it."""

    def test_sigint_and_sigterm_end_the_run_cleanly(self):
        for sig in (signal.SIGINT, signal.SIGTERM):
            with self.subTest(signal=sig.name):
                folder = pathlib.Path(tempfile.mkdtemp(prefix="sl-xsignal-"))
                self.addCleanup(shutil.rmtree, folder, True)
                game = Game(WindowKeys.binary, WindowKeys.project, str(folder / "save"), folder,
                            sig.name)
                self.addCleanup(game.close)
                music = game.open_settings()
                quieter = f"Music {music - 10}%"
                game.press("Left", menu_line("settings", lambda l: l == quieter), quieter)
                game.proc.send_signal(sig)
                self.assertEqual(game.proc.wait(timeout=STEP_SECONDS), 0, game.stderr())
                # Only the note of a machine without a sound card may be there.
                lines = [l for l in game.stderr().splitlines()
                         if not l.startswith("[warning] cannot open audio device")]
                self.assertEqual(lines, [])
                trace = game.trace.path.read_text()
                self.assertTrue(trace.endswith("\n"))
                last = json.loads(trace.splitlines()[-1])
                self.assertEqual(last["event"], "state", last)
                recording = game.recording.path.read_text()
                self.assertTrue(recording.endswith("\n"))
                self.assertRegex(recording, r"\d+ key Left up\n")
                self.assertEqual(list(folder.glob("*.part")) + list(folder.glob("save/*.tmp*")), [])
                saved = json.loads((folder / "save" / "save.json").read_text())["settings"]
                self.assertAlmostEqual(saved["musicVolume"], (music - 10) / 100, places=3)


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--under-xvfb":
        WindowKeys.binary, WindowKeys.project = sys.argv[2], sys.argv[3]
        unittest.main(argv=sys.argv[:1], verbosity=2)
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    if shutil.which("xvfb-run") is None:
        print("skipped: xvfb-run is not installed")
        sys.exit(SKIP)
    if shutil.which("xdotool") is None:
        sys.exit("xdotool is not installed: tools/setup installs it")
    # Its own first display number, so that the game's other window tests do not race for it.
    sys.exit(subprocess.run(["xvfb-run", "-a", "-n", "160", "-s", X_SERVER, sys.executable, __file__,
                             "--under-xvfb", *sys.argv[1:]]).returncode)


if __name__ == "__main__":
    main()
