# SPDX-FileCopyrightText: The Wuppdix developers
#
# SPDX-License-Identifier: MIT

"""The Fisch playfield: a coral reef in blue water, tropical fish and a diver.

Seen from low over the reef through a 30 mm lens, looking a little upwards
into open water: boulders grown over with branching staghorn, brain and
shelved plate corals, leather corals, lumpy tube and barrel sponges, sea
fans and an anemone in the foreground, the rock crusted with coralline algae,
polyps and turf; reef fish of several kinds about the corals (countershaded,
finely scaled, with see-through rayed fins and bright-eyed), anthias wheeling
round a coral head, schools of fusiliers and jacks far off in the haze, and a
scuba diver swimming across above, half in the haze, trailing bubbles. Above
it all the surface glows, brightest in a window towards the sun.

The water is depth fog in every material (camera rays only, so it costs no
samples): with distance a thing fades into the colour of the water seen in
that direction, which is the colour of the world behind, bright towards the
surface and the sun, dark blue-green below; on the way its red goes first.
The sun shines through a layer just under the surface that passes light in
patches; the sharp web of caustics on the rippled sand and on the tops of
the rocks and corals is a pattern in their materials, brightest on what
faces up and stands high, so it costs no samples. A few faint glowing cards
that light nothing draw the shafts, and specks of marine snow drift in the
water, seen only by the camera. A pair of strobes at the camera bring back the
colours of the near corals and fish, as an underwater photographer's would.

    blender -b --factory-startup -noaudio --python tools/scenes/reef.py -- \\
        --width 1024 --height 768 --samples 8 --out /tmp/reef.png
"""

import math
import os
import random
import sys

import bmesh
import bpy
from mathutils import Euler, Matrix, Vector, noise

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402
from common import Subject, add_object, aim, bm_to_object, bridge, hide_from_light, lathe, remesh  # noqa: E402
from common import smooth_pulse, smoothstep  # noqa: E402

SEED = 2323

# --- The scene's subjects ----------------------------------------------------
# World metres: the sea floor about z = 0, the camera looking along +y.

CAMERA_AT = Vector((0.0, -9.0, 1.25))
CAMERA_PITCH = 6.5        # degrees above level, into the open water
LENS = 30.0               # mm, on a 36 mm wide sensor
FOCUS_DISTANCE = 8.0
F_STOP = 4.0

SURFACE_Z = 9.0           # the water's surface, seen from below at the top
SUN_DIRECTION = Vector((0.25, -0.65, -1.0)).normalized()   # high, beyond the reef
SUN_STRENGTH = 12.0       # above the water; the water takes its red on the way down

# Boulders of reef rock, each grown over with corals of its own stream: a
# ridge across the foreground, higher at the sides, and heads further off
# fading into the blue. Size is the width; the height is given beside it.
BOULDERS = (
    (Subject((-3.13, -3.36, 0.0), 20, 1.5, 101), 1.0),
    (Subject((-1.58, -4.01, 0.0), 140, 1.1, 102), 0.45),
    (Subject((-0.41, -4.17, 0.0), 75, 1.0, 103), 0.3),
    (Subject((0.88, -3.87, 0.0), 300, 1.1, 104), 0.4),
    (Subject((2.34, -3.62, 0.0), 210, 1.3, 105), 0.7),
    (Subject((3.78, -2.88, 0.0), 35, 1.4, 106), 1.2),
    (Subject((-3.82, -0.39, 0.0), 250, 1.8, 107), 1.1),
    (Subject((0.27, 0.17, 0.0), 160, 1.6, 108), 0.8),
    (Subject((3.14, 0.63, 0.0), 95, 2.0, 109), 1.0),
    (Subject((-2.73, 4.06, 0.0), 330, 2.2, 110), 1.0),
    (Subject((3.6, 6.02, 0.0), 15, 2.6, 111), 1.2),
    (Subject((-9.24, 4.94, 0.0), 190, 2.5, 112), 1.6),
    (Subject((11.52, 6.88, 0.0), 60, 3.0, 113), 1.8),
    (Subject((-1.32, 12.84, 0.0), 280, 3.5, 114), 1.5),
    (Subject((12.48, 16.73, 0.0), 120, 4.0, 115), 2.0),
    (Subject((-13.44, 18.71, 0.0), 230, 4.0, 116), 2.2),
)
FAR_AWAY = 12.0           # metres from the camera: beyond, fewer and coarser corals and fish

# The rubble strip between the front boulders, with small corals on it
# (size: half its width across the picture).
RUBBLE = Subject((0.7, -3.4, -0.05), 0, 3.6, 201)
# Broken coral and pebbles on the sand before the reef (size: half the
# width of the strip they lie in).
SAND_RUBBLE = Subject((0.0, -4.85, 0.0), 0, 2.8, 207)
SAND_RUBBLE_COUNT = 110
# Foreground pieces, each a subject of its own.
BRAIN_FRONT = Subject((-0.96, -3.76, 0.25), 30, 0.55, 202)     # size: radius
SPONGE_FRONT = Subject((1.78, -3.37, 0.3), 0, 1.0, 203)
LEATHER_FRONT = Subject((-2.3, -3.2, 0.55), 0, 0.45, 204)
PLATES_FRONT = Subject((3.1, -2.75, 0.95), 200, 0.6, 205)
ANEMONE = Subject((0.7, -4.09, 0.35), 0, 0.28, 206)             # size: radius of its crown
# Gorgonian sea fans standing up into the water (facing: their flat side's
# turn from facing the camera).
SEA_FANS = (
    Subject((-3.48, -2.25, 0.8), 11, 1.7, 301),
    Subject((4.2, -1.23, 0.9), -20, 1.9, 302),
    Subject((-1.71, 0.71, 0.4), 6, 1.2, 303),
    Subject((2.74, 3.27, 0.3), -6, 1.6, 304),
)

# The diver, swimming head first to the left and up, half in the haze
# (facing: the heading, 0 = towards -x).
DIVER = Subject((-0.9, 1.2, 4.9), -12, 1.0, 401)
DIVER_ROLL = 38.0         # degrees: the back turned a little towards the camera
DIVER_PITCH = -6.0        # degrees: head a little up

# Single reef fish (size: length in metres; facing: heading, 0 = to the left).
REEF_FISH = (
    ("tang", Subject((-2.07, -4.2, 1.55), 18, 0.42, 501)),
    ("tang", Subject((2.42, -2.39, 0.71), 160, 0.36, 502)),
    ("bluetang", Subject((1.8, -4.07, 2.1), 195, 0.42, 503)),
    ("bluetang", Subject((-0.5, -1.94, 1.15), -15, 0.38, 504)),
    ("idol", Subject((0.33, -4.42, 1.7), 170, 0.36, 505)),
    ("idol", Subject((-1.76, -2.35, 0.46), -20, 0.32, 506)),
)
# Loose groups: kind, count, body length, spread (x, y, z) about the
# subject's place, and how they swim: together (heading = facing), every
# which way, or wheeling round the subject's place (facing: the way round,
# + anticlockwise seen from above); size scales the spread.
FISH_GROUPS = (
    ("tang", Subject((4.25, -0.6, 1.5), 175, 1.0, 601), 3, 0.33, (0.6, 0.7, 0.25), "together"),
    # Anthias wheeling about the staghorn head at the left, thickest on one
    # side of their round and thinning out above.
    ("anthias", Subject((-1.3, -2.9, 1.05), 1, 1.0, 602), 46, 0.14, (0.75, 0.75, 0.55), "wheel"),
    ("chromis", Subject((3.0, -1.5, 1.45), -1, 1.0, 603), 18, 0.13, (0.6, 0.6, 0.35), "wheel"),
    ("fusilier", Subject((5.4, 10.7, 4.85), -12, 1.0, 604), 110, 0.25, (2.2, 1.4, 0.6), "together"),
    # A school of jacks far off high in the blue, only shapes in the haze.
    ("jack", Subject((5.0, 11.0, 7.1), 10, 1.0, 605), 80, 0.5, (2.4, 1.3, 0.4), "school"),
)
# The clownfish keep to their anemone: offsets from it (x, y, z) and heading.
CLOWNFISH = (((-0.18, -0.25, 0.35), 200), ((0.15, -0.25, 0.5), -25))

# --- The water ---------------------------------------------------------------
# Colours are scene-linear. The water seen looking straight down, level and
# straight up, and the glow of the sun's side; how thick it is; and how much
# faster it takes red than blue.
WATER_DOWN = (0.004, 0.022, 0.035)
WATER_LEVEL = (0.01, 0.065, 0.11)
WATER_UP = (0.1, 0.36, 0.5)
SUN_GLOW = (0.08, 0.2, 0.22)
FOG_DENSITY = 0.075       # per metre
FOG_START = 1.5           # metres of clear water before the lens
ABSORPTION = (0.12, 0.04, 0.02)    # per metre, red, green, blue
ABSORPTION_START = 2.5    # metres: the strobes' reach, where colours are still whole
LIGHT_SHAFTS = Subject((0.0, 8.0, SURFACE_Z), 0, 1.0, 701)        # where the shafts gather
SHAFT_COUNT = 9
STROBE_POWER = (70.0, 40.0)      # watts, left and right
SHAFT_BRIGHTNESS = 0.8
SURFACE_BRIGHTNESS = 1.6       # the glow of the surface seen from below
# Towards the sun the surface lets the sky through: a brighter window in it
# (world x, y of its middle on the surface, its radius in metres, and how
# much brighter its middle is), rippled and scattering a glow round it.
SUN_WINDOW = (-3.0, 9.0)
SUN_WINDOW_RADIUS = 9.0
SUN_WINDOW_BRIGHTNESS = 2.2
SURFACE_AT = Vector((0.0, 20.0, SURFACE_Z))


# --- Node helpers -----------------------------------------------------------

class Shader(common.Shader):
    """The common node calls, and a smooth mapping."""

    @classmethod
    def of(cls, tree):
        """Node calls on an existing node tree (a material's or the world's)."""
        s = cls.__new__(cls)
        s.mat, s.tree = None, tree
        return s

    def remap(self, value, a, b, c=0.0, d=1.0):
        """value mapped from [a, b] to [c, d], clamped, smoothly."""
        return self.node("MapRange", value, a, b, c, d, interpolation_type="SMOOTHSTEP").outputs[0]


def band(s, v, centre, half, soft):
    """1 where |v - centre| < half, falling to 0 over `soft`."""
    return smooth_pulse(s, v, centre, half + soft, soft / (half + soft))


# --- Mesh helpers -----------------------------------------------------------

def frame_at(t, prev=None):
    """A normal perpendicular to the tangent t, carried along from prev."""
    ref = prev if prev is not None else (Vector((0, 0, 1)) if abs(t.z) < 0.9 else Vector((1, 0, 0)))
    n = ref - t * ref.dot(t)
    if n.length < 1e-6:
        n = Vector((1, 0, 0)) - t * t.x
    return n.normalized()


def tube(bm, pts, radii, segs=8, cap0=True, cap1=True, values=None, layer=None, mat=0, wobble=None):
    """A tube through the points; radii are numbers or (across, up) pairs;
    wobble(i, angle) scales a ring's radius. Returns its rings of vertices."""
    rings = []
    nrm = None
    n = len(pts)
    for i, p in enumerate(pts):
        t = (pts[min(i + 1, n - 1)] - pts[max(i - 1, 0)]).normalized()
        nrm = frame_at(t, nrm)
        bi = t.cross(nrm)
        r = radii[i]
        ra, rb = (r, r) if isinstance(r, (int, float)) else r
        ring = []
        for k in range(segs):
            a = 2 * math.pi * k / segs
            w = wobble(i, a) if wobble else 1.0
            v = bm.verts.new(p + bi * (math.cos(a) * ra * w) + nrm * (math.sin(a) * rb * w))
            if layer is not None:
                v[layer] = values[i]
            ring.append(v)
        rings.append(ring)
    bridge(bm, rings, mat=mat)
    if cap0:
        bm.faces.new(list(reversed(rings[0]))).material_index = mat
    if cap1:
        bm.faces.new(rings[-1]).material_index = mat
    return rings


def sheet(bm, rows, mat=0):
    """A grid of quads through rows of points (each row the same length)."""
    vs = [[bm.verts.new(p) for p in row] for row in rows]
    bridge(bm, vs, closed=False, mat=mat)
    return vs


# --- The camera ----------------------------------------------------------------

def camera_matrix():
    return Matrix.Translation(CAMERA_AT) @ Euler((math.radians(90.0 + CAMERA_PITCH), 0.0, 0.0)).to_matrix().to_4x4()


def build_camera():
    cam = bpy.data.cameras.new("camera")
    cam.lens = LENS
    cam.sensor_fit, cam.sensor_width = "HORIZONTAL", 36.0
    cam.dof.use_dof = True
    cam.dof.focus_distance = FOCUS_DISTANCE
    cam.dof.aperture_fstop = F_STOP
    cam.dof.aperture_blades = 6
    cam.clip_end = 300.0
    ob = add_object("camera", cam)
    ob.matrix_world = camera_matrix()
    bpy.context.scene.camera = ob


# --- Water and light ---------------------------------------------------------

def water_colour(s, direction):
    """Shader nodes: the glow of the water seen along direction (a unit
    vector), from dark blue-green below to bright towards the surface,
    brightest on the sun's side."""
    _, _, up = s.xyz(direction)
    col = s.ramp(s.map(up, -1.0, 1.0), [(0.0, WATER_DOWN), (0.5, WATER_LEVEL), (0.85, WATER_UP)])
    sun = s.node("VectorMath", direction, tuple(-SUN_DIRECTION), operation="DOT_PRODUCT").outputs["Value"]
    glow = s.math("POWER", s.math("MAXIMUM", sun, 0.0), 5.0)
    return s.mix(glow, col, SUN_GLOW, "ADD")


def build_world(scene):
    """The open water all round, the same glow the fog fades to, and the
    light of the water above for the reef."""
    tree = scene.world.node_tree
    tree.nodes.clear()
    w = Shader.of(tree)
    direction = w.node("TexCoord").outputs["Generated"]
    w.node("OutputWorld", w.node("Background", water_colour(w, direction), 1.0))
    scene.world.cycles.sampling_method = "MANUAL"
    scene.world.cycles.sample_map_resolution = 256


def under_water(mat):
    """Puts a material under water: its colours lose red with the distance
    from the camera, and it fades into the water's glow (depth fog)."""
    s = Shader.of(mat.node_tree)
    out = next(n for n in s.tree.nodes if n.type == "OUTPUT_MATERIAL")
    if not out.inputs["Surface"].is_linked:
        return
    surface = out.inputs["Surface"].links[0].from_socket
    distance = s.node("CameraData").outputs["View Distance"]
    path = s.math("MAXIMUM", s.math("SUBTRACT", distance, ABSORPTION_START), 0.0)
    left = [s.math("EXPONENT", s.math("MULTIPLY", path, -k)) for k in ABSORPTION]
    tint = s.node("CombineColor", *left).outputs[0]
    for n in list(s.tree.nodes):
        name = {"BSDF_PRINCIPLED": "Base Color", "BSDF_TRANSLUCENT": "Color", "BSDF_DIFFUSE": "Color"}.get(n.type)
        if name is None:
            continue
        sock = n.inputs[name]
        src = sock.links[0].from_socket if sock.is_linked else tuple(sock.default_value)[:3]
        s._set(sock, s.mix(1.0, src, tint, "MULTIPLY"))
    view = s.node("VectorMath", s.node("NewGeometry").outputs["Incoming"], operation="SCALE", Scale=-1.0)
    s._set(out.inputs["Surface"], s.fogged(surface, water_colour(s, view.outputs[0]), FOG_DENSITY, FOG_START))


