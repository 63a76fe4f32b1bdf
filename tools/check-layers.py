#!/usr/bin/env python3

# SPDX-FileCopyrightText: The Wuppdix developers
#
# SPDX-License-Identifier: MIT

"""Fails on an include that points up a layer or closes a circle.

The layers, lowest first: resources/ and platform/ (the seam to the machine)
side by side, ui/ (the widget kit), shell/ and game/ side by side, app/ (the
entry point and the composition root). A folder may include its own files
and the layers below it; game/ may also use the window rules of shell/
(shell/windows.h), and shell/ nothing of game/. Tests, benchmarks and tools
stand above all.

A circle is a chain of includes that leads back to where it started: from a
file to itself, or from a folder through other folders back to it.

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
SOURCES = {".h", ".cpp", ".def"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def circles(graph):
    """Every circle of the graph (node -> set of nodes), each once, as the
    list of its nodes from its smallest one on."""
    found = set()
    index = {node: i for i, node in enumerate(sorted(graph))}

    def walk(start, node, path, on_path):
        for succ in sorted(graph.get(node, ())):
            if succ == start:
                found.add(tuple(path))
            elif succ in index and index[succ] > index[start] and succ not in on_path:
                on_path.add(succ)
                walk(start, succ, path + [succ], on_path)
                on_path.discard(succ)

    for start in sorted(graph):
        walk(start, start, [start], {start})
    return sorted(found)


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    faults = []
    checked = 0
    files = {}  # file -> the files of the layers it includes
    folders = {folder: set() for folder in ALLOWED}  # folder -> the other folders it includes from
    for folder, allowed in ALLOWED.items():
        for source in sorted((root / folder).rglob("*")):
            if source.suffix not in SOURCES:
                continue
            checked += 1
            name = source.relative_to(root).as_posix()
            files[name] = set()
            text = source.read_text(encoding="utf-8")
            for match in INCLUDE.finditer(text):
                target = match.group(1)
                layer = target.split("/")[0]
                if "/" not in target or layer not in ALLOWED:
                    continue  # a generated or local header
                files[name].add(target)
                if layer != folder:
                    folders[folder].add(layer)
                if layer in allowed or target in allowed:
                    continue
                line = text.count("\n", 0, match.start()) + 1
                faults.append(f"{name}:{line}: {folder}/ may not include {target}")
    for circle in circles(folders):
        faults.append("folders include each other: " + " -> ".join(f"{f}/" for f in [*circle, circle[0]]))
    for circle in circles(files):
        faults.append("files include each other: " + " -> ".join([*circle, circle[0]]))
    for fault in faults:
        print(fault)
    print(f"{checked} files, {len(faults)} includes against the layers or in circles")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
