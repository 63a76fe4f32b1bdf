# SPDX-FileCopyrightText: The Wuppdix developers
#
# SPDX-License-Identifier: MIT

"""The Horror playfield: a dark old library.

Seen from near the left wall through a 26 mm lens, turned to the right, so
the room is seen at an angle: the left wall's bookcases (with cupboards
below) run away steeply on the left, a worn stone fireplace with its fire
stands right of the middle of the back wall, between full-height bookcases
in its alcoves, with a portrait in oils in a gilt frame over the mantel and
candles on it; the right wall's cases face the camera. In front on the right
a classical marble bust stands on a plinth beside a small table with a
candelabrum; in front on the left a reading table carries books in piles, an
open book and loose papers by a reading candle, a globe stands beside it, and a few books lie on
the worn rug and the scuffed floor.

The fire and the candles light the room. Each flame is an emissive mesh or
card that the camera sees but that lights nothing itself: the fire's opening
shines into the room as a soft area light (with a weaker light inside for
the glow of the firebox, and a large dim one on the floor before the hearth
for the firelight the rug throws back), and each group of candles has one soft point light
among its flames. Nothing else is sampled as a light (not the glowing
cracks of the logs, not the night outside the closed room), so every light
sample goes to the lamps that light the room. The portrait is painted from a modelled sitter: a small
render of a lit 3-D figure is made first, turned into brush marks (a
Kuwahara filter and a warm, narrow palette) and then put on the canvas
through a shader of strokes, craquelure and varnish. The bust's head and
torso are carved from signed distance functions (ellipsoids and capsules
blended smoothly) along rays from their centres.

    blender -b --factory-startup -noaudio --python tools/scenes/library.py -- \\
        --width 1600 --height 1200 --out /tmp/library.png
"""

import math
import os
import sys
import tempfile

import bmesh
import bpy
from mathutils import Matrix, Vector

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402
from common import (Shader, Subject, add_object, aim, bm_to_object, cylinder, hide_from_light, lathe,  # noqa: E402
                    remesh, smooth_pulse)

SEED = 1313

# The room: the floor is z = 0, the back wall (with the fireplace) at +y.
BACK_Y = 2.4        # the back wall
SIDE_X = 2.3        # the side walls at -SIDE_X and +SIDE_X
FRONT_Y = -4.8      # the wall behind the camera
HEIGHT = 3.6
BREAST_Y = BACK_Y - 0.35  # the front of the chimney breast
BREAST_W = 2.2
CASE_TOP = 3.35     # the bookcases' height without their cornice

# The subjects: where each stands, which way it faces (degrees about the
# vertical; 0 = its local +y along world +y), its size and its own seed.
SUBJECTS = {
    # The fireplace's opening, centred on the floor at the breast's front.
    "fireplace": Subject((0.0, BREAST_Y, 0.0), 0.0, 1.0, 101),
    # The fire in the firebox: logs, embers and flames.
    "fire": Subject((0.0, BREAST_Y + 0.17, 0.0), 0.0, 1.0, 102),
    # The portrait: the canvas's centre over the mantel.
    "portrait": Subject((0.0, BREAST_Y - 0.06, 2.35), 0.0, 1.0, 103),
    # The bust: the plinth's foot; its face (local -y) turned to the left.
    "bust": Subject((0.9, -1.5, 0.0), -55.0, 1.0, 104),
    # The small table with the candelabrum, before the bust's face and lighting it.
    "candle table": Subject((0.28, -1.15, 0.0), 0.0, 1.0, 105),
    # The reading table on the left, its long side along x.
    "reading table": Subject((-1.25, -0.65, 0.0), 8.0, 1.0, 106),
    # The globe on its stand beside the reading table.
    "globe": Subject((-1.72, 0.85, 0.0), 30.0, 1.0, 107),
    # The rug before the hearth (its near edge), and books on the floor.
    "rug": Subject((0.15, -0.25, 0.0), 4.0, 1.0, 108),
    "floor books": Subject((-0.35, -1.6, 0.0), 0.0, 1.0, 109),
    # The bookcases along each wall: different makers, different cases.
    "left cases": Subject((-SIDE_X, -2.2, 0.0), 0.0, 1.0, 110),
    "right cases": Subject((SIDE_X, BACK_Y, 0.0), 180.0, 1.0, 111),
    "alcove cases": Subject((0.0, BACK_Y, 0.0), 0.0, 1.0, 112),
    "floor": Subject((0.0, 0.0, 0.0), 0.0, 1.0, 113),
    "ceiling": Subject((0.0, 0.0, HEIGHT), 0.0, 1.0, 114),
}

# The camera: near the left wall, turned to the right and a little down.
CAMERA_AT = (-0.95, -3.75, 1.45)
CAMERA_AIM = (0.95, 2.4, 1.28)
CAMERA_LENS = 26.0          # mm on a 36 mm wide sensor
FOCUS_DISTANCE = 3.9        # the bust and the fire both in reasonable focus
F_STOP = 4.0

# Light.
NIGHT = (0.02, 0.03, 0.06)  # the faint cold ambient of the night outside
NIGHT_STRENGTH = 0.05
FIRE_COLOUR = (1.0, 0.42, 0.13)
FIRE_POWER = 340.0          # W, the opening's area light
FIRE_INSIDE_POWER = 25.0    # W, the glow on the firebox
BOUNCE_POWER = 20.0         # W, the fire's light thrown back off the rug
BOUNCE_SIZE = (1.8, 1.4)    # m, the lit patch of floor before the hearth
BOUNCE_COLOUR = (1.0, 0.5, 0.22)
CANDLE_COLOUR = (1.0, 0.62, 0.3)
CANDLE_LIGHT_RADIUS = 0.09  # m, the least radius of a group of candles' light
# Rendering: the samples a pixel and what keeps them clean.
SAMPLES = 56
ADAPTIVE_THRESHOLD = 0.01
ADAPTIVE_MIN_SAMPLES = 24
CLAMP_INDIRECT = 0.3
FILTER_WIDTH = 1.5          # pixels
PORTRAIT_SAMPLES = 16       # the sitter's render, before it is painted
PORTRAIT_SIZE = (240, 300)  # pixels of that render


# --- Sculpting: signed distances, carved along rays ----------------------------


def sd_ellipsoid(p, c, r):
    """Approximate signed distance to an ellipsoid (centre c, radii r)."""
    qx, qy, qz = (p[0] - c[0]) / r[0], (p[1] - c[1]) / r[1], (p[2] - c[2]) / r[2]
    return (math.sqrt(qx * qx + qy * qy + qz * qz) - 1.0) * min(r)


def sd_capsule(p, a, b, ra, rb):
    """Signed distance to a tapering capsule from a (radius ra) to b (rb)."""
    bax, bay, baz = b[0] - a[0], b[1] - a[1], b[2] - a[2]
    pax, pay, paz = p[0] - a[0], p[1] - a[1], p[2] - a[2]
    h = (pax * bax + pay * bay + paz * baz) / (bax * bax + bay * bay + baz * baz)
    h = min(1.0, max(0.0, h))
    dx, dy, dz = pax - bax * h, pay - bay * h, paz - baz * h
    return math.sqrt(dx * dx + dy * dy + dz * dz) - (ra + (rb - ra) * h)


def smin(a, b, k):
    """Smooth union of two distances, blended over k."""
    h = max(k - abs(a - b), 0.0) / k
    return min(a, b) - h * h * k * 0.25


def smax(a, b, k):
    """Smooth intersection (or, with -b, smooth subtraction)."""
    return -smin(-a, -b, k)


def carve(bm, sdf, centre, reach, subdivisions=5, steps=24, refine=10):
    """A closed surface of sdf < 0 as an icosphere shrunk onto it along rays
    from centre: each vertex goes to the outermost crossing on its ray
    (reach bounds the shape). Good for shapes that are star-like from their
    centre: a head, a torso. Returns the new vertices."""
    tmp = bmesh.new()
    bmesh.ops.create_icosphere(tmp, subdivisions=subdivisions, radius=1.0)
    for v in tmp.verts:
        d = v.co.normalized()
        hi = reach
        lo = None
        t = reach
        step = reach / steps
        while t > 0:
            q = centre + d * t
            if sdf(q) < 0:
                lo = t
                break
            hi = t
            t -= step
        if lo is None:
            v.co = centre.copy()
            continue
        for _ in range(refine):
            mid = (lo + hi) / 2
            if sdf(centre + d * mid) < 0:
                lo = mid
            else:
                hi = mid
        v.co = centre + d * ((lo + hi) / 2)
    me = bpy.data.meshes.new("carved")
    tmp.to_mesh(me)
    tmp.free()
    bm.from_mesh(me)
    bpy.data.meshes.remove(me)


# The bust's head, in units of half its height (chin at z = -1, crown at +1).
HAIRLINE = 0.5      # the hair's edge above the brow
CURL_DEPTH = 0.055  # how far the curls stand out of the hair's mass
TORSO_LIFT = 0.25   # how far the shoulders sit above the head's default neck
HEAD_METRES = 0.13  # metres a head unit: a head 26 cm from chin to crown
BUST_BOTTOM = -2.6  # the torso's rounded cut, where it sits on the socle
PLINTH_HEIGHT = 1.05
SOCLE_HEIGHT = 0.135


def head_sdf(p, hair=True):
    """A classical man's head facing -y, chin at z = -1, crown at +1, its
    origin in the middle of the skull, with the top of the neck."""
    x, y, z = p
    ax = abs(x)  # the face is symmetric; the hair is not
    q = (ax, y, z)
    d = sd_ellipsoid(q, (0, 0.06, 0.18), (0.7, 0.86, 0.82))             # cranium
    d = smin(d, sd_ellipsoid(q, (0, -0.36, -0.2), (0.55, 0.52, 0.64)), 0.2)  # face mass
    d = smin(d, sd_ellipsoid(q, (0, -0.22, -0.6), (0.47, 0.48, 0.34)), 0.2)  # jaw
    d = smin(d, sd_ellipsoid(q, (0, -0.66, -0.82), (0.2, 0.16, 0.17)), 0.12)  # chin
    d = smin(d, sd_ellipsoid(q, (0.38, -0.52, -0.1), (0.2, 0.2, 0.14)), 0.1)  # cheekbones
    d = smin(d, sd_capsule(q, (0.0, -0.1, -0.5), (0.0, 0.18, -1.5), 0.4, 0.44), 0.25)  # neck
    # The brow ridge overhangs deep sockets.
    d = smin(d, sd_capsule(q, (0.0, -0.8, 0.24), (0.36, -0.7, 0.25), 0.08, 0.06), 0.12)
    d = smax(d, -sd_ellipsoid(q, (0.25, -0.86, 0.07), (0.16, 0.13, 0.12)), 0.07)  # socket
    d = smin(d, sd_ellipsoid(q, (0.25, -0.7, 0.07), (0.12, 0.1, 0.075)), 0.04)  # eyeball and lids
    # A straight Greek nose from the brow, its wings and nostrils.
    d = smin(d, sd_capsule(q, (0.0, -0.86, 0.17), (0.0, -1.1, -0.3), 0.05, 0.075), 0.05)
    d = smin(d, sd_ellipsoid(q, (0.085, -0.92, -0.32), (0.075, 0.07, 0.06)), 0.04)
    d = smax(d, -sd_ellipsoid(q, (0.055, -1.0, -0.38), (0.03, 0.03, 0.02)), 0.02)
    # Lips and the mouth's line; the groove under the nose.
    d = smin(d, sd_ellipsoid(q, (0.0, -0.87, -0.5), (0.18, 0.09, 0.06)), 0.05)
    d = smin(d, sd_ellipsoid(q, (0.0, -0.84, -0.62), (0.15, 0.09, 0.055)), 0.05)
    d = smax(d, -sd_ellipsoid(q, (0.0, -0.97, -0.56), (0.17, 0.06, 0.01)), 0.02)
    d = smax(d, -sd_ellipsoid(q, (0.0, -0.96, -0.71), (0.16, 0.1, 0.04)), 0.05)
    # Ears.
    d = smin(d, sd_ellipsoid(q, (0.66, 0.06, -0.02), (0.08, 0.17, 0.26)), 0.05)
    if hair:
        # A mass of short curls over the crown, low on the brow and the nape.
        cap = sd_ellipsoid(p, (0.0, 0.08, 0.24), (0.78, 0.94, 0.86))
        line = HAIRLINE - 0.35 * max(0.0, min(1.0, (y + 0.2) / 0.6))  # lower towards the back
        mask = smax(cap, line - z, 0.08)
        if mask < 0.2:
            curl = (math.sin(17 * x + 4 * math.sin(11 * z)) * math.sin(17 * y + 3 * math.sin(13 * x))
                    * math.sin(15 * z + 4 * math.sin(12 * y)))
            d = smin(d, mask - CURL_DEPTH * curl, 0.05)
    return d