def build_surface():
    """The surface from below, bright and rippled, mostly mirroring the
    deep; and the layer under it that breaks the sunlight into patches."""
    s = Shader("surface")
    obj = s.node("TexCoord").outputs["Object"]
    # Long, low ripples, seen at a grazing angle: soft bands of light
    # across the picture, not cells.
    warp = s.node("TexNoise", obj, Scale=0.1, Detail=2).outputs["Color"]
    bands = s.node("Mapping", s.mix(0.3, obj, warp, "LINEAR_LIGHT"), Scale=(0.35, 1.6, 1.0)).outputs[0]
    ripple = s.node("TexNoise", bands, Scale=0.7, Detail=5, Roughness=0.55).outputs["Fac"]
    col = s.ramp(ripple, [(0.3, (0.12, 0.4, 0.55)), (0.6, (0.35, 0.7, 0.82)), (0.8, (0.6, 0.88, 0.95))])
    # Only the camera sees it. Far off it is seen at a grazing angle and
    # mirrors the deep water below it, so it darkens with the distance.
    near = s.remap(s.node("LightPath").outputs["Ray Length"], 32.0, 16.0)
    # The window towards the sun: bright, warm-white in its middle, its
    # ripples sharper there.
    centre = (SUN_WINDOW[0] - SURFACE_AT.x, SUN_WINDOW[1] - SURFACE_AT.y, 0.0)
    off = s.node("VectorMath", s.node("Mapping", obj, Scale=(1.0, 1.0, 0.0)).outputs[0], centre,
                 operation="DISTANCE").outputs["Value"]
    window = s.math("POWER", s.remap(off, SUN_WINDOW_RADIUS, 0.0), 1.6)
    sparkle = s.remap(ripple, 0.45, 0.75, 0.55, 1.0)
    lift = s.math("MULTIPLY", s.math("MULTIPLY", window, sparkle), SUN_WINDOW_BRIGHTNESS)
    col = s.mix(s.math("MINIMUM", window, 0.7), col, (0.8, 0.95, 1.0))
    glow = s.math("MULTIPLY", s.math("ADD", near, lift), SURFACE_BRIGHTNESS)
    s.output(s.node("Emission", col, glow))
    bm = bmesh.new()
    bmesh.ops.create_grid(bm, x_segments=1, y_segments=1, size=150.0)
    hide_from_light(bm_to_object(bm, "surface", [s.mat], location=SURFACE_AT))
    # Under the surface the waves focus the sunlight into patches: a layer
    # that lets light through in broad bands and a finer net of caustics.
    g = Shader("caustics")
    obj = g.node("TexCoord").outputs["Object"]
    stretch = g.node("Mapping", obj, Scale=(1.0, 0.45, 1.0), Rotation=(0.0, 0.0, 0.5)).outputs[0]
    broad = g.node("TexNoise", stretch, Scale=0.35, Detail=2, Roughness=0.4).outputs["Fac"]
    patches = g.remap(broad, 0.5, 0.66, 0.35, 1.0)
    wobble = g.node("TexNoise", obj, Scale=0.6, Detail=2).outputs["Color"]
    net = g.node("TexVoronoi", g.mix(0.3, obj, wobble, "LINEAR_LIGHT"), Scale=1.6,
                 feature="DISTANCE_TO_EDGE").outputs["Distance"]
    fine = g.remap(net, 0.0, 0.12, 1.0, 0.5)
    through = g.math("MULTIPLY", patches, fine)
    g.output(g.node("BsdfTransparent", g.vec(through, through, through)))
    bm = bmesh.new()
    bmesh.ops.create_grid(bm, x_segments=1, y_segments=1, size=150.0)
    ob = bm_to_object(bm, "caustic layer", [g.mat], location=(0.0, 20.0, SURFACE_Z - 0.4))
    ob.visible_camera = False
    ob.visible_diffuse = ob.visible_glossy = ob.visible_transmission = False


# Marine snow: specks of drifting matter in the water before the reef,
# seen only by the camera and fading with the water like everything else.
MARINE_SNOW = Subject((0.0, -2.0, 2.6), 0, 1.0, 702)
SNOW_COUNT = 600
SNOW_REACH = (2.2, 16.0)  # metres from the camera
SNOW_SIZE = (0.003, 0.007)   # radius, metres
SNOW_COLOUR = (0.55, 0.7, 0.72)


def build_marine_snow(subject):
    rng = subject.rng()
    s = Shader("marine snow")
    s.output(s.node("Emission", SNOW_COLOUR, 0.7))
    bm = bmesh.new()
    cam = camera_matrix()
    half_w = 18.0 / LENS
    half_h = half_w / common.FRAME_ASPECT
    for _ in range(SNOW_COUNT):
        # Evenly through the seen volume: more of it far off than near.
        d = SNOW_REACH[0] + (SNOW_REACH[1] - SNOW_REACH[0]) * rng.random() ** 0.6
        x, y = rng.uniform(-1.05, 1.05) * half_w * d, rng.uniform(-1.05, 1.05) * half_h * d
        at = cam @ Vector((x, y, -d))
        r = rng.uniform(*SNOW_SIZE) * (1.0 + d * 0.08)
        m = Matrix.Translation(at) @ Matrix.Diagonal((r, r, r * rng.uniform(0.6, 1.0), 1))
        bmesh.ops.create_icosphere(bm, subdivisions=1, radius=1.0, matrix=m)
    ob = bm_to_object(bm, "marine snow", [s.mat])
    hide_from_light(ob)
    ob.visible_shadow = False


def build_light_shafts(subject):
    """Shafts of sunlight in the water: long faint glowing cards along the
    sun's direction, turned to the camera, that light nothing and cast no
    shadow, so they cost no samples."""
    rng = subject.rng()
    s = Shader("light shaft")
    uv = s.node("TexCoord").outputs["UV"]
    u, v, _ = s.xyz(uv)
    across = smooth_pulse(s, u, 0.5, 0.5, 0.9)
    along = s.math("MULTIPLY", s.remap(v, 1.0, 0.85), s.math("POWER", v, 1.5))
    strength = s.math("MULTIPLY", s.math("MULTIPLY", across, along), s.attr("strength", "Fac"))
    strength = s.math("MULTIPLY", strength, SHAFT_BRIGHTNESS)
    glow = s.node("Emission", SUN_GLOW, strength)
    s.output(s.node("AddShader", s.node("BsdfTransparent"), glow))
    s.mat.cycles.sample_as_light = False
    bm = bmesh.new()
    uvl = bm.loops.layers.uv.new("UVMap")
    layer = bm.faces.layers.float.new("strength")
    for _ in range(SHAFT_COUNT):
        top = subject.at(rng.uniform(-11.0, 11.0), rng.uniform(-6.0, 12.0), -0.3)
        length = rng.uniform(7.0, 11.0)
        width = rng.uniform(0.5, 2.2)
        bottom = top + SUN_DIRECTION * length
        side = SUN_DIRECTION.cross((top + bottom) / 2 - CAMERA_AT).normalized() * (width / 2)
        vs = [bm.verts.new(p) for p in (bottom - side, bottom + side, top + side, top - side)]
        f = bm.faces.new(vs)
        for loop, uvs in zip(f.loops, ((0, 0), (1, 0), (1, 1), (0, 1))):
            loop[uvl].uv = uvs
        f[layer] = rng.uniform(0.25, 1.0)
    hide_from_light(bm_to_object(bm, "light shafts", [s.mat], smooth=False))


def build_lights():
    """The sun through the water, its red taken on the way down, and two
    strobes beside the camera aimed at the reef before it."""
    sun = bpy.data.lights.new("sun", "SUN")
    path = SURFACE_Z / -SUN_DIRECTION.z
    sun.color = tuple(math.exp(-k * path) for k in ABSORPTION)
    sun.energy, sun.angle = SUN_STRENGTH, math.radians(1.5)
    aim(add_object("sun", sun), SUN_DIRECTION)
    for side, target, power, spread in ((-1, LEATHER_FRONT.at(0.0, 0.0, 0.3), STROBE_POWER[0], 70.0),
                                        (1, ANEMONE.at(0.0, 0.0, 0.5), STROBE_POWER[1], 90.0)):
        light = bpy.data.lights.new("strobe", "AREA")
        light.shape, light.size = "DISK", 0.3
        light.spread = math.radians(spread)
        light.energy, light.color = power, (1.0, 0.93, 0.85)
        aim(add_object("strobe", light, location=CAMERA_AT + Vector((side * 0.7, 0.2, 0.35))), target)


# --- The sea floor and the rocks ---------------------------------------------

# The web of light the waves focus on the sea floor: cells about this many
# a metre, the brightness of their bright threads, and their colour.
CAUSTIC_SCALE = 1.9
CAUSTIC_STRENGTH = 1.8
CAUSTIC_COLOUR = (0.55, 0.9, 1.0)
CAUSTIC_DEPTH = (-0.4, 3.0)    # metres: faint at the sand, full on the tops of the reef


def caustic_web(s, strength=1.0, fine=True):
    """The caustics: a bright, sharp web of light drawn in the colour of a
    surface from above, as the sun through the rippled surface throws it,
    brightest on what faces up and what stands high. A pattern, not light
    paths: it costs no samples. Returns an emission colour."""
    pos = s.node("NewGeometry").outputs["Position"]
    _, _, z = s.xyz(pos)
    # Along the sun's rays back to one plane, so the web lies slanted over
    # rocks as the sun throws it.
    along = s.node("VectorMath", SUN_DIRECTION, operation="SCALE",
                   Scale=s.math("DIVIDE", z, SUN_DIRECTION.z)).outputs[0]
    q = s.node("VectorMath", pos, along, operation="SUBTRACT").outputs[0]
    warp = s.node("TexNoise", q, Scale=0.5, Detail=2).outputs["Color"]
    q = s.mix(0.5, q, warp, "LINEAR_LIGHT")
    lines = None
    for scale, weight in ((CAUSTIC_SCALE, 1.0), (CAUSTIC_SCALE * 2.3, 0.45))[:2 if fine else 1]:
        edge = s.node("TexVoronoi", q, Scale=scale, feature="DISTANCE_TO_EDGE").outputs["Distance"]
        line = s.math("MULTIPLY", s.math("POWER", s.remap(edge, 0.0, 0.05, 1.0, 0.0), 2.5), weight)
        lines = line if lines is None else s.math("MAXIMUM", lines, line)
    patches = s.remap(s.node("TexNoise", q, Scale=0.3, Detail=2).outputs["Fac"], 0.38, 0.68, 0.1, 1.0)
    up = s.remap(s.xyz(s.node("NewGeometry").outputs["Normal"])[2], 0.45, 0.95)
    high = s.remap(z, CAUSTIC_DEPTH[0], CAUSTIC_DEPTH[1], 0.45, 1.0)
    fac = s.math("MULTIPLY", s.math("MULTIPLY", lines, patches), s.math("MULTIPLY", up, high))
    fac = s.math("MULTIPLY", fac, CAUSTIC_STRENGTH * strength)
    return s.node("VectorMath", CAUSTIC_COLOUR, operation="SCALE", Scale=fac).outputs[0]


# Sand ripples (crests a metre, across the picture) and the grain.
SAND_RIPPLES = 4.0
SAND_GRAINS = 300.0


def sand_material():
    s = Shader("sand")
    obj = s.node("TexCoord").outputs["Object"]
    warp = s.node("TexNoise", obj, Scale=0.4, Detail=3).outputs["Fac"]
    swell = s.node("TexWave", s.node("Mapping", s.mix(0.25, obj, warp, "LINEAR_LIGHT"),
                                     Rotation=(0, 0, 0.4)).outputs[0],
                   wave_type="BANDS", Scale=1.6, Distortion=3.0, Detail=2).outputs["Fac"]
    # Ripples: sharp crests, wavering and breaking off, across the current.
    ripples = s.node("TexWave", s.node("Mapping", s.mix(0.4, obj, warp, "LINEAR_LIGHT"),
                                       Rotation=(0, 0, 0.7)).outputs[0],
                     wave_type="BANDS", bands_direction="Y", wave_profile="SAW", Scale=SAND_RIPPLES,
                     Distortion=4.0, Detail=3, **{"Detail Scale": 2.0}).outputs["Fac"]
    ripples = s.math("MULTIPLY", ripples,
                     s.remap(s.node("TexNoise", obj, Scale=1.2, Detail=2).outputs["Fac"], 0.3, 0.6, 0.3, 1.0))
    grains = s.node("TexNoise", obj, Scale=SAND_GRAINS, Detail=2).outputs["Fac"]
    speckle = s.node("TexVoronoi", obj, Scale=SAND_GRAINS * 0.25, Randomness=1.0).outputs["Color"]
    patches = s.node("TexNoise", obj, Scale=0.6, Detail=4).outputs["Fac"]
    col = s.ramp(patches, [(0.3, (0.2, 0.19, 0.16)), (0.7, (0.38, 0.36, 0.31))])
    # Darker grains in the troughs, shell and dark sand grains scattered.
    col = s.mix(s.math("MULTIPLY", s.math("SUBTRACT", 1.0, ripples), 0.5), col, (0.13, 0.12, 0.1))
    col = s.mix(s.math("MULTIPLY", grains, 0.3), col, (0.3, 0.27, 0.2))
    dots = s.remap(s.xyz(speckle)[0], 0.8, 0.9)
    col = s.mix(s.math("MULTIPLY", dots, 0.5), col, s.mix(s.xyz(speckle)[1], (0.08, 0.07, 0.06), (0.5, 0.45, 0.4)))
    height = s.math("ADD", s.math("ADD", swell, s.math("MULTIPLY", ripples, 0.6)), s.math("MULTIPLY", grains, 0.1))
    return s.output(s.node("BsdfPrincipled", **{"Base Color": col, "Roughness": 0.95,
                                                 "Emission": caustic_web(s),
                                                 "Normal": s.bump(height, 1.0, 0.1)}))


def build_floor():
    bm = bmesh.new()
    bmesh.ops.create_grid(bm, x_segments=90, y_segments=90, size=60.0)
    for v in bm.verts:
        x, y, _ = v.co
        z = 0.5 * noise.fractal(Vector((x * 0.06, y * 0.06, 0.5)), 0.8, 2.0, 4)
        z -= 0.06 * max(0.0, y - 10.0)  # the reef falls away into the deep
        v.co.z = z
    bm_to_object(bm, "floor", [sand_material()], location=(0.0, 40.0, 0.0))


