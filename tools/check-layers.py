#!/usr/bin/env python3

# SPDX-FileCopyrightText: The Wuppdix developers
#
# SPDX-License-Identifier: MIT

"""Fails on an include that points up a layer or closes a circle.

The layers, lowest first: resources/ and platform/ (the seam to the machine),
ui/ (the widget kit), shell/ and game/ side by side, app/ (the entry point and
the composition root). A folder may include its own files and the layers
below it; game/ may also use the window rules of shell/ (shell/windows.h),
and shell/ nothing of game/. Tests, benchmarks and tools stand above all.

    tools/check-layers.py [source root]
"""
import pathlib
import re
import sys

ALLOWED = {
    "resources": {"resources"},
    "platform": {"platform"},
    "ui": {"ui", "platform", "resources"},
    "shell": {"shell", "ui", "platform", "resources"},
    "game": {"game", "ui", "platform", "resources", "shell/windows.h"},
    "app": {"app", "game", "shell", "ui", "platform", "resources"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    faults = []
    checked = 0
    for folder, allowed in ALLOWED.items():
        for source in sorted((root / folder).rglob("*")):
            if source.suffix not in {".h", ".cpp", ".def"}:
                continue
            checked += 1
            text = source.read_text(encoding="utf-8")
            for match in INCLUDE.finditer(text):
                target = match.group(1)
                layer = target.split("/")[0]
                if "/" not in target or layer not in ALLOWED:
                    continue  # a generated or local header
                if layer in allowed or target in allowed:
                    continue
                line = text.count("\n", 0, match.start()) + 1
                faults.append(f"{source.relative_to(root)}:{line}: {folder}/ may not include {target}")
    for fault in faults:
        print(fault)
    print(f"{checked} files, {len(faults)} includes against the layers")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