def torso_sdf(p):
    """Neck, shoulders and chest of the bust, cut round below in the
    classical way and at the arms (the head's units)."""
    x, y, z = p
    q = (abs(x), y, z - TORSO_LIFT)
    d = sd_capsule(q, (0.0, 0.12, -0.9), (0.0, 0.24, -2.0), 0.4, 0.5)  # neck
    d = smin(d, sd_ellipsoid(q, (0.0, 0.2, -2.3), (1.2, 0.62, 0.7)), 0.4)  # ribcage
    d = smin(d, sd_ellipsoid(q, (0.95, 0.22, -2.05), (0.55, 0.5, 0.42)), 0.3)  # shoulders
    d = smin(d, sd_capsule(q, (0.15, 0.28, -1.55), (0.9, 0.25, -1.95), 0.22, 0.25), 0.3)  # trapezius
    d = smin(d, sd_ellipsoid(q, (0.45, -0.25, -2.4), (0.48, 0.22, 0.34)), 0.2)  # pectorals
    d = smin(d, sd_capsule(q, (0.08, -0.2, -1.92), (0.75, -0.05, -1.85), 0.06, 0.05), 0.1)  # collarbones
    d = smax(d, -sd_ellipsoid(q, (0.0, -0.42, -1.88), (0.1, 0.12, 0.1)), 0.08)  # the hollow of the throat
    # The neck's sinews from behind the ears to the throat.
    d = smin(d, sd_capsule(q, (0.33, 0.05, -0.9), (0.08, -0.3, -1.85), 0.09, 0.08), 0.12)
    # Cut: a rounded bottom and the arms off at the shoulders.
    d = smax(d, sd_ellipsoid(q, (0.0, 0.1, -1.5), (1.35, 2.0, 1.35)), 0.1)
    return d


def build_bust(subject):
    """A classical marble bust of a curly-haired man on a round socle and a
    square plinth of green marble."""
    marble = marble_material()
    green = marble_material("plinth marble", (0.1, 0.12, 0.1), (0.35, 0.38, 0.33))
    place = subject.matrix()
    # The plinth: a square pillar with a base and a capping.
    pl = Builder()
    pl.box((-0.2, -0.2, 0), (0.4, 0, 0), (0, 0.4, 0), (0, 0, 0.1))
    pl.box((-0.16, -0.16, 0.1), (0.32, 0, 0), (0, 0.32, 0), (0, 0, PLINTH_HEIGHT - 0.18))
    pl.box((-0.19, -0.19, PLINTH_HEIGHT - 0.08), (0.38, 0, 0), (0, 0.38, 0), (0, 0, 0.08))
    ob = add_object("plinth", pl.mesh("plinth", [green]))
    ob.matrix_world = place
    bevel(ob, 0.006, 2)
    sb = bmesh.new()
    lathe(sb, [(0.11, 0.0), (0.11, 0.02), (0.085, 0.035), (0.06, 0.08), (0.075, 0.11), (0.1, 0.12),
               (0.1, SOCLE_HEIGHT), (0.0, SOCLE_HEIGHT)], 40, Matrix.Translation((0, 0, PLINTH_HEIGHT)))
    ob = bm_to_object(sb, "socle", [marble])
    ob.matrix_world = place
    # The head and the torso, carved apart and fused by the remesh.
    bm = bmesh.new()
    carve(bm, head_sdf, Vector((0.0, -0.1, 0.0)), 1.5)
    carve(bm, torso_sdf, Vector((0.0, 0.15, -1.55)), 2.2)
    ob = bm_to_object(bm, "bust", [marble])
    ob.matrix_world = place @ Matrix.Translation((0, 0, PLINTH_HEIGHT + SOCLE_HEIGHT - BUST_BOTTOM * HEAD_METRES)) \
        @ Matrix.Scale(HEAD_METRES, 4)
    remesh(ob, 0.02, 4)
    return subject.at(0, 0, PLINTH_HEIGHT + SOCLE_HEIGHT - BUST_BOTTOM * HEAD_METRES)  # the head's centre


# --- Mesh helpers -----------------------------------------------------------

SOOT_RISE = (1.15, 2.3)  # metres over the hearth where the soot starts and fades out


class Builder:
    """Collects boxes and other polygons into one mesh with a UV map,
    material indices and per-vertex attributes."""

    def __init__(self, attrs=()):
        self.verts, self.faces, self.uvs, self.mats = [], [], [], []
        self.attr_names = list(attrs)
        self.attrs = {name: [] for name in attrs}

    def _add_verts(self, points, values):
        base = len(self.verts)
        self.verts.extend(points)
        for name in self.attr_names:
            self.attrs[name].extend([values.get(name, 0.0)] * len(points))
        return base

    def box(self, origin, a, b, c, values=None, uv="wood", mats=(0, 0, 0, 0, 0, 0), offset=(0.0, 0.0)):
        """A box spanning origin + [0,1]a + [0,1]b + [0,1]c. uv "wood": metres
        along the box's longest edge and across; uv "book": across the spine
        (0..1) and up the height (0..1), c being the height."""
        o, a, b, c = Vector(origin), Vector(a), Vector(b), Vector(c)
        pts = [o + a * i + b * j + c * k for k in (0, 1) for j in (0, 1) for i in (0, 1)]
        base = self._add_verts(pts, values or {})
        quads = [  # (corner index triples (i,j,k)) per face: -a +a -b +b -c +c
            [(0, 0, 0), (0, 0, 1), (0, 1, 1), (0, 1, 0)],
            [(1, 0, 0), (1, 1, 0), (1, 1, 1), (1, 0, 1)],
            [(0, 0, 0), (1, 0, 0), (1, 0, 1), (0, 0, 1)],
            [(0, 1, 0), (0, 1, 1), (1, 1, 1), (1, 1, 0)],
            [(0, 0, 0), (0, 1, 0), (1, 1, 0), (1, 0, 0)],
            [(0, 0, 1), (1, 0, 1), (1, 1, 1), (0, 1, 1)],
        ]
        flip = a.cross(b).dot(c) < 0
        lengths = (a.length, b.length, c.length)
        longest = max(range(3), key=lambda i: lengths[i])
        for f, quad in enumerate(quads):
            if flip:
                quad = list(reversed(quad))
            axis = f // 2
            others = [i for i in range(3) if i != axis]
            if uv == "wood":
                ua = longest if longest in others else max(others, key=lambda i: lengths[i])
                va = [i for i in others if i != ua][0]
            else:
                ua, va = (others[0], 2) if axis != 2 else (0, 1)
            self.faces.append([base + i + 2 * j + 4 * k for (i, j, k) in quad])
            for corner in quad:
                if uv == "wood":
                    self.uvs.append((corner[ua] * lengths[ua] + offset[0], corner[va] * lengths[va] + offset[1]))
                else:
                    v = corner[2] if axis != 2 else (1.0 if f == 5 else 0.0)
                    self.uvs.append((corner[ua], v))
            self.mats.append(mats[f])

    def mesh(self, name, materials, smooth=False):
        me = bpy.data.meshes.new(name)
        me.from_pydata([tuple(v) for v in self.verts], [], self.faces)
        layer = me.uv_layers.new(name="UVMap")
        layer.data.foreach_set("uv", [x for uv in self.uvs for x in uv])
        me.polygons.foreach_set("material_index", self.mats)
        for name_ in self.attr_names:
            values = self.attrs[name_]
            if values and isinstance(values[0], (tuple, list)):
                at = me.attributes.new(name_, "FLOAT_COLOR", "POINT")
                at.data.foreach_set("color", [x for col in values for x in (*col, 1.0)])
            else:
                at = me.attributes.new(name_, "FLOAT", "POINT")
                at.data.foreach_set("value", values)
        for p in me.polygons:
            p.use_smooth = smooth
        for m in materials:
            me.materials.append(m)
        me.update()
        return me


def bevel(ob, width, segments=2):
    m = ob.modifiers.new("bevel", "BEVEL")
    m.width, m.segments, m.limit_method = width, segments, "ANGLE"
    m.harden_normals = False
    return m


# --- Materials --------------------------------------------------------------

def wood_material(name, dark, light, scale=1.0, rough=0.55, varnish=0.25, soot_over=None, worn=False):
    """Wood with grain along the UV's u (metres along the board); with
    `soot_over` (the fireplace's subject), blackened above its opening;
    `worn`, a floor's lacquer walked off in patches and scratched."""
    s = Shader(name)
    uv = s.node("TexCoord").outputs["UV"]
    grain_vec = s.node("Mapping", uv, Scale=(0.25 * scale, 9.0 * scale, 1.0)).outputs[0]
    warp = s.node("TexNoise", grain_vec, Scale=1.5, Detail=5, Roughness=0.6).outputs["Fac"]
    wave = s.node("TexWave", s.mix(0.35, grain_vec, warp, "LINEAR_LIGHT"), wave_type="BANDS",
                  bands_direction="Y", Scale=3.0, Distortion=4.0, **{"Detail": 3, "Detail Scale": 1.5}).outputs["Fac"]
    pores = s.node("TexNoise", s.node("Mapping", uv, Scale=(6 * scale, 220 * scale, 1)).outputs[0], Scale=4,
                   Detail=2).outputs["Fac"]
    fac = s.math("MULTIPLY", s.math("POWER", wave, 1.6), s.math("ADD", 0.75, s.math("MULTIPLY", pores, 0.5)))
    col = s.ramp(fac, [(0.0, light), (1.0, dark)])
    blotch = s.node("TexNoise", uv, Scale=3.0, Detail=3).outputs["Fac"]
    col = s.mix(s.math("MULTIPLY", blotch, 0.5), col, tuple(x * 0.6 for x in dark), "MULTIPLY")
    roughness, coat = rough, varnish
    if worn:
        world = s.node("NewGeometry").outputs["Position"]
        patches = s.map(s.node("TexNoise", world, Scale=1.3, Detail=4, Roughness=0.6).outputs["Fac"], 0.45, 0.65)
        scratches = s.node("TexNoise", s.node("Mapping", world, Scale=(2.0, 60.0, 1.0),
                                              Rotation=(0, 0, 0.3)).outputs[0], Scale=3.0, Detail=3).outputs["Fac"]
        scratch = s.map(scratches, 0.62, 0.7)
        wear = s.math("MINIMUM", 1.0, s.math("ADD", s.math("MULTIPLY", patches, 0.8), s.math("MULTIPLY", scratch,
                                                                                             0.6)))
        col = s.mix(s.math("MULTIPLY", wear, 0.5), col, (0.2, 0.15, 0.1))
        roughness = s.math("ADD", rough, s.math("MULTIPLY", wear, 0.4))
        coat = s.math("MULTIPLY", varnish, s.math("SUBTRACT", 1.0, wear))
    if soot_over is not None:
        x, _, z = s.xyz(s.node("Mapping", s.node("NewGeometry").outputs["Position"],
                                 Location=tuple(-c for c in soot_over.position)).outputs[0])
        plume = s.math("MULTIPLY", s.map(z, SOOT_RISE[0], SOOT_RISE[1], 1.0, 0.0),
                       s.map(s.math("ABSOLUTE", x), 0.35, 0.8, 1.0, 0.0))
        streaks = s.node("TexNoise", s.node("Mapping", s.node("NewGeometry").outputs["Position"],
                                            Scale=(6.0, 6.0, 1.2)).outputs[0], Scale=2.0, Detail=4).outputs["Fac"]
        plume = s.math("MULTIPLY", plume, s.math("ADD", 0.35, streaks), clamp=True)
        col = s.mix(plume, col, (0.006, 0.005, 0.004))
        roughness = s.math("ADD", rough, s.math("MULTIPLY", plume, 0.35))
    bsdf = s.node("BsdfPrincipled", **{"Base Color": col, "Roughness": roughness, "Clearcoat": coat,
                                        "Clearcoat Roughness": 0.35, "Normal": s.bump(fac, 0.15, 0.002)})
    return s.output(bsdf)