# The life that grows over the reef rock: coralline crusts (pink, lilac),
# their pale growing rims, colonies of small polyps (polyps a metre) and
# turf algae.
ROCK_CRUST = ((0.3, 0.08, 0.11), (0.22, 0.08, 0.2))
ROCK_CRUST_RIM = (0.45, 0.32, 0.36)
ROCK_POLYPS_SCALE = 28.0
ROCK_POLYPS = (0.32, 0.3, 0.14)
ROCK_LUMPS = 3.5          # coral heads a metre in the old rock
ROCK_TURF = (0.1, 0.13, 0.03)


def rock_material():
    """Reef rock: old coral limestone grown over with coralline algae and
    turf, per-rock colour from the object's random value."""
    s = Shader("rock")
    obj = s.node("TexCoord").outputs["Object"]
    rnd = s.node("ObjectInfo").outputs["Random"]
    n1 = s.node("TexNoise", obj, Scale=3.0, Detail=6, Roughness=0.65).outputs["Fac"]
    n2 = s.node("TexNoise", obj, Scale=18.0, Detail=4).outputs["Fac"]
    pits = s.node("TexVoronoi", obj, Scale=30.0).outputs["Distance"]
    algae = s.remap(s.math("ADD", n1, s.math("MULTIPLY", rnd, 0.2)), 0.6, 0.7)
    base = s.ramp(n2, [(0.2, (0.07, 0.06, 0.045)), (0.8, (0.26, 0.22, 0.16))])
    pink = s.mix(rnd, (0.3, 0.1, 0.12), (0.26, 0.12, 0.2))
    col = s.mix(algae, base, pink)
    turf = s.remap(s.node("TexNoise", obj, Scale=6.0, Detail=4).outputs["Fac"], 0.45, 0.62)
    col = s.mix(s.math("MULTIPLY", turf, 0.85), col, (0.09, 0.1, 0.035))
    col = s.mix(s.math("POWER", s.math("SUBTRACT", 1.0, pits), 6.0), col, (0.02, 0.02, 0.02))
    height = s.math("ADD", s.math("MULTIPLY", pits, 0.6), s.math("MULTIPLY", n2, 0.6))
    # The rock is old coral heads grown together: rounded lumps with dark
    # crevices between them.
    warp = s.node("TexNoise", obj, Scale=2.0, Detail=2).outputs["Color"]
    lumps = s.node("TexVoronoi", s.mix(0.25, obj, warp, "LINEAR_LIGHT"), Scale=ROCK_LUMPS,
                   feature="DISTANCE_TO_EDGE").outputs["Distance"]
    crevice = s.math("MULTIPLY", s.remap(lumps, 0.1, 0.0),
                     s.remap(s.node("TexNoise", obj, Scale=1.5, Detail=2).outputs["Fac"], 0.4, 0.6))
    col = s.mix(s.math("MULTIPLY", crevice, 0.5), col, (0.015, 0.017, 0.014))
    height = s.math("ADD", height, s.math("MULTIPLY", s.math("SQRT", s.remap(lumps, 0.0, 0.4)), 2.5))
    # Encrusting life: crusts of coralline algae with crisp, lobed edges,
    # pink to lilac with pale rims; scattered small polyps; tufts of turf
    # algae in the hollows.
    lobes = s.node("TexNoise", s.node("Mapping", obj, Location=(17.0, 3.0, 5.0)).outputs[0], Scale=7.0, Detail=5,
                   Roughness=0.6).outputs["Fac"]
    crust = s.remap(lobes, 0.62, 0.64)
    crust_rim = s.math("SUBTRACT", s.remap(lobes, 0.607, 0.62), crust)
    crust_col = s.mix(s.node("TexNoise", obj, Scale=2.0).outputs["Fac"], ROCK_CRUST[0], ROCK_CRUST[1])
    col = s.mix(crust, col, crust_col)
    col = s.mix(s.math("MAXIMUM", crust_rim, 0.0), col, ROCK_CRUST_RIM)
    polyp_cells = s.node("TexVoronoi", obj, Scale=ROCK_POLYPS_SCALE, Randomness=1.0)
    colony = s.remap(s.node("TexNoise", s.node("Mapping", obj, Location=(3.0, 9.0, 1.0)).outputs[0], Scale=3.5,
                                   Detail=3).outputs["Fac"], 0.64, 0.68)
    disc = s.node("TexVoronoi", obj, Scale=ROCK_POLYPS_SCALE, Randomness=0.6).outputs["Distance"]
    polyp = s.math("MULTIPLY", s.remap(disc, 0.42, 0.3), s.math("MULTIPLY", colony,
                                                                  s.math("SUBTRACT", 1.0, crust)))
    mouth = s.math("MULTIPLY", s.remap(disc, 0.12, 0.06), polyp)
    col = s.mix(polyp, col, ROCK_POLYPS)
    col = s.mix(mouth, col, (0.03, 0.03, 0.02))
    tufts_where = s.remap(s.node("TexNoise", obj, Scale=5.0, Detail=3).outputs["Fac"], 0.55, 0.65)
    blades = s.node("TexNoise", s.node("Mapping", obj, Scale=(90.0, 90.0, 25.0)).outputs[0], Scale=1.0,
                    Detail=2).outputs["Fac"]
    tufts = s.math("MULTIPLY", tufts_where, s.remap(blades, 0.4, 0.7))
    tufts = s.math("MULTIPLY", tufts, s.math("SUBTRACT", 1.0, crust))
    col = s.mix(s.math("MULTIPLY", tufts, 0.8), col, ROCK_TURF)
    height = s.math("ADD", height, s.math("MULTIPLY", crust, 0.5))
    height = s.math("ADD", height, s.math("ADD", s.math("MULTIPLY", polyp, 0.8), s.math("MULTIPLY", tufts, 0.5)))
    height = s.math("SUBTRACT", height, s.math("MULTIPLY", mouth, 0.5))
    return s.output(s.node("BsdfPrincipled", **{"Base Color": col, "Roughness": 0.9,
                                                 "Emission": caustic_web(s, 1.0),
                                                 "Normal": s.bump(height, 1.0, 0.03)}))


def pose(subject):
    """The subject's place and facing, without its size: for things whose
    size is given in metres."""
    return Matrix.Translation(Vector(subject.position)) @ Matrix.Rotation(math.radians(subject.facing), 4, "Z")


def rock(subject, height, material, subdiv=4):
    """A boulder of reef rock, its width the subject's size, sunk into the
    sand."""
    rng = subject.rng()
    bm = bmesh.new()
    bmesh.ops.create_icosphere(bm, subdivisions=subdiv, radius=1.0)
    off = Vector((rng.uniform(0, 50), rng.uniform(0, 50), rng.uniform(0, 50)))
    sx, sy, sz = subject.size * rng.uniform(0.9, 1.1), subject.size * 0.7, height
    for v in bm.verts:
        p = v.co.copy()
        k = 1.0 + 0.35 * noise.fractal(p * 1.3 + off, 0.7, 2.1, 5)
        p *= k
        if p.z < -0.3:  # sunk into the sand
            p.z = -0.3 + (p.z + 0.3) * 0.3
        v.co = Vector((p.x * sx, p.y * sy, p.z * sz))
    ob = bm_to_object(bm, "rock", [material])
    ob.matrix_world = pose(subject)
    return ob


# --- Corals ------------------------------------------------------------------

def coral_material(name, base, tip, rough=0.6, pores=90.0, rings=0.0):
    """A coral's living tissue: its colour runs from `base` to `tip` with the
    attribute "grow" (0 at the base, 1 at the growing tips), with polyps."""
    s = Shader(name)
    obj = s.node("TexCoord").outputs["Object"]
    rnd = s.node("ObjectInfo").outputs["Random"]
    grow = s.attr("grow", "Fac")
    # Corallites: small cups, each with a dark pore in its middle and a
    # raised rim, set unevenly over the branches.
    cups = s.node("TexVoronoi", obj, Scale=pores, Randomness=0.8)
    polyps = cups.outputs["Distance"]
    pore = s.remap(polyps, 0.28, 0.12)
    rim = s.math("MULTIPLY", s.remap(polyps, 0.15, 0.3), s.remap(polyps, 0.55, 0.35))
    mottle = s.node("TexNoise", obj, Scale=12.0, Detail=4).outputs["Fac"]
    streaks = s.node("TexNoise", s.node("Mapping", obj, Scale=(3.0, 3.0, 0.6)).outputs[0], Scale=9.0,
                     Detail=3).outputs["Fac"]
    col = s.mix(s.remap(grow, 0.45, 1.0), base, tip)
    # The growing tips pale, nearly white, where the tissue is new.
    col = s.mix(s.math("MULTIPLY", s.remap(grow, 0.85, 1.0), 0.65), col, (0.82, 0.8, 0.72))
    col = s.mix(s.math("MULTIPLY", s.math("SUBTRACT", mottle, 0.3), 0.6), col,
                tuple(c * 0.55 for c in base))
    col = s.mix(s.math("MULTIPLY", s.remap(streaks, 0.4, 0.7), 0.35), col, tuple(c * 1.3 for c in tip))
    col = s.mix(s.math("MULTIPLY", pore, 0.7), col, tuple(c * 0.25 for c in base))
    col = s.mix(s.math("MULTIPLY", rim, 0.25), col, (0.8, 0.78, 0.7))
    height = s.math("SUBTRACT", s.math("ADD", rim, s.math("MULTIPLY", mottle, 0.5)), s.math("MULTIPLY", pore, 0.8))
    if rings:
        # Growth rings across a plate, wavering, and its pale growing rim.
        wobble = s.math("MULTIPLY", s.node("TexNoise", obj, Scale=6.0, Detail=2).outputs["Fac"], 0.6)
        ring = s.math("SINE", s.math("MULTIPLY", s.math("ADD", grow, s.math("MULTIPLY", wobble, 0.1)),
                                     rings * 2 * math.pi))
        ring = s.remap(ring, 0.4, 0.95)
        col = s.mix(s.math("MULTIPLY", ring, 0.6), col, tuple(c * 0.45 for c in base))
        col = s.mix(s.remap(grow, 0.9, 0.98), col, (0.85, 0.8, 0.65))
        height = s.math("ADD", height, s.math("MULTIPLY", ring, 0.8))
    col = s.node("HueSaturation", Hue=s.math("ADD", 0.47, s.math("MULTIPLY", rnd, 0.06)), Saturation=1.0,
                 Value=s.math("ADD", 0.85, s.math("MULTIPLY", rnd, 0.3)), Color=col).outputs[0]
    bsdf = s.node("BsdfPrincipled", **{"Base Color": col, "Roughness": max(rough, 0.75), "Subsurface": 0.0,
                                        "Specular": 0.25, "Sheen": 0.4,
                                        "Emission": caustic_web(s, 0.5, fine=False),
                                        "Normal": s.bump(height, 0.8, 0.004)})
    glow = s.node("BsdfTranslucent", s.mix(0.5, col, (0.2, 0.2, 0.2), "MULTIPLY"))
    return s.output(s.node("MixShader", 0.12, bsdf, glow))


def staghorn(rng, at, size, material, depth=4):
    """A branching coral: antler-like branches forking from a base. How
    long, bent, spread and stout its branches grow is the colony's own,
    drawn from its place (so the stream of the corals around is kept)."""
    own = random.Random(round(at.x * 1000) * 7919 + round(at.y * 1000) * 104729 + round(at.z * 1000))
    reach, crook, splay, stout = (own.uniform(0.75, 1.3), own.uniform(0.5, 1.8), own.uniform(0.6, 1.4),
                                  own.uniform(0.75, 1.25))
    bm = bmesh.new()
    layer = bm.verts.layers.float.new("grow")
    starts = []
    for _ in range(rng.randint(3, 5)):
        a = rng.uniform(0, 2 * math.pi)
        d = Vector((math.cos(a) * 0.5 * splay, math.sin(a) * 0.5 * splay, 1.0)).normalized()
        starts.append((Vector((math.cos(a), math.sin(a), 0)) * size * 0.08, d,
                       size * rng.uniform(0.06, 0.08) * stout, 0))
    stack = starts
    while stack:
        pos, d, r, level = stack.pop()
        length = size * rng.uniform(0.22, 0.34) * (0.82 ** level) * reach * own.uniform(0.8, 1.2)
        bend = Vector((rng.gauss(0, 0.25) * crook, rng.gauss(0, 0.25) * crook, rng.uniform(0.05, 0.2)))
        pts, radii, grows = [], [], []
        steps = 4
        tip_r = r * rng.uniform(0.55, 0.7)
        dd = d.copy()
        p = pos.copy()
        for i in range(steps + 1):
            t = i / steps
            pts.append(p.copy())
            radii.append(r + (tip_r - r) * t)
            grows.append((level + t) / (depth + 1))
            dd = (dd + bend * (1.0 / steps)).normalized()
            p = p + dd * (length / steps)
        last = level >= depth or tip_r < size * 0.012
        if last:  # a rounded growing tip
            end = pts[-1]
            for k, f in ((0.35, 0.8), (0.6, 0.5), (0.75, 0.15)):
                pts.append(end + dd * tip_r * k)
                radii.append(tip_r * f)
                grows.append(1.0)
        off = rng.uniform(0, 90)
        tube(bm, pts, radii, segs=8, cap0=True, cap1=True, values=grows, layer=layer,
             wobble=lambda i, a, o=off: 1.0 + 0.14 * noise.noise(Vector((math.cos(a), math.sin(a), i * 0.9 + o))))
        if not last:
            for _ in range(rng.choice((2, 2, 3))):
                axis = dd.orthogonal().normalized()
                q = Matrix.Rotation(rng.uniform(0, 2 * math.pi), 3, dd) @ axis
                nd = (dd + q * rng.uniform(0.45, 0.9) * splay).normalized()
                nd = (nd + Vector((0, 0, 0.25))).normalized()
                stack.append((pts[-1] - dd * tip_r * 0.5, nd, tip_r * rng.uniform(0.85, 1.0), level + 1))
    return bm_to_object(bm, "staghorn", [material], location=at, rotation=(0, 0, rng.uniform(0, 6.3)))


def brain_material():
    s = Shader("brain coral")
    obj = s.node("TexCoord").outputs["Object"]
    rnd = s.node("ObjectInfo").outputs["Random"]
    ridge = s.attr("ridge", "Fac")
    mottle = s.node("TexNoise", obj, Scale=2.0, Detail=4).outputs["Fac"]
    valley_col = s.mix(rnd, (0.06, 0.08, 0.03), (0.1, 0.05, 0.03))
    ridge_col = s.mix(rnd, (0.5, 0.45, 0.25), (0.45, 0.35, 0.26))
    ridge_col = s.mix(s.math("MULTIPLY", mottle, 0.5), ridge_col, (0.4, 0.5, 0.3))
    col = s.mix(s.remap(ridge, 0.2, 0.7), valley_col, ridge_col)
    fine = s.node("TexNoise", obj, Scale=120.0, Detail=2).outputs["Fac"]
    bsdf = s.node("BsdfPrincipled", **{"Base Color": col, "Roughness": 0.55, "Sheen": 0.3,
                                        "Normal": s.bump(fine, 0.25, 0.002)})
    return s.output(bsdf)


