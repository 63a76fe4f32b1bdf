# SPDX-FileCopyrightText: The Wuppdix developers
#
# SPDX-License-Identifier: MIT

"""What every playfield scene shares: its command line, an empty Cycles scene
with a fixed seed, the settings and the render to a PNG file, `Shader`,
which writes a material's node tree as nested calls, and the mesh helpers
that more than one scene uses.

A scene script is run by Blender, never by plain Python:

    blender -b --factory-startup -noaudio --python tools/scenes/jungle.py -- \
        --width 2048 --height 1536 --out /tmp/jungle.png

(tools/render-scenes.sh does that for every scene) and reads its arguments
with `options(samples)`. It builds everything from nothing
(geometry, procedural materials, lights, camera), draws every random choice
from its own `random.Random(seed)`, and ends with `light_paths(scene, …)`
and `render(opts)`.
"""

import argparse
import math
import random
import sys
from dataclasses import dataclass

import bmesh
import bpy
from mathutils import Matrix, Vector

# Every photograph is a 4:3 file, shown stretched to the 441 x 360 playfield
# of a theme window: narrower than 4:3, so each of its pixels is shown
# narrower than it is tall by this much (0.919). The scenes are rendered
# with pixels this much taller than wide, so that after the stretch a round
# thing is round again.
PLAYFIELD = (441, 360)
FILE_ASPECT = 4.0 / 3.0
SHOWN_PIXEL_ASPECT = (PLAYFIELD[0] / PLAYFIELD[1]) / FILE_ASPECT
# The frame as the player sees it, width over height (1.225): what a scene
# composes for and what a point's place in the picture is reckoned with.
FRAME_ASPECT = PLAYFIELD[0] / PLAYFIELD[1]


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


def light_paths(scene, look="Medium High Contrast", **cycles):
    """What every scene renders with: no caustics, glossy blur against
    fireflies, and its film look; then the scene's own Cycles settings
    (bounces, clamps, adaptive threshold) given by name."""
    scene.cycles.caustics_reflective = False
    scene.cycles.caustics_refractive = False
    scene.cycles.blur_glossy = 1.0
    for name, value in cycles.items():
        setattr(scene.cycles, name, value)
    scene.view_settings.look = look
    scene.view_settings.exposure = 0.0


def render_still(width, height, samples, path):
    """Renders the current scene at that size and samples into an 8-bit RGB
    PNG at path."""
    scene = bpy.context.scene
    scene.render.resolution_x = width
    scene.render.resolution_y = height
    scene.render.resolution_percentage = 100
    scene.render.pixel_aspect_x = 1.0
    scene.render.pixel_aspect_y = 1.0 / SHOWN_PIXEL_ASPECT
    scene.cycles.samples = samples
    scene.render.image_settings.file_format = "PNG"
    scene.render.image_settings.color_mode = "RGB"
    scene.render.image_settings.color_depth = "8"
    scene.render.filepath = path
    bpy.ops.render.render(write_still=True)


def render(opts):
    """Renders the current scene at the asked size and samples into opts.out."""
    render_still(opts.width, opts.height, opts.samples, opts.out)