def leather_material():
    """The books' spines and covers: per-book colour ("col"), wear and
    gilt bands decided by the per-book random value ("rnd")."""
    s = Shader("leather")
    uv = s.node("TexCoord").outputs["UV"]
    obj = s.node("TexCoord").outputs["Object"]
    u = s.node("SeparateXYZ", uv).outputs[0]
    v = s.node("SeparateXYZ", uv).outputs[1]
    col = s.attr("col")
    rnd = s.attr("rnd", "Fac")
    # Leather grain and blotches.
    grain = s.node("TexVoronoi", obj, Scale=900.0, feature="F1").outputs["Distance"]
    blotch = s.node("TexNoise", obj, Scale=60.0, Detail=5, Roughness=0.6).outputs["Fac"]
    base = s.mix(s.math("MULTIPLY", s.math("SUBTRACT", blotch, 0.35), 0.9), col, (0.05, 0.03, 0.02), "MIX")
    # Wear: the head and tail of the spine rubbed light, scuffs elsewhere.
    edge = s.math("MINIMUM", v, s.math("SUBTRACT", 1.0, v))
    edge_u = s.math("MINIMUM", u, s.math("SUBTRACT", 1.0, u))
    ends = s.node("MapRange", s.math("MINIMUM", edge, s.math("MULTIPLY", edge_u, 0.5)), 0.0, 0.05, 1.0, 0.0).outputs[0]
    scuff = s.node("MapRange", s.node("TexNoise", obj, Scale=35.0, Detail=5).outputs["Fac"], 0.55, 0.75, 0.0,
                   1.0).outputs[0]
    wear = s.math("MINIMUM", 1.0, s.math("MULTIPLY", s.math("ADD", ends, s.math("MULTIPLY", scuff, 0.6)),
                                        s.math("ADD", 0.3, rnd)))
    base = s.mix(s.math("MULTIPLY", wear, 0.55), base, (0.36, 0.27, 0.19))
    # Gilt: two pairs of bands near the ends and a title panel, on most books.
    shift = s.math("MULTIPLY", rnd, 0.05)
    bands = s.math("ADD", smooth_pulse(s, v, s.math("ADD", 0.08, shift), 0.009),
                   smooth_pulse(s, v, s.math("ADD", 0.115, shift), 0.005))
    bands = s.math("ADD", bands, smooth_pulse(s, v, s.math("SUBTRACT", 0.9, shift), 0.009))
    bands = s.math("ADD", bands, smooth_pulse(s, v, s.math("SUBTRACT", 0.865, shift), 0.005))
    # Raised bands (hubs) on some spines.
    hubs = s.math("MULTIPLY", s.math("GREATER_THAN", rnd, 0.55),
                  s.math("ADD", smooth_pulse(s, v, 0.3, 0.012), smooth_pulse(s, v, 0.5, 0.012)))
    panel = s.math("MULTIPLY", smooth_pulse(s, v, s.math("SUBTRACT", 0.72, shift), 0.06),
                   smooth_pulse(s, u, 0.5, 0.38))
    letters = s.node("TexNoise", s.node("Mapping", uv, Scale=(10, 60, 1)).outputs[0], Scale=3.0, Detail=1).outputs[
        "Fac"]
    lettering = s.math("MULTIPLY", panel, s.math("GREATER_THAN", letters, 0.56))
    gilt_on = s.math("GREATER_THAN", rnd, 0.22)
    gilt = s.math("MINIMUM", 1.0, s.math("MULTIPLY", s.math("ADD", s.math("ADD", bands, lettering),
                                                           s.math("MULTIPLY", hubs, 0.7)), gilt_on))
    rubbed = s.node("MapRange", s.node("TexNoise", obj, Scale=140.0, Detail=4).outputs["Fac"], 0.4, 0.62, 1.0,
                    0.15).outputs[0]
    gilt = s.math("MULTIPLY", gilt, rubbed)
    # The title panel is a dark label on some books.
    label = s.math("MULTIPLY", s.math("MULTIPLY", panel, s.math("LESS_THAN", rnd, 0.6)), 0.8)
    base = s.mix(label, base, (0.04, 0.02, 0.015))
    roughness = s.math("ADD", 0.42, s.math("MULTIPLY", s.math("ADD", wear, blotch), 0.22))
    leather = s.node("BsdfPrincipled", **{"Base Color": base, "Roughness": roughness, "Specular": 0.35,
                                           "Sheen": 0.2})
    metal = s.node("BsdfPrincipled", **{"Base Color": (0.78, 0.55, 0.22), "Metallic": 1.0, "Roughness": 0.33})
    shader = s.node("MixShader", gilt, leather, metal)
    height = s.math("ADD", s.math("MULTIPLY", grain, 0.25), s.math("ADD", s.math("MULTIPLY", bands, 0.5), hubs))
    s.output(shader)
    s._set(leather.inputs["Normal"], s.bump(height, 0.35, 0.0015))
    s._set(metal.inputs["Normal"], s.bump(height, 0.35, 0.0015))
    return s.mat


def pages_material():
    s = Shader("pages")
    obj = s.node("TexCoord").outputs["Object"]
    lines = s.node("TexWave", obj, wave_type="BANDS", bands_direction="Y", Scale=900.0, Distortion=2.0).outputs["Fac"]
    dust = s.node("TexNoise", obj, Scale=40.0, Detail=5).outputs["Fac"]
    col = s.mix(s.math("MULTIPLY", dust, 0.6), (0.62, 0.53, 0.38), (0.25, 0.2, 0.13))
    col = s.mix(s.math("MULTIPLY", lines, 0.2), col, (0.3, 0.25, 0.18))
    return s.output(s.node("BsdfPrincipled", **{"Base Color": col, "Roughness": 0.8}))


STONE_GRAIN = 20.0   # noise scale of the sandstone's grain (per metre)
STONE_PITS = 22.0    # cells a metre of its pits


def stone_material():
    """Worn sandstone with soot, colour per block from "col"."""
    s = Shader("stone")
    obj = s.node("TexCoord").outputs["Object"]
    col = s.attr("col")
    n1 = s.node("TexNoise", obj, Scale=5.0, Detail=5, Roughness=0.65).outputs["Fac"]
    # Grain and pits no finer than a few pixels of the picture: finer ones
    # shimmer like noise.
    n2 = s.node("TexNoise", obj, Scale=STONE_GRAIN, Detail=3, Roughness=0.6).outputs["Fac"]
    pits = s.node("TexVoronoi", obj, Scale=STONE_PITS).outputs["Distance"]
    tone = s.math("ADD", s.math("MULTIPLY", n1, 0.8), s.math("MULTIPLY", n2, 0.5))
    base = s.mix(0.6, col, s.ramp(tone, [(0.3, (0.22, 0.2, 0.17)), (0.8, (0.55, 0.5, 0.42))]), "MULTIPLY")
    base = s.mix(s.math("POWER", s.math("SUBTRACT", 1.0, pits), 12.0), base, (0.05, 0.045, 0.04))
    # Soot rises from the opening (world coordinates).
    world = s.node("NewGeometry").outputs["Position"]
    wz = s.node("SeparateXYZ", world).outputs[2]
    wx = s.node("SeparateXYZ", world).outputs[0]
    soot = s.math("MULTIPLY", s.node("MapRange", wz, 0.7, 1.2, 1.0, 0.0).outputs[0],
                  s.node("MapRange", s.math("ABSOLUTE", wx), 0.45, 0.75, 1.0, 0.0).outputs[0])
    soot = s.math("MULTIPLY", soot, s.math("ADD", 0.4, n1))
    base = s.mix(s.math("MINIMUM", 0.9, soot), base, (0.02, 0.018, 0.016))
    height = s.math("ADD", s.math("MULTIPLY", n2, 0.6), s.math("MULTIPLY", pits, 0.4))
    bsdf = s.node("BsdfPrincipled", **{"Base Color": base, "Roughness": 0.85, "Specular": 0.3,
                                        "Normal": s.bump(height, 0.3, 0.01)})
    return s.output(bsdf)


def plaster_material(name, colour):
    s = Shader(name)
    obj = s.node("TexCoord").outputs["Object"]
    n = s.node("TexNoise", obj, Scale=3.0, Detail=5, Roughness=0.6).outputs["Fac"]
    col = s.mix(s.math("MULTIPLY", n, 0.6), colour, tuple(x * 0.5 for x in colour))
    return s.output(s.node("BsdfPrincipled", **{"Base Color": col, "Roughness": 0.9,
                                                 "Normal": s.bump(n, 0.1, 0.02)}))


def marble_material(name="marble", colour=(0.82, 0.8, 0.75), vein=(0.45, 0.43, 0.42)):
    s = Shader(name)
    obj = s.node("TexCoord").outputs["Object"]
    warp = s.node("TexNoise", obj, Scale=2.0, Detail=5, Roughness=0.65).outputs["Color"]
    veins = s.node("TexWave", s.mix(0.5, obj, warp, "LINEAR_LIGHT"), wave_type="BANDS", Scale=2.5, Distortion=10.0,
                   **{"Detail": 4, "Detail Roughness": 0.7}).outputs["Fac"]
    vmask = s.node("MapRange", veins, 0.0, 0.12, 1.0, 0.0).outputs[0]
    cloud = s.node("TexNoise", obj, Scale=6.0, Detail=5).outputs["Fac"]
    base = s.mix(s.math("MULTIPLY", cloud, 0.25), colour, (0.7, 0.66, 0.6))
    base = s.mix(s.math("MULTIPLY", vmask, 0.5), base, vein)
    bsdf = s.node("BsdfPrincipled", **{"Base Color": base,
                                        "Roughness": s.math("ADD", 0.18, s.math("MULTIPLY", cloud, 0.15)),
                                        "Specular": 0.5, "Clearcoat": 0.15})
    # Light passing into the stone: a share of diffuse translucency, which
    # converges at few samples where the principled subsurface left the
    # marble speckled.
    glow = s.node("BsdfTranslucent", s.mix(0.5, base, (0.9, 0.75, 0.55), "MULTIPLY"))
    return s.output(s.node("MixShader", 0.2, bsdf, glow))


def metal_material(name, colour, rough=0.3):
    s = Shader(name)
    obj = s.node("TexCoord").outputs["Object"]
    n = s.node("TexNoise", obj, Scale=80.0, Detail=4).outputs["Fac"]
    tarnish = s.node("TexNoise", obj, Scale=12.0, Detail=4).outputs["Fac"]
    col = s.mix(s.math("MULTIPLY", tarnish, 0.6), colour, tuple(x * 0.35 for x in colour))
    return s.output(s.node("BsdfPrincipled", **{"Base Color": col, "Metallic": 1.0,
                                                 "Roughness": s.math("ADD", rough, s.math("MULTIPLY", n, 0.2)),
                                                 "Normal": s.bump(n, 0.1, 0.002)}))


def gilt_material():
    """Old gilding on the frame: gold with dark red bole and grime in the
    hollows."""
    s = Shader("gilt")
    obj = s.node("TexCoord").outputs["Object"]
    n = s.node("TexNoise", obj, Scale=30.0, Detail=5).outputs["Fac"]
    ornament = s.node("TexVoronoi", obj, Scale=45.0, feature="SMOOTH_F1").outputs["Distance"]
    worn = s.node("MapRange", n, 0.5, 0.7, 0.0, 1.0).outputs[0]
    gold = s.node("BsdfPrincipled", **{"Base Color": s.mix(s.math("MULTIPLY", n, 0.5), (0.8, 0.57, 0.24),
                                                                  (0.35, 0.22, 0.08)),
                                        "Metallic": 1.0, "Roughness": s.math("ADD", 0.25, s.math("MULTIPLY", n, 0.3)),
                                        "Normal": s.bump(s.math("ADD", ornament, n), 0.5, 0.004)})
    bole = s.node("BsdfPrincipled", **{"Base Color": (0.15, 0.04, 0.02), "Roughness": 0.6})
    return s.output(s.node("MixShader", s.math("MULTIPLY", worn, 0.6), gold, bole))


def flame_material(name, strength, hot=(1.0, 0.82, 0.5), cool=(1.0, 0.35, 0.06), ragged_scale=0.0):
    """A flame as a glowing shell: bright and yellow at its heart and base,
    orange and transparent towards its edges and tip."""
    s = Shader(name)
    z = s.node("SeparateXYZ", s.node("TexCoord").outputs["UV"]).outputs[1]
    facing = s.node("LayerWeight", Blend=0.5).outputs["Facing"]
    obj = s.node("TexCoord").outputs["Object"]
    ragged = s.node("TexNoise", s.node("Mapping", obj, Scale=(1.0, 1.0, 0.35)).outputs[0], Scale=ragged_scale,
                    Detail=3).outputs["Fac"]
    core = s.math("POWER", s.math("SUBTRACT", 1.0, facing), 1.5)
    core = s.math("MULTIPLY", core, s.node("MapRange", ragged, 0.35, 0.6, 0.2, 1.3).outputs[0])
    col = s.mix(s.math("MINIMUM", 1.0, s.math("ADD", z, s.math("MULTIPLY", facing, 0.6))), hot, cool)
    em = s.node("Emission", col, s.math("MULTIPLY", strength, s.math("MULTIPLY", core,
                                                                     s.math("SUBTRACT", 1.2, z))))
    alpha = s.math("MINIMUM", 1.0, s.math("MULTIPLY", core, 1.6))
    mix = s.node("MixShader", alpha, s.node("BsdfTransparent"), em)
    s.mat.blend_method = "BLEND"
    s.mat.cycles.sample_as_light = False  # the candles' light is a lamp
    return s.output(mix)


# --- The portrait, painted from a small render of a sitter -------------------

