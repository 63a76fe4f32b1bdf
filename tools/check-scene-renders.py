#!/usr/bin/env python3

# SPDX-FileCopyrightText: The Wuppdix developers
#
# SPDX-License-Identifier: MIT

"""Fails when a committed render of a playfield scene is stale or incomplete.

tools/render-scenes.sh writes beside each render tools/scenes/renders/
<name>.render, which names what the render was made from, the scene's
script, common.py and render-scenes.sh itself, and the two pictures it
wrote, <name>.jpg and <name>@2x.jpg, each with its sha256, and the Blender
version. Every such file must still match its sources and its pictures; a
picture without its .render, and a scene script that no .render names, are
errors too. Lines starting with # are comments (the licence). Needs no
Blender.

    tools/check-scene-renders.py [scenes folder]
"""
import hashlib
import pathlib
import posixpath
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
        sources = {}  # what the render was made from: kind -> (path, sha256)
        pictures = {}  # what it wrote: file name -> sha256
        blender = None
        for line in record.read_text(encoding="utf-8").splitlines():
            fields = line.split()
            if not fields or fields[0].startswith("#"):
                continue
            if fields[0] in ("script", "common", "renderer") and len(fields) == 3:
                sources[fields[0]] = (fields[1], fields[2])
            elif fields[0] == "picture" and len(fields) == 3:
                pictures[fields[1]] = fields[2]
            elif fields[0] == "blender" and len(fields) == 2:
                blender = fields[1]
        if "script" in sources:
            rendered.add(sources["script"][0])
        missing = [kind for kind in ("script", "common", "renderer") if kind not in sources]
        if missing or blender is None:
            what = ", ".join(missing + ([] if blender else ["the Blender version"]))
            faults.append(f"{name}: {record.name} does not name {what}; render it with tools/render-scenes.sh")
            continue
        rerender = f"tools/render-scenes.sh {pathlib.Path(sources['script'][0]).stem}"
        for source, digest in sources.values():
            path = scenes / source
            shown = posixpath.normpath(f"tools/scenes/{source}")
            if not path.is_file():
                faults.append(f"{name}: {shown} is missing")
            elif sha256(path) != digest:
                faults.append(f"{name}: {shown} changed after the render was made; render it again: {rerender}")
        for picture in (f"{name}.jpg", f"{name}@2x.jpg"):
            path = renders / picture
            if not path.is_file():
                faults.append(f"{name}: tools/scenes/renders/{picture} is missing; render it again: {rerender}")
            elif picture not in pictures:
                faults.append(f"{name}: {record.name} holds no hash of {picture}; render it again: {rerender}")
            elif sha256(path) != pictures[picture]:
                faults.append(
                    f"{name}: tools/scenes/renders/{picture} is not the picture the render wrote; "
                    f"render it again: {rerender}"
                )
    for picture in sorted(renders.glob("*.jpg")):
        name = picture.name.removesuffix(".jpg").removesuffix("@2x")
        if not (renders / f"{name}.render").is_file():
            faults.append(f"{name}: {picture.name} has no {name}.render; render it with tools/render-scenes.sh")
    for script in sorted(scenes.glob("*.py")):
        if script.name != "common.py" and script.name not in rendered:
            faults.append(f"tools/scenes/{script.name} has no render; render it with tools/render-scenes.sh {script.stem}")
    if not any(renders.glob("*.render")):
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
