#!/usr/bin/env python3
"""The levels of lotions need every one of them: each level's own solution reaches the next
scene, and in a copy of the level without any one of its lotions neither it nor a walk right
that climbs on a beat (a jump, one or two grows up at its top and as many shrinks) does. Walls
of two were once climbed that way with two blocks, the lotions left lying.

    lotions_needed_test.py GAME_BINARY SOURCE_DIR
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

LEVELS = {"Lotion": "Summit", "Summit": "Branch", "Finale": "Ending"}  # each with the next scene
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


def next_scene_reached(scene_file, script, after):
    """Whether `script`, played in `scene_file`, loads the scene `after`."""
    out = subprocess.run([GAME, "--project", SOURCE, "--headless", "--frames", str(FRAMES),
                          "--scene-file", scene_file, "--input", script, "--trace", "-"],
                         capture_output=True, text=True, check=True).stdout
    scenes = [json.loads(l)["name"] for l in out.splitlines() if '"event":"scene"' in l]
    return after in scenes


def without_each_lotion(rows):
    """The maps with one lotion taken away, one for each lotion."""
    for r, row in enumerate(rows):
        for c, ch in enumerate(row):
            if ch == "L":
                taken = row[:c] + "." + row[c + 1:]
                yield "lotion %d of row %d" % (c, r), rows[:r] + [taken] + rows[r + 1:]


def check(level, after, tmp, climbs):
    """The faults found in `level`, one line each."""
    settings = dict(make_levels.LEVELS)[level]
    solution = os.path.join(SOURCE, "tests", "solutions", level + ".input")

    def scene(name, rows):
        path = os.path.join(tmp, "%s_%s.json" % (level, name.replace(" ", "_")))
        with open(path, "w") as f:
            json.dump(make_levels.level(level, next_scene=after, **dict(settings, rows=rows)), f)
        return path

    if not next_scene_reached(scene("whole", settings["rows"]), solution, after):
        return ["%s: the solution does not finish the level as the script writes it" % level]
    plays = dict(climbs, **{"the solution": solution})
    faults = []
    variants = list(without_each_lotion(list(settings["rows"])))
    if not variants:
        faults.append("%s: the level has no lotion" % level)
    for missing, rows in variants:
        path = scene("without " + missing, rows)
        faults += ["%s without its %s: %s finishes it" % (level, missing, play)
                   for play, script in plays.items() if next_scene_reached(path, script, after)]
    return faults


def main():
    with tempfile.TemporaryDirectory() as tmp:
        # A scene file finds its templates beside it (and follows no link out of its folder).
        for shared in ("audio", "templates"):
            shutil.copytree(os.path.join(SOURCE, "scenes", shared), os.path.join(tmp, shared))
        climbs = {}
        for grows in (1, 2):
            script = os.path.join(tmp, "climb%d.input" % grows)
            with open(script, "w") as f:
                f.write(beat_climb(grows))
            climbs["a climb on a beat with %d grows up" % grows] = script
        faults = [f for level, after in LEVELS.items() for f in check(level, after, tmp, climbs)]
    for fault in faults:
        print("FAIL: " + fault)
    if not faults:
        print("ok: %s need every lotion they hold" % ", ".join(LEVELS))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