def paint_portrait(tmpdir, subject):
    """Renders the sitter of the portrait (a gentleman in a dark coat with
    a white collar, lit from the upper left against a dark ground), paints
    it over in brush marks and returns the path of the painting."""
    rng = subject.rng()
    scene = bpy.context.scene
    coll = bpy.data.collections.new("portrait")
    scene.collection.children.link(coll)

    skin = Shader("skin")
    obj = skin.node("TexCoord").outputs["Object"]
    blush = skin.node("TexNoise", obj, Scale=3.0, Detail=4).outputs["Fac"]
    oz = skin.node("SeparateXYZ", obj).outputs[2]
    skin_col = skin.mix(skin.math("MULTIPLY", blush, 0.5), (0.5, 0.36, 0.25), (0.5, 0.24, 0.18))
    lips = skin.node("VectorMath", obj, (0.0, -0.85, -0.52), operation="DISTANCE").outputs["Value"]
    skin_col = skin.mix(skin.node("MapRange", lips, 0.06, 0.14, 0.7, 0.0).outputs[0], skin_col, (0.45, 0.14, 0.1))
    skin_col = skin.mix(skin.node("MapRange", oz, -0.2, -0.9, 0.0, 0.45).outputs[0], skin_col, (0.25, 0.2, 0.17))
    skin_bsdf = skin.node("BsdfPrincipled", **{"Base Color": skin_col, "Roughness": 0.7})
    skin.output(skin_bsdf)
    hair = Shader("hair")
    hn = hair.node("TexNoise", hair.node("TexCoord").outputs["Object"], Scale=25.0, Detail=5).outputs["Fac"]
    hair.output(hair.node("BsdfPrincipled", **{"Base Color": hair.mix(hn, (0.03, 0.02, 0.015), (0.12, 0.08, 0.05)),
                                                "Roughness": 0.55, "Normal": hair.bump(hn, 0.6, 0.05)}))
    cloth = Shader("coat")
    cn = cloth.node("TexNoise", cloth.node("TexCoord").outputs["Object"], Scale=8.0, Detail=4).outputs["Fac"]
    cloth.output(cloth.node("BsdfPrincipled", **{"Base Color": cloth.mix(cn, (0.015, 0.015, 0.02),
                                                                         (0.05, 0.035, 0.03)),
                                                  "Roughness": 0.75, "Sheen": 0.5,
                                                  "Normal": cloth.bump(cn, 0.4, 0.05)}))
    linen = Shader("linen")
    linen.output(linen.node("BsdfPrincipled", **{"Base Color": (0.75, 0.72, 0.62), "Roughness": 0.6}))
    eye = Shader("eye")
    eo = eye.node("TexCoord").outputs["Object"]
    ey = eye.node("MapRange", eye.node("SeparateXYZ", eo).outputs[1], -1.0, 1.0, 0.0, 1.0).outputs[0]
    eye_col = eye.ramp(ey, [(0.0, (0.0, 0.0, 0.0)), (0.04, (0.12, 0.07, 0.035)), (0.12, (0.5, 0.45, 0.4)),
                            (1.0, (0.55, 0.5, 0.45))])
    eye.output(eye.node("BsdfPrincipled", **{"Base Color": eye_col, "Roughness": 0.1, "Clearcoat": 1.0}))

    bm = bmesh.new()
    carve(bm, lambda p: head_sdf(p, hair=False), Vector((0.0, -0.1, 0.0)), 1.5, subdivisions=4)
    head = bm_to_object(bm, "sitter", [skin.mat], collection=coll, rotation=(0, 0, math.radians(-18)))
    remesh(head, 0.03, 6)
    # Eyes with irises, looking at the viewer (their -y axis).
    for sx in (-1, 1):
        bm = bmesh.new()
        bmesh.ops.create_uvsphere(bm, u_segments=24, v_segments=16, radius=1.0)
        at = Matrix.Rotation(math.radians(-18), 4, "Z") @ Vector((sx * 0.25, -0.69, 0.07))
        # The pupil sits at the eye's -y pole, looking at the viewer.
        bm_to_object(bm, "eye", [eye.mat], collection=coll, location=at, scale=(0.1,) * 3)
    # Hair: a mass over the skull, with sideburns and a short beard.
    bm = bmesh.new()
    for _ in range(220):
        theta = rng.uniform(0, 2 * math.pi)
        phi = rng.uniform(0, 1) ** 0.7 * 1.75
        dx, dy, dz = math.sin(phi) * math.cos(theta), math.sin(phi) * math.sin(theta), math.cos(phi)
        if dy < -0.45 and dz < 0.8:
            continue
        c = Vector((dx * 0.74, dy * 0.9 + 0.04, dz * 1.02 + 0.05))
        bmesh.ops.create_icosphere(bm, subdivisions=2, radius=rng.uniform(0.12, 0.2), matrix=Matrix.Translation(c))
    for sx in (-1, 1):  # sideburns
        for i in range(6):
            c = Vector((sx * (0.6 - i * 0.02), -0.05 - i * 0.05, 0.05 - i * 0.09))
            bmesh.ops.create_icosphere(bm, subdivisions=2, radius=rng.uniform(0.07, 0.1),
                                       matrix=Matrix.Translation(c))
    hair_ob = bm_to_object(bm, "hair", [hair.mat], collection=coll, rotation=(0, 0, math.radians(-18)))
    remesh(hair_ob, 0.035, 3)
    # Shoulders in a dark coat, a white collar and cravat.
    bm = bmesh.new()
    bmesh.ops.create_uvsphere(bm, u_segments=32, v_segments=16, radius=1.0,
                              matrix=Matrix.Translation((0, 0.3, -2.3)) @ Matrix.Diagonal((1.85, 0.85, 1.05, 1)))
    bm_to_object(bm, "coat", [cloth.mat], collection=coll, rotation=(0, 0, math.radians(-8)))
    bm = bmesh.new()
    lathe(bm, [(0.41, -1.5), (0.43, -1.3), (0.4, -1.12)], 32,
          Matrix.Translation((0, 0.1, 0)) @ Matrix.Rotation(-0.25, 4, "X"))
    bmesh.ops.create_uvsphere(bm, u_segments=16, v_segments=10, radius=1.0,
                              matrix=Matrix.Translation((0, -0.4, -1.45)) @ Matrix.Diagonal((0.25, 0.12, 0.15, 1)))
    bm_to_object(bm, "collar", [linen.mat], collection=coll)
    # A dark brown ground, lighter behind the head.
    ground = Shader("ground")
    gco = ground.node("TexCoord").outputs["Generated"]
    d = ground.node("VectorMath", gco, (0.58, 0.0, 0.62), operation="DISTANCE").outputs["Value"]
    gcol = ground.ramp(d, [(0.0, (0.16, 0.12, 0.07)), (0.6, (0.03, 0.025, 0.02))])
    ground.output(ground.node("BsdfPrincipled", **{"Base Color": gcol, "Roughness": 1.0}))
    bm = bmesh.new()
    bmesh.ops.create_grid(bm, x_segments=1, y_segments=1, size=4.0)
    bm_to_object(bm, "ground", [ground.mat], collection=coll, location=(0, 3.0, -0.5),
                 rotation=(math.radians(90), 0, 0))
    # Light: a soft key from the upper left, a faint warm fill.
    key = bpy.data.lights.new("key", "AREA")
    key.energy, key.size, key.color = 1600.0, 1.5, (1.0, 0.88, 0.7)
    kob = add_object("key", key, location=(-6.0, -2.5, 3.5), collection=coll)
    aim(kob, (0, 0, -0.3))
    fill = bpy.data.lights.new("fill", "AREA")
    fill.energy, fill.size, fill.color = 35.0, 4.0, (1.0, 0.8, 0.6)
    fob = add_object("fill", fill, location=(4.0, -5.0, 0.0), collection=coll)
    aim(fob, (0, 0, -0.5))
    cam = bpy.data.cameras.new("portrait")
    cam.lens, cam.sensor_fit, cam.sensor_width = 85.0, "VERTICAL", 24.0
    cob = add_object("portrait camera", cam, location=(0, -14.0, -0.6), rotation=(math.radians(90), 0, 0),
                     collection=coll)
    aim(cob, (0, 0, -0.6))
    scene.camera = cob
    scene.world.node_tree.nodes["Background"].inputs[1].default_value = 0.0
    path = os.path.join(tmpdir, "sitter.png")
    # Square pixels: the painting is hung in the room, which the room's
    # render stretches for the playfield as a whole.
    scene.render.resolution_x, scene.render.resolution_y = PORTRAIT_SIZE
    scene.render.resolution_percentage = 100
    scene.render.pixel_aspect_x = scene.render.pixel_aspect_y = 1.0
    scene.cycles.samples = PORTRAIT_SAMPLES
    scene.render.image_settings.file_format, scene.render.image_settings.color_mode = "PNG", "RGB"
    scene.render.filepath = path
    bpy.ops.render.render(write_still=True)
    # Clear the sitter away for the room.
    for ob in list(coll.objects):
        bpy.data.objects.remove(ob, do_unlink=True)
    bpy.data.collections.remove(coll)
    return paint_over(path, os.path.join(tmpdir, "portrait.png"))


def canvas_material(image_path):
    """Oil on canvas: the picture smeared along brush strokes, the canvas
    weave, craquelure and yellowed varnish."""
    s = Shader("canvas")
    uv = s.node("TexCoord").outputs["UV"]
    # Brush strokes: short, mostly diagonal dabs that shift the picture.
    stroke_uv = s.node("Mapping", uv, Scale=(1.0, 1.0, 1.0), Rotation=(0, 0, 0.6)).outputs[0]
    strokes = s.node("TexNoise", s.node("Mapping", stroke_uv, Scale=(90.0, 22.0, 1.0)).outputs[0], Scale=1.0,
                     Detail=2).outputs["Color"]
    offset = s.node("VectorMath", s.node("VectorMath", strokes, (0.5, 0.5, 0.5), operation="SUBTRACT").outputs[0],
                    (0.012, 0.012, 0.0), operation="MULTIPLY").outputs[0]
    picture = s.node("TexImage", s.node("VectorMath", uv, offset, operation="ADD").outputs[0],
                     image=bpy.data.images.load(image_path), interpolation="Cubic",
                     extension="EXTEND").outputs["Color"]
    # Yellowed varnish and a darkened edge.
    col = s.mix(1.0, picture, (1.0, 0.82, 0.55), "MULTIPLY")
    gen = s.node("SeparateXYZ", uv)
    edge = s.math("MINIMUM", s.math("MINIMUM", gen.outputs[0], s.math("SUBTRACT", 1.0, gen.outputs[0])),
                  s.math("MINIMUM", gen.outputs[1], s.math("SUBTRACT", 1.0, gen.outputs[1])))
    col = s.mix(s.node("MapRange", edge, 0.0, 0.12, 0.6, 0.0).outputs[0], col, (0.01, 0.008, 0.005))
    # Craquelure.
    cracks = s.node("TexVoronoi", uv, Scale=70.0, feature="DISTANCE_TO_EDGE").outputs["Distance"]
    crack = s.node("MapRange", cracks, 0.0, 0.03, 1.0, 0.0).outputs[0]
    col = s.mix(s.math("MULTIPLY", crack, 0.5), col, (0.01, 0.01, 0.01))
    weave = s.node("TexWave", s.node("Mapping", uv, Scale=(1, 1, 1)).outputs[0], wave_type="BANDS",
                   bands_direction="X", Scale=500.0).outputs["Fac"]
    weave2 = s.node("TexWave", uv, wave_type="BANDS", bands_direction="Y", Scale=500.0).outputs["Fac"]
    height = s.math("ADD", s.math("ADD", s.math("MULTIPLY", weave, 0.2), s.math("MULTIPLY", weave2, 0.2)),
                    s.math("ADD", s.math("MULTIPLY", s.node("SeparateXYZ", strokes).outputs[0], 0.8),
                           s.math("MULTIPLY", crack, -0.6)))
    bsdf = s.node("BsdfPrincipled", **{"Base Color": col, "Roughness": 0.45, "Clearcoat": 0.6,
                                        "Clearcoat Roughness": 0.3, "Normal": s.bump(height, 0.25, 0.002)})
    return s.output(bsdf)




KUWAHARA_RADIUS = 3     # pixels of the sitter's render a brush mark spans
PALETTE_WARMTH = (1.0, 0.86, 0.62)  # old varnish and an earth palette


def paint_over(source, path):
    """The sitter's render painted over: a Kuwahara filter (each pixel takes
    the mean of the calmest of the four squares it corners) gives flat
    strokes with crisp edges, as of a loaded brush; the colours are drawn
    into a warm, narrow palette, and the darks are lifted a little into
    brown, as in an old oil painting. Writes the painting to path."""
    img = bpy.data.images.load(source)
    w, h = img.size
    px = list(img.pixels)
    bpy.data.images.remove(img)
    r = KUWAHARA_RADIUS
    # Summed-area tables of r, g, b, luminance and its square.
    chans = []
    for c in range(3):
        chans.append([px[i * 4 + c] for i in range(w * h)])
    lum = [0.3 * chans[0][i] + 0.59 * chans[1][i] + 0.11 * chans[2][i] for i in range(w * h)]
    sq = [v * v for v in lum]
    tables = []
    for values in chans + [lum, sq]:
        t = [0.0] * ((w + 1) * (h + 1))
        for y in range(h):
            row = 0.0
            base, prev = (y + 1) * (w + 1), y * (w + 1)
            for x in range(w):
                row += values[y * w + x]
                t[base + x + 1] = t[prev + x + 1] + row
        tables.append(t)

    def box(t, x0, y0, x1, y1):
        return t[y1 * (w + 1) + x1] - t[y0 * (w + 1) + x1] - t[y1 * (w + 1) + x0] + t[y0 * (w + 1) + x0]

    out = [1.0] * (w * h * 4)
    for y in range(h):
        for x in range(w):
            best, best_var = None, 1e9
            for (x0, y0) in ((x - r, y - r), (x, y - r), (x - r, y), (x, y)):
                xa, ya = max(0, x0), max(0, y0)
                xb, yb = min(w, x0 + r + 1), min(h, y0 + r + 1)
                n = (xb - xa) * (yb - ya)
                m = box(tables[3], xa, ya, xb, yb) / n
                var = box(tables[4], xa, ya, xb, yb) / n - m * m
                if var < best_var:
                    best, best_var = (xa, ya, xb, yb, n), var
            xa, ya, xb, yb, n = best
            i = (y * w + x) * 4
            mean = [box(tables[c], xa, ya, xb, yb) / n for c in range(3)]
            grey = 0.3 * mean[0] + 0.59 * mean[1] + 0.11 * mean[2]
            for c in range(3):
                v = grey + (mean[c] - grey) * 0.75  # a narrower palette
                out[i + c] = min(1.0, (0.035 + v * 0.97) * PALETTE_WARMTH[c])
    img = bpy.data.images.new("portrait", w, h)
    img.pixels = out
    img.filepath_raw = path
    img.file_format = "PNG"
    img.save()
    bpy.data.images.remove(img)
    return path


