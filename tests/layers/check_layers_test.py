#!/usr/bin/env python3
"""tools/check-layers on a copy of the source tree: the tree as it is passes, and each fault
planted into a fresh copy fails the check with a line naming the file and the layers."""
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

REPO = pathlib.Path(__file__).resolve().parents[2]
CHECK = REPO / "tools" / "check-layers"
CMAKE = "src/platform/CMakeLists.txt"


def add_line(file, text):
    """Plants `text` as a new last include of `file`."""
    def plant(tree):
        path = tree / file
        path.write_text(path.read_text() + text + "\n")
    return plant


def replace(file, old, new):
    def plant(tree):
        path = tree / file
        source = path.read_text()
        assert old in source, f"{old!r} is not in {file}"
        path.write_text(source.replace(old, new, 1))
    return plant


# (what is planted, the fault line the check must print)
PLANTS = [
    ("an upward include between platform folders",
     add_line("src/platform/scene/Scene.cpp", '#include "platform/app/Engine.h"'),
     "src/platform/scene/Scene.cpp:{line}: platform/scene includes platform/app, a folder above it"),
    ("the ground folder reaching up",
     add_line("src/platform/base/Log.cpp", '#include "platform/time/Clock.h"'),
     "src/platform/base/Log.cpp:{line}: platform/base includes platform/time, a folder above it"),
    ("an include between folders of one tier",
     add_line("src/platform/render/Camera.cpp", '#include "platform/physics/PhysicsWorld.h"'),
     "src/platform/render/Camera.cpp:{line}: platform/render includes platform/physics, "
     "a folder beside it"),
    ("an include of a folder that has no place",
     add_line("src/platform/data/Project.cpp", '#include "platform/tools/Thing.h"'),
     "src/platform/data/Project.cpp:{line}: platform/tools has no place in the platform's layers"),
    ("a platform include of the game",
     add_line("src/platform/physics/Rigidbody2D.cpp", '#include "core/Utils.h"'),
     "src/platform/physics/Rigidbody2D.cpp:{line}: platform includes core, a library above it"),
    ("a game library including one above it",
     add_line("src/core/Utils.cpp", '#include "player/Player.h"'),
     "src/core/Utils.cpp:{line}: core includes player, a library above it"),
    ("a third-party header in the game",
     add_line("src/body/HUD.cpp", "#include <SDL.h>"),
     "src/body/HUD.cpp:{line}: a third-party header outside src/platform"),
    ("a folder that includes what its library does not link",
     replace(CMAKE, "sl_platform_folder(time USES scene)", "sl_platform_folder(time)"),
     "src/platform/CMakeLists.txt: platform/time includes platform/scene but does not link it"),
    ("a folder that links what it does not include",
     replace(CMAKE, "sl_platform_folder(save USES base input",
             "sl_platform_folder(save USES base input physics"),
     "src/platform/CMakeLists.txt: platform/save links platform/physics, "
     "which it does not include"),
]


class CheckLayers(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory()
        self.tree = pathlib.Path(self.scratch.name)
        shutil.copytree(REPO / "src", self.tree / "src")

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
                shutil.rmtree(self.tree / "src")
                shutil.copytree(REPO / "src", self.tree / "src")
                plant(self.tree)
                file = fault.split(":", 1)[0]
                line = len((self.tree / file).read_text().splitlines())
                result = self.run_check()
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn(fault.format(line=line), result.stderr.splitlines())


if __name__ == "__main__":
    unittest.main()
