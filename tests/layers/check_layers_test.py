#!/usr/bin/env python3
"""tools/check-layers on a copy of the source tree and its architecture notes: the tree as it is
passes, and each fault planted into a fresh copy fails the check with a line naming where."""
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

REPO = pathlib.Path(__file__).resolve().parents[2]
CHECK = REPO / "tools" / "check-layers"
CMAKE = "src/platform/CMakeLists.txt"
DOC = "docs/architecture.md"


def first_source(tree, folder):
    """The first .cpp file of `folder`, as a path from the tree's root."""
    return min((tree / folder).glob("*.cpp")).relative_to(tree).as_posix()


def add_line(folder, text):
    """Plants `text` as a new last line of the first source file in `folder`."""
    def plant(tree):
        path = tree / first_source(tree, folder)
        path.write_text(path.read_text() + text + "\n")
        return f"{first_source(tree, folder)}:{len(path.read_text().splitlines())}"
    return plant


def add_use(folder, other):
    """Makes the library of platform/`folder` link platform/`other` too."""
    def plant(tree):
        path = tree / CMAKE
        source = path.read_text()
        m = re.search(rf"sl_platform_folder\({folder}( USES)?\b", source)
        assert m, f"no library for {folder} in {CMAKE}"
        path.write_text(f"{source[:m.end()]}{'' if m.group(1) else ' USES'} {other}"
                        f"{source[m.end():]}")
        return CMAKE
    return plant


def edit(file, pattern, replacement):
    """Replaces the first match of `pattern` in `file`; the fault may be reported anywhere."""
    def plant(tree):
        path = tree / file
        source = path.read_text()
        planted = re.sub(pattern, replacement, source, count=1)
        assert planted != source, f"{pattern!r} is not in {file}"
        path.write_text(planted)
        return None
    return plant


def leave_out_of_picture(folder):
    """Drops the line of platform/`folder` from the picture of the platform's tiers."""
    def plant(tree):
        path = tree / DOC
        source = path.read_text()
        start = source.index("Inside the platform the folders stand in tiers")
        planted = re.sub(rf"\n  {folder} [^\n]*", "", source[start:], count=1)
        assert planted != source[start:], f"no line for {folder} in the picture"
        path.write_text(source[:start] + planted)
        return first_source(tree, f"src/platform/{folder}")
    return plant


# (what is planted, the fault line the check must print after where the plant is)
PLANTS = [
    ("an upward include between platform folders",
     add_line("src/platform/scene", '#include "platform/app/Engine.h"'),
     "platform/scene includes platform/app, a folder above it"),
    ("an indented include, as inside a conditional",
     add_line("src/platform/time", '  #  include "platform/input/Input.h"'),
     "platform/time includes platform/input, a folder above it"),
    ("the ground folder reaching up",
     add_line("src/platform/base", '#include "platform/time/Clock.h"'),
     "platform/base includes platform/time, a folder above it"),
    ("an include between folders of one tier",
     add_line("src/platform/render", '#include "platform/physics/PhysicsWorld.h"'),
     "platform/render includes platform/physics, a folder beside it"),
    ("an include of a folder that has no place",
     add_line("src/platform/data", '#include "platform/tools/Thing.h"'),
     "platform/tools has no place in the platform's layers"),
    ("a platform include of the game",
     add_line("src/platform/physics", '#include "core/Utils.h"'),
     "platform includes core, a library above it"),
    ("a game library including one above it",
     add_line("src/core", '#include "player/Player.h"'),
     "core includes player, a library above it"),
    ("a third-party header in the game",
     add_line("src/body", "#include <SDL.h>"),
     "a third-party header outside src/platform"),
    ("a folder that includes what its library does not link",
     add_line("src/platform/base", '#include "platform/math/Vec.h"'),
     "platform/base includes platform/math but its library in src/platform/CMakeLists.txt "
     "does not link it"),
    ("a folder that links what it does not include",
     add_use("bridge", "physics"),
     "platform/bridge links platform/physics, which it does not include"),
    ("a folder left out of the picture in the architecture notes",
     leave_out_of_picture("anim"),
     "it has no place in the platform's layers"),
    ("no picture of the platform's tiers",
     edit(DOC, r"Inside the platform the folders stand in tiers", "The platform's folders"),
     'docs/architecture.md: no picture after "Inside the platform the folders stand in tiers"'),
    ("a folder that includes a third-party header its library does not link",
     add_line("src/platform/time", "#include <SDL.h>"),
     "platform/time includes ${SL_SDL} but its library in src/platform/CMakeLists.txt "
     "does not link it"),
    ("a folder that links a third-party library it does not include",
     edit(CMAKE, r"sl_platform_folder\(bridge([^)]*)\)",
          r"sl_platform_folder(bridge\1 LINKS ${SL_BOX2D})"),
     "src/platform/CMakeLists.txt: platform/bridge links ${SL_BOX2D}, which it does not include"),
    ("a game library that includes what it does not link",
     edit("src/body/CMakeLists.txt", r"\bsl_audio\b", ""),
     "body includes audio but its library in src/body/CMakeLists.txt does not link it"),
    ("a game library that links what it does not include",
     edit("src/audio/CMakeLists.txt", r"PUBLIC", "PUBLIC sl_player"),
     "src/audio/CMakeLists.txt: audio links player, which it does not include"),
]


class CheckLayers(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory()
        self.tree = pathlib.Path(self.scratch.name)
        self.copy_tree()

    def copy_tree(self):
        for part in ("src", "docs"):
            shutil.rmtree(self.tree / part, ignore_errors=True)
            shutil.copytree(REPO / part, self.tree / part)

    def tearDown(self):
        self.scratch.cleanup()

    def run_check(self):
        return subprocess.run([sys.executable, str(CHECK), "--root", str(self.tree)],
                              capture_output=True, text=True, timeout=60)

    def test_the_tree_as_it_is_passes(self):
        result = self.run_check()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, "")

    def test_each_planted_fault_fails_with_its_line(self):
        for what, plant, fault in PLANTS:
            with self.subTest(what):
                self.copy_tree()
                where = plant(self.tree)
                result = self.run_check()
                self.assertEqual(result.returncode, 1, result.stderr)
                lines = result.stderr.splitlines()
                if where:
                    self.assertIn(f"{where}: {fault}", lines)
                else:
                    self.assertTrue(any(line.endswith(fault) for line in lines), lines)


if __name__ == "__main__":
    unittest.main()