# --- The room -----------------------------------------------------------------

PORTRAIT_CANVAS = (0.8, 1.0)  # metres, width and height

WALNUT_DARK, WALNUT_LIGHT = (0.045, 0.022, 0.01), (0.16, 0.085, 0.04)
LEFT_CUPBOARD = 0.9     # the height of the cupboards under the left cases
PULLED_OUT = 0.06       # the share of books standing proud of the others

BINDINGS = [  # leather: oxblood, green, navy, tan, brown, black, plum, ochre
    (0.28, 0.035, 0.03), (0.05, 0.12, 0.06), (0.04, 0.05, 0.13), (0.35, 0.2, 0.09), (0.16, 0.08, 0.035),
    (0.025, 0.02, 0.018), (0.16, 0.04, 0.08), (0.4, 0.27, 0.08), (0.22, 0.12, 0.06), (0.12, 0.02, 0.02),
]


def book_colour(rng):
    base = rng.choice(BINDINGS)
    k = rng.uniform(0.55, 1.35)
    return tuple(min(1.0, c * k * rng.uniform(0.85, 1.15)) for c in base)


def fill_shelf(books, rng, origin, along, out, length, height, depth):
    """Books standing on one shelf: `origin` is the shelf's back left corner
    on its top face, `along` runs along it, `out` towards the room."""
    up = Vector((0, 0, 1))
    x = rng.uniform(0.0, 0.03)
    lean_next = False
    while x < length - 0.02:
        r = rng.random()
        if r < 0.035 and length - x > 0.3:
            # A stack of books lying flat.
            z = 0.0
            for _ in range(rng.randint(2, 5)):
                w, d, t = rng.uniform(0.16, 0.26), rng.uniform(0.13, min(0.24, depth)), rng.uniform(0.025, 0.055)
                if z + t > height - 0.02:
                    break
                sx = x + rng.uniform(0, 0.02)
                front = depth - rng.uniform(0.0, 0.03)
                o = origin + along * sx + out * (front - d) + up * z
                books.box(o, along * w, out * d, up * t, {"col": book_colour(rng), "rnd": rng.random()}, "book",
                          (1, 1, 0, 0, 0, 0))
                z += t
            x += 0.28
            continue
        if r < 0.075:
            x += rng.uniform(0.05, 0.14)  # a gap where books are out
            lean_next = True
            continue
        h = min(height - 0.015, rng.choice([rng.uniform(0.18, 0.25), rng.uniform(0.24, 0.32),
                                            rng.uniform(0.3, 0.37)]))
        t = rng.uniform(0.02, 0.065)
        d = min(depth - 0.01, h * rng.uniform(0.6, 0.8))
        front = depth - rng.uniform(0.0, 0.045)
        if rng.random() < PULLED_OUT:
            front = depth + rng.uniform(0.01, 0.06)  # half pulled out, never pushed back
        tilt = rng.gauss(0, 0.015)
        if lean_next:
            tilt = -rng.uniform(0.15, 0.35)  # leaning into the gap on its left
            lean_next = False
        # Rotate in the plane of along and up about the book's bottom corner.
        ca, sa = math.cos(tilt), math.sin(tilt)
        a_vec = (along * ca + up * sa) * t
        c_vec = (-along * sa + up * ca) * h
        pivot_x = x + (t if tilt < 0 else 0.0)
        o = origin + along * pivot_x + out * (front - d)
        if tilt < 0:
            o = o - a_vec
        books.box(o, a_vec, out * d, c_vec, {"col": book_colour(rng), "rnd": rng.random()}, "book",
                  (0, 0, 0, 0, 1, 1))
        x += t * ca + abs(h * sa) + rng.uniform(0.0, 0.004)


def bookcase(wood, books, rng, origin, along, out, length, shelves, depth=0.32, top=CASE_TOP, cupboard=0.0):
    """A case of `shelves` shelves standing on the floor against a wall;
    with `cupboard`, that height below is a deeper cupboard with two doors
    and a counter."""
    up = Vector((0, 0, 1))
    plinth = 0.12
    board = 0.03
    side = 0.045
    off = lambda: (rng.uniform(0, 5), rng.uniform(0, 5))  # noqa: E731
    wood.box(origin, along * length, out * (depth + 0.01), up * plinth, offset=off())
    base = plinth
    if cupboard:
        deep = depth + 0.14
        wood.box(origin + up * plinth, along * length, out * deep, up * (cupboard - plinth), offset=off())
        half = (length - 2 * side) / 2
        for i in range(2):
            wood.box(origin + along * (side + i * half + 0.015) + out * deep + up * (plinth + 0.04),
                     along * (half - 0.03), out * 0.018, up * (cupboard - plinth - 0.08), offset=off())
        wood.box(origin + up * cupboard - along * 0.02, along * (length + 0.04), out * (deep + 0.03), up * 0.035,
                 offset=off())
        base = cupboard + 0.035
    pitch = (top - base - board) / shelves
    for s in range(shelves + 1):
        z = base + s * pitch
        wood.box(origin + along * side + up * z, along * (length - 2 * side), out * depth, up * board, offset=off())
        if s < shelves:
            fill_shelf(books, rng, origin + along * side + up * (z + board), along, out, length - 2 * side,
                       pitch - board, depth - 0.015)
    for e in (0.0, length - side):
        wood.box(origin + along * e, along * side, out * (depth + 0.02), up * top, offset=off())
    wood.box(origin + up * (top - 0.02), along * length, out * depth, up * 0.02, offset=off())
    # Cornice.
    wood.box(origin + up * top - along * 0.03, along * (length + 0.06), out * (depth + 0.06), up * 0.12,
             offset=off())
    # The back panel.
    wood.box(origin, along * length, out * 0.012, up * top, offset=off())


def build_room(portrait_path):
    fireplace = SUBJECTS["fireplace"]
    rng = fireplace.rng()
    walnut = wood_material("walnut", WALNUT_DARK, WALNUT_LIGHT)
    sooty = wood_material("sooty walnut", WALNUT_DARK, WALNUT_LIGHT, soot_over=fireplace)
    oak = wood_material("oak floor", (0.07, 0.035, 0.015), (0.26, 0.15, 0.07), scale=0.7, rough=0.4, varnish=0.5,
                        worn=True)
    beam_wood = wood_material("beams", (0.03, 0.017, 0.01), (0.1, 0.055, 0.03), rough=0.8, varnish=0.0)
    leather = leather_material()
    pages = pages_material()
    stone = stone_material()
    plaster = plaster_material("plaster", (0.06, 0.05, 0.04))
    soot = plaster_material("firebox", (0.02, 0.017, 0.015))

    wood = Builder()
    books = Builder(("col", "rnd"))
    X, Y, Z = Vector((1, 0, 0)), Vector((0, 1, 0)), Vector((0, 0, 1))
    # The left wall: cases of odd widths on cupboards, from the left cases'
    # anchor to the back wall.
    left = SUBJECTS["left cases"]
    lrng = left.rng()
    y = left.position[1]
    while y < BACK_Y - 0.5:
        width = min(BACK_Y - y, lrng.choice((0.85, 1.0, 1.2)))
        if BACK_Y - y - width < 0.5:
            width = BACK_Y - y
        bookcase(wood, books, lrng, Vector((-SIDE_X, y, 0)), Y, X, width, 6, cupboard=LEFT_CUPBOARD)
        y += width
    # The right wall: full-height cases of nine shelves, from the back wall
    # forward.
    right = SUBJECTS["right cases"]
    rrng = right.rng()
    y = BACK_Y
    while y > left.position[1] + 0.5:
        width = rrng.choice((0.9, 1.1, 1.15))
        bookcase(wood, books, rrng, Vector((SIDE_X, y, 0)), -Y, -X, width, 9)
        y -= width
    # The back wall's alcoves either side of the chimney breast.
    arng = SUBJECTS["alcove cases"].rng()
    alcove = SIDE_X - BREAST_W / 2 - 0.02
    bookcase(wood, books, arng, Vector((-SIDE_X + 0.32, BACK_Y, 0)), X, -Y, alcove - 0.32, 6, cupboard=LEFT_CUPBOARD)
    bookcase(wood, books, arng, Vector((BREAST_W / 2 + 0.02, BACK_Y, 0)), X, -Y, alcove - 0.32, 8)
    # Floor boards.
    floor = Builder()
    frng = SUBJECTS["floor"].rng()
    w = 0.14
    x = -SIDE_X
    while x < SIDE_X:
        y = FRONT_Y
        while y < BACK_Y:
            ln = frng.uniform(1.2, 3.5)
            floor.box((x, y, -0.03 + frng.uniform(-0.002, 0.002)), (w - 0.003, 0, 0), (0, min(ln, BACK_Y - y), 0),
                      (0, 0, 0.03), offset=(frng.uniform(0, 9), frng.uniform(0, 9)))
            y += ln
        x += w
    ob = add_object("floor", floor.mesh("floor", [oak]))
    bevel(ob, 0.002, 1)
    # Ceiling beams over a dark plaster ceiling.
    beams = Builder()
    crng = SUBJECTS["ceiling"].rng()
    for i in range(11):
        y = FRONT_Y + 0.4 + i * 0.7
        beams.box((-SIDE_X, y, HEIGHT - 0.22), (2 * SIDE_X, 0, 0), (0, 0.2, 0), (0, 0, 0.22),
                  offset=(crng.uniform(0, 9), 0))
    ob = add_object("beams", beams.mesh("beams", [beam_wood]))
    bevel(ob, 0.01)
    # Walls and ceiling.
    shell = Builder()
    shell.box((-SIDE_X - 0.1, FRONT_Y, -0.05), (2 * SIDE_X + 0.2, 0, 0), (0, BACK_Y - FRONT_Y + 0.1, 0),
              (0, 0, -0.1))
    shell.box((-SIDE_X - 0.1, FRONT_Y, HEIGHT), (2 * SIDE_X + 0.2, 0, 0), (0, BACK_Y - FRONT_Y + 0.1, 0),
              (0, 0, 0.1))
    shell.box((-SIDE_X - 0.1, FRONT_Y, 0), (0.1, 0, 0), (0, BACK_Y - FRONT_Y, 0), (0, 0, HEIGHT))
    shell.box((SIDE_X, FRONT_Y, 0), (0.1, 0, 0), (0, BACK_Y - FRONT_Y, 0), (0, 0, HEIGHT))
    shell.box((-SIDE_X, BACK_Y, 0), (2 * SIDE_X, 0, 0), (0, 0.1, 0), (0, 0, HEIGHT))
    shell.box((-SIDE_X, FRONT_Y - 0.1, 0), (2 * SIDE_X, 0, 0), (0, 0.1, 0), (0, 0, HEIGHT))
    add_object("shell", shell.mesh("shell", [plaster]))

    # The chimney breast: panelled wood above the mantel.
    hw = BREAST_W / 2
    breast = Builder()
    breast.box((-hw, BREAST_Y, 1.2), (BREAST_W, 0, 0), (0, 0.35, 0), (0, 0, HEIGHT - 1.2), offset=(0, 1))
    for px in (-hw + 0.1, 0.55):
        for pz, ph in ((1.35, 2.0),):
            breast.box((px, BREAST_Y - 0.015, pz), (hw - 0.65, 0, 0), (0, 0.015, 0), (0, 0, ph),
                     offset=(rng.uniform(0, 5), 0))
    for bx in (-hw, hw - 0.07):  # pilasters
        breast.box((bx, BREAST_Y - 0.04, 1.2), (0.07, 0, 0), (0, 0.04, 0), (0, 0, HEIGHT - 1.2))
    breast.box((-hw - 0.05, BREAST_Y - 0.08, HEIGHT - 0.25), (BREAST_W + 0.1, 0, 0), (0, 0.08, 0), (0, 0, 0.1))

    # The stone fireplace below.
    stones = Builder(("col",))
    front = BREAST_Y - 0.14

    def block(x0, z0, w, h, d=0.14, y0=None):
        tint = rng.uniform(0.75, 1.15)
        col = (0.62 * tint, 0.55 * tint * rng.uniform(0.95, 1.03), 0.45 * tint * rng.uniform(0.9, 1.05))
        yy = (front if y0 is None else y0) + rng.uniform(-0.006, 0.006)
        stones.box((x0 + 0.003, yy, z0 + 0.003), (w - 0.006, 0, 0), (0, d, 0), (0, 0, h - 0.006), {"col": col})

    opening_w, opening_h = 1.0, 0.86
    for sx in (-1, 1):
        z = 0.04
        for h in (0.3, 0.26, 0.3):
            w = rng.uniform(0.3, 0.34)
            x0 = sx * opening_w / 2 if sx > 0 else -opening_w / 2 - w
            block(x0, z, w, h)
            z += h
    # The lintel: three blocks with a keystone.
    lz = opening_h
    block(-0.85, lz, 0.62, 0.3)
    block(0.23, lz, 0.62, 0.3)
    block(-0.24, lz - 0.04, 0.48, 0.34, d=0.16, y0=front - 0.02)
    # The mantel shelf and the hearth.
    block(-1.05, lz + 0.3, 2.1, 0.09, d=0.36, y0=front - 0.16)
    block(-1.1, -0.03, 2.2, 0.06, d=0.55, y0=front - 0.4)
    # The chimney breast below the mantel behind the stones.
    stones.box((-hw, BREAST_Y - 0.01, 0), (hw - opening_w / 2, 0, 0), (0, 0.36, 0), (0, 0, 1.2),
               {"col": (0.3, 0.27, 0.23)})
    stones.box((opening_w / 2, BREAST_Y - 0.01, 0), (hw - opening_w / 2, 0, 0), (0, 0.36, 0), (0, 0, 1.2),
               {"col": (0.3, 0.27, 0.23)})
    stones.box((-opening_w / 2, BREAST_Y - 0.01, opening_h), (opening_w, 0, 0), (0, 0.36, 0),
               (0, 0, 1.2 - opening_h), {"col": (0.3, 0.27, 0.23)})
    ob = add_object("fireplace", stones.mesh("fireplace", [stone]))
    bevel(ob, 0.012, 2)
    # The sooty firebox.
    firebox = Builder()
    firebox.box((-opening_w / 2, BACK_Y - 0.02, 0), (opening_w, 0, 0), (0, 0.02, 0), (0, 0, opening_h))
    firebox.box((-opening_w / 2, BREAST_Y, 0), (0.02, 0, 0), (0, 0.35, 0), (0, 0, opening_h))
    firebox.box((opening_w / 2 - 0.02, BREAST_Y, 0), (0.02, 0, 0), (0, 0.35, 0), (0, 0, opening_h))
    firebox.box((-opening_w / 2, BREAST_Y, 0.0), (opening_w, 0, 0), (0, 0.35, 0), (0, 0, 0.03))
    add_object("firebox", firebox.mesh("firebox", [soot]))

    ob = add_object("chimney breast", breast.mesh("chimney breast", [sooty]))
    bevel(ob, 0.004, 2)
    ob = add_object("woodwork", wood.mesh("woodwork", [walnut]))
    bevel(ob, 0.004, 2)
    ob = add_object("books", books.mesh("books", [leather, pages]))
    bevel(ob, 0.0025, 2)

    # The portrait over the mantel in its gilt frame.
    portrait = SUBJECTS["portrait"]
    pw, ph = PORTRAIT_CANVAS
    pz, fy = portrait.position[2], portrait.position[1]
    gilt = gilt_material()
    frame = Builder()
    fw = 0.11
    for (x0, z0, w, h) in ((-pw / 2 - fw, pz - ph / 2 - fw, pw + 2 * fw, fw), (-pw / 2 - fw, pz + ph / 2, pw + 2 * fw,
                                                                                 fw),
                           (-pw / 2 - fw, pz - ph / 2, fw, ph), (pw / 2, pz - ph / 2, fw, ph)):
        frame.box((x0, fy, z0), (w, 0, 0), (0, 0.06, 0), (0, 0, h))
        # The inner moulding steps down to the canvas.
    for (x0, z0, w, h) in ((-pw / 2 - 0.03, pz - ph / 2 - 0.03, pw + 0.06, 0.03),
                           (-pw / 2 - 0.03, pz + ph / 2, pw + 0.06, 0.03),
                           (-pw / 2 - 0.03, pz - ph / 2, 0.03, ph), (pw / 2, pz - ph / 2, 0.03, ph)):
        frame.box((x0, fy - 0.025, z0), (w, 0, 0), (0, 0.03, 0), (0, 0, h))
    ob = add_object("frame", frame.mesh("frame", [gilt]))
    bevel(ob, 0.02, 3)
    canvas = Builder()
    canvas.box((-pw / 2, fy + 0.02, pz - ph / 2), (pw, 0, 0), (0, 0.01, 0), (0, 0, ph), uv="book")
    add_object("canvas", canvas.mesh("canvas", [canvas_material(portrait_path)]))
    materials = {"walnut": walnut, "leather": leather, "pages": pages}
    return lz + 0.39, front, materials  # the mantel's top, the stones' front