BRAIN_GROOVES = 5.0   # grooves across one unit of the noise that draws the maze


def brain_coral(rng, at, radius, material, subdiv=6):
    """A brain coral: a dome grooved by a meandering maze, the ridges and
    valleys following the contour lines of a noise field."""
    bm = bmesh.new()
    bmesh.ops.create_icosphere(bm, subdivisions=subdiv, radius=1.0)
    layer = bm.verts.layers.float.new("ridge")
    off = Vector((rng.uniform(0, 90), rng.uniform(0, 90), rng.uniform(0, 90)))
    freq = 3.2 * rng.uniform(0.9, 1.1)
    squash = rng.uniform(0.55, 0.75)
    for v in bm.verts:
        p = v.co.copy()
        lobe = 1.0 + 0.12 * noise.noise(p * 1.5 + off)
        warp = noise.noise_vector(p * 2.0 + off) * 0.15
        g = noise.noise((p + warp) * freq + off)
        ridge = 0.5 + 0.5 * math.cos(2 * math.pi * BRAIN_GROOVES * g)
        ridge = smoothstep(0.25, 0.7, ridge)  # broad ridges, narrow valleys
        v[layer] = ridge
        r = radius * lobe * (1.0 + 0.045 * ridge)
        q = p * r
        q.z *= squash
        if q.z < -0.05 * radius:
            q.z = -0.05 * radius - (-(q.z) - 0.05 * radius) * 0.2
        v.co = q
    return bm_to_object(bm, "brain coral", [material], location=at, rotation=(0, 0, rng.uniform(0, 6.3)))


def sponge_material(name, colour):
    s = Shader(name)
    obj = s.node("TexCoord").outputs["Object"]
    rnd = s.node("ObjectInfo").outputs["Random"]
    pores = s.node("TexVoronoi", obj, Scale=70.0).outputs["Distance"]
    n = s.node("TexNoise", obj, Scale=8.0, Detail=4).outputs["Fac"]
    col = s.mix(s.math("MULTIPLY", n, 0.6), colour, tuple(c * 0.5 for c in colour))
    col = s.node("HueSaturation", Hue=s.math("ADD", 0.47, s.math("MULTIPLY", rnd, 0.06)), Color=col).outputs[0]
    col = s.mix(s.math("POWER", s.math("SUBTRACT", 1.0, pores), 6.0), col, (0.05, 0.02, 0.03))
    bsdf = s.node("BsdfPrincipled", **{"Base Color": col, "Roughness": 0.85, "Sheen": 0.5,
                                        "Normal": s.bump(pores, 0.6, 0.004)})
    return s.output(bsdf)


def bent(rings, bend, lean):
    """Bends a lathed solid: each ring shifted sideways by lean * z + bend * z^2."""
    for ring in rings:
        for v in ring:
            z = v.co.z
            v.co.x += lean.x * z + bend.x * z * z
            v.co.y += lean.y * z + bend.y * z * z


def tube_sponges(rng, at, size, material):
    """A clump of tube sponges: lumpy, bent tubes of uneven girth, each with
    a ragged rim round a deep opening, grown together at the foot."""
    bm = bmesh.new()
    for i in range(rng.randint(3, 6)):
        r = size * rng.uniform(0.06, 0.12)
        h = size * rng.uniform(0.35, 1.0)
        base = Vector((rng.uniform(-1, 1), rng.uniform(-1, 1), 0)) * size * 0.12
        off = rng.uniform(0, 50)
        swell = rng.uniform(0.9, 1.35)
        prof = [(r * 1.3, -0.05), (r * 0.9, h * 0.15), (r * swell, h * 0.45), (r * 0.95, h * 0.7),
                (r * 1.15, h * 0.95), (r * 1.12, h), (r * 0.82, h * 0.985), (r * 0.72, h * 0.75), (r * 0.1, h * 0.45)]
        rings = lathe(bm, prof, 20, Matrix.Translation(base),
                      wobble=lambda a, z, o=off, hh=h: 1.0 + 0.16 * noise.noise(
                          Vector((math.cos(a) * 1.5, math.sin(a) * 1.5, z * 5.0 / hh + o))))
        # The rim is cut aslant and ragged, so that the opening shows.
        phase, slant = rng.uniform(0, 2 * math.pi), rng.uniform(0.1, 0.25)
        for i, ring in enumerate(rings[3:8]):
            weight = 0.5 if i in (0, 4) else 1.0
            for v in ring:
                a = math.atan2(v.co.y - base.y, v.co.x - base.x)
                ragged = 0.05 * noise.noise(Vector((math.cos(a) * 3, math.sin(a) * 3, off)))
                v.co.z += weight * h * (slant * math.cos(a - phase) + ragged)
        bent(rings, Vector((rng.gauss(0, 0.08), rng.gauss(0, 0.08), 0)) / max(h, 0.3),
             Vector((rng.uniform(-0.15, 0.15), rng.uniform(-0.15, 0.15), 0)))
    return bm_to_object(bm, "tube sponges", [material], location=at, rotation=(0, 0, rng.uniform(0, 6.3)))


def barrel_sponge(rng, at, size, material):
    """A barrel sponge: a squat, ridged vase, wider at the top, its rim
    uneven, leaning a little."""
    bm = bmesh.new()
    r, h = size * 0.45, size * rng.uniform(0.7, 1.0)
    off = rng.uniform(0, 50)
    ridges = rng.randint(7, 10)
    prof = [(r * 0.55, -0.05), (r * 0.7, h * 0.25), (r * 0.95, h * 0.65), (r * 1.08, h * 0.95), (r * 1.0, h),
            (r * 0.85, h * 0.97), (r * 0.75, h * 0.55), (r * 0.1, h * 0.3)]

    def wobble(a, z):
        ridge = 0.12 * abs(math.sin(ridges * a / 2 + 0.6 * noise.noise(Vector((0, z * 3, off)))))
        return 1.0 + ridge + 0.1 * noise.noise(Vector((math.cos(a) * 1.2 + off, math.sin(a) * 1.2, z * 2.0 / size)))

    rings = lathe(bm, prof, 48, wobble=wobble)
    phase = rng.uniform(0, 2 * math.pi)
    for ring in rings[3:7]:  # the rim rises and falls, higher on one side
        for v in ring:
            a = math.atan2(v.co.y, v.co.x)
            v.co.z += h * (0.1 * noise.noise(Vector((math.cos(a) * 1.5, math.sin(a) * 1.5, off)))
                           + 0.18 * math.cos(a - phase))
    bent(rings, Vector((0, 0, 0)), Vector((rng.uniform(-0.15, 0.15), rng.uniform(-0.15, 0.15), 0)))
    return bm_to_object(bm, "barrel sponge", [material], location=at, rotation=(0, 0, rng.uniform(0, 6.3)))


LEATHER_POLYPS = 110.0     # polyps a metre on a leather coral's cap


def leather_material(name, colour):
    """A leather coral's soft flesh, furred with polyps, paler on the cap."""
    s = Shader(name)
    obj = s.node("TexCoord").outputs["Object"]
    grow = s.attr("grow", "Fac")
    fur = s.node("TexNoise", obj, Scale=160.0, Detail=2).outputs["Fac"]
    mottle = s.node("TexNoise", obj, Scale=6.0, Detail=3).outputs["Fac"]
    col = s.mix(s.remap(grow, 0.4, 0.9), tuple(c * 0.45 for c in colour), colour)
    col = s.mix(s.math("MULTIPLY", mottle, 0.5), col, tuple(c * 0.6 for c in colour))
    # The polyps stand out of the cap as pale specks, each with a dark mouth.
    cells = s.node("TexVoronoi", obj, Scale=LEATHER_POLYPS).outputs["Distance"]
    polyp = s.math("MULTIPLY", s.remap(cells, 0.35, 0.2), s.remap(grow, 0.5, 0.8))
    col = s.mix(s.math("MULTIPLY", polyp, 0.5), col, (0.85, 0.82, 0.7))
    fur = s.math("ADD", fur, s.math("MULTIPLY", polyp, 1.5))
    bsdf = s.node("BsdfPrincipled", **{"Base Color": col, "Roughness": 0.7, "Sheen": 1.0, "Sheen Tint": 0.8,
                                        "Normal": s.bump(fur, 0.5, 0.003)})
    glow = s.node("BsdfTranslucent", s.mix(0.5, col, (0.3, 0.3, 0.3), "MULTIPLY"))
    return s.output(s.node("MixShader", 0.15, bsdf, glow))


def leather_coral(rng, at, radius, material):
    """A leather coral (a soft coral): a thick stalk under a broad cap
    whose edge is folded into deep ruffles."""
    bm = bmesh.new()
    layer = bm.verts.layers.float.new("grow")
    prof = [(radius * 0.38, -0.05), (radius * 0.34, radius * 0.35), (radius * 0.45, radius * 0.55),
            (radius * 0.8, radius * 0.68), (radius * 1.0, radius * 0.72), (radius * 1.02, radius * 0.76),
            (radius * 0.85, radius * 0.8), (radius * 0.4, radius * 0.78), (0.0, radius * 0.74)]
    off = rng.uniform(0, 50)
    folds = rng.randint(5, 8)
    rings = lathe(bm, prof, 72,
                  wobble=lambda a, z: 1.0 + 0.08 * noise.noise(Vector((math.cos(a) + off, math.sin(a), 0))))
    for i, ring in enumerate(rings):
        for v in ring:
            rr = math.hypot(v.co.x, v.co.y) / radius
            a = math.atan2(v.co.y, v.co.x)
            wave = math.sin(folds * a + 1.5 * noise.noise(Vector((math.cos(a) * 2, math.sin(a) * 2, off))))
            v.co.z += 0.16 * radius * wave * smoothstep(0.45, 1.0, rr)
            v[layer] = smoothstep(0.3, 0.9, rr) if i >= 3 else 0.2
    return bm_to_object(bm, "leather coral", [material], location=at,
                        rotation=(rng.uniform(-0.15, 0.15), rng.uniform(-0.15, 0.15), rng.uniform(0, 6.3)))


PLATE_RINGS = 9.0          # growth rings from a plate's root to its rim
PLATE_THICKNESS = 0.06     # of a plate's radius, at its root; thinner at the rim


def plate_whorl(rng, at, radius, material):
    """A foliose plate coral: thin plates in overlapping tiers, each curled
    up at its rim like a leaf."""
    bm = bmesh.new()
    layer = bm.verts.layers.float.new("grow")
    for tier in range(rng.randint(3, 5)):
        a0 = rng.uniform(0, 2 * math.pi)
        width = rng.uniform(1.2, 2.4)
        rad = radius * rng.uniform(0.6, 1.0)
        z0 = tier * radius * 0.22
        tilt, curl = rng.uniform(0.02, 0.15), rng.uniform(0.1, 0.3)
        off = rng.uniform(0, 50)
        rows = []
        for j in range(13):
            t = j / 12
            row = []
            for i in range(25):
                u = i / 24 - 0.5
                a = a0 + width * u
                edge = rad * (1.0 + 0.15 * noise.noise(Vector((a * 2 + off, 0, 0)))) * (1.0 - 0.5 * (2 * u) ** 4)
                rr = 0.08 * radius + (edge - 0.08 * radius) * t
                # cupped across, curled up towards the rim, the rim ruffled
                z = z0 + tilt * rr + curl * rr * rr / radius + 0.08 * rad * (2 * u) ** 2 * t
                z += 0.05 * radius * t * t * noise.noise(Vector((a * 6 + off, rr * 8 / radius, 0)))
                row.append(Vector((math.cos(a) * rr, math.sin(a) * rr, z)))
            rows.append(row)
        for j, row in enumerate(sheet(bm, rows)):
            for v in row:
                v[layer] = 0.3 + 0.7 * j / 12
    ob = bm_to_object(bm, "plate coral", [material], location=at, rotation=(0, 0, rng.uniform(0, 6.3)))
    group = ob.vertex_groups.new(name="thick")
    for v, g in zip(ob.data.vertices, ob.data.attributes["grow"].data):
        group.add([v.index], 1.0 - (g.value - 0.3) / 0.7, "REPLACE")
    sol = ob.modifiers.new("thickness", "SOLIDIFY")
    sol.thickness, sol.offset = radius * PLATE_THICKNESS, -0.3
    sol.vertex_group = "thick"
    sol.thickness_vertex_group = 0.45      # the rim keeps this share of the root's thickness
    return ob


FAN_MESHES = 34.0          # meshes of the net across a fan's width


def fan_material():
    """A sea fan's net: a lattice of fine branches, purple, glowing where
    the light comes through it; the holes are open water."""
    s = Shader("sea fan")
    uv = s.node("TexCoord").outputs["UV"]
    rnd = s.node("ObjectInfo").outputs["Random"]
    warp = s.node("TexNoise", uv, Scale=2.5, Detail=3, Roughness=0.6).outputs["Color"]
    at = s.node("Mapping", s.mix(0.3, uv, warp, "LINEAR_LIGHT"), Scale=(1.0, 0.7, 1.0)).outputs[0]
    # Meshes of uneven size, strands of uneven thickness, a few torn holes.
    cells = s.node("TexVoronoi", at, Scale=FAN_MESHES, feature="DISTANCE_TO_EDGE",
                   Randomness=1.0).outputs["Distance"]
    width = s.math("ADD", 0.04, s.math("MULTIPLY", s.node("TexNoise", uv, Scale=9.0, Detail=2).outputs["Fac"], 0.09))
    holes = s.remap(s.node("TexNoise", uv, Scale=4.0, Detail=2).outputs["Fac"], 0.68, 0.74)
    net = s.math("MULTIPLY", s.remap(s.math("DIVIDE", cells, width), 1.1, 0.7), s.math("SUBTRACT", 1.0, holes))
    col = s.mix(rnd, (0.35, 0.04, 0.28), (0.5, 0.07, 0.15))
    n = s.node("TexNoise", uv, Scale=20.0, Detail=3).outputs["Fac"]
    col = s.mix(s.math("MULTIPLY", n, 0.5), col, (0.9, 0.5, 0.8))
    bsdf = s.node("BsdfPrincipled", **{"Base Color": col, "Roughness": 0.7, "Sheen": 0.3})
    glow = s.node("BsdfTranslucent", s.mix(0.5, col, (1.0, 0.6, 0.9), "SCREEN"))
    body = s.node("MixShader", 0.6, bsdf, glow)
    return s.output(s.node("MixShader", net, s.node("BsdfTransparent"), body))


