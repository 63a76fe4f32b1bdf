# SPDX-FileCopyrightText: The Wuppdix developers
#
# SPDX-License-Identifier: MIT

"""What every playfield scene shares: its command line, an empty Cycles scene
with a fixed seed, and the render to a PNG file.

A scene script is run by Blender, never by plain Python:

    blender -b --factory-startup -noaudio --python tools/scenes/jungle.py -- \
        --width 2048 --height 1536 --out /tmp/jungle.png

(tools/render-scenes.sh does that for every scene) and reads its arguments
with `options(samples)`. It builds everything from nothing
(geometry, procedural materials, lights, camera), draws every random choice
from its own `random.Random(seed)`, and ends with `render(opts)`.
"""

import argparse
import sys

import bpy


def options(samples):
    """The arguments after Blender's `--`; `samples` is the scene's own count
    of samples a pixel, which --samples overrides for quick previews."""
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    parser = argparse.ArgumentParser()
    parser.add_argument("--width", type=int, required=True)
    parser.add_argument("--height", type=int, required=True)
    parser.add_argument("--samples", type=int, default=samples)
    parser.add_argument("--out", required=True, help="the PNG file to write")
    return parser.parse_args(argv)


def empty_scene(seed):
    """Clears the factory scene and sets up Cycles on the CPU with a fixed
    seed, Filmic colour management and no denoiser (Debian's Blender has
    none). Returns the scene."""
    bpy.ops.wm.read_factory_settings(use_empty=True)
    scene = bpy.context.scene
    scene.render.engine = "CYCLES"
    scene.cycles.device = "CPU"
    scene.cycles.seed = seed
    scene.cycles.use_denoising = False
    scene.cycles.use_adaptive_sampling = True
    scene.cycles.adaptive_threshold = 0.01
    scene.cycles.max_bounces = 8
    scene.cycles.sample_clamp_indirect = 10.0
    scene.render.threads_mode = "AUTO"
    scene.view_settings.view_transform = "Filmic"
    scene.view_settings.look = "None"
    scene.world = bpy.data.worlds.new("World")
    scene.world.use_nodes = True
    return scene


def render(opts):
    """Renders the current scene at the asked size and samples into an
    8-bit RGB PNG at opts.out."""
    scene = bpy.context.scene
    scene.render.resolution_x = opts.width
    scene.render.resolution_y = opts.height
    scene.render.resolution_percentage = 100
    scene.cycles.samples = opts.samples
    scene.render.image_settings.file_format = "PNG"
    scene.render.image_settings.color_mode = "RGB"
    scene.render.image_settings.color_depth = "8"
    scene.render.filepath = opts.out
    bpy.ops.render.render(write_still=True)