# --- The fire -------------------------------------------------------------------

FIRE_WIDTH = 0.62       # the spread of the flames across the firebox
FIRE_TALLEST = 0.55     # the tallest lick, metres above the logs


def fire_card_material():
    """Flames painted on a card: a noise field, stretched upwards and torn
    apart towards the top, shaped into licks that narrow and part; white-
    yellow in their roots, orange, then dark red at their ragged edges. Each
    card's "phase" attribute gives it flames of its own."""
    s = Shader("fire cards")
    u, v, _ = s.xyz(s.node("TexCoord").outputs["UV"])
    phase = s.attr("phase", "Fac")
    # Coordinates that rise and sway: the noise is stretched along v.
    sway = s.node("TexNoise", s.vec(s.math("MULTIPLY", u, 2.0), s.math("SUBTRACT", s.math("MULTIPLY", v, 1.6),
                                                                        phase), phase), Scale=2.5, Detail=2)
    su = s.math("ADD", u, s.math("MULTIPLY", s.math("SUBTRACT", sway.outputs["Fac"], 0.5), s.math("MULTIPLY", v, 0.7)))
    tear = s.node("TexNoise", s.vec(s.math("MULTIPLY", su, 4.0), s.math("SUBTRACT", s.math("MULTIPLY", v, 2.2),
                                                                          s.math("MULTIPLY", phase, 3.0)), phase),
                  Scale=1.8, Detail=4, Roughness=0.55).outputs["Fac"]
    # The body: widest at the base, narrowing to the tips.
    across = s.math("ABSOLUTE", s.math("SUBTRACT", su, 0.5))
    body = s.math("SUBTRACT", s.math("MULTIPLY", s.math("POWER", s.math("SUBTRACT", 1.0, v, clamp=True), 0.8), 0.5),
                  across)
    field = s.math("ADD", s.math("MULTIPLY", body, 2.2),
                   s.math("MULTIPLY", s.math("SUBTRACT", tear, 0.5), s.math("ADD", 0.4, s.math("MULTIPLY", v, 1.6))))
    # Fade in at the very bottom, where the flame leaves the embers.
    field = s.math("MULTIPLY", field, s.map(v, 0.0, 0.06, 0.3, 1.0))
    heat = s.map(field, 0.05, 0.7, 0.0, 1.0)
    col = s.ramp(heat, [(0.0, (0.5, 0.04, 0.005)), (0.3, (1.0, 0.22, 0.02)), (0.65, (1.0, 0.55, 0.12)),
                        (1.0, (1.0, 0.88, 0.6))])
    strength = s.math("MULTIPLY", 6.0, s.math("ADD", 0.15, heat))
    alpha = s.map(field, 0.0, 0.12, 0.0, 1.0)
    em = s.node("Emission", col, strength)
    s.mat.blend_method = "BLEND"
    s.mat.cycles.sample_as_light = False  # the fire's light is a lamp
    return s.output(s.node("MixShader", alpha, s.node("BsdfTransparent"), em))


def build_fire(subject):
    """Logs on firedogs, a bed of embers, flames of many heights, and the
    light that they give."""
    rng = subject.rng()
    place = subject.matrix()
    logs_mat = Shader("logs")
    obj = logs_mat.node("TexCoord").outputs["Object"]
    cracks = logs_mat.node("TexVoronoi", logs_mat.node("Mapping", obj, Scale=(1, 1, 3)).outputs[0], Scale=6.0,
                           feature="DISTANCE_TO_EDGE").outputs["Distance"]
    # Glowing cracks, most of all on the undersides facing the embers.
    under = logs_mat.map(logs_mat.xyz(logs_mat.node("NewGeometry").outputs["Normal"])[2], 0.3, -0.5, 0.15, 1.0)
    glow = logs_mat.math("MULTIPLY", logs_mat.map(cracks, 0.0, 0.025, 1.0, 0.0), under)
    bark = logs_mat.node("TexNoise", obj, Scale=30.0, Detail=5).outputs["Fac"]
    charred = logs_mat.node("BsdfPrincipled", **{"Base Color": logs_mat.mix(bark, (0.01, 0.008, 0.006),
                                                                            (0.06, 0.04, 0.03)),
                                                  "Roughness": 0.9, "Normal": logs_mat.bump(bark, 0.8, 0.02)})
    ember = logs_mat.node("Emission", (1.0, 0.25, 0.03), 4.0)
    logs_mat.output(logs_mat.node("MixShader", glow, charred, ember))
    # The cracks glow for the camera only: were their thousands of little
    # triangles sampled as lights, Blender 3.4 would spend half of every
    # pixel's light samples on them (for nothing, as they light nothing).
    logs_mat.mat.cycles.sample_as_light = False
    iron = metal_material("iron", (0.05, 0.045, 0.04), 0.6)
    # Two firedogs with the logs across them.
    bm = bmesh.new()
    for sx in (-1, 1):
        cylinder(bm, 0.012, 0.012, 0.42, 8, Matrix.Translation((sx * 0.3, -0.02, 0.06)) @
                 Matrix.Rotation(math.pi / 2, 4, "X"))
        lathe(bm, [(0.03, 0.0), (0.02, 0.04), (0.012, 0.1), (0.03, 0.16), (0.0, 0.19)], 12,
              Matrix.Translation((sx * 0.3, -0.22, 0.0)))
    ob = bm_to_object(bm, "firedogs", [iron])
    ob.matrix_world = place
    bm = bmesh.new()
    logs = [  # x, y, z, turn about z, tilt, radius, length
        (0.0, 0.02, 0.13, 0.12, 0.0, 0.068, 0.72),
        (-0.04, -0.1, 0.12, -0.22, 0.05, 0.058, 0.62),
        (0.1, 0.05, 0.22, 0.35, -0.35, 0.048, 0.52),
        (-0.22, 0.0, 0.2, 1.05, 0.45, 0.042, 0.42),
    ]
    for (x, y, z, rz, rx, r, ln) in logs:
        m = Matrix.Translation((x, y, z)) @ Matrix.Rotation(rz, 4, "Z") @ Matrix.Rotation(rx, 4, "X") @ \
            Matrix.Rotation(math.pi / 2, 4, "Y")
        lathe(bm, [(r * 0.8, -ln / 2), (r, -ln / 2 + 0.02), (r * rng.uniform(0.9, 1.05), 0.0),
                   (r * 0.95, ln / 2 - 0.02), (r * 0.7, ln / 2)], 14, m,
              wobble=lambda a, zz: 1.0 + 0.06 * math.sin(3 * a + zz * 20))
    ob = bm_to_object(bm, "logs", [logs_mat.mat])
    ob.matrix_world = place
    ob.visible_diffuse = ob.visible_glossy = False  # the glowing cracks light nothing
    # A bed of embers and ash under the logs.
    bm = bmesh.new()
    for _ in range(60):
        c = Vector((rng.gauss(0, 0.18), rng.uniform(-0.17, 0.12), 0.02))
        bmesh.ops.create_icosphere(bm, subdivisions=1, radius=rng.uniform(0.012, 0.032),
                                   matrix=Matrix.Translation(c) @ Matrix.Diagonal((1, 1, 0.5, 1)))
    ob = bm_to_object(bm, "embers", [logs_mat.mat])
    ob.matrix_world = place
    ob.visible_diffuse = ob.visible_glossy = False
    # Flames: cards of painted fire, each turned to the camera, of many
    # heights: a tall one off centre, a few middling, small licks along the
    # logs.
    bm = bmesh.new()
    uvl = bm.loops.layers.uv.verify()
    phase_layer = bm.verts.layers.float.new("phase")
    to_camera = place.inverted() @ Vector(CAMERA_AT)
    heights = [FIRE_TALLEST, FIRE_TALLEST * 0.72, FIRE_TALLEST * 0.55, FIRE_TALLEST * 0.4]
    heights += [rng.uniform(0.12, 0.3) for _ in range(6)]
    for i, h in enumerate(heights):
        x = rng.uniform(-FIRE_WIDTH / 2, FIRE_WIDTH / 2) * (0.6 if i < 3 else 1.0) + (0.08 if i == 0 else 0.0)
        base = Vector((x, rng.uniform(-0.08, 0.06), 0.1 + rng.uniform(0.0, 0.08) * (1.0 if i > 3 else 0.3)))
        w = h * rng.uniform(0.55, 0.8)
        facing = Vector((to_camera.x - base.x, to_camera.y - base.y, 0)).normalized()
        side = Vector((-facing.y, facing.x, 0)) * (w / 2)
        phase = rng.uniform(0.0, 10.0)
        corners = [base - side, base + side, base + side + Vector((0, 0, h)), base - side + Vector((0, 0, h))]
        verts = [bm.verts.new(c) for c in corners]
        for v in verts:
            v[phase_layer] = phase
        f = bm.faces.new(verts)
        for loop, uv in zip(f.loops, ((0, 0), (1, 0), (1, 1), (0, 1))):
            loop[uvl].uv = uv
    ob = bm_to_object(bm, "flames", [fire_card_material()], smooth=False)
    ob.matrix_world = place
    hide_from_light(ob)
    # The fire's light into the room: the opening shines like a soft
    # window of firelight; a weaker light inside glows on the sooty firebox.
    light = bpy.data.lights.new("fire", "AREA")
    light.shape, light.size, light.size_y = "RECTANGLE", 0.8, 0.5
    light.energy, light.color = FIRE_POWER, FIRE_COLOUR
    ob = add_object("fire light", light)
    ob.matrix_world = place @ Matrix.Translation((0.0, -0.19, 0.3)) @ Matrix.Rotation(math.radians(-90), 4, "X")
    ob.visible_camera = ob.visible_glossy = False
    # The firelight thrown back by the rug and the floor onto the chimney
    # breast, the ceiling and the undersides of things: a large dim light
    # lying on the floor before the hearth, which converges where the bounce
    # itself (a diffuse ray that must find the small bright patch) speckles.
    light = bpy.data.lights.new("fire bounce", "AREA")
    light.shape, light.size, light.size_y = "RECTANGLE", *BOUNCE_SIZE
    light.energy, light.color = BOUNCE_POWER, BOUNCE_COLOUR
    ob = add_object("fire bounce", light, location=subject.at(0.0, -BOUNCE_SIZE[1] / 2 - 0.3, 0.03))
    ob.rotation_euler = (math.pi, 0.0, 0.0)  # shining up
    ob.visible_camera = ob.visible_glossy = False
    light = bpy.data.lights.new("fire inside", "POINT")
    light.energy, light.shadow_soft_size, light.color = FIRE_INSIDE_POWER, 0.15, FIRE_COLOUR
    add_object("fire inside", light, location=subject.at(0.0, -0.05, 0.3))


