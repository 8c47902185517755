#!/usr/bin/env python3
"""Lotion's pit wants the lotion's fourth block: the level's own solution reaches the next scene,
and in a copy of the level without the lotion neither it nor a walk right that climbs on a beat
(a jump, one or two grows up at its top and as many shrinks) does. A wall of two there was
once climbed that way with two blocks, the lotion left lying.

    lotion_needed_test.py GAME_BINARY SOURCE_DIR
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

GAME, SOURCE = sys.argv[1], sys.argv[2]
sys.dont_write_bytecode = True  # nothing is written into the source tree
sys.path.insert(0, os.path.join(SOURCE, "scenes"))
import make_levels  # noqa: E402  (the level maps)

SOLUTION = os.path.join(SOURCE, "tests", "solutions", "Lotion.input")
FRAMES = 1500


def beat_climb(grows):
    """Walks right; every second jumps, grows up `grows` times near the top and shrinks back."""
    lines = ["1 axis Horizontal 1"]
    for start in range(30, FRAMES - 60, 60):
        presses = [(0, "Jump")] + [(10 + 4 * i, "ExpandUp") for i in range(grows)]
        presses += [(12 + 4 * grows + 6 * i, "Contract") for i in range(grows)]
        for at, button in presses:
            lines += ["%d down %s" % (start + at, button), "%d up %s" % (start + at + 2, button)]
    return "\n".join(sorted(lines, key=lambda l: int(l.split()[0]))) + "\n"


def next_scene_reached(scene_file, script):
    """Whether `script`, played in `scene_file`, loads the scene after Lotion."""
    out = subprocess.run([GAME, "--project", SOURCE, "--headless", "--frames", str(FRAMES),
                          "--scene-file", scene_file, "--input", script, "--trace", "-"],
                         capture_output=True, text=True, check=True).stdout
    scenes = [json.loads(l)["name"] for l in out.splitlines() if '"event":"scene"' in l]
    return "Summit" in scenes


def main():
    settings = dict(make_levels.LEVELS)["Lotion"]
    dry = dict(settings, rows=[r.replace("L", ".") for r in settings["rows"]])
    assert dry["rows"] != settings["rows"], "the level has no lotion to take away"
    with tempfile.TemporaryDirectory() as tmp:
        # A scene file finds its templates beside it (and follows no link out of its folder).
        for shared in ("audio", "templates"):
            shutil.copytree(os.path.join(SOURCE, "scenes", shared), os.path.join(tmp, shared))
        files = {}
        for name, kw in (("with", settings), ("without", dry)):
            files[name] = os.path.join(tmp, "lotion_%s.json" % name)
            with open(files[name], "w") as f:
                json.dump(make_levels.level("Lotion", next_scene="Summit", **kw), f)
        plays = {"the solution": SOLUTION}
        for grows in (1, 2):
            script = os.path.join(tmp, "climb%d.input" % grows)
            with open(script, "w") as f:
                f.write(beat_climb(grows))
            plays["a climb on a beat with %d grows up" % grows] = script
        if not next_scene_reached(files["with"], SOLUTION):
            print("FAIL: the solution does not finish the level as the script writes it")
            return 1
        failed = [p for p, script in plays.items() if next_scene_reached(files["without"], script)]
        for play in failed:
            print("FAIL: %s finishes the level without its lotion" % play)
        if failed:
            return 1
    print("ok: the solution finishes Lotion with its lotion; without it, no play tried does")
    return 0


if __name__ == "__main__":
    sys.exit(main())
