#!/usr/bin/env python3

# SPDX-FileCopyrightText: The Wuppdix developers
#
# SPDX-License-Identifier: MIT

"""tools/check-layers.py on small source trees: it passes a tree whose
includes point down, and fails, naming the fault, on an include that points
up and on includes that close a circle, between files or between folders.

    tests/tst_checklayers.py
"""
import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parent.parent / "tools" / "check-layers.py"


def check(files):
    """Runs the script on a tree of the given files (path -> includes)."""
    with tempfile.TemporaryDirectory() as root:
        for path, includes in files.items():
            source = pathlib.Path(root) / path
            source.parent.mkdir(parents=True, exist_ok=True)
            source.write_text("".join(f'#include "{target}"\n' for target in includes), encoding="utf-8")
        run = subprocess.run([sys.executable, str(SCRIPT), root], capture_output=True, text=True)
        return run.returncode, run.stdout


# Every layer with a header and its source, each including what it may.
CLEAN = {
    "resources/resources.h": [],
    "platform/platform.h": [],
    "ui/controls.h": ["resources/resources.h", "platform/platform.h"],
    "ui/controls.cpp": ["ui/controls.h", "ui_autogen/moc.cpp"],
    "shell/windows.h": ["ui/controls.h"],
    "game/themewindow.cpp": ["shell/windows.h", "ui/controls.h"],
    "app/main.cpp": ["game/themewindow.h", "shell/windows.h"],
}


class CheckLayers(unittest.TestCase):
    def test_includes_that_point_down_pass(self):
        status, out = check(CLEAN)
        self.assertEqual(status, 0, out)

    def test_faults_are_named(self):
        cases = {
            "up a layer": (
                {"ui/look.cpp": ["shell/windows.h"]},
                ["ui/look.cpp:1: ui/ may not include shell/windows.h"],
            ),
            "across from shell/ to game/": (
                {"shell/menu.cpp": ["game/themewindow.h"]},
                ["shell/menu.cpp:1: shell/ may not include game/themewindow.h"],
            ),
            "a circle of two files": (
                {"ui/a.h": ["ui/b.h"], "ui/b.h": ["ui/a.h"]},
                ["files include each other: ui/a.h -> ui/b.h -> ui/a.h"],
            ),
            "a circle of three files across folders": (
                {"shell/windows.h": ["shell/x.h"], "shell/x.h": ["game/y.h"], "game/y.h": ["shell/windows.h"]},
                [
                    "files include each other: game/y.h -> shell/windows.h -> shell/x.h -> game/y.h",
                    "folders include each other: game/ -> shell/ -> game/",
                ],
            ),
            "a file that includes itself": (
                {"platform/platform.h": ["platform/platform.h"]},
                ["files include each other: platform/platform.h -> platform/platform.h"],
            ),
        }
        for case, (change, faults) in cases.items():
            with self.subTest(case):
                status, out = check({**CLEAN, **change})
                self.assertEqual(status, 1, out)
                for fault in faults:
                    self.assertIn(fault, out.splitlines())


if __name__ == "__main__":
    unittest.main()