def tongue(bm, base, radius, height, rng):
    """A flame's tongue: a teardrop drawn up to a wavering tip; the UV's v
    runs from 0 at its base to 1 at its tip."""
    uvl = bm.loops.layers.uv.verify()
    verts = bmesh.ops.create_uvsphere(bm, u_segments=16, v_segments=12, radius=1.0)["verts"]
    lean = rng.uniform(-0.3, 0.3)
    for v in verts:
        t = (v.co.z + 1) / 2  # 0 at the base, 1 at the tip
        w = radius * (math.sin(math.pi * min(1.0, t * 1.4 + 0.1)) if t < 0.35 else (1 - t) ** 1.3 * 1.7)
        w = max(w, 0.0)
        v.co = Vector((v.co.x * w + lean * t * t * height * 0.4, v.co.y * w, t * height)) + base
        for loop in v.link_loops:
            loop[uvl].uv = (0.5, t)


def candle(bm_wax, bm_flame, lights, at, height, radius, rng, power=6.0):
    """A candle standing at `at`; its flame, and a light inside it."""
    prof = [(radius, 0.0), (radius, height * 0.7)]
    top = height
    prof += [(radius * rng.uniform(0.95, 1.05), height * 0.9), (radius * 0.97, top), (radius * 0.6, top - 0.006),
             (0.003, top - 0.004)]
    lathe(bm_wax, prof, 20, Matrix.Translation(at))
    # A few drips.
    for _ in range(rng.randint(1, 3)):
        a = rng.uniform(0, 2 * math.pi)
        ln = rng.uniform(0.02, height * 0.5)
        c = Vector(at) + Vector((math.cos(a) * radius, math.sin(a) * radius, top - ln / 2 - 0.004))
        bmesh.ops.create_uvsphere(bm_wax, u_segments=8, v_segments=6, radius=1.0,
                                  matrix=Matrix.Translation(c) @ Matrix.Diagonal((0.004, 0.004, ln / 2, 1)))
    fh = 0.035 + radius * 0.6
    tongue(bm_flame, Vector(at) + Vector((0, 0, top + 0.004)), radius * 0.45, fh, rng)
    lights.append((Vector(at) + Vector((0, 0, top + fh * 0.45)), power))


def build_candles(mantel_top, hearth_front):
    """Candles on the mantel and a candelabrum on the small table, with one
    soft light for each group of flames."""
    rng = SUBJECTS["fireplace"].rng()
    rng.random()
    wax = Shader("wax")
    obj = wax.node("TexCoord").outputs["Object"]
    n = wax.node("TexNoise", obj, Scale=60.0, Detail=3).outputs["Fac"]
    wbsdf = wax.node("BsdfPrincipled", **{"Base Color": (0.85, 0.78, 0.6), "Subsurface": 0.6,
                                           "Subsurface Radius": (0.03, 0.02, 0.01), "Subsurface Color":
                                           (0.9, 0.7, 0.4), "Roughness": 0.35, "Normal": wax.bump(n, 0.1, 0.002)})
    wax.output(wbsdf)
    brass = metal_material("brass", (0.6, 0.42, 0.18), 0.3)
    flame = flame_material("candle flame", 30.0)
    bm_wax, bm_flame, bm_brass = bmesh.new(), bmesh.new(), bmesh.new()
    lights = []
    y = hearth_front - 0.08
    # A three-armed candelabrum on the left of the mantel.
    cx = -0.78
    lathe(bm_brass, [(0.06, 0), (0.06, 0.012), (0.02, 0.03), (0.012, 0.2), (0.025, 0.22), (0.01, 0.24)], 24,
          Matrix.Translation((cx, y, mantel_top)))
    for dx in (-0.12, 0.0, 0.12):
        zc = mantel_top + (0.3 if dx == 0 else 0.24)
        if dx != 0:
            m = Matrix.Translation((cx + dx / 2, y, zc - 0.02)) @ Matrix.Rotation(math.pi / 2, 4, "Y")
            cylinder(bm_brass, 0.007, 0.007, abs(dx), 8, m)
        lathe(bm_brass, [(0.01, -0.03), (0.03, 0.0), (0.032, 0.012), (0.018, 0.014)], 16,
              Matrix.Translation((cx + dx, y, zc - 0.012)))
        candle(bm_wax, bm_flame, lights, (cx + dx, y, zc), rng.uniform(0.12, 0.2), 0.012, rng, 6.0)
    # Two single candlesticks on the right of the mantel.
    for cx, h in ((0.62, 0.22), (0.82, 0.14)):
        lathe(bm_brass, [(0.05, 0), (0.05, 0.01), (0.015, 0.03), (0.012, 0.12), (0.028, 0.13), (0.02, 0.14)], 20,
              Matrix.Translation((cx, y, mantel_top)))
        candle(bm_wax, bm_flame, lights, (cx, y, mantel_top + 0.14), h, 0.014, rng, 7.0)
    # A tall candelabrum on a little table beside the bust, lighting its face.
    table = SUBJECTS["candle table"]
    trng = table.rng()
    tx, ty = table.position[0], table.position[1]
    table_top = 0.72
    lathe(bm_brass, [(0.07, 0), (0.07, 0.015), (0.02, 0.04), (0.014, 0.32), (0.03, 0.34), (0.012, 0.36)], 24,
          Matrix.Translation((tx, ty, table_top)))
    for dx in (-0.1, 0.0, 0.1):
        zc = table_top + (0.42 if dx == 0 else 0.36)
        if dx != 0:
            m = Matrix.Translation((tx + dx / 2, ty, zc - 0.02)) @ Matrix.Rotation(math.pi / 2, 4, "Y")
            cylinder(bm_brass, 0.007, 0.007, abs(dx), 8, m)
        lathe(bm_brass, [(0.01, -0.03), (0.03, 0.0), (0.032, 0.012), (0.018, 0.014)], 16,
              Matrix.Translation((tx + dx, ty, zc - 0.012)))
        candle(bm_wax, bm_flame, lights, (tx + dx, ty, zc), trng.uniform(0.1, 0.2), 0.012, trng, TABLE_CANDLE_POWER)
    # A reading candle in a low stick at the back of the reading table,
    # which lights the open book and the papers.
    reading = SUBJECTS["reading table"]
    rrng = reading.rng()
    rrng.random()
    stick = reading.at(*READING_CANDLE_AT, READING_TOP)
    lathe(bm_brass, [(0.055, 0), (0.055, 0.008), (0.02, 0.02), (0.014, 0.07), (0.024, 0.08), (0.018, 0.09)], 20,
          Matrix.Translation(stick))
    candle(bm_wax, bm_flame, lights, stick + Vector((0, 0, 0.09)), 0.16, 0.013, rrng, READING_CANDLE_POWER)
    bm_to_object(bm_wax, "candles", [wax.mat])
    bm_to_object(bm_brass, "brass", [brass])
    ob = bm_to_object(bm_flame, "candle flames", [flame])
    hide_from_light(ob)
    # One soft light for each group of flames: fewer lights for the same
    # light, so the render converges sooner.
    for group in ((0, 3), (3, 5), (5, 8), (8, 9)):
        flames = lights[group[0]:group[1]]
        at = sum((f[0] for f in flames), Vector()) / len(flames)
        light = bpy.data.lights.new("candles", "POINT")
        light.energy, light.color = sum(f[1] for f in flames), CANDLE_COLOUR
        # Wider than the flames themselves: a soft light converges sooner.
        light.shadow_soft_size = max(CANDLE_LIGHT_RADIUS, max((f[0] - at).length for f in flames) + 0.02)
        add_object("candle light", light, location=at)
    # The little round table.
    tb = bmesh.new()
    lathe(tb, [(0.2, 0.0), (0.2, 0.03), (0.04, 0.05), (0.03, 0.3), (0.05, 0.45), (0.025, 0.68), (0.05, 0.69),
               (0.28, 0.69), (0.28, 0.72), (0.0, 0.72)], 40, Matrix.Translation((tx, ty, 0)))
    bm_to_object(tb, "table", [wood_material("table", (0.03, 0.015, 0.008), (0.12, 0.06, 0.03), rough=0.3,
                                             varnish=0.6)])


RUG_SIZE = (2.6, 1.7)        # metres
TABLE_CANDLE_POWER = 2.0     # W a candle of the candelabrum beside the bust
READING_CANDLE_AT = (-0.3, 0.24)  # the reading candle on the reading table (its local x, y)
READING_CANDLE_POWER = 4.0   # W
RUG_WEAR = 0.7              # how far the pile is worn down to the warp in patches


def build_rug(subject):
    s = Shader("rug")
    uv = s.node("TexCoord").outputs["UV"]
    sep = s.node("SeparateXYZ", uv)
    u, v = sep.outputs[0], sep.outputs[1]
    w, d = RUG_SIZE
    eu = s.math("MINIMUM", u, s.math("SUBTRACT", w, u))
    ev = s.math("MINIMUM", v, s.math("SUBTRACT", d, v))
    edge = s.math("MINIMUM", eu, ev)
    border = s.math("LESS_THAN", edge, 0.22)
    stripe = s.math("MULTIPLY", s.math("GREATER_THAN", edge, 0.05), s.math("LESS_THAN", edge, 0.08))
    ornament = s.node("TexWave", s.node("Mapping", uv, Scale=(4, 4, 1)).outputs[0], wave_type="RINGS", Scale=1.0,
                      Distortion=2.0).outputs["Fac"]
    cells = s.node("TexVoronoi", s.node("Mapping", uv, Scale=(1.5, 1.5, 1)).outputs[0], Scale=2.0,
                   feature="F1").outputs["Distance"]
    field = s.ramp(s.math("ADD", s.math("MULTIPLY", ornament, 0.5), cells),
                   [(0.2, (0.2, 0.025, 0.02)), (0.45, (0.12, 0.015, 0.015)), (0.6, (0.35, 0.22, 0.1)),
                    (0.7, (0.05, 0.05, 0.09))])
    col = s.mix(border, field, (0.05, 0.04, 0.07))
    col = s.mix(stripe, col, (0.4, 0.28, 0.12))
    worn = s.node("TexNoise", uv, Scale=3.0, Detail=5).outputs["Fac"]
    col = s.mix(s.math("MULTIPLY", s.node("MapRange", worn, 0.42, 0.75, 0.0, 1.0).outputs[0], RUG_WEAR), col,
                (0.18, 0.13, 0.1))
    pile = s.node("TexNoise", s.node("TexCoord").outputs["Object"], Scale=400.0, Detail=2).outputs["Fac"]
    bsdf = s.node("BsdfPrincipled", **{"Base Color": col, "Roughness": 0.95, "Sheen": 1.0,
                                        "Normal": s.bump(pile, 0.4, 0.002)})
    s.output(bsdf)
    rug = Builder()
    rug.box((-w / 2, 0.0, 0.0), (w, 0, 0), (0, d, 0), (0, 0, 0.012))
    # UV in metres from the rug's corner.
    me = rug.mesh("rug", [s.mat])
    for loop in me.loops:
        co = me.vertices[loop.vertex_index].co
        me.uv_layers[0].data[loop.index].uv = (co.x + w / 2, co.y)
    ob = add_object("rug", me)
    ob.matrix_world = subject.matrix()


# --- Clutter: the reading table, books about, papers, the globe ---------------