def sea_fan(rng, at, size, net_material, branch_material, facing):
    """A gorgonian sea fan: a flat, ragged net spread between branches
    fanning from a short stem, facing the open water."""
    bm = bmesh.new()
    uvl = bm.loops.layers.uv.new("UVMap")
    spread = math.radians(rng.uniform(55, 75))
    na, nr = 28, 10
    off = rng.uniform(0, 50)
    rows = []
    for j in range(nr + 1):
        t = j / nr
        row = []
        for i in range(na + 1):
            a = -spread + 2 * spread * i / na
            edge = size * (0.85 + 0.15 * math.cos(a * 1.2)) * (1.0 + 0.12 * noise.noise(Vector((a * 3 + off, 0, 0))))
            rr = 0.06 * size + (edge - 0.06 * size) * t
            x, z = math.sin(a) * rr, math.cos(a) * rr
            y = 0.06 * size * math.sin(x * 4.0 / size + off) * t
            row.append(Vector((x, y, z)))
        rows.append(row)
    vs = sheet(bm, rows)
    for f in bm.faces:
        for loop in f.loops:
            co = loop.vert.co
            loop[uvl].uv = (co.x / size + off, co.z / size)
    del vs
    ob = bm_to_object(bm, "sea fan", [net_material], location=at, rotation=(0, 0, facing))
    # The branches: a stem forking into ribs that run out through the net.
    bm = bmesh.new()
    layer = bm.verts.layers.float.new("grow")
    tube(bm, [Vector((0, 0, -0.05)), Vector((0, 0, 0.08 * size))], [0.022 * size, 0.016 * size], 8,
         values=[0.0, 0.1], layer=layer)
    def rib(a0, t0, t1, r0):
        """A rib from t0 to t1 of the way out, wandering round the angle a0;
        its side branches fork off and run out to the rim."""
        pts, radii, g = [], [], []
        steps = max(3, int(10 * (t1 - t0)))
        wander = rng.uniform(0, 50)
        for k in range(steps + 1):
            t = t0 + (t1 - t0) * k / steps
            a = a0 * (0.3 + 0.7 * t) + 0.12 * noise.noise(Vector((t * 4.0, wander, off)))
            edge = size * (0.85 + 0.15 * math.cos(a * 1.2)) * 0.97
            rr = 0.06 * size + (edge - 0.06 * size) * t
            x, z = math.sin(a) * rr, math.cos(a) * rr
            y = 0.06 * size * math.sin(x * 4.0 / size + off) * t
            pts.append(Vector((x, y, z)))
            radii.append(r0 * (1.0 - 0.6 * (t - t0) / max(1e-3, 1.0 - t0)))
            g.append(t)
        tube(bm, pts, radii, 6, values=g, layer=layer)
        if r0 > size * 0.004:
            for _ in range(rng.randint(1, 2)):
                t = rng.uniform(t0 + 0.15, min(0.8, t1 - 0.1)) if t1 - t0 > 0.3 else None
                if t is not None:
                    rib(a0 + rng.choice((-1, 1)) * rng.uniform(0.08, 0.2), t, 1.0, r0 * 0.6)

    for i in range(6):
        rib(-spread * 0.85 + 1.7 * spread * i / 5 + rng.uniform(-0.08, 0.08), 0.0, 1.0, size * 0.011)
    bm_to_object(bm, "sea fan branches", [branch_material], location=at, rotation=(0, 0, facing))
    return ob


def anemone(rng, at, radius, column_mat, tentacle_mat):
    """A sea anemone: a short column crowned by a mop of tentacles."""
    bm = bmesh.new()
    lathe(bm, [(radius * 0.7, -0.05), (radius * 0.75, radius * 0.4), (radius * 1.0, radius * 0.55),
               (radius * 0.3, radius * 0.62), (0.0, radius * 0.6)], 24)
    bm_to_object(bm, "anemone column", [column_mat], location=at)
    bm = bmesh.new()
    layer = bm.verts.layers.float.new("grow")
    for _ in range(260):
        a = rng.uniform(0, 2 * math.pi)
        rr = radius * math.sqrt(rng.uniform(0.05, 1.0))
        base = Vector((math.cos(a) * rr, math.sin(a) * rr, radius * 0.58))
        out = Vector((math.cos(a), math.sin(a), 0))
        d = (out * (rr / radius) * 0.9 + Vector((0, 0, 1.0))).normalized()
        ln = radius * rng.uniform(0.45, 0.7)
        sway = Vector((rng.gauss(0, 0.3), rng.gauss(0, 0.3) - 0.2, 0.0))
        pts, radii, g = [], [], []
        p = base.copy()
        for k in range(6):
            t = k / 5
            pts.append(p.copy())
            radii.append(radius * (0.045 - 0.02 * t))
            g.append(t)
            d = (d + sway * 0.25 + out * 0.08).normalized()
            p = p + d * ln / 5
        pts.append(p)
        radii.append(radius * 0.02)
        g.append(1.0)
        tube(bm, pts, radii, 6, values=g, layer=layer)
    bm_to_object(bm, "anemone", [tentacle_mat], location=at)


# --- Fish --------------------------------------------------------------------

# Body shapes, each for a fish one unit long from the nose (x = 0) to the
# root of the tail (x = 1): depth and thickness as shares of the length, where
# the body is deepest, the depth of the tail's root, how pointed the snout is,
# the dorsal and anal fins (from, to, height, sweep back, shape), the tail
# (shape, length, spread) and the pectoral fins' length.
SHAPES = {
    "tang": dict(depth=0.62, flat=0.26, peak=0.4, root=0.16, snout=1.3, dorsal=(0.18, 0.93, 0.2, 0.35, "even"),
                 anal=(0.45, 0.93, 0.17, 0.3, "even"), tail=("lunate", 0.28, 0.23), pect=0.16, eye=0.05),
    "clown": dict(depth=0.44, flat=0.42, peak=0.38, root=0.28, snout=0.7, dorsal=(0.28, 0.9, 0.13, 0.2, "notched"),
                  anal=(0.58, 0.9, 0.12, 0.25, "round"), tail=("round", 0.25, 0.2), pect=0.18, eye=0.06),
    "bluetang": dict(depth=0.52, flat=0.27, peak=0.4, root=0.16, snout=1.1, dorsal=(0.2, 0.94, 0.13, 0.2, "even"),
                     anal=(0.45, 0.94, 0.12, 0.2, "even"), tail=("lunate", 0.26, 0.21), pect=0.15, eye=0.05),
    "idol": dict(depth=0.85, flat=0.22, peak=0.4, root=0.13, snout=1.6, dorsal=(0.25, 0.75, 1.25, 1.5, "filament"),
                 anal=(0.5, 0.8, 0.35, 0.5, "front"), tail=("lunate", 0.26, 0.24), pect=0.15, eye=0.055),
    "anthias": dict(depth=0.34, flat=0.38, peak=0.36, root=0.14, snout=0.9, dorsal=(0.25, 0.88, 0.1, 0.3, "even"),
                    anal=(0.6, 0.88, 0.08, 0.3, "even"), tail=("fork", 0.4, 0.22), pect=0.18, eye=0.07),
    "chromis": dict(depth=0.42, flat=0.36, peak=0.36, root=0.16, snout=0.8, dorsal=(0.25, 0.88, 0.1, 0.3, "even"),
                    anal=(0.6, 0.88, 0.09, 0.3, "even"), tail=("fork", 0.35, 0.22), pect=0.17, eye=0.07),
    "jack": dict(depth=0.36, flat=0.3, peak=0.38, root=0.08, snout=1.0, dorsal=(0.35, 0.6, 0.12, 0.4, "even"),
                 anal=(0.55, 0.8, 0.08, 0.3, "even"), tail=("fork", 0.42, 0.26), pect=0.2, eye=0.05),
    "fusilier": dict(depth=0.27, flat=0.45, peak=0.36, root=0.1, snout=0.9, dorsal=(0.3, 0.8, 0.06, 0.3, "even"),
                     anal=(0.6, 0.85, 0.05, 0.3, "even"), tail=("fork", 0.35, 0.2), pect=0.14, eye=0.06),
}


# How many rays stiffen each fin.
FIN_RAYS = {"dorsal": 24, "anal": 18, "tail": 16, "pectoral": 12}
# Where a fish's light comes from in its eye: the catch light of the strobes
# and the bright water above, towards the camera, up and to the left.
CATCH_LIGHT = Vector((-0.35, -1.0, 0.55)).normalized()
SCALE_ROWS = 45.0         # scales along a fish from the nose to the tail's root


# The Moorish idol's filament: rows along it, how sharply it bends back
# (the power of its sweep along its length) and how far its end droops.
FILAMENT_ROWS = 8
FILAMENT_CURL = 2.2
FILAMENT_DROOP = 0.25


def fin_height(shape, t):
    if shape == "even":
        return math.sin(math.pi * min(1.0, t * 0.8 + 0.2)) ** 0.5 * (0.8 + 0.2 * t)
    if shape == "notched":  # a spiny part in front, a soft part behind
        return 0.55 + 0.45 * math.sin(math.pi * t) if t > 0.4 else 0.7 * math.sin(math.pi * (t / 0.4) * 0.9 + 0.1)
    if shape == "round":
        return math.sin(math.pi * t) ** 0.6
    if shape == "filament":  # the long trailing spine at the front
        return 0.1 + 0.9 * (1.0 - t) ** 10
    if shape == "front":
        return max(0.15, (1.0 - t) ** 1.5)
    return math.sin(math.pi * t)


def fish_mesh(shape, rng, fine=True):
    """A fish one unit long, nose at x = 0 heading -x, back up; flattened
    from side to side and tapered to its tail. Material slots: 0 body,
    1 fins, 2 iris, 3 pupil."""
    sp = SHAPES[shape]
    depth = sp["depth"] * rng.uniform(0.93, 1.07)
    flat = sp["flat"] * rng.uniform(0.92, 1.08)
    peak, root, snout = sp["peak"], sp["root"], sp["snout"]

    def half_depth(u):
        if u < peak:
            t = (peak - u) / peak
            s = max(0.0, 1.0 - t ** 2) ** (0.5 * snout)
        else:
            t = (u - peak) / (1.0 - peak)
            s = root + (1.0 - root) * (0.5 + 0.5 * math.cos(math.pi * t ** 1.1))
        return 0.5 * depth * s

    def centre(u):  # the snout sits a little below the body's middle
        return -0.12 * depth * (1.0 - u) ** 3 * (snout - 0.5)

    bm = bmesh.new()
    nr, ns = (22, 18) if fine else (10, 8)
    rings = []
    for i in range(1, nr + 1):
        u = (i / nr) ** 1.2
        a, c = half_depth(u), centre(u)
        b = max(a * flat, 0.004)
        b *= 1.0 + 0.25 * max(0.0, 0.3 - u)  # fuller at the head
        ring = []
        for k in range(ns):
            th = 2 * math.pi * k / ns
            y = b * math.cos(th) * (1.0 - 0.35 * math.sin(th) ** 2)
            z = c + a * math.sin(th)
            ring.append(bm.verts.new((u, y, z)))
        rings.append(ring)
    nose = bm.verts.new((0.0, 0.0, centre(0.0)))
    for k in range(ns):
        bm.faces.new((nose, rings[0][(k + 1) % ns], rings[0][k]))
    for r0, r1 in zip(rings, rings[1:]):
        for k in range(ns):
            bm.faces.new((r0[k], r0[(k + 1) % ns], r1[(k + 1) % ns], r1[k]))
    bm.faces.new(rings[-1])
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces[:])

    ray = bm.verts.layers.float.new("ray")
    out = bm.verts.layers.float.new("out")

    def fin(rows, rays):
        """A fin through rows of points from its root to its edge; its
        rays run from the root out, `rays` of them along the root."""
        vs = sheet(bm, rows, mat=1)
        for j, row in enumerate(vs):
            for i, v in enumerate(row):
                v[ray] = rays * i / (len(row) - 1)
                v[out] = j / (len(vs) - 1)
        return vs

    steps = 10 if fine else 4
    # Dorsal and anal fins along the back and the belly, rooted in the body.
    for which, sign in (("dorsal", 1), ("anal", -1)):
        u0, u1, h, sweep, form = sp[which]
        h *= rng.uniform(0.9, 1.1)
        if form == "filament":
            # The long spine rises from the fin and arcs back in a whip,
            # the fin tapering along it to a thread.
            rows = [[] for _ in range(FILAMENT_ROWS + 1)]
            for i in range(steps + 1):
                t = i / steps
                u = u0 + (u1 - u0) * t
                z0 = centre(u) + sign * half_depth(u) * 0.8
                fh = h * fin_height(form, t)
                rise = half_depth(u) * 0.2 + fh
                for j, row in enumerate(rows):
                    a = j / FILAMENT_ROWS
                    back = sweep * fh * a ** FILAMENT_CURL
                    up = rise * (a - FILAMENT_DROOP * a ** 3)
                    row.append(Vector((u + back, 0.0, z0 + sign * up)))
            fin(rows, FIN_RAYS[which])
            continue
        base, tip = [], []
        for i in range(steps + 1):
            t = i / steps
            u = u0 + (u1 - u0) * t
            z0 = centre(u) + sign * half_depth(u) * 0.8
            fh = h * fin_height(form, t)
            base.append(Vector((u, 0.0, z0)))
            tip.append(Vector((u + sweep * fh, 0.0, z0 + sign * (half_depth(u) * 0.2 + fh))))
        mid = [b.lerp(t_, 0.5) for b, t_ in zip(base, tip)]
        fin([base, mid, tip], FIN_RAYS[which])
    # The tail.
    kind, tl, spread = sp["tail"]
    tl *= rng.uniform(0.9, 1.1)
    u = 0.96
    a, c = half_depth(u), centre(u)
    base, tip = [], []
    tsteps = 10 if fine else 4
    for i in range(tsteps + 1):
        v = -1.0 + 2.0 * i / tsteps
        if kind == "fork":
            ln = 0.45 + 0.55 * abs(v) ** 1.3
        elif kind == "lunate":
            ln = 0.72 + 0.28 * abs(v) ** 2
        else:
            ln = 1.0 - 0.3 * v * v
        base.append(Vector((u, 0.0, c + v * a * 0.9)))
        tip.append(Vector((1.0 + tl * ln, 0.0, c + v * spread * (0.6 + 0.4 * ln))))
    fin([base, [b.lerp(t_, 0.5) for b, t_ in zip(base, tip)], tip], FIN_RAYS["tail"])
    # Pectoral fins on the flanks behind the gills.
    pl = sp["pect"]
    u = 0.3
    a, c = half_depth(u), centre(u)
    b = a * flat * 1.05
    for side in (-1, 1):
        base, tip = [], []
        for i in range(5):
            t = i / 4
            z = c - a * 0.35 + a * 0.3 * t
            ln = pl * (0.3 + 0.7 * math.sin(math.pi * t) ** 0.7)  # a rounded paddle
            base.append(Vector((u, side * b * 0.9, z)))
            tip.append(Vector((u + ln, side * (b + ln * 0.45), z - ln * 0.25 + 0.1 * ln * t)))
        fin([base, [b_.lerp(t_, 0.5) for b_, t_ in zip(base, tip)], tip], FIN_RAYS["pectoral"])
    # Eyes: a ringed iris and a glossy pupil set into the head.
    re = sp["eye"]
    ue = 0.1 + re * 1.2
    a, c = half_depth(ue), centre(ue)
    b = a * flat * 1.2
    for side in (-1, 1):
        at = Vector((ue, side * b * 0.8, c + a * 0.3))
        m = Matrix.Translation(at) @ Matrix.Diagonal((re, re * 0.5, re, 1))
        g = bmesh.ops.create_icosphere(bm, subdivisions=2 if fine else 1, radius=1.0, matrix=m)
        for f in {f for v in g["verts"] for f in v.link_faces}:
            f.material_index = 2
        m = Matrix.Translation(at + Vector((0, side * re * 0.3, 0))) @ Matrix.Diagonal((re * 0.6, re * 0.3,
                                                                                     re * 0.6, 1))
        g = bmesh.ops.create_icosphere(bm, subdivisions=2 if fine else 1, radius=1.0, matrix=m)
        for f in {f for v in g["verts"] for f in v.link_faces}:
            f.material_index = 3
    # A swimming fish bends its hind part aside.
    bend = rng.uniform(-0.25, 0.25)
    for v in bm.verts:
        x = v.co.x
        v.co.y += bend * max(0.0, x - 0.35) ** 2
    return bm