class Shader:
    """A material whose node tree is written as nested calls: each call adds
    a node, links the sockets and nodes it is given to the node's inputs (in
    order, or by name) and sets every other value; a setting that is no
    input is one of the node's properties."""

    def __init__(self, name):
        self.mat = bpy.data.materials.new(name)
        self.mat.use_nodes = True
        self.tree = self.mat.node_tree
        self.tree.nodes.clear()

    def node(self, kind, *inputs, **settings):
        n = self.tree.nodes.new("ShaderNode" + kind)
        for i, value in enumerate(inputs):
            self._set(n.inputs[i], value)
        for key, value in settings.items():
            if key in n.inputs.keys():
                self._set(n.inputs[key], value)
            else:
                setattr(n, key, value)
        return n

    def _set(self, socket, value):
        if value is None:
            return
        if isinstance(value, bpy.types.NodeSocket):
            self.tree.links.new(value, socket)
        elif isinstance(value, bpy.types.Node):
            self.tree.links.new(value.outputs[0], socket)
        else:
            if isinstance(value, (tuple, list)) and len(value) == 3 and hasattr(socket.default_value, "__len__") \
                    and len(socket.default_value) == 4:
                value = (*value, 1.0)
            socket.default_value = value

    def math(self, op, a, b=None, c=None, clamp=False):
        n = self.node("Math", operation=op, use_clamp=clamp)
        for i, value in enumerate((a, b, c)):
            if value is not None:
                self._set(n.inputs[i], value)
        return n.outputs[0]

    def mix(self, fac, a, b, blend="MIX"):
        return self.node("MixRGB", fac, a, b, blend_type=blend).outputs[0]

    def ramp(self, fac, stops, interpolation="LINEAR"):
        n = self.node("ValToRGB", fac)
        n.color_ramp.interpolation = interpolation
        els = n.color_ramp.elements
        while len(els) < len(stops):
            els.new(0.5)
        for el, (pos, col) in zip(els, stops):
            el.position = pos
            el.color = (*col, 1.0) if len(col) == 3 else col
        return n.outputs[0]

    def map(self, value, a, b, c=0.0, d=1.0):
        return self.node("MapRange", value, a, b, c, d).outputs[0]

    def attr(self, name, out="Color"):
        return self.node("Attribute", attribute_name=name).outputs[out]

    def xyz(self, vec):
        n = self.node("SeparateXYZ", vec)
        return n.outputs[0], n.outputs[1], n.outputs[2]

    def vec(self, x, y, z=0.0):
        return self.node("CombineXYZ", x, y, z).outputs[0]

    def bump(self, height, strength=0.3, distance=0.01, normal=None):
        return self.node("Bump", Strength=strength, Distance=distance, Height=height, Normal=normal).outputs[0]

    def fogged(self, surface, colour, density, start=0.0, strength=1.0):
        """The surface shader as seen through haze or water: towards the
        camera it is itself, with distance it fades into the glow of the
        fog's colour, 1 - exp(-density * (distance - start)). Only camera
        rays see the fog, so it costs no samples and makes no grain; a
        world of the same colour behind makes the far distance."""
        distance = self.node("CameraData").outputs["View Distance"]
        depth = self.math("MAXIMUM", self.math("SUBTRACT", distance, start), 0.0)
        fade = self.math("SUBTRACT", 1.0, self.math("EXPONENT", self.math("MULTIPLY", depth, -density)))
        fade = self.math("MULTIPLY", fade, self.node("LightPath").outputs["Is Camera Ray"])
        glow = self.node("Emission", colour, strength)
        return self.node("MixShader", fade, surface, glow).outputs[0]

    def output(self, surface, displacement=None, volume=None):
        out = self.node("OutputMaterial")
        self._set(out.inputs["Surface"], surface)
        if volume is not None:
            self._set(out.inputs["Volume"], volume)
        if displacement is not None:
            self._set(out.inputs["Displacement"], displacement)
        return self.mat


# --- Subjects -----------------------------------------------------------------

@dataclass(frozen=True)
class Subject:
    """One thing a scene shows, as its table of subjects lists it: where it
    stands (its local origin, in metres), which way it faces (degrees about
    the vertical, 0 = its local +y looks along world +y), its size (the
    scale of its local coordinates) and the seed of its own random stream.
    A subject is built in its local coordinates and placed with `matrix`, so
    it can be moved, turned or changed without touching any other."""

    position: tuple
    facing: float = 0.0
    size: float = 1.0
    seed: int = 0

    def rng(self):
        """A random stream of the subject's own."""
        return random.Random(self.seed)

    def matrix(self):
        """Local coordinates to world coordinates."""
        return (Matrix.Translation(Vector(self.position)) @ Matrix.Rotation(math.radians(self.facing), 4, "Z")
                @ Matrix.Scale(self.size, 4))

    def at(self, x, y=0.0, z=0.0):
        """The world point at local (x, y, z)."""
        return self.matrix() @ Vector((x, y, z))


def aim(ob, target, up="Y"):
    """Turns a camera, light or other object so that its -z axis points at
    the world point target (its `up` axis kept as upright as it goes)."""
    ob.rotation_euler = (Vector(target) - ob.location).to_track_quat("-Z", up).to_euler()
    return ob


def aimed(direction, axis="Z", up="Y"):
    """The rotation matrix (4 x 4) that turns the local `axis` onto
    direction: for building a part along a line."""
    return Vector(direction).to_track_quat(axis, up).to_matrix().to_4x4()


