#!/usr/bin/env python3

# SPDX-FileCopyrightText: The Wuppdix developers
#
# SPDX-License-Identifier: MIT

"""Fails when a committed render of a playfield scene is stale or incomplete.

tools/render-scenes.sh writes beside each render tools/scenes/renders/
<name>.render, which names the scene's script and common.py with the sha256
of each as it was when the render was made. Every such file must still match
its script, and the render's two pictures, <name>.jpg and <name>@2x.jpg,
must be there; a picture without its .render, and a scene script that no
.render names, are errors too. Lines starting with # are comments (the
licence). Needs no Blender.

    tools/check-scene-renders.py [scenes folder]
"""
import hashlib
import pathlib
import sys


def sha256(path):
    return hashlib.sha256(path.read_bytes()).hexdigest()


def check(scenes):
    """The faults found, one line each."""
    renders = scenes / "renders"
    faults = []
    rendered = set()
    for record in sorted(renders.glob("*.render")):
        name = record.stem
        hashes = {}
        for line in record.read_text(encoding="utf-8").splitlines():
            fields = line.split()
            if not fields or fields[0].startswith("#"):
                continue
            if fields[0] in ("script", "common") and len(fields) == 3:
                hashes[fields[0]] = (fields[1], fields[2])
        if "script" not in hashes or "common" not in hashes:
            faults.append(f"{name}: {record.name} does not name its script and common.py")
            continue
        rerender = f"tools/render-scenes.sh {pathlib.Path(hashes['script'][0]).stem}"
        rendered.add(hashes["script"][0])
        for script, digest in hashes.values():
            path = scenes / script
            if not path.is_file():
                faults.append(f"{name}: its script tools/scenes/{script} is missing")
            elif sha256(path) != digest:
                faults.append(
                    f"{name}: tools/scenes/{script} changed after the render was made; render it again: {rerender}"
                )
        for picture in (f"{name}.jpg", f"{name}@2x.jpg"):
            if not (renders / picture).is_file():
                faults.append(f"{name}: tools/scenes/renders/{picture} is missing; render it again: {rerender}")
    for picture in sorted(renders.glob("*.jpg")):
        name = picture.name.removesuffix(".jpg").removesuffix("@2x")
        if not (renders / f"{name}.render").is_file():
            faults.append(f"{name}: {picture.name} has no {name}.render; render it with tools/render-scenes.sh")
    for script in sorted(scenes.glob("*.py")):
        if script.name != "common.py" and script.name not in rendered:
            faults.append(f"tools/scenes/{script.name} has no render; render it with tools/render-scenes.sh {script.stem}")
    if not rendered:
        faults.append(f"no render in {renders}")
    return faults


def main():
    scenes = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent / "scenes")
    faults = check(scenes)
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        return 1
    records = sorted(path.stem for path in (scenes / "renders").glob("*.render"))
    print(f"every render is up to date: {', '.join(records)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