READING_TOP = 0.76              # the reading table's height
READING_SIZE = (1.5, 0.8)       # its top, along and across
GLOBE_RADIUS = 0.2
GLOBE_TILT = 23.4               # degrees, the axis in its meridian


def loose_book(books, rng, place, x, y, z, turn, height=None, thick=None, lying=True):
    """A book lying flat (or, not `lying`, standing on its tail) at local
    (x, y, z) of place, turned by `turn` degrees."""
    h = height or rng.uniform(0.2, 0.32)
    t = thick or rng.uniform(0.025, 0.06)
    d = h * rng.uniform(0.65, 0.78)
    m = place @ Matrix.Translation((x, y, z)) @ Matrix.Rotation(math.radians(turn), 4, "Z")
    rot = m.to_3x3()
    if lying:
        a, b, c = rot @ Vector((0, 0, t)), rot @ Vector((0, d, 0)), rot @ Vector((h, 0, 0))
    else:
        a, b, c = rot @ Vector((t, 0, 0)), rot @ Vector((0, d, 0)), rot @ Vector((0, 0, h))
    o = m @ Vector((-h / 2 if lying else -t / 2, -d / 2, 0))
    books.box(o, a, b, c, {"col": book_colour(rng), "rnd": rng.random()}, "book", (0, 0, 0, 0, 1, 1))
    return t


def open_book(bm, place, x, y, z, turn, size=0.24):
    """An open book: two blocks of pages rising to the gutter on their
    covers."""
    m = place @ Matrix.Translation((x, y, z)) @ Matrix.Rotation(math.radians(turn), 4, "Z")
    for side in (-1, 1):
        tilt = Matrix.Rotation(side * math.radians(-6), 4, "Y")
        bmesh.ops.create_cube(bm, size=1.0, matrix=m @ tilt @ Matrix.Translation((side * size * 0.36, 0, 0.012)) @
                              Matrix.Diagonal((size * 0.7, size * 1.0, 0.022, 1)))


def sheet(bm, place, x, y, z, turn, size=(0.21, 0.297), curl=0.0):
    """A loose sheet of paper, its far edge lifted by curl."""
    m = place @ Matrix.Translation((x, y, z)) @ Matrix.Rotation(math.radians(turn), 4, "Z")
    w, h = size
    rows = []
    for j in range(5):
        t = j / 4
        rows.append([bm.verts.new(m @ Vector(((i - 0.5) * w, (t - 0.5) * h, curl * t * t))) for i in (0, 1)])
    for r0, r1 in zip(rows, rows[1:]):
        bm.faces.new((r0[0], r0[1], r1[1], r1[0]))


def build_reading_table(subject, walnut, leather, pages, paper):
    """The reading table: turned legs, a top with books in piles, an open
    book and loose papers, and a few books on the floor beside it."""
    rng = subject.rng()
    place = subject.matrix()
    w, d = READING_SIZE
    bm = bmesh.new()
    for sx in (-1, 1):
        for sy in (-1, 1):
            lathe(bm, [(0.03, 0.0), (0.026, 0.05), (0.034, 0.12), (0.022, 0.3), (0.036, 0.48), (0.028, 0.62),
                       (0.035, READING_TOP - 0.1), (0.035, READING_TOP - 0.03), (0.0, READING_TOP - 0.03)], 16,
                  Matrix.Translation((sx * (w / 2 - 0.08), sy * (d / 2 - 0.08), 0)))
    bmesh.ops.create_cube(bm, size=1.0, matrix=Matrix.Translation((0, 0, READING_TOP - 0.065)) @
                          Matrix.Diagonal((w - 0.12, d - 0.12, 0.09, 1)))
    ob = bm_to_object(bm, "reading table legs", [walnut])
    ob.matrix_world = place
    top = Builder()
    top.box((-w / 2, -d / 2, READING_TOP - 0.03), (w, 0, 0), (0, d, 0), (0, 0, 0.03), offset=(1.3, 0.4))
    ob = add_object("reading table top", top.mesh("reading table top", [walnut]))
    ob.matrix_world = place
    bevel(ob, 0.008, 2)
    books = Builder(("col", "rnd"))
    # A pile of books on the far right of the top, each askew on the last.
    z = READING_TOP
    for i in range(rng.randint(4, 6)):
        z += loose_book(books, rng, place, 0.48 + rng.uniform(-0.03, 0.03), 0.12, z, rng.uniform(-14, 14))
    # A smaller pile on the left, two books leaning on it.
    z = READING_TOP
    for i in range(2):
        z += loose_book(books, rng, place, -0.5, 0.18, z, 75 + rng.uniform(-10, 10))
    # Books on the floor: a pile and one fallen, open spine up.
    fl = SUBJECTS["floor books"]
    frng = fl.rng()
    fplace = fl.matrix()
    z = 0.0
    for i in range(3):
        z += loose_book(books, frng, fplace, frng.uniform(-0.02, 0.02), 0.0, z, frng.uniform(-30, 30))
    loose_book(books, frng, fplace, 0.42, -0.25, 0.0, 130, lying=True)
    ob = add_object("loose books", books.mesh("loose books", [leather, pages]))
    bevel(ob, 0.002, 1)
    # The open book and papers.
    bm = bmesh.new()
    open_book(bm, place, -0.05, -0.05, READING_TOP, -12)
    ob = bm_to_object(bm, "open book", [pages], smooth=False)
    bm = bmesh.new()
    for (x, y, turn, curl) in ((0.12, -0.2, 20, 0.0), (0.2, -0.28, -8, 0.01), (-0.32, -0.25, 38, 0.0),
                               (0.62, -0.36, 65, 0.015)):
        sheet(bm, place, x, y, READING_TOP + 0.002 + 0.001 * rng.random(), turn + rng.uniform(-5, 5), curl=curl)
    sheet(bm, fplace, 0.15, 0.35, 0.002, 110)
    ob = bm_to_object(bm, "papers", [paper], smooth=True)
    ob.modifiers.new("solid", "SOLIDIFY").thickness = 0.0008


def paper_material():
    """Old paper with lines of faded ink."""
    s = Shader("paper")
    obj = s.node("TexCoord").outputs["Object"]
    lines = s.node("TexWave", obj, wave_type="BANDS", bands_direction="Y", Scale=260.0,
                   Distortion=3.0).outputs["Fac"]
    writing = s.node("TexNoise", s.node("Mapping", obj, Scale=(120.0, 8.0, 1.0)).outputs[0], Scale=4.0,
                     Detail=3).outputs["Fac"]
    ink = s.math("MULTIPLY", s.map(lines, 0.85, 0.98), s.map(writing, 0.45, 0.6))
    stain = s.node("TexNoise", obj, Scale=14.0, Detail=5).outputs["Fac"]
    col = s.mix(s.math("MULTIPLY", stain, 0.5), (0.6, 0.52, 0.38), (0.32, 0.24, 0.14))
    col = s.mix(s.math("MULTIPLY", ink, 0.7), col, (0.06, 0.04, 0.03))
    bsdf = s.node("BsdfPrincipled", **{"Base Color": col, "Roughness": 0.75})
    return s.output(s.node("MixShader", 0.25, bsdf, s.node("BsdfTranslucent", col)))


def globe_material():
    """An old globe: browned seas, paler land, a grid of meridians and
    varnish gone yellow."""
    s = Shader("globe")
    obj = s.node("TexCoord").outputs["Object"]
    land = s.map(s.node("TexNoise", obj, Scale=2.2, Detail=6, Roughness=0.55).outputs["Fac"], 0.5, 0.53)
    col = s.mix(land, (0.16, 0.12, 0.06), (0.45, 0.35, 0.18))
    x, y, z = s.xyz(obj)
    lon = s.node("VectorMath", s.vec(x, y, 0.0), operation="NORMALIZE").outputs[0]
    lx, ly, _ = s.xyz(lon)
    meridians = smooth_pulse(s, s.math("FRACT", s.math("MULTIPLY", s.math("ARCTAN2", ly, lx), 12 / math.pi)),
                             0.5, 0.04)
    parallels = smooth_pulse(s, s.math("FRACT", s.math("MULTIPLY", z, 5.0)), 0.5, 0.03)
    col = s.mix(s.math("MULTIPLY", s.math("MAXIMUM", meridians, parallels), 0.5), col, (0.05, 0.035, 0.02))
    bsdf = s.node("BsdfPrincipled", **{"Base Color": col, "Roughness": 0.35, "Clearcoat": 0.5})
    return s.output(bsdf)


def build_globe(subject, walnut, brass):
    """A floor globe: a turned stand, a brass meridian ring and the ball
    tilted in it."""
    place = subject.matrix()
    centre_z = 0.95
    bm = bmesh.new()
    lathe(bm, [(0.2, 0.0), (0.2, 0.03), (0.05, 0.06), (0.035, 0.25), (0.055, 0.45), (0.03, 0.62), (0.05, 0.66),
               (0.23, 0.7), (0.23, 0.725), (0.0, 0.725)], 32)
    ob = bm_to_object(bm, "globe stand", [walnut])
    ob.matrix_world = place
    tilt = Matrix.Translation((0, 0, centre_z)) @ Matrix.Rotation(math.radians(GLOBE_TILT), 4, "Y")
    bm = bmesh.new()
    bmesh.ops.create_uvsphere(bm, u_segments=48, v_segments=24, radius=GLOBE_RADIUS)
    ob = bm_to_object(bm, "globe", [globe_material()])
    ob.matrix_world = place @ tilt
    bm = bmesh.new()
    ring = [(GLOBE_RADIUS + 0.012, 0.0)]
    rings = []
    for i in range(40):
        a = 2 * math.pi * i / 40
        rings.append(bm.verts.new((math.cos(a) * (GLOBE_RADIUS + 0.015), 0.0, math.sin(a) * (GLOBE_RADIUS + 0.015))))
    del ring
    for i in range(40):
        bm.edges.new((rings[i], rings[(i + 1) % 40]))
    ob = bm_to_object(bm, "meridian", [brass])
    ob.matrix_world = place @ tilt
    sk = ob.modifiers.new("skin", "SKIN")
    for v in ob.data.skin_vertices[0].data:
        v.radius = (0.008, 0.008)
    # The ring stands in a brass crescent down to the stand's top.
    bm = bmesh.new()
    cylinder(bm, 0.01, 0.01, centre_z - 0.725 - GLOBE_RADIUS + 0.02, 8,
             Matrix.Translation((0, 0, (centre_z - GLOBE_RADIUS + 0.725) / 2)))
    ob = bm_to_object(bm, "globe post", [brass])
    ob.matrix_world = place


def build_camera():
    scene = bpy.context.scene
    cam = bpy.data.cameras.new("camera")
    cam.lens = CAMERA_LENS
    cam.sensor_fit, cam.sensor_width = "HORIZONTAL", 36.0
    cam.dof.use_dof = True
    cam.dof.focus_distance = FOCUS_DISTANCE
    cam.dof.aperture_fstop = F_STOP
    cam.dof.aperture_blades = 7
    ob = add_object("camera", cam, location=CAMERA_AT)
    aim(ob, CAMERA_AIM)
    scene.camera = ob


def main():
    opts = common.options(samples=SAMPLES)
    scene = common.empty_scene(SEED)
    tmpdir = tempfile.mkdtemp(prefix="library-")
    sitter = os.path.join(tmpdir, "sitter.png")
    portrait = paint_portrait(tmpdir, SUBJECTS["portrait"])
    bg = scene.world.node_tree.nodes["Background"]
    bg.inputs[0].default_value = (*NIGHT, 1.0)
    bg.inputs[1].default_value = NIGHT_STRENGTH
    mantel_top, hearth_front, materials = build_room(portrait)
    build_fire(SUBJECTS["fire"])
    build_candles(mantel_top, hearth_front)
    build_bust(SUBJECTS["bust"])
    build_rug(SUBJECTS["rug"])
    build_reading_table(SUBJECTS["reading table"], materials["walnut"], materials["leather"], materials["pages"],
                        paper_material())
    build_globe(SUBJECTS["globe"], materials["walnut"], metal_material("globe brass", (0.6, 0.42, 0.18), 0.3))
    build_camera()
    # Light paths: enough bounces for the fire's light to fill the room,
    # no caustics.
    common.light_paths(
        scene,
        max_bounces=4,
        diffuse_bounces=1,
        glossy_bounces=1,
        transmission_bounces=2,
        # Stop each pixel once it is clean, but not before it has had
        # enough samples to find its rare light.
        adaptive_threshold=ADAPTIVE_THRESHOLD,
        adaptive_min_samples=ADAPTIVE_MIN_SAMPLES,
        # Bounced firelight off the firebox and off varnish and gilt makes
        # coloured speckle in the dark; clamp it.
        sample_clamp_indirect=CLAMP_INDIRECT,
        transparent_max_bounces=8,
        # A slightly wider pixel filter, as a lens and film would blur.
        filter_width=FILTER_WIDTH,
    )
    # The room is closed: the night outside lights nothing, so no light
    # samples go to it.
    scene.world.cycles.sampling_method = "NONE"
    common.render(opts)
    for path in (portrait, sitter):
        os.remove(path)
    os.rmdir(tmpdir)


if __name__ == "__main__":
    main()
