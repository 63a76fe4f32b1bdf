#!/usr/bin/env python3

# SPDX-FileCopyrightText: The Wuppdix developers
#
# SPDX-License-Identifier: MIT

"""tools/check-scene-renders.py on a small tree of one scene: a render is
stale when its script, common.py or render-scenes.sh changed after it was
made, or when one of its pictures is not the one it wrote; a record that
lacks a source or the Blender version, a missing picture, a picture without
its record and a script without a render are faults too.

    tests/tst_scenerenders.py
"""
import hashlib
import pathlib
import runpy
import tempfile
import unittest

CHECKER = pathlib.Path(__file__).resolve().parent.parent / "tools" / "check-scene-renders.py"
check = runpy.run_path(str(CHECKER))["check"]


def sha(path):
    return hashlib.sha256(path.read_bytes()).hexdigest()


class SceneRenders(unittest.TestCase):
    def make_tree(self):
        """The scene "reef", rendered and up to date."""
        self.root = tempfile.TemporaryDirectory()
        tools = pathlib.Path(self.root.name, "tools")
        self.scenes = tools / "scenes"
        self.renders = self.scenes / "renders"
        self.renders.mkdir(parents=True)
        (tools / "render-scenes.sh").write_text("render\n")
        (self.scenes / "common.py").write_text("common\n")
        (self.scenes / "reef.py").write_text("reef\n")
        (self.renders / "reefBackground.jpg").write_bytes(b"1x")
        (self.renders / "reefBackground@2x.jpg").write_bytes(b"2x")
        self.write_record()

    def write_record(self, leave_out=()):
        lines = ["# SPDX-FileCopyrightText: The Wuppdix developers", ""]
        fields = {
            "script": f"script reef.py {sha(self.scenes / 'reef.py')}",
            "common": f"common common.py {sha(self.scenes / 'common.py')}",
            "renderer": f"renderer ../render-scenes.sh {sha(self.scenes.parent / 'render-scenes.sh')}",
            "1x": f"picture reefBackground.jpg {sha(self.renders / 'reefBackground.jpg')}",
            "2x": f"picture reefBackground@2x.jpg {sha(self.renders / 'reefBackground@2x.jpg')}",
            "blender": "blender 3.4.1",
        }
        lines += [line for key, line in fields.items() if key not in leave_out]
        (self.renders / "reefBackground.render").write_text("\n".join(lines + ["seconds 60", ""]))

    def test_up_to_date(self):
        self.make_tree()
        self.addCleanup(self.root.cleanup)
        self.assertEqual(check(self.scenes), [])

    def test_stale_or_incomplete(self):
        cases = [
            ("script changed", lambda: (self.scenes / "reef.py").write_text("reef, bluer\n"),
             "reefBackground: tools/scenes/reef.py changed after the render was made; "
             "render it again: tools/render-scenes.sh reef"),
            ("common.py changed", lambda: (self.scenes / "common.py").write_text("common, new\n"),
             "reefBackground: tools/scenes/common.py changed after the render was made"),
            ("render-scenes.sh changed", lambda: (self.scenes.parent / "render-scenes.sh").write_text("new\n"),
             "reefBackground: tools/render-scenes.sh changed after the render was made"),
            ("2x picture replaced", lambda: (self.renders / "reefBackground@2x.jpg").write_bytes(b"other"),
             "reefBackground: tools/scenes/renders/reefBackground@2x.jpg is not the picture the render wrote"),
            ("1x picture replaced", lambda: (self.renders / "reefBackground.jpg").write_bytes(b"other"),
             "reefBackground: tools/scenes/renders/reefBackground.jpg is not the picture the render wrote"),
            ("1x picture missing", lambda: (self.renders / "reefBackground.jpg").unlink(),
             "reefBackground: tools/scenes/renders/reefBackground.jpg is missing"),
            ("no hash of the 2x picture", lambda: self.write_record(leave_out=("2x",)),
             "reefBackground: reefBackground.render holds no hash of reefBackground@2x.jpg"),
            ("no Blender version", lambda: self.write_record(leave_out=("blender",)),
             "reefBackground: reefBackground.render does not name the Blender version"),
            ("no renderer", lambda: self.write_record(leave_out=("renderer",)),
             "reefBackground: reefBackground.render does not name renderer"),
            ("script without a render", lambda: (self.scenes / "jungle.py").write_text("jungle\n"),
             "tools/scenes/jungle.py has no render; render it with tools/render-scenes.sh jungle"),
            ("picture without a record", lambda: (self.renders / "oldBackground.jpg").write_bytes(b"old"),
             "oldBackground: oldBackground.jpg has no oldBackground.render"),
        ]
        for name, change, fault in cases:
            with self.subTest(name):
                self.make_tree()
                try:
                    change()
                    faults = check(self.scenes)
                    self.assertEqual(len(faults), 1, faults)
                    self.assertTrue(faults[0].startswith(fault), faults)
                finally:
                    self.root.cleanup()


if __name__ == "__main__":
    unittest.main()