def fish_material(name, body, fins, belly=None, rough=0.45, back=0.42):
    """A fish's skin: body(s, x, z, rnd) gives the pattern over the body in
    the fish's own coordinates (one unit from the nose to the tail's root),
    fins(s, x, z, rnd) that of the fins. The back is darker and the belly
    paler (countershading, `back` the back's share of the light); fine
    scales in rows, a soft sheen rather than gloss. The fins are thin
    membranes stretched over rays, which let most of the light through."""
    s = Shader(name)
    obj = s.node("TexCoord").outputs["Object"]
    x, y, z = s.xyz(obj)
    rnd = s.node("ObjectInfo").outputs["Random"]
    col = body(s, x, z, rnd)
    col = s.mix(s.math("MULTIPLY", s.remap(z, 0.02, 0.3), 1.0 - back), col, (0.0, 0.0, 0.0))
    pale = belly if belly is not None else s.mix(0.45, col, (0.9, 0.9, 0.85), "SCREEN")
    col = s.mix(s.remap(z, -0.04, -0.24), col, pale)
    # Scales: offset rows of overlapping rounded plates, their rims a shade
    # darker, running a little slanted along the flank.
    at = s.node("Mapping", obj, Scale=(SCALE_ROWS, SCALE_ROWS * 0.8, SCALE_ROWS * 1.5),
                Rotation=(0.25, 0.0, 0.0)).outputs[0]
    cells = s.node("TexVoronoi", at, Scale=1.0, Randomness=0.35, feature="DISTANCE_TO_EDGE").outputs["Distance"]
    rims = s.remap(cells, 0.0, 0.14, 1.0, 0.0)
    fade = s.remap(x, 0.08, 0.16)  # no scales on the face
    rims = s.math("MULTIPLY", rims, fade)
    col = s.mix(s.math("MULTIPLY", rims, 0.32), col, s.mix(0.5, col, (0.15, 0.15, 0.15), "MULTIPLY"))
    mottle = s.node("TexNoise", obj, Scale=9.0, Detail=3).outputs["Fac"]
    col = s.mix(s.math("MULTIPLY", s.math("SUBTRACT", mottle, 0.35), 0.3), col, s.mix(0.5, col, (0.2, 0.2, 0.2),
                                                                                    "MULTIPLY"))
    bsdf = s.node("BsdfPrincipled", **{"Base Color": col, "Roughness": rough, "Specular": 0.35, "Sheen": 0.8,
                                        "Sheen Tint": 0.6, "Normal": s.bump(s.math("SUBTRACT", 1.0, rims), 0.18,
                                                                             0.002)})
    # Light passing into the flesh and out again softens the shading: a
    # little of the colour that shows through, not a gloss on top.
    inner = s.node("BsdfTranslucent", s.mix(0.5, col, (1.0, 0.8, 0.7), "MULTIPLY"))
    body_mat = s.output(s.node("MixShader", 0.12, bsdf, inner))
    f = Shader(name + " fins")
    obj = f.node("TexCoord").outputs["Object"]
    x, y, z = f.xyz(obj)
    rnd = f.node("ObjectInfo").outputs["Random"]
    col = fins(f, x, z, rnd)
    # The rays: thin, a shade darker and denser than the membrane between.
    ray = f.math("ABSOLUTE", f.math("SINE", f.math("MULTIPLY", f.attr("ray", "Fac"), math.pi)))
    ray = f.math("POWER", ray, 10.0)
    out = f.attr("out", "Fac")
    col = f.mix(f.math("MULTIPLY", ray, 0.5), col, f.mix(0.5, col, (0.25, 0.25, 0.25), "MULTIPLY"))
    fb = f.node("BsdfPrincipled", **{"Base Color": col, "Roughness": 0.4, "Specular": 0.3})
    ft = f.node("BsdfTranslucent", col)
    mixed = f.node("MixShader", 0.55, fb, ft)
    # The membrane is clearest out towards the edge, between the rays.
    solid = f.math("ADD", f.math("MULTIPLY", ray, 0.45), f.math("MULTIPLY", f.math("SUBTRACT", 1.0, out), 0.3))
    solid = f.math("ADD", solid, 0.22, clamp=True)
    # So thin a fin casts hardly a shadow on the body.
    shadow = f.node("LightPath").outputs["Is Shadow Ray"]
    solid = f.math("MULTIPLY", solid, f.math("SUBTRACT", 1.0, f.math("MULTIPLY", shadow, 0.75)))
    fins_mat = f.output(f.node("MixShader", solid, f.node("BsdfTransparent"), mixed))
    return body_mat, fins_mat


def fish_materials():
    def solid(colour, var=(0.0, 0.0, 0.0)):
        return lambda s, x, z, rnd: s.mix(rnd, colour, tuple(c + d for c, d in zip(colour, var)))

    mats = {}
    # Yellow tang: bright yellow all over, a little deeper on the back, and
    # the white sheath of its scalpel spine before the tail.
    def tang_body(s, x, z, rnd):
        col = s.mix(rnd, (0.95, 0.68, 0.02), (0.98, 0.76, 0.02))
        col = s.mix(s.remap(z, 0.05, 0.25), col, (0.75, 0.5, 0.02))
        spine = s.math("MULTIPLY", band(s, x, 0.895, 0.035, 0.008), band(s, z, -0.01, 0.018, 0.006))
        return s.mix(spine, col, (0.9, 0.9, 0.85))

    mats["tang"] = fish_material("yellow tang", tang_body, solid((0.9, 0.62, 0.02)), belly=(1.0, 0.82, 0.25))

    # Clownfish: orange with three white bands edged black; fins edged black.
    def clown_body(s, x, z, rnd):
        col = (1.0, 0.3, 0.0)
        white = None
        for c, half in ((0.24, 0.045), (0.52, 0.055), (0.86, 0.035)):
            centre = s.math("ADD", c, s.math("MULTIPLY", z, -0.25 if c < 0.5 else 0.0))
            inner = band(s, x, centre, half, 0.006)
            outer = band(s, x, centre, half + 0.018, 0.006)
            w = s.math("MAXIMUM", inner, 0.0)
            edge = s.math("SUBTRACT", outer, inner)
            white = w if white is None else s.math("MAXIMUM", white, w)
            col = s.mix(edge, col, (0.02, 0.015, 0.01))
        return s.mix(white, col, (0.95, 0.95, 0.92))

    def clown_fins(s, x, z, rnd):
        edge = s.math("MAXIMUM", s.remap(s.math("ABSOLUTE", z), 0.2, 0.26),
                      s.remap(x, 1.15, 1.2))
        return s.mix(edge, (1.0, 0.35, 0.02), (0.02, 0.015, 0.01))

    mats["clown"] = fish_material("clownfish", clown_body, clown_fins)

    # Blue tang: royal blue, a black band from the eye to the tail that
    # loops round a blue patch; a yellow tail.
    def bluetang_body(s, x, z, rnd):
        line = band(s, s.math("SUBTRACT", z, s.math("SUBTRACT", 0.06, s.math("MULTIPLY", x, 0.08))), 0.0, 0.035,
                    0.01)
        line = s.math("MULTIPLY", line, s.remap(x, 0.14, 0.2))
        ex = s.math("DIVIDE", s.math("SUBTRACT", x, 0.6), 0.22)
        ez = s.math("DIVIDE", s.math("ADD", z, 0.02), 0.1)
        ring = s.math("SQRT", s.math("ADD", s.math("MULTIPLY", ex, ex), s.math("MULTIPLY", ez, ez)))
        loop = band(s, ring, 1.0, 0.18, 0.05)
        black = s.math("MAXIMUM", line, s.math("MULTIPLY", loop, s.remap(x, 0.35, 0.45)))
        col = s.mix(rnd, (0.02, 0.12, 0.75), (0.05, 0.2, 0.85))
        col = s.mix(black, col, (0.01, 0.01, 0.03))
        return s.mix(s.remap(x, 0.95, 1.0), col, (1.0, 0.8, 0.0))

    def bluetang_fins(s, x, z, rnd):
        edge = s.remap(s.math("ABSOLUTE", z), 0.28, 0.34)
        col = s.mix(edge, (0.02, 0.15, 0.75), (0.01, 0.01, 0.03))
        return s.mix(s.remap(x, 0.96, 1.0), col, (1.0, 0.78, 0.0))

    mats["bluetang"] = fish_material("blue tang", bluetang_body, bluetang_fins)

    # Moorish idol: white and pale yellow with two broad black bands, an
    # orange saddle on the snout, a black tail.
    def idol_body(s, x, z, rnd):
        col = s.mix(s.remap(x, 0.5, 0.7), (0.92, 0.9, 0.82), (0.98, 0.82, 0.25))
        b1 = band(s, s.math("ADD", x, s.math("MULTIPLY", z, 0.15)), 0.27, 0.09, 0.01)
        b2 = band(s, s.math("SUBTRACT", x, s.math("MULTIPLY", z, 0.2)), 0.74, 0.07, 0.01)
        col = s.mix(s.math("MAXIMUM", b1, b2), col, (0.015, 0.015, 0.015))
        snout = s.math("MULTIPLY", s.remap(x, 0.12, 0.08), s.remap(z, -0.02, 0.04))
        col = s.mix(snout, col, (0.95, 0.45, 0.05))
        return s.mix(s.remap(x, 0.94, 0.99), col, (0.015, 0.015, 0.015))

    def idol_fins(s, x, z, rnd):
        col = s.mix(s.remap(z, 0.45, 0.5), (0.015, 0.015, 0.015), (0.92, 0.9, 0.85))
        col = s.mix(s.math("MULTIPLY", s.remap(x, 0.55, 0.7), s.remap(z, 0.4, 0.3)), col, (0.98, 0.85, 0.3))
        return s.mix(s.remap(x, 0.97, 1.0), col, (0.02, 0.02, 0.02))

    mats["idol"] = fish_material("moorish idol", idol_body, idol_fins)

    # Anthias: orange-pink with a lilac streak below the eye.
    def anthias_body(s, x, z, rnd):
        col = s.mix(rnd, (1.0, 0.38, 0.25), (0.95, 0.3, 0.45))
        streak = s.math("MULTIPLY", band(s, s.math("SUBTRACT", z, s.math("MULTIPLY", x, 0.1)), -0.04, 0.012, 0.01),
                        s.remap(x, 0.35, 0.1))
        return s.mix(streak, col, (0.6, 0.3, 0.95))

    mats["anthias"] = fish_material("anthias", anthias_body, solid((1.0, 0.42, 0.3), (-0.05, -0.1, 0.15)),
                                    belly=(1.0, 0.6, 0.45))
    # Chromis: blue-green.
    mats["chromis"] = fish_material("chromis", solid((0.2, 0.65, 0.7), (0.1, 0.1, 0.15)),
                                    solid((0.25, 0.6, 0.7)), belly=(0.6, 0.85, 0.85))

    # Fusiliers: blue back, a yellow stripe, silver belly.
    def fusilier_body(s, x, z, rnd):
        col = s.mix(s.remap(z, 0.06, -0.04), (0.1, 0.25, 0.65), (0.75, 0.8, 0.85))
        return s.mix(band(s, z, 0.045, 0.015, 0.01), col, (0.95, 0.8, 0.1))

    # Jacks: dark steel back, silver flanks.
    def jack_body(s, x, z, rnd):
        return s.mix(s.remap(z, -0.05, 0.1), (0.55, 0.6, 0.62), (0.12, 0.16, 0.2))

    mats["jack"] = fish_material("jack", jack_body, solid((0.3, 0.34, 0.36)), rough=0.35)
    mats["fusilier"] = fish_material("fusilier", fusilier_body, solid((0.7, 0.72, 0.6)), rough=0.25)
    # The eye: a golden ring darkening to its rim round a black pupil, on
    # which the light above and the strobes leave a bright catch light.
    iris = Shader("iris")
    facing = iris.node("LayerWeight", Blend=0.5).outputs["Facing"]
    ring = iris.ramp(facing, [(0.35, (0.8, 0.62, 0.2)), (0.6, (0.45, 0.3, 0.08)), (0.8, (0.03, 0.025, 0.02))])
    iris.output(iris.node("BsdfPrincipled", **{"Base Color": ring, "Roughness": 0.25, "Specular": 0.6}))
    pupil = Shader("pupil")
    normal = pupil.node("NewGeometry").outputs["Normal"]
    towards = pupil.node("VectorMath", normal, tuple(CATCH_LIGHT), operation="DOT_PRODUCT").outputs["Value"]
    catch = pupil.remap(towards, 0.93, 0.98)
    dark = pupil.node("BsdfPrincipled", **{"Base Color": (0.004, 0.004, 0.005), "Roughness": 0.05,
                                            "Specular": 0.8})
    pupil.mat.cycles.sample_as_light = False
    pupil.output(pupil.node("AddShader", dark, pupil.node("Emission", (0.9, 0.95, 1.0),
                                                            pupil.math("MULTIPLY", catch, 1.5))))
    return mats, iris.mat, pupil.mat


def place_fish(rng, shape, mats, centre, length, heading, fine=True, pitch=0.0):
    """A fish of the given kind and length whose middle is at `centre`,
    heading `heading` radians from -x (0: swimming left)."""
    body, fins = mats[0][shape]
    bm = fish_mesh(shape, rng, fine)
    rot = Euler((rng.uniform(-0.1, 0.1), pitch, heading))
    ob = bm_to_object(bm, shape, [body, fins, mats[1], mats[2]], scale=(length,) * 3, rotation=rot)
    ob.location = Vector(centre) - rot.to_matrix() @ Vector((0.5 * length, 0, 0))
    return ob


# --- The diver ---------------------------------------------------------------

def wetsuit_material():
    s = Shader("wetsuit")
    obj = s.node("TexCoord").outputs["Object"]
    x, y, z = s.xyz(obj)
    n = s.node("TexNoise", obj, Scale=40.0, Detail=4).outputs["Fac"]
    # Blue panels on the arms and down the flanks of the legs.
    arms = s.math("MULTIPLY", s.remap(s.math("ABSOLUTE", y), 0.17, 0.2), s.remap(x, -0.25, -0.35))
    legs = s.math("MULTIPLY", band(s, z, 0.0, 0.025, 0.01), s.remap(x, 0.45, 0.55))
    panel = s.math("MAXIMUM", arms, legs)
    col = s.mix(panel, (0.015, 0.018, 0.03), (0.02, 0.2, 0.6))
    col = s.mix(s.math("MULTIPLY", n, 0.3), col, (0.06, 0.06, 0.07))
    return s.output(s.node("BsdfPrincipled", **{"Base Color": col, "Roughness": 0.45, "Sheen": 0.15,
                                                 "Specular": 0.3, "Normal": s.bump(n, 0.1, 0.002)}))


