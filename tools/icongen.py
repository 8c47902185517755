#!/usr/bin/env python3
"""Draws the game's launcher icon at every size desktops ask for.

tools/icon/icon.json holds pixel-art designs (one per base size, in artgen's drawing ops and
tools/art/common.json's palette); each design is scaled up by whole numbers, so every icon stays
crisp: OUT_DIR/stretchling-<size>.png. Standard library only; the same design gives the same
bytes.
"""

import json
import os
import sys

from artgen import ArtError, Drawer, Image, png_bytes


def scaled(img, k):
    out = Image(img.w * k, img.h * k)
    for y in range(out.h):
        row = img.px[(y // k) * img.w:(y // k + 1) * img.w]
        out.px[y * out.w:(y + 1) * out.w] = [p for p in row for _ in range(k)]
    return out


def main(argv):
    if len(argv) != 4:
        print("usage: icongen.py ICON_JSON COMMON_JSON OUT_DIR", file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as fh:
        icon = json.load(fh)
    with open(argv[2], encoding="utf-8") as fh:
        common = json.load(fh)
    os.makedirs(argv[3], exist_ok=True)
    drawer = Drawer(common["palette"], common["font"], {}, 0)
    for design in icon["designs"]:
        base = Image(design["size"], design["size"])
        try:
            drawer.draw(base, design["ops"])
        except (ArtError, KeyError, ValueError, TypeError) as e:
            print("icongen: design %d: %s" % (design["size"], e), file=sys.stderr)
            return 1
        for k in design["scales"]:
            name = "stretchling-%d.png" % (design["size"] * k)
            with open(os.path.join(argv[3], name), "wb") as fh:
                fh.write(png_bytes(scaled(base, k)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
