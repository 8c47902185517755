#!/usr/bin/env python3
"""Crusher asks for a crawl: its solution reaches Lotion, and no cheap walk right does: Crouch
held or tapped at any pace (fast toggling keeps the legs tucked, so a crouched body walks
under the spikes without timing), Jump pressed on a beat, or nothing at all.

    crusher_crawl_test.py GAME_BINARY SOURCE_DIR
"""
import json
import os
import subprocess
import sys
import tempfile

GAME, SOURCE = sys.argv[1], sys.argv[2]
FRAMES = 1500


def walk(button=None, every=0, hold=False):
    """Walks right; presses `button` every `every` frames, or holds it from frame 20."""
    lines = ["1 axis Horizontal 1"]
    if button and hold:
        lines.append("20 down %s" % button)
    elif button:
        for at in range(10, FRAMES - 5, every):
            lines += ["%d down %s" % (at, button), "%d up %s" % (at + 1, button)]
    return "\n".join(sorted(lines, key=lambda l: int(l.split()[0]))) + "\n"


CHEAP = dict([("a walk", walk()), ("a walk with Crouch held", walk("Crouch", hold=True))] +
             [("a walk tapping Crouch every %d frames" % n, walk("Crouch", n))
              for n in (2, 3, 4, 6, 8, 12, 20, 40)] +
             [("a walk pressing Jump every %d frames" % n, walk("Jump", n))
              for n in (10, 20, 30, 45, 60)])


def lotion_reached(script):
    out = subprocess.run([GAME, "--project", SOURCE, "--headless", "--frames", str(FRAMES),
                          "--scene", "Crusher", "--input", script,
                          "--trace", "-"], capture_output=True, text=True, check=True).stdout
    return "Lotion" in [json.loads(l)["name"] for l in out.splitlines() if '"event":"scene"' in l]


def main():
    faults = []
    if not lotion_reached(os.path.join(SOURCE, "tests", "solutions", "Crusher.input")):
        faults.append("the solution does not finish Crusher")
    with tempfile.TemporaryDirectory() as tmp:
        for name, text in CHEAP.items():
            script = os.path.join(tmp, "cheap.input")
            with open(script, "w") as f:
                f.write(text)
            if lotion_reached(script):
                faults.append("%s finishes Crusher" % name)
    for fault in faults:
        print("FAIL: " + fault)
    if not faults:
        print("ok: only a crawl finishes Crusher")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