def paint_material(name, colour, rough=0.3, worn=0.3):
    s = Shader(name)
    obj = s.node("TexCoord").outputs["Object"]
    n = s.node("TexNoise", obj, Scale=25.0, Detail=5).outputs["Fac"]
    scratches = s.remap(s.node("TexNoise", s.node("Mapping", obj, Scale=(1, 12, 12)).outputs[0], Scale=18.0,
                                Detail=2).outputs["Fac"], 0.62, 0.7)
    col = s.mix(s.math("MULTIPLY", scratches, worn), colour, (0.5, 0.5, 0.5))
    col = s.mix(s.math("MULTIPLY", n, 0.25), col, tuple(c * 0.6 for c in colour))
    return s.output(s.node("BsdfPrincipled", **{"Base Color": col, "Roughness": s.math("ADD", rough,
                                                                                         s.math("MULTIPLY", n, 0.2)),
                                                 "Clearcoat": 0.3}))


def plain_material(name, colour, rough=0.5, metallic=0.0):
    s = Shader(name)
    obj = s.node("TexCoord").outputs["Object"]
    n = s.node("TexNoise", obj, Scale=30.0, Detail=3).outputs["Fac"]
    col = s.mix(s.math("MULTIPLY", n, 0.3), colour, tuple(c * 0.6 for c in colour))
    return s.output(s.node("BsdfPrincipled", **{"Base Color": col, "Roughness": rough, "Metallic": metallic}))


def glass_material():
    """The mask's faceplate: dark glass that mirrors the bright water."""
    s = Shader("mask glass")
    fres = s.node("LayerWeight", Blend=0.3).outputs["Fresnel"]
    glossy = s.node("BsdfGlossy", (0.9, 0.95, 1.0), 0.05)
    dark = s.node("BsdfPrincipled", **{"Base Color": (0.02, 0.03, 0.04), "Roughness": 0.1})
    return s.output(s.node("MixShader", s.math("ADD", 0.25, s.math("MULTIPLY", fres, 0.75)), dark, glossy))


def bubble_material():
    """Air in water: towards its rim a bubble mirrors the bright surface
    wholly (total internal reflection), its middle lets the water show."""
    s = Shader("bubble")
    fres = s.node("LayerWeight", Blend=0.2).outputs["Facing"]
    glossy = s.node("BsdfGlossy", (1.0, 1.0, 1.0), 0.02)
    silver = s.node("AddShader", glossy, s.node("Emission", (0.7, 0.9, 1.0), 1.0))
    rim = s.math("SUBTRACT", 1.0, s.math("POWER", fres, 1.5))
    s.output(s.node("MixShader", s.math("ADD", 0.2, s.math("MULTIPLY", rim, 0.8)), s.node("BsdfTransparent"),
                    silver))
    s.mat.cycles.sample_as_light = False  # it lights nothing
    return s.mat


def limb(pts, radii):
    """A smooth limb through joints: a curve sampled between them."""
    out_p, out_r = [], []
    for i in range(len(pts) - 1):
        for k in range(4):
            t = k / 4
            out_p.append(pts[i].lerp(pts[i + 1], t))
            out_r.append(radii[i] + (radii[i + 1] - radii[i]) * t)
    out_p.append(pts[-1])
    out_r.append(radii[-1])
    return out_p, out_r


def glove(bm, wrist, direction, palm_up, side):
    """A gloved hand at the wrist: a flat palm, the fingers together and
    curled a little, the thumb apart."""
    d = direction.normalized()
    n = palm_up.normalized()
    w = d.cross(n).normalized()
    palm = wrist + d * 0.045
    m = Matrix((w, d, n)).transposed().to_4x4()
    bmesh.ops.create_icosphere(bm, subdivisions=2, radius=1.0,
                               matrix=Matrix.Translation(palm) @ m @ Matrix.Diagonal((0.042, 0.05, 0.018, 1)))
    for k in range(4):  # fingers
        base = palm + d * 0.035 + w * (0.026 * (k - 1.5))
        ln = (0.07, 0.08, 0.075, 0.06)[k]
        pts = [base, base + d * ln * 0.5 - n * 0.008, base + d * ln * 0.85 - n * 0.03]
        tube(bm, pts, [0.0115, 0.0105, 0.009], 6)
    tb = palm + w * side * 0.035 - d * 0.005
    tube(bm, [tb, tb + w * side * 0.03 + d * 0.025 - n * 0.01, tb + w * side * 0.035 + d * 0.055 - n * 0.025],
         [0.013, 0.011, 0.009], 6)


def hose(bm, knots, radius, segs=8, steps=6):
    """A hose through the knots, smoothed into a curve (Catmull-Rom)."""
    pts = []
    k = [knots[0]] + list(knots) + [knots[-1]]
    for i in range(1, len(k) - 2):
        p0, p1, p2, p3 = k[i - 1], k[i], k[i + 1], k[i + 2]
        for s in range(steps):
            t = s / steps
            pts.append(0.5 * ((2 * p1) + (p2 - p0) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t * t
                              + (3 * p1 - p0 - 3 * p2 + p3) * t * t * t))
    pts.append(knots[-1])
    return tube(bm, pts, [radius] * len(pts), segs)


def build_diver(subject):
    """A scuba diver swimming with a flutter kick, head first along -x, back
    up: wetsuit, hood, mask, gloved hands, a jacket (BCD) with its wing,
    belt and inflator hose, the tank strapped on it by two bands with its
    valve, the regulator in the mouth with its hose, the octopus and the
    gauge console on theirs, a weight belt and long fins. Returns the point
    of the regulator's exhaust."""
    V = Vector
    heading, roll = math.radians(subject.facing), math.radians(DIVER_ROLL)
    where = Vector(subject.position)
    suit = wetsuit_material()
    tank_paint = paint_material("tank", (0.85, 0.55, 0.02))
    fin_mat = paint_material("fins", (0.95, 0.75, 0.03), rough=0.35, worn=0.1)
    black = plain_material("rubber", (0.02, 0.02, 0.02), 0.45)
    jacket = plain_material("jacket", (0.02, 0.025, 0.035), 0.6)
    chrome = plain_material("chrome", (0.8, 0.8, 0.8), 0.2, metallic=1.0)
    glass = glass_material()
    silicone = plain_material("silicone", (0.35, 0.5, 0.7), 0.35)

    bm = bmesh.new()
    # Torso, neck and head (hood).
    torso = [V((0.38, 0, 0.0)), V((0.2, 0, 0.01)), V((-0.05, 0, 0.02)), V((-0.3, 0, 0.03)), V((-0.46, 0, 0.03)),
             V((-0.56, 0, 0.04))]
    tr = [(0.15, 0.12), (0.17, 0.13), (0.16, 0.13), (0.2, 0.15), (0.19, 0.14), (0.1, 0.08)]
    tube(bm, torso, tr, 20)
    tube(bm, [V((-0.55, 0, 0.04)), V((-0.66, 0, 0.07))], [0.07, 0.07], 12)
    head_c = V((-0.77, 0, 0.1))
    bmesh.ops.create_icosphere(bm, subdivisions=3, radius=1.0,
                               matrix=Matrix.Translation(head_c) @ Matrix.Diagonal((0.125, 0.105, 0.115, 1)))
    # Arms: the near one reaching forward, the far one bent under the chest;
    # the hands are built apart, too fine for the remeshed skin.
    hands = bmesh.new()
    for sh, el, wr, sy in (((-0.42, -0.19, 0.02), (-0.62, -0.3, -0.16), (-0.86, -0.26, -0.27), -1),
                           ((-0.42, 0.19, 0.02), (-0.48, 0.32, -0.2), (-0.7, 0.24, -0.3), 1)):
        p, r = limb([V(sh), V(el), V(wr)], [0.07, 0.055, 0.042])
        tube(bm, p, r, 12)
        glove(hands, V(wr), V(wr) - V(el) + V((0.0, 0.0, -0.05)), V((0.0, 0.0, 1.0)), sy)
    # Legs in a flutter kick.
    feet = []
    for hip, knee, ankle in (((0.33, -0.09, 0.0), (0.75, -0.12, 0.08), (1.15, -0.12, 0.02)),
                             ((0.33, 0.09, 0.0), (0.75, 0.12, -0.1), (1.12, 0.12, -0.24))):
        p, r = limb([V(hip), V(knee), V(ankle)], [0.095, 0.07, 0.045])
        tube(bm, p, r, 14)
        feet.append((V(knee), V(ankle)))
    ob = bm_to_object(bm, "diver", [suit])
    remesh(ob, 0.016, 6)
    parts = [ob]

    # The fins, each carried on from its shin, a foot pocket and a blade.
    bm = bmesh.new()
    bp = bmesh.new()
    for knee, ankle in feet:
        d = (ankle - knee).normalized()
        d = (d + V((0.0, 0.0, -0.15 if ankle.z > 0 else 0.1))).normalized()
        side = V((0, 1, 0))
        up = d.cross(side).normalized()
        pocket = [ankle - d * 0.04, ankle + d * 0.12, ankle + d * 0.2]
        tube(bp, pocket, [(0.05, 0.045), (0.055, 0.035), (0.045, 0.02)], 12)
        rows = []
        for k in range(7):
            t = k / 6
            c = ankle + d * (0.12 + 0.55 * t) + up * (0.035 * t * t)
            w = 0.055 + 0.06 * t
            rows.append([c - side * w, c - side * w * 0.3 + up * 0.01, c + side * w * 0.3 + up * 0.01,
                         c + side * w])
        sheet(bm, rows)
        # The rails along the blade's edges.
        for sgn in (-1, 1):
            rail = [ankle + d * (0.1 + 0.57 * k / 6) + up * (0.035 * (k / 6) ** 2) + side * sgn * (0.055 + 0.06 * k / 6)
                    for k in range(7)]
            tube(bm, rail, [0.012 - 0.006 * k / 6 for k in range(7)], 6)
    fins_ob = bm_to_object(bm, "fins", [fin_mat])
    sol = fins_ob.modifiers.new("thickness", "SOLIDIFY")
    sol.thickness = 0.008
    parts.append(fins_ob)
    parts.append(bm_to_object(bp, "foot pockets", [black]))

    parts.append(bm_to_object(hands, "gloves", [black]))

    # The jacket over the torso, its wing on the back, the tank strapped on
    # it with its valve, and the hoses.
    bm = bmesh.new()
    tube(bm, [V((0.16, 0, 0.14)), V((0.05, 0, 0.16)), V((-0.2, 0, 0.17)), V((-0.38, 0, 0.15))],
         [(0.14, 0.03), (0.19, 0.05), (0.2, 0.055), (0.15, 0.04)], 16)          # the wing
    tube(bm, [V((0.06, 0, 0.01)), V((0.16, 0, 0.01))], [(0.19, 0.152)] * 2, 20)  # the cummerbund
    tube(bm, [V((-0.34, -0.16, -0.1)), V((-0.34, 0.0, -0.17)), V((-0.34, 0.16, -0.1))], [0.012] * 3, 6)  # chest strap
    tube(bm, [V((0.12, 0, 0.02)), V((-0.05, 0, 0.03)), V((-0.3, 0, 0.04)), V((-0.42, 0, 0.04))],
         [(0.18, 0.145), (0.175, 0.145), (0.215, 0.165), (0.2, 0.15)], 20)
    for sy in (-1, 1):  # shoulder straps
        tube(bm, [V((-0.3, sy * 0.12, 0.17)), V((-0.44, sy * 0.14, 0.14)), V((-0.5, sy * 0.15, 0.02)),
                  V((-0.42, sy * 0.14, -0.12))], [0.025] * 4, 6)
    jk = bm_to_object(bm, "jacket", [jacket])
    parts.append(jk)
    bm = bmesh.new()
    tank_r = 0.095
    tank_z = 0.28  # the tank's axis, resting on the wing
    lathe(bm, [(0.0, 0.0), (0.05, 0.005), (0.085, 0.025), (tank_r, 0.06), (tank_r, 0.56), (0.085, 0.6),
               (0.05, 0.625), (0.025, 0.635), (0.0, 0.64)], 32,
          Matrix.Translation(V((0.2, 0, tank_z))) @ Matrix.Rotation(-math.pi / 2, 4, "Y"))
    tank = bm_to_object(bm, "tank", [tank_paint])
    parts.append(tank)
    bm = bmesh.new()
    for x in (0.02, -0.26):  # the tank's two cam bands, down to the wing
        band_pts = [V((x, math.sin(a) * (tank_r + 0.008), tank_z + math.cos(a) * (tank_r + 0.008)))
                    for a in [2 * math.pi * k / 24 for k in range(24)]]
        rings = tube(bm, band_pts + band_pts[:1], [(0.02, 0.006)] * 25, 6, cap0=False, cap1=False)
        del rings
        bmesh.ops.create_cube(bm, size=1.0, matrix=Matrix.Translation(V((x, 0.1, tank_z + 0.02))) @
                              Matrix.Diagonal((0.03, 0.02, 0.05, 1)))      # the cam buckle
    # The weight belt round the hips, with its buckle.
    tube(bm, [V((0.29, 0, 0.0)), V((0.35, 0, 0.0))], [(0.165, 0.135)] * 2, 20)
    parts.append(bm_to_object(bm, "straps", [black]))
    bm = bmesh.new()
    bmesh.ops.create_cube(bm, size=1.0, matrix=Matrix.Translation(V((0.32, 0.0, -0.13))) @
                          Matrix.Diagonal((0.06, 0.07, 0.015, 1)))
    parts.append(bm_to_object(bm, "belt buckle", [chrome], smooth=False))
    bm = bmesh.new()
    lathe(bm, [(0.025, 0.0), (0.025, 0.05), (0.035, 0.05), (0.035, 0.09), (0.0, 0.09)], 12,
          Matrix.Translation(V((-0.43, 0, tank_z))) @ Matrix.Rotation(-math.pi / 2, 4, "Y"))
    lathe(bm, [(0.03, 0.0), (0.03, 0.02), (0.0, 0.02)], 12,
          Matrix.Translation(V((-0.5, 0, tank_z))) @ Matrix.Rotation(math.pi / 2, 4, "X"))
    parts.append(bm_to_object(bm, "valve", [chrome]))
    # The mask: a rounded frame with a faceplate, and its strap.
    face = V((-1.0, 0, -0.22)).normalized()
    up = V((-0.22, 0, 1.0)).normalized()
    side = V((0, 1, 0))
    mc = head_c + face * 0.105 + up * 0.035
    frame_m = Matrix.Translation(mc) @ Matrix((side, up, face)).transposed().to_4x4() @ \
        Matrix.Diagonal((0.095, 0.055, 0.04, 1))
    bm = bmesh.new()
    bmesh.ops.create_cube(bm, size=2.0, matrix=frame_m)
    mask = bm_to_object(bm, "mask", [silicone], smooth=True)
    bev = mask.modifiers.new("round", "BEVEL")
    bev.width, bev.segments = 0.025, 4
    sub = mask.modifiers.new("smooth", "SUBSURF")
    sub.levels = sub.render_levels = 1
    parts.append(mask)
    bm = bmesh.new()
    for sx in (-1, 1):
        lc = mc + face * 0.035 + side * sx * 0.045
        lm = Matrix.Translation(lc) @ Matrix((side, up, face)).transposed().to_4x4() @ \
            Matrix.Diagonal((0.04, 0.042, 0.012, 1))
        bmesh.ops.create_icosphere(bm, subdivisions=3, radius=1.0, matrix=lm)
    parts.append(bm_to_object(bm, "faceplate", [glass]))
    strap = []
    for k in range(13):
        a = math.pi * (0.15 + 1.7 * k / 12)
        strap.append(head_c + up * 0.04 + face * (math.cos(a) * 0.12) + side * (math.sin(a) * 0.11))
    bm = bmesh.new()
    tube(bm, strap, [(0.012, 0.02)] * len(strap), 6)
    # The regulator at the mouth and its hose over the shoulder to the valve.
    reg = head_c + face * 0.13 - up * 0.07
    lathe(bm, [(0.035, 0.0), (0.035, 0.04), (0.02, 0.05), (0.0, 0.05)], 14,
          Matrix.Translation(reg) @ Matrix((side, up, face)).transposed().to_4x4())
    hose(bm, [reg + V((0.02, 0.04, -0.02)), reg + V((0.1, 0.12, -0.04)), V((-0.55, 0.2, 0.0)),
              V((-0.52, 0.16, 0.22)), V((-0.47, 0.05, tank_z))], 0.012)
    # The inflator hose over the left shoulder to the chest, with its valve.
    hose(bm, [V((-0.4, -0.08, 0.2)), V((-0.5, -0.17, 0.17)), V((-0.52, -0.22, 0.0)), V((-0.44, -0.22, -0.14))],
         0.016, 10)
    lathe(bm, [(0.02, 0.0), (0.02, 0.06), (0.0, 0.06)], 10,
          Matrix.Translation(V((-0.44, -0.22, -0.14))) @ Matrix.Rotation(-math.pi / 2, 4, "Y"))
    # The gauge hose from the valve under the arm to the console at the hip.
    hose(bm, [V((-0.46, -0.05, tank_z)), V((-0.42, -0.2, 0.22)), V((-0.25, -0.24, 0.02)), V((0.05, -0.23, -0.1)),
              V((0.18, -0.21, -0.12))], 0.011)
    lathe(bm, [(0.035, 0.0), (0.038, 0.03), (0.0, 0.035)], 16,
          Matrix.Translation(V((0.2, -0.21, -0.12))) @ Matrix.Rotation(math.pi / 2, 4, "X"))
    parts.append(bm_to_object(bm, "regulator", [black]))
    # The octopus: a yellow second stage on a yellow hose, clipped at the chest.
    bm = bmesh.new()
    hose(bm, [V((-0.46, 0.06, tank_z)), V((-0.4, 0.22, 0.16)), V((-0.3, 0.23, -0.05)), V((-0.25, 0.12, -0.17))],
         0.012)
    lathe(bm, [(0.03, 0.0), (0.032, 0.035), (0.0, 0.04)], 14,
          Matrix.Translation(V((-0.24, 0.1, -0.18))) @ Matrix.Rotation(math.pi, 4, "X"))
    parts.append(bm_to_object(bm, "octopus", [fin_mat]))

    # Put the diver in place.
    rot = Euler((roll, math.radians(DIVER_PITCH), heading))
    m = Matrix.Translation(where) @ rot.to_matrix().to_4x4()
    for p in parts:
        p.matrix_world = m @ p.matrix_world
    return m @ (reg + face * 0.04 + V((0.0, 0.04, 0.0)))


