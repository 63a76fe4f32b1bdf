#!/usr/bin/env bash

# SPDX-FileCopyrightText: The Wuppdix developers
#
# SPDX-License-Identifier: MIT

# Renders the five playfield photographs from their scene scripts in
# tools/scenes/ with Blender's Cycles on the CPU (apt-get install blender; the
# build itself does not need it). Each scene is rendered once at twice its
# size in the picture catalogue and written as
#   tools/scenes/renders/<name>@2x.jpg   for screens of device pixel ratio 2,
#   tools/scenes/renders/<name>.jpg      scaled down to the catalogue's size,
#   tools/scenes/renders/<name>.render   the hashes of the scripts it was made
#                                        from (the scene's, common.py and
#                                        this one) and of both pictures, the
#                                        Blender version and the seconds it
#                                        took (wall clock and processor),
# all committed, with their licence: rendering takes minutes. The build takes
# each photograph from its render (resources/CMakeLists.txt); the test
# scene_renders (tools/check-scene-renders.py) fails when a script changed
# after its render was made, or a picture after it was written.
#
#   tools/render-scenes.sh                 every scene
#   tools/render-scenes.sh jungle reef     the scenes named
set -euo pipefail
cd "$(dirname "$0")/scenes"

# script   picture name             catalogue size
scenes="
circuitboard circuitBoardBackground 800 600
jungle       jungleBackground       1024 768
reef         coralReefBackground    1024 768
library      libraryBackground      800 600
station      stationBackground      800 600
"

command -v blender >/dev/null || { echo "render-scenes: Blender is missing (apt-get install blender)" >&2; exit 1; }
command -v convert >/dev/null || { echo "render-scenes: ImageMagick is missing (apt-get install imagemagick)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "render-scenes: GNU time is missing (apt-get install time)" >&2; exit 1; }
mkdir -p renders

# The licence of the files written: the .license sidecars of the JPEGs hold
# these two lines, the .render files them as comment lines.
# REUSE-IgnoreStart
copyright='SPDX-FileCopyrightText: The Wuppdix developers'
licence='SPDX-License-Identifier: MIT'
# REUSE-IgnoreEnd

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

known=$(awk 'NF { print $1 }' <<<"$scenes")
for wanted in "$@"; do
    grep -qx -- "$wanted" <<<"$known" || {
        echo "render-scenes: no scene named $wanted; the scenes are:" $known >&2
        exit 1
    }
done
wanted=("$@")
blender_version=$(blender --version 2>/dev/null | awk 'NR == 1 { print $2 }')
while read -r script name width height; do
    [ -n "$script" ] || continue
    if [ ${#wanted[@]} -gt 0 ] && [[ ! " ${wanted[*]} " == *" $script "* ]]; then
        continue
    fi
    # Wall-clock seconds, and the processor seconds (user and system), which
    # do not depend on what else the machine is doing: on two idle cores a
    # render takes about half its processor seconds.
    start=$(date +%s)
    /usr/bin/time -f '%U %S' -o "$work/$script.time" blender -b --factory-startup -noaudio --python "$script.py" -- \
        --width $((width * 2)) --height $((height * 2)) --out "$work/$script.png" >"$work/$script.log" 2>&1 || {
        cat "$work/$script.log" >&2
        echo "render-scenes: $script failed" >&2
        exit 1
    }
    seconds=$(($(date +%s) - start))
    cpu_seconds=$(awk 'END { printf "%d", $1 + $2 }' "$work/$script.time")
    # The 2x picture at the quality the eye needs on a dense screen, colour
    # at half resolution (4:2:0) as in any camera's JPEG; the 1x picture,
    # the catalogue's, keeps full colour: the build encodes both again.
    convert "$work/$script.png" -strip -quality 90 -sampling-factor 2x2 "renders/$name@2x.jpg"
    convert "$work/$script.png" -filter Lanczos -resize "${width}x${height}!" -strip -quality 95 \
        -sampling-factor 1x1 "renders/$name.jpg"
    {
        printf '# %s\n#\n# %s\n\n' "$copyright" "$licence"
        echo "script $script.py $(sha256sum "$script.py" | cut -d' ' -f1)"
        echo "common common.py $(sha256sum common.py | cut -d' ' -f1)"
        echo "renderer ../render-scenes.sh $(sha256sum ../render-scenes.sh | cut -d' ' -f1)"
        echo "picture $name.jpg $(sha256sum "renders/$name.jpg" | cut -d' ' -f1)"
        echo "picture $name@2x.jpg $(sha256sum "renders/$name@2x.jpg" | cut -d' ' -f1)"
        echo "blender $blender_version"
        echo "seconds $seconds"
        echo "cpu_seconds $cpu_seconds"
    } >"renders/$name.render"
    for file in "renders/$name.jpg" "renders/$name@2x.jpg"; do
        printf '%s\n\n%s\n' "$copyright" "$licence" >"$file.license"
    done
    echo "$name: $((width * 2)) x $((height * 2)), rendered in $seconds s ($cpu_seconds s of processor time)"
done <<<"$scenes"