def smooth_pulse(s, v, centre, half, soft=0.5):
    """Shader nodes: 1 where |v - centre| < half * (1 - soft), falling
    smoothly to 0 at |v - centre| = half."""
    d = s.math("ABSOLUTE", s.math("SUBTRACT", v, centre))
    return s.node("MapRange", d, half, half * (1.0 - soft), 0.0, 1.0, interpolation_type="SMOOTHSTEP").outputs[0]


def smoothstep(a, b, x):
    """0 below a, 1 above b, a smooth S between (Python floats)."""
    t = min(1.0, max(0.0, (x - a) / (b - a)))
    return t * t * (3.0 - 2.0 * t)


# --- Mesh helpers -----------------------------------------------------------

def bridge(bm, rings, closed=True, mat=0):
    """Joins rings of vertices (lists of equal length, in order) into a
    surface of quads, ring to ring; `closed` joins each ring's last vertex
    to its first. Returns the faces."""
    faces = []
    for r0, r1 in zip(rings, rings[1:]):
        n = len(r0)
        for i in range(n if closed else n - 1):
            j = (i + 1) % n
            f = bm.faces.new((r0[i], r0[j], r1[j], r1[i]))
            f.material_index = mat
            faces.append(f)
    return faces


def add_object(name, data, location=(0, 0, 0), rotation=(0, 0, 0), scale=(1, 1, 1), collection=None, parent=None):
    """A new object of that data, placed and linked into the collection (the
    scene's own by default)."""
    ob = bpy.data.objects.new(name, data)
    ob.location, ob.rotation_euler, ob.scale = location, rotation, scale
    (collection or bpy.context.scene.collection).objects.link(ob)
    if parent is not None:
        ob.parent = parent
    return ob


def bm_to_object(bm, name, materials, smooth=True, normals=False, **kw):
    """The bmesh as a new mesh object with these materials, smooth-shaded or
    flat; with `normals`, its faces turned outwards first. The rest as
    add_object takes it. Frees bm."""
    if normals:
        bmesh.ops.recalc_face_normals(bm, faces=bm.faces[:])
    me = bpy.data.meshes.new(name)
    bm.to_mesh(me)
    bm.free()
    for p in me.polygons:
        p.use_smooth = smooth
    for m in materials:
        me.materials.append(m)
    return add_object(name, me, **kw)


def cylinder(bm, radius1, radius2, depth, segments=24, matrix=Matrix()):
    """A capped cone or cylinder along z, centred on the origin of matrix."""
    bmesh.ops.create_cone(bm, cap_ends=True, cap_tris=False, segments=segments, radius1=radius1, radius2=radius2,
                          depth=depth, matrix=matrix)


def lathe(bm, profile, segments=32, matrix=Matrix(), close=True, wobble=None):
    """A solid of revolution about z from (radius, z) pairs, bottom to top,
    its ends closed unless `close` is false; wobble(angle, z) scales the
    radius. Returns the rings of vertices."""
    rings = []
    for r, z in profile:
        ring = []
        for s in range(segments):
            a = 2 * math.pi * s / segments
            k = wobble(a, z) if wobble else 1.0
            ring.append(bm.verts.new(matrix @ Vector((r * k * math.cos(a), r * k * math.sin(a), z))))
        rings.append(ring)
    bridge(bm, rings)
    if close:
        bm.faces.new(list(reversed(rings[0])))
        bm.faces.new(rings[-1])
    return rings


def remesh(ob, voxel, smooth=4):
    """Voxel remeshing with a smoothing pass: one clean skin over blobs."""
    m = ob.modifiers.new("remesh", "REMESH")
    m.mode, m.voxel_size, m.use_smooth_shade = "VOXEL", voxel, True
    s = ob.modifiers.new("smooth", "CORRECTIVE_SMOOTH")
    s.iterations, s.use_only_smooth = smooth, True
    s.smooth_type = "LENGTH_WEIGHTED"


def hide_from_light(ob):
    """The camera sees the object; it neither lights nor shadows the scene."""
    ob.visible_diffuse = False
    ob.visible_glossy = False
    ob.visible_transmission = False
    ob.visible_volume_scatter = False
    ob.visible_shadow = False