def build_bubbles(rng, start, material):
    bm = bmesh.new()
    p = start.copy()
    for i in range(22):
        p = p + Vector((rng.gauss(0.03, 0.06 + 0.004 * i), rng.gauss(0.0, 0.05 + 0.004 * i),
                        rng.uniform(0.1, 0.25) * (1 + i * 0.03)))
        for _ in range(rng.randint(1, 4)):
            r = rng.uniform(0.012, 0.04) * (1 + i * 0.03)
            c = p + Vector((rng.gauss(0, 0.03), rng.gauss(0, 0.03), rng.gauss(0, 0.03)))
            bmesh.ops.create_icosphere(bm, subdivisions=2, radius=1.0,
                                       matrix=Matrix.Translation(c) @ Matrix.Diagonal((r, r, r * 0.7, 1)))
    ob = bm_to_object(bm, "bubbles", [material])
    ob.visible_shadow = False


# --- The reef ----------------------------------------------------------------

class Corals:
    """The materials of the corals, sponges and fans, made once."""

    def __init__(self):
        self.rock = rock_material()
        self.bleached = sponge_material("coral rubble", (0.4, 0.36, 0.29))
        self.stag = [coral_material("staghorn brown", (0.38, 0.2, 0.07), (0.85, 0.7, 0.45)),
                     coral_material("staghorn purple", (0.3, 0.12, 0.3), (0.75, 0.35, 0.85)),
                     coral_material("staghorn green", (0.2, 0.28, 0.08), (0.45, 0.8, 0.35)),
                     coral_material("staghorn pink", (0.45, 0.15, 0.15), (0.95, 0.55, 0.6))]
        self.plates = [coral_material("plate coral green", (0.22, 0.26, 0.12), (0.45, 0.5, 0.3), pores=160.0,
                                      rings=PLATE_RINGS),
                       coral_material("plate coral rust", (0.35, 0.18, 0.08), (0.7, 0.45, 0.25), pores=160.0,
                                      rings=PLATE_RINGS)]
        self.brain = brain_material()
        self.sponges = [sponge_material("sponge purple", (0.4, 0.08, 0.45)),
                        sponge_material("sponge orange", (0.85, 0.38, 0.06)),
                        sponge_material("sponge yellow", (0.75, 0.62, 0.12))]
        self.barrel = sponge_material("barrel sponge", (0.45, 0.2, 0.12))
        self.leather = [leather_material("leather coral", (0.6, 0.52, 0.32)),
                        leather_material("leather coral green", (0.5, 0.6, 0.4))]
        self.fan_net = fan_material()
        self.fan_branch = coral_material("sea fan branches", (0.45, 0.05, 0.35), (0.6, 0.1, 0.45), rough=0.7)
        self.column = sponge_material("anemone column", (0.7, 0.25, 0.12))
        self.tentacles = coral_material("anemone tentacles", (0.75, 0.55, 0.45), (0.9, 0.75, 0.85), rough=0.45,
                                        pores=300.0)

    def grow(self, rng, at, scale, kinds="any"):
        """One coral of a kind drawn from the stream, at that point."""
        kind = rng.random()
        if kinds == "small":
            kind *= 0.8
        if kind < 0.24:
            return staghorn(rng, at, rng.uniform(0.8, 1.3) * scale, rng.choice(self.stag),
                            depth=4 if scale <= 1.0 else 3)
        if kind < 0.4:
            return brain_coral(rng, at, rng.uniform(0.25, 0.42) * scale, self.brain, 6 if scale <= 1.0 else 4)
        if kind < 0.52:
            return plate_whorl(rng, at, rng.uniform(0.3, 0.5) * scale, rng.choice(self.plates))
        if kind < 0.64:
            return tube_sponges(rng, at, rng.uniform(0.5, 0.9) * scale, rng.choice(self.sponges))
        if kind < 0.85:
            return leather_coral(rng, at, rng.uniform(0.2, 0.35) * scale, rng.choice(self.leather))
        return barrel_sponge(rng, at, rng.uniform(0.4, 0.7) * scale, self.barrel)


def boulder(subject, height, corals):
    """A boulder and the corals on its top, all from its own stream."""
    far = (Vector(subject.position) - CAMERA_AT).length > FAR_AWAY
    rock(subject, height, corals.rock, 3 if far else 4)
    rng = random.Random(subject.seed * 31 + 7)
    w = subject.size
    for _ in range(2 if far else 8):
        fx, fy = rng.uniform(-0.9, 0.9), rng.uniform(-0.6, 0.5)
        rr = min(1.0, math.hypot(fx * 0.6, fy * 0.6))
        local = Vector((fx * w * 0.6, fy * w * 0.4, height * math.sqrt(max(0.0, 1.0 - rr * rr)) * 0.85 - 0.05))
        corals.grow(rng, pose(subject) @ local, 1.8 if far else 1.0)


def rubble(subject, corals, count=14):
    """Small corals on the rubble between the front boulders."""
    rng = subject.rng()
    for _ in range(count):
        corals.grow(rng, subject.at(rng.uniform(-1.0, 1.0), rng.uniform(-0.3, 0.3), 0.0), 0.75, "small")


def sand_rubble(subject, count, material):
    """Bleached bits of broken coral and pebbles half sunk in the sand."""
    rng = subject.rng()
    bm = bmesh.new()
    for _ in range(count):
        at = subject.at(rng.uniform(-1.0, 1.0), rng.uniform(-0.25, 0.25), 0.0)
        size = 0.025 + 0.07 * rng.random() ** 2
        turn = Matrix.Rotation(rng.uniform(0, 2 * math.pi), 4, "Z")
        if rng.random() < 0.25:  # a broken branch, lying down
            length = size * rng.uniform(2.5, 5.0)
            pts = [Vector((-length / 2, 0, 0)), Vector((0, rng.gauss(0, size * 0.3), 0)), Vector((length / 2, 0, 0))]
            knobs = rng.uniform(0, 50)
            rings = tube(bm, pts, [size * 0.35, size * 0.3, size * 0.25], 6,
                         wobble=lambda i, a, o=knobs: 1.0 + 0.25 * noise.noise(Vector((math.cos(a), i * 1.3, o))))
            for ring in rings:
                for v in ring:
                    v.co = Matrix.Translation(at + Vector((0, 0, size * 0.15))) @ turn @ v.co
        else:
            off = Vector((rng.uniform(0, 50), rng.uniform(0, 50), 0))
            g = bmesh.ops.create_icosphere(bm, subdivisions=2, radius=1.0)
            for v in g["verts"]:
                p = v.co * (1.0 + 0.3 * noise.noise(v.co * 1.5 + off))
                v.co = Matrix.Translation(at) @ turn @ Vector((p.x * size, p.y * size * 0.8, p.z * size * 0.5))
    bm_to_object(bm, "sand rubble", [material])


def build_reef():
    corals = Corals()
    for subject, height in BOULDERS:
        boulder(subject, height, corals)
    rubble(RUBBLE, corals)
    sand_rubble(SAND_RUBBLE, SAND_RUBBLE_COUNT, corals.bleached)
    for fan in SEA_FANS:
        sea_fan(fan.rng(), Vector(fan.position), fan.size, corals.fan_net, corals.fan_branch,
                math.radians(fan.facing))
    brain_coral(BRAIN_FRONT.rng(), Vector(BRAIN_FRONT.position), BRAIN_FRONT.size, corals.brain, 7)
    tube_sponges(SPONGE_FRONT.rng(), Vector(SPONGE_FRONT.position), SPONGE_FRONT.size, corals.sponges[0])
    leather_coral(LEATHER_FRONT.rng(), Vector(LEATHER_FRONT.position), LEATHER_FRONT.size, corals.leather[0])
    plate_whorl(PLATES_FRONT.rng(), Vector(PLATES_FRONT.position), PLATES_FRONT.size, corals.plates[0])
    anemone(ANEMONE.rng(), Vector(ANEMONE.position), ANEMONE.size, corals.column, corals.tentacles)


def build_fish():
    mats = fish_materials()
    for shape, subject in REEF_FISH:
        rng = subject.rng()
        place_fish(rng, shape, mats, Vector(subject.position), subject.size, math.radians(subject.facing),
                   pitch=rng.uniform(-0.1, 0.1))
    for offset, facing in CLOWNFISH:
        rng = random.Random(ANEMONE.seed + facing)
        place_fish(rng, "clown", mats, ANEMONE.at(*offset), rng.uniform(0.11, 0.13), math.radians(facing))
    for shape, subject, count, length, spread, how in FISH_GROUPS:
        rng = subject.rng()
        far = (Vector(subject.position) - CAMERA_AT).length > FAR_AWAY
        for _ in range(count):
            size = length * rng.uniform(0.85, 1.15)
            pitch = rng.gauss(0, 0.1)
            if how == "wheel":
                # Round the head on a ring, crowding to one side of it and
                # thinning out upwards, big and small together.
                a = rng.gauss(0.0, 1.4) + math.radians(40.0)
                ring = rng.gauss(1.0, 0.3)
                up = abs(rng.gauss(0.0, 1.0))
                off = Vector((math.cos(a) * ring * spread[0], math.sin(a) * ring * spread[1],
                              (up - 0.3) * spread[2]))
                heading = a - subject.facing * math.pi / 2 + rng.gauss(0.0, 0.35)
                size = length * rng.uniform(0.6, 1.3)
                pitch = rng.gauss(0.0, 0.25)
            elif how == "school":
                # A long, dense band that bends as the school turns.
                along = rng.gauss(0.0, 1.0)
                off = Vector((along * spread[0], rng.gauss(0, spread[1] * 0.5),
                              0.6 * spread[2] * math.sin(along * 1.3) + rng.gauss(0, spread[2] * 0.5)))
                heading = math.radians(subject.facing) + 0.25 * math.cos(along * 1.3) + rng.gauss(0, 0.08)
                pitch = -0.3 * math.cos(along * 1.3) + rng.gauss(0, 0.06)
            elif how == "together":
                off = Vector([rng.gauss(0, s) for s in spread])
                off.z *= 1.0 - min(0.6, abs(off.x) / (3 * spread[0]))
                heading = rng.gauss(math.radians(subject.facing), 0.12)
            else:
                off = Vector([rng.gauss(0, s) for s in spread])
                heading = rng.gauss(0.0 if rng.random() < 0.5 else math.pi, 0.4)
            place_fish(rng, shape, mats, subject.at(*off), size, heading, fine=not far, pitch=pitch)


def main():
    opts = common.options(samples=16)
    scene = common.empty_scene(SEED)
    noise.seed_set(SEED)
    build_camera()
    build_world(scene)
    build_surface()
    build_lights()
    build_floor()
    build_reef()
    build_fish()
    exhaust = build_diver(DIVER)
    build_bubbles(DIVER.rng(), exhaust, bubble_material())
    build_marine_snow(MARINE_SNOW)
    for mat in bpy.data.materials:
        if mat.name != "light shaft":
            under_water(mat)
    build_light_shafts(LIGHT_SHAFTS)
    # Light paths: direct light and one diffuse bounce carry the scene.
    common.light_paths(
        scene,
        max_bounces=4,
        diffuse_bounces=1,
        glossy_bounces=1,
        transmission_bounces=1,
        volume_bounces=0,
        transparent_max_bounces=16,
        sample_clamp_direct=20.0,
        sample_clamp_indirect=3.0,
        adaptive_threshold=0.02,
    )
    common.render(opts)


main()
