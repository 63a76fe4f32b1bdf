# SPDX-FileCopyrightText: The Wuppdix developers
#
# SPDX-License-Identifier: MIT

"""The Dschungel playfield: a jungle at night.

Seen through a 50 mm lens from the forest floor: a black panther walks to the
left along a thick bough in the middle of the frame, its head turned towards
the camera; a green tree snake coils on a branch of the big trunk on the
left, a red-eyed frog sits on a broad leaf in the front on the left, and a
silverback gorilla stands on its knuckles in the undergrowth behind on the
right, its face turned to the panther. Trunks, lianas, palms and broad leaves
fade into the mist of the forest behind.

The moon lights the scene from behind and above: a cold sun filtered through
the canopy, and a small lamp behind each animal (a gap in the canopy) that
lays a rim of light along its back, head and limbs; these cast no shadow and
light only a shell of the world round their animal, so the rim is crisp and
free of grain and nothing else sparkles in their light; two dim lamps of
the same kind, from the mist in front and from the bough below, model the
panther's flank and shoulder. A shaft of moonlight
falls through the mist behind the panther (a soft glowing cone the camera
sees and nothing else does), a faint blue skylight fills the shadows, and a
few fireflies glow as soft dots. The animals are metaballs (smooth blended
bodies, with hollows cut by negative elements); the panther and the gorilla
are turned into meshes and grow a coat of Cycles hair (a sleek short one on
the panther, a long shaggy one on the gorilla, whose face stays bare), with
a one-lobe hair sheen that the rim light catches. Everything else is bmesh
geometry with procedural materials. The mist is depth fog in the material
(`Shader.fogged`), thicker with distance and brighter near the ground, so
it costs no volume rendering.

Preview (small, few samples):

    blender -b --factory-startup -noaudio --python tools/scenes/jungle.py -- \\
        --width 512 --height 384 --samples 8 --out /tmp/jungle.png
"""

import math
import os
import random
import sys

import bmesh
import bpy
from mathutils import Matrix, Quaternion, Vector, noise

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402
from common import Subject, add_object, aim, aimed, bm_to_object, bridge, hide_from_light, smooth_pulse, smoothstep  # noqa: E402

# --- The subjects -------------------------------------------------------------
#
# Each animal is modelled in its own coordinates, looking along its local +y,
# with z up and its feet at z = 0 (the snake along its branch, see
# build_snake). `facing` turns local +y: 90 looks to world -x (left in the
# picture), 180 towards the camera.

SEED = 2323

# The black panther on its bough, walking to the left; its origin is on top
# of the bough under its belly.
PANTHER = Subject((0.0, 0.0, 1.12), facing=90.0, size=1.0, seed=SEED + 10)
# The silverback on a mound of roots and moss behind on the right, high
# enough that the bough hides none of his arms, walking to the left and a
# little towards the camera.
GORILLA = Subject((2.0, 2.1, 0.92), facing=112.0, size=0.85, seed=SEED + 11)
# The tree snake: the middle of its coils on the branch of the left trunk.
SNAKE = Subject((-1.3, 0.45, 2.36), facing=0.0, size=1.0, seed=SEED + 12)
# The frog on its leaf in the front on the left, turned towards the middle;
# shown larger than a real tree frog.
FROG = Subject((-0.85, -3.38, 1.01), facing=-120.0, size=1.45, seed=SEED + 13)
# The two near trunks (the snake's on the left, the bough's on the right).
LEFT_TREE = Subject((-2.55, 0.9, 0.0), seed=SEED + 14)
RIGHT_TREE = Subject((2.75, 0.4, 0.0), seed=SEED + 15)
# Everything else draws from streams of its own.
FOREST_SEED, LIANA_SEED, FOLIAGE_SEED, FIREFLY_SEED = SEED + 1, SEED + 2, SEED + 3, SEED + 5

CAMERA = Vector((0.0, -7.0, 1.55))
CAMERA_AIM = Vector((0.0, 3.0, 1.64))   # straight ahead, a little up
LENS_MM = 50.0
FSTOP = 5.6
FOCUS = (PANTHER.at(0, 0, 0.6) - CAMERA).length

BOUGH_R = 0.13          # the radius of the panther's bough

# The mist: its colour where the moon lights it, how fast it thickens with
# distance (per metre) and where it starts (just in front of the panther).
FOG = (0.011, 0.05, 0.026)
FOG_DENSITY = 0.085
FOG_START = 5.5
# The mist glows this much more near the ground than up in the canopy.
FOG_GROUND_GLOW, FOG_CANOPY_GLOW, CANOPY_Z = 1.3, 0.6, 7.0

MOON = (0.62, 0.76, 1.0)    # the colour of moonlight
MOON_SUN = 0.3              # the moon through the canopy (W/m2)
# The cold skylight from the open canopy over the camera, for the shadows.
SKY_FILL, SKY_FILL_COLOUR = 260.0, (0.35, 0.65, 0.55)


# --- Node helpers -----------------------------------------------------------

class Shader(common.Shader):
    """The common node calls; every surface ends in the mist."""

    def output(self, surface, haze=True):
        """Ends the tree; with `haze`, the camera sees the surface through
        the mist between it and the lens, which glows brighter near the
        ground than up in the canopy."""
        if haze:
            z = self.xyz(self.node("NewGeometry").outputs["Position"])[2]
            glow = self.map(z, 0.0, CANOPY_Z, FOG_GROUND_GLOW, FOG_CANOPY_GLOW)
            surface = self.fogged(surface, FOG, FOG_DENSITY, FOG_START, strength=glow)
        return super().output(surface)


# --- Mesh helpers -----------------------------------------------------------

def tube(bm, points, radii, segments=12, rough=0.0, seed=0.0, mat=0, caps=True):
    """A tube along `points` with a radius for each point; its UV runs around
    in metres (u) and along in metres (v). `rough` dents the surface with
    noise, as bark or knots."""
    uvl = bm.loops.layers.uv.verify()
    n = len(points)
    tangents = [(points[min(i + 1, n - 1)] - points[max(i - 1, 0)]).normalized() for i in range(n)]
    ref = Vector((0, 0, 1)) if abs(tangents[0].z) < 0.9 else Vector((1, 0, 0))
    normal = tangents[0].cross(ref).normalized()
    rings, along = [], [0.0]
    for i in range(1, n):
        along.append(along[-1] + (points[i] - points[i - 1]).length)
    for i, (p, r, t) in enumerate(zip(points, radii, tangents)):
        normal = (normal - t * normal.dot(t)).normalized()
        binormal = t.cross(normal)
        ring = []
        for k in range(segments):
            a = 2 * math.pi * k / segments
            d = normal * math.cos(a) + binormal * math.sin(a)
            rr = r
            if rough:
                q = p + d * r
                rr *= 1.0 + rough * noise.noise(q * 3.0 + Vector((seed, 0, 0))) \
                    + rough * 0.5 * noise.noise(q * 9.0 + Vector((0, seed, 0)))
            ring.append(bm.verts.new(p + d * rr))
        rings.append(ring)
    faces = bridge(bm, rings, mat=mat)
    for f, (i, k) in zip(faces, ((i, k) for i in range(n - 1) for k in range(segments))):
        circ = 2 * math.pi * (radii[i] + radii[i + 1]) / 2
        for loop, (uu, vv) in zip(f.loops, ((k, i), (k + 1, i), (k + 1, i + 1), (k, i + 1))):
            loop[uvl].uv = (uu / segments * circ, along[vv])
    if caps:
        for ring in (rings[0], list(reversed(rings[-1]))):
            f = bm.faces.new(list(reversed(ring)))
            f.material_index = mat
    return rings


def path(rng, start, direction, length, steps, wander=0.15, sag=0.0):
    """A wandering line from `start`: a branch, a liana."""
    pts = [Vector(start)]
    d = Vector(direction).normalized()
    step = length / steps
    for i in range(steps):
        d = (d + Vector((rng.uniform(-1, 1), rng.uniform(-1, 1), rng.uniform(-1, 1))) * wander).normalized()
        d.z -= sag
        d.normalize()
        pts.append(pts[-1] + d * step)
    return pts


# The outline of a leaf: its half-width (of the full width) at t along the
# midrib from the stalk (0) to the tip (1).
LEAF_SHAPES = {
    "lance": lambda t, tip: math.sin(math.pi * min(1.0, t ** tip)) ** 0.8,
    "oval": lambda t, tip: math.sin(math.pi * min(1.0, t ** tip)) ** 0.55,
    # The arrow-head of an elephant ear: broad near the stalk, straight
    # to the tip.
    "heart": lambda t, tip: min(1.0, (t / 0.18) ** 0.6) * (1.0 - t) ** 0.85,
}


def leaf(bm, base, direction, side, length, width, rng, droop=0.25, fold=0.18, segs=8, across=6, mat=0,
         shape="lance", curl=None, arch=None):
    """A leaf from its stalk at `base` along `direction`, its blade spread
    towards `side`: folded along the midrib (`fold`), cupped (`curl`),
    arching up and then drooping towards its tip and rippled at the edges.
    UV: across 0..1, along 0..1."""
    uvl = bm.loops.layers.uv.verify()
    d = Vector(direction).normalized()
    sd = Vector(side) - d * Vector(side).dot(d)
    sd.normalize()
    up = d.cross(sd)
    if up.z < 0:
        up = -up
    outline = LEAF_SHAPES[shape]
    ripple_phase = rng.uniform(0, 6.28)
    ripple = rng.uniform(0.0, 0.06)
    twist = rng.uniform(-0.25, 0.25)
    tip = rng.uniform(0.7, 0.9)
    curl = rng.uniform(-0.1, 0.35) if curl is None else curl
    arch = rng.uniform(0.0, 0.12) if arch is None else arch
    grid = []
    for i in range(segs + 1):
        t = i / segs
        w = width * outline(t, tip)
        row = []
        for j in range(-across // 2, across // 2 + 1):
            s = j / (across // 2)
            p = base + d * (length * t) + sd * (s * w * 0.5)
            p += up * (fold * abs(s) * w * 0.5 + curl * s * s * w * 0.5
                       + ripple * width * math.sin(ripple_phase + t * 9.0) * abs(s) + twist * s * w * 0.5 * t
                       + arch * length * math.sin(math.pi * t))
            p.z -= droop * length * t * t
            row.append(bm.verts.new(p))
        grid.append(row)
    for i in range(segs):
        for j in range(across):
            f = bm.faces.new((grid[i][j], grid[i][j + 1], grid[i + 1][j + 1], grid[i + 1][j]))
            f.material_index = mat
            for loop, (jj, ii) in zip(f.loops, ((j, i), (j + 1, i), (j + 1, i + 1), (j, i + 1))):
                loop[uvl].uv = (jj / across, ii / segs)


def frond(bm, rng, base, direction, length, leaflet=0.3, pairs=14, droop=0.45, mat=0):
    """A palm frond: a stalk arching out from `base` and drooping, with
    pairs of narrow leaflets along it that shorten towards its tip."""
    d = Vector(direction).normalized()
    side = d.cross(Vector((0, 0, 1)))
    if side.length < 1e-3:
        side = Vector((1, 0, 0))
    side.normalize()
    pts = []
    steps = pairs + 4
    for i in range(steps + 1):
        t = i / steps
        pts.append(Vector(base) + d * (length * t) - Vector((0, 0, droop * length * t * t)))
    tube(bm, pts, [0.012 * length * (1.0 - 0.8 * i / steps) for i in range(steps + 1)], 5, mat=mat)
    for i in range(4, steps):
        t = i / steps
        along = (pts[i + 1] - pts[i]).normalized()
        for sgn in (-1, 1):
            out = (side * sgn + along * 0.8 + Vector((0, 0, -0.35 - 0.5 * t))).normalized()
            ln = leaflet * length * (1.05 - 0.75 * t) * rng.uniform(0.85, 1.1)
            leaf(bm, pts[i], out, along, ln, ln * 0.14, rng, droop=0.35, fold=0.35, segs=4, across=2, mat=mat,
                 curl=0.0, arch=0.04)


# --- Metaball helpers -------------------------------------------------------

# A metaball's surface lies where the summed field reaches the threshold; for
# one element of stiffness 2 at threshold 0.6 that is 0.575 of its radius.
REACH = 1.0 / 0.575


def metaball(name, resolution=0.012):
    mb = bpy.data.metaballs.new(name)
    mb.resolution = resolution * 2
    mb.render_resolution = resolution
    mb.threshold = 0.6
    return mb


def blob(mb, co, semi, rot=None, stiffness=2.0, negative=False):
    """An ellipsoid with about the given semi-axes; a negative one carves a
    hollow (an eye socket, a nostril) out of what is around it."""
    el = mb.elements.new(type="ELLIPSOID")
    el.co = co
    el.radius = REACH
    el.size_x, el.size_y, el.size_z = semi
    el.stiffness = stiffness
    el.use_negative = negative
    if rot is not None:
        el.rotation = rot
    return el


def bone(mb, a, b, r, stiffness=2.0):
    """A capsule from a to b of about radius r."""
    a, b = Vector(a), Vector(b)
    el = mb.elements.new(type="CAPSULE")
    el.co = (a + b) / 2
    el.radius = r * REACH
    el.size_x = max((b - a).length / 2, 0.001)
    el.rotation = Vector((1, 0, 0)).rotation_difference((b - a).normalized())
    el.stiffness = stiffness
    return el


def limb(mb, joints, radii, stiffness=2.0):
    for a, b, r in zip(joints, joints[1:], radii):
        bone(mb, a, b, r, stiffness)


class Frame:
    """A local frame inside a body (a head turned, tilted and sized): `at`
    places a point, `semi` sizes an element's semi-axes, `rot` turns the
    element with it."""

    def __init__(self, origin, rot, scale=1.0):
        self.origin, self.rot, self.scale = Vector(origin), rot, scale

    def at(self, x, y, z):
        return self.origin + self.rot @ (Vector((x, y, z)) * self.scale)

    def semi(self, a, b, c):
        return (a * self.scale, b * self.scale, c * self.scale)


def paw(mb, heel, forward, width, toes=4, toe_r=None, turn=None):
    """A cat's or ape's foot resting on the ground at `heel` (its sole at the
    heel's z), pointing along `forward` (a local xy direction): a pad and a
    row of toes across its front."""
    fwd = Vector((forward[0], forward[1], 0.0)).normalized()
    across = Vector((fwd.y, -fwd.x, 0.0))
    rot = Vector((0, 1, 0)).rotation_difference(fwd)
    toe_r = toe_r or width * 0.22
    h = Vector(heel)
    blob(mb, h + fwd * width * 0.45 + Vector((0, 0, width * 0.32)), (width * 0.5, width * 0.62, width * 0.3), rot)
    for k in range(toes):
        s = (k - (toes - 1) / 2) / max(1, toes - 1)
        c = h + fwd * (width * (1.05 - 0.25 * abs(s) * 2)) + across * (s * width * 0.78) + Vector((0, 0, toe_r))
        blob(mb, c, (toe_r, toe_r * 1.25, toe_r * 0.95), rot)


# --- Materials --------------------------------------------------------------

def bark_material(name, dark, light, moss=0.5):
    """Bark on tube UVs (metres around and along): furrows along the wood,
    lichen and moss in patches."""
    s = Shader(name)
    uv = s.node("TexCoord").outputs["UV"]
    obj = s.node("TexCoord").outputs["Object"]
    rnd = s.node("ObjectInfo").outputs["Random"]
    furrow_vec = s.node("Mapping", uv, Scale=(14.0, 1.6, 1.0)).outputs[0]
    warp = s.node("TexNoise", uv, Scale=3.0, Detail=4).outputs["Fac"]
    furrows = s.node("TexWave", s.mix(0.3, furrow_vec, warp, "LINEAR_LIGHT"), wave_type="BANDS",
                     bands_direction="X", Scale=1.0, Distortion=6.0, **{"Detail": 4, "Detail Scale": 2.0}).outputs[
        "Fac"]
    cracks = s.node("TexVoronoi", s.node("Mapping", uv, Scale=(9.0, 2.5, 1.0)).outputs[0], Scale=1.0,
                    feature="DISTANCE_TO_EDGE").outputs["Distance"]
    grain = s.node("TexNoise", obj, Scale=40.0, Detail=6, Roughness=0.7).outputs["Fac"]
    height = s.math("ADD", s.math("MULTIPLY", furrows, 0.6), s.math("MULTIPLY", s.map(cracks, 0.0, 0.08), 0.5))
    height = s.math("ADD", height, s.math("MULTIPLY", grain, 0.3))
    col = s.ramp(s.math("ADD", s.math("MULTIPLY", height, 0.7), s.math("MULTIPLY", rnd, 0.2)),
                 [(0.2, dark), (0.9, light)])
    # Moss and lichen: greenish and pale patches, more on top.
    top = s.map(s.node("SeparateXYZ", s.node("NewGeometry").outputs["Normal"]).outputs[2], -0.2, 0.8)
    patches = s.node("TexNoise", obj, Scale=2.5, Detail=5, Roughness=0.6).outputs["Fac"]
    moss_fac = s.math("MULTIPLY", s.map(s.math("ADD", patches, s.math("MULTIPLY", top, 0.25)), 0.55, 0.75), moss)
    moss_col = s.mix(s.node("TexNoise", obj, Scale=90.0).outputs["Fac"], (0.02, 0.05, 0.012), (0.06, 0.09, 0.02))
    col = s.mix(moss_fac, col, moss_col)
    lichen = s.map(s.node("TexVoronoi", obj, Scale=7.0, feature="F1").outputs["Distance"], 0.12, 0.05)
    lichen = s.math("MULTIPLY", lichen, s.map(s.node("TexNoise", obj, Scale=1.3).outputs["Fac"], 0.5, 0.65))
    col = s.mix(s.math("MULTIPLY", lichen, 0.6), col, (0.22, 0.24, 0.2))
    bsdf = s.node("BsdfPrincipled", **{"Base Color": col, "Roughness": 0.85, "Specular": 0.3,
                                        "Normal": s.bump(height, 0.35, 0.03)})
    return s.output(bsdf)


def leaf_material(name, dark, light, glossy=0.35, translucent=0.25, specular=0.3):
    """Leaves on leaf UVs: each leaf's colour drawn from its own random
    value, a pale midrib, paired side veins, blemishes and dry edges."""
    s = Shader(name)
    uv = s.node("TexCoord").outputs["UV"]
    sep = s.node("SeparateXYZ", uv)
    u, v = sep.outputs[0], sep.outputs[1]
    rnd = s.node("NewGeometry").outputs["Random Per Island"]
    off = s.math("ABSOLUTE", s.math("SUBTRACT", u, 0.5))
    midrib = smooth_pulse(s, off, 0.0, 0.035)
    side = s.math("FRACT", s.math("MULTIPLY", s.math("SUBTRACT", v, s.math("MULTIPLY", off, 0.9)),
                                  s.math("ADD", 9.0, s.math("MULTIPLY", rnd, 5.0))))
    veins = s.math("MULTIPLY", smooth_pulse(s, side, 0.5, 0.06), s.map(off, 0.45, 0.3))
    blotch = s.node("TexNoise", s.node("TexCoord").outputs["Object"], Scale=6.0, Detail=4).outputs["Fac"]
    hue = s.math("ADD", s.math("MULTIPLY", rnd, 0.8), s.math("MULTIPLY", blotch, 0.4))
    col = s.ramp(hue, [(0.1, dark), (0.55, tuple((a + b) / 2 for a, b in zip(dark, light))), (0.95, light)])
    col = s.mix(s.math("MULTIPLY", s.math("ADD", midrib, s.math("MULTIPLY", veins, 0.6)), 0.45), col,
                (0.3, 0.38, 0.12))
    # Dry, yellowed edges and holes of insects on some leaves.
    edge = s.math("MULTIPLY", s.map(off, 0.36, 0.5), s.math("GREATER_THAN", rnd, 0.7))
    spots = s.map(s.node("TexVoronoi", uv, Scale=14.0, feature="F1").outputs["Distance"], 0.12, 0.05)
    spots = s.math("MULTIPLY", spots, s.math("GREATER_THAN", s.math("FRACT", s.math("MULTIPLY", rnd, 7.0)), 0.6))
    col = s.mix(s.math("MINIMUM", 1.0, s.math("ADD", edge, spots)), col, (0.16, 0.12, 0.03))
    height = s.math("SUBTRACT", 0.0, s.math("ADD", midrib, s.math("MULTIPLY", veins, 0.5)))
    bsdf = s.node("BsdfPrincipled", **{"Base Color": col, "Roughness": s.math("ADD", glossy, s.math(
        "MULTIPLY", blotch, 0.25)), "Specular": specular, "Normal": s.bump(height, 0.25, 0.01)})
    trans = s.node("BsdfTranslucent", s.mix(0.3, col, (0.25, 0.45, 0.05), "MULTIPLY"))
    return s.output(s.node("MixShader", translucent, bsdf, trans))


def fur_material(name, dark, light, sheen=1.0, streak=(40.0, 160.0, 160.0), rosettes=False):
    """Short fur: a dark base, a fine grain of strands along the body's flow
    (object coordinates stretched by `streak`) that varies the sheen, the
    roughness and, very little, the colour; a soft fuzz where the surface
    turns away from the camera, and a strong sheen that catches the light at
    grazing angles. A black panther's rosettes are a difference of sheen, so
    they show only where the rim light catches the coat."""
    s = Shader(name)
    obj = s.node("TexCoord").outputs["Object"]
    flow = s.node("Mapping", obj, Scale=streak).outputs[0]
    strands = s.node("TexNoise", flow, Scale=1.0, Detail=3, Roughness=0.6).outputs["Fac"]
    # Finer strands, a wave along the flow warped by the coarse ones, for
    # the comb lines of the coat.
    combed = s.node("TexWave", s.mix(0.4, flow, strands, "LINEAR_LIGHT"), wave_type="BANDS", bands_direction="Z",
                    Scale=0.35, Distortion=3.0, **{"Detail": 2, "Detail Scale": 1.5}).outputs["Fac"]
    tufts = s.node("TexNoise", obj, Scale=12.0, Detail=3).outputs["Fac"]
    hair = s.math("ADD", s.math("MULTIPLY", strands, 0.45), s.math("MULTIPLY", combed, 0.3))
    hair = s.math("ADD", hair, s.math("MULTIPLY", tufts, 0.25))
    col = s.mix(hair, dark, light)
    sheen_amount = s.map(hair, 0.2, 0.8, sheen * 0.55, sheen * 1.25)
    if rosettes:
        cells = s.node("TexVoronoi", obj, Scale=14.0, feature="F1", Randomness=0.8).outputs["Distance"]
        ring = smooth_pulse(s, cells, 0.3, 0.08)
        col = s.mix(s.math("MULTIPLY", ring, 0.25), col, (0.004, 0.0035, 0.003))
        sheen_amount = s.math("MULTIPLY", sheen_amount, s.math("SUBTRACT", 1.0, s.math("MULTIPLY", ring, 0.6)))
    rough = s.map(hair, 0.2, 0.8, 0.62, 0.48)
    # No bump: on the rim, where the light grazes the fur, bent normals
    # only sparkle; plain GGX, as the multiple-scattering one is noisy.
    bsdf = s.node("BsdfPrincipled", distribution="GGX", **{"Base Color": col, "Roughness": rough, "Specular": 0.45,
                                                           "Sheen": sheen_amount, "Sheen Tint": 0.0})
    # The fuzz: the tips of the hairs at the silhouette scatter a little
    # of the light, a soft velvet over the coat's outline.
    edge = s.math("POWER", s.node("LayerWeight", Blend=0.5).outputs["Facing"], 3.0)
    velvet = s.node("BsdfVelvet", s.mix(hair, (0.05, 0.05, 0.055), (0.09, 0.09, 0.1)), Sigma=0.6)
    return s.output(s.node("MixShader", s.math("MULTIPLY", edge, 0.5), bsdf, velvet))


def glossy_material(name, colour, rough=0.1, emit=None, strength=0.0):
    s = Shader(name)
    bsdf = s.node("BsdfPrincipled", **{"Base Color": colour, "Roughness": rough, "Specular": 0.8})
    if emit is not None:
        bsdf = s.node("AddShader", bsdf, s.node("Emission", emit, strength))
    return s.output(bsdf)



def gorilla_material():
    """A silverback's coat: long black hair, the saddle of his back grey,
    and the bare face and fingers of black leathery skin, a little glossy
    (where his object coordinates lie in front of the brow)."""
    s = Shader("gorilla")
    obj = s.node("TexCoord").outputs["Object"]
    x, y, z = s.xyz(obj)
    strands = s.node("TexNoise", s.node("Mapping", obj, Scale=(90.0, 90.0, 5.0)).outputs[0], Scale=1.0, Detail=4,
                     Roughness=0.7).outputs["Fac"]
    tufts = s.node("TexNoise", obj, Scale=9.0, Detail=3).outputs["Fac"]
    hair = s.mix(s.math("ADD", s.math("MULTIPLY", strands, 0.7), s.math("MULTIPLY", tufts, 0.3)),
                 (0.006, 0.0055, 0.0055), (0.03, 0.028, 0.027))
    # The silver saddle: the lower back, above the flanks, behind the
    # shoulders.
    saddle = s.math("MULTIPLY", smooth_pulse(s, y, -0.15, 0.45), s.map(z, 0.7, 0.95))
    saddle = s.math("MULTIPLY", saddle, s.map(tufts, 0.3, 0.6, 0.6, 1.0))
    col = s.mix(saddle, hair, s.mix(strands, (0.1, 0.1, 0.1), (0.2, 0.2, 0.19)))
    face = s.node("VectorMath", obj, GORILLA_FACE, operation="DISTANCE").outputs["Value"]
    skin = s.map(face, 0.15, 0.1)
    col = s.mix(skin, col, (0.006, 0.0055, 0.0055))
    bsdf = s.node("BsdfPrincipled", **{"Base Color": col, "Roughness": s.map(skin, 0.0, 1.0, 0.6, 0.55),
                                        "Specular": 0.4, "Sheen": s.map(skin, 0.0, 1.0, 0.35, 0.0),
                                        "Sheen Tint": 0.0, "Normal": s.bump(strands, 0.45, 0.012)})
    return s.output(bsdf)


def eye_material(name, iris, glow):
    """A wet eye: its iris colour, a faint glow of light thrown back from
    inside it (`glow`) and a mirror of a surface that catches the lamps."""
    s = Shader(name)
    bsdf = s.node("BsdfPrincipled", **{"Base Color": iris, "Roughness": 0.08, "Specular": 0.9,
                                        "Emission": iris, "Emission Strength": glow, "Clearcoat": 1.0,
                                        "Clearcoat Roughness": 0.05})
    return s.output(bsdf)

# --- The forest -------------------------------------------------------------

def trunk(rng, bm, x, y, radius, height, lean=(0.0, 0.0), roots=True, segments=20):
    """A trunk from the ground up out of the picture, with buttress roots."""
    pts, radii = [], []
    steps = 16
    for i in range(steps + 1):
        t = i / steps
        z = -0.3 + height * t
        pts.append(Vector((x + lean[0] * t * height + 0.08 * math.sin(t * 5 + x),
                           y + lean[1] * t * height, z)))
        radii.append(radius * (1.0 + (0.9 * (1 - t / 0.12) ** 2 if t < 0.12 else 0.0)) * (1 - 0.25 * t))
    tube(bm, pts, radii, segments, rough=0.12, seed=x * 7 + y)
    if roots:
        for k in range(rng.randint(3, 5)):
            a = rng.uniform(0, 2 * math.pi)
            d = Vector((math.cos(a), math.sin(a), 0))
            rpts = [Vector((x, y, 0.5 + rng.uniform(0, 0.5))) + d * radius * 0.5]
            rpts.append(Vector((x, y, 0.15)) + d * radius * 1.4)
            rpts.append(Vector((x, y, -0.05)) + d * radius * rng.uniform(2.2, 3.0))
            tube(bm, rpts, [radius * 0.45, radius * 0.3, radius * 0.12], 10, rough=0.2, seed=k)


def bough_top(ly):
    """The height of the top of the panther's bough over the panther's
    origin, at ly along it (panther coordinates): level under its paws,
    rising towards the trunk behind it and sagging at its free end."""
    rise = max(0.0, (-ly - 0.75) / 1.85)
    sag = max(0.0, (ly - 0.75) / 0.95)
    return 0.12 * rise * rise - 0.07 * sag * sag


def bough_radius(ly):
    t = (ly + 2.6) / 4.3
    return BOUGH_R * (2.2 if t < 0.05 else 1.5 - 0.8 * t)


def snake_branch(x):
    """The axis of the snake's branch at x along it (snake coordinates):
    rising a little from the left trunk out to its thin end."""
    return Vector((x, 0.02 * math.sin(x * 2.0), -0.06 + 0.05 * (x + 1.2) - 0.03 * (x + 1.2) ** 2 / 2.0))


def snake_branch_radius(x):
    return 0.1 - 0.05 * (x + 1.2) / 1.95


def build_forest():
    bark = bark_material("bark", (0.025, 0.02, 0.015), (0.16, 0.13, 0.1))
    bark_pale = bark_material("pale bark", (0.04, 0.04, 0.035), (0.25, 0.24, 0.2), moss=0.8)
    bm = bmesh.new()
    # The near trunks: the snake's tree on the left, the bough's on the right.
    trunk(LEFT_TREE.rng(), bm, *LEFT_TREE.position[:2], 0.42, 7.0, lean=(0.02, 0.0))
    trunk(RIGHT_TREE.rng(), bm, *RIGHT_TREE.position[:2], 0.36, 7.0, lean=(-0.02, 0.0))
    # The panther's bough, in the panther's coordinates: from inside the
    # right trunk out past the panther's head, thinning towards its end.
    rng = PANTHER.rng()
    lys = [-2.6 + 4.3 * i / 16 for i in range(17)]
    pts = [PANTHER.at(0.2 * (1 - t) - 0.05 * t + 0.1 * math.sin(t * 3) - 0.1, ly, bough_top(ly) - bough_radius(ly))
           for ly, t in ((ly, (ly + 2.6) / 4.3) for ly in lys)]
    tube(bm, pts, [bough_radius(ly) for ly in lys], 16, rough=0.06, seed=3.0)
    # A side twig off the bough's end, hanging.
    tw = path(rng, pts[16], (-0.5, -0.2, -0.6), 0.8, 6, 0.2)
    tube(bm, tw, [0.04 * (1 - i / 7) + 0.008 for i in range(7)], 8, rough=0.1)
    # The snake's branch, in the snake's coordinates: from inside the left
    # trunk out through the coils to a thin end that bends away.
    rng = SNAKE.rng()
    xs = [-1.2 + 1.95 * i / 12 for i in range(13)]
    branch = [SNAKE.matrix() @ snake_branch(x) for x in xs]
    tip = path(rng, branch[-1], (0.6, 0.6, -0.1), 0.8, 6, 0.12)
    tube(bm, branch + tip[1:], [snake_branch_radius(x) for x in xs] + [0.045 - 0.0055 * i for i in range(1, 7)],
         12, rough=0.1, seed=5.0)
    twig = path(rng, branch[2], (0.1, -0.3, 1.0), 0.6, 5, 0.2)
    tube(bm, twig, [0.025 - 0.004 * i for i in range(6)], 8, rough=0.1)
    snake_twigs = tip[2:] + twig[2:]
    bm_to_object(bm, "near trunks", [bark])
    # Trunks behind, fading into the mist; none right behind the panther or
    # the gorilla, which stand out against the lit mist.
    rng = random.Random(FOREST_SEED)
    bm = bmesh.new()
    keep_clear = [((Vector(s.position) - CAMERA).x / (Vector(s.position) - CAMERA).y, half)
                  for s, half in ((PANTHER, 0.075), (GORILLA, 0.045))]
    for k in range(30):
        y = rng.uniform(3.0, 26.0)
        spread = 1.0 + y * 0.55
        x = rng.uniform(-spread, spread)
        slope = (x - CAMERA.x) / (y - CAMERA.y)
        if y < 18 and any(abs(slope - c) < half for c, half in keep_clear):
            continue
        tube_r = rng.uniform(0.12, 0.45) * (1 + y / 25)
        trunk(rng, bm, x, y, tube_r, 14.0, lean=(rng.uniform(-0.03, 0.03), 0.0), roots=y < 12, segments=12)
    bm_to_object(bm, "far trunks", [bark_pale])
    return branch, snake_twigs


# How far (in the picture, as x over the depth from the camera) a liana
# keeps from the gorilla's middle when it hangs in front of him.
GORILLA_CLEAR = 0.07


def in_front_of(subject, pts, clear=GORILLA_CLEAR):
    """Whether a line of points crosses in front of a subject, near its
    middle in the picture and nearer the camera."""
    centre = Vector(subject.position) - CAMERA
    return any(abs((p - CAMERA).x / (p - CAMERA).y - centre.x / centre.y) < clear and p.y < subject.position[1]
               and 0.2 < p.z - subject.position[2] < 1.6 for p in pts)


def build_lianas():
    """Lianas hanging from the canopy and looping between the trees."""
    rng = random.Random(LIANA_SEED)
    mat = bark_material("liana", (0.03, 0.03, 0.02), (0.13, 0.12, 0.08), moss=0.3)
    bm = bmesh.new()
    for k in range(14):
        x = rng.uniform(-3.5, 3.5)
        y = rng.uniform(-0.5, 8.0)
        top = Vector((x, y, 6.0))
        low = rng.uniform(-0.5, 2.0)
        n = 14
        swing = rng.uniform(-0.6, 0.6)
        pts = [top + Vector((swing * math.sin(math.pi * i / n) + 0.05 * math.sin(i * 1.7 + k),
                             0.03 * math.cos(i * 1.3 + k), -(6.0 - low) * i / n)) for i in range(n + 1)]
        r = rng.uniform(0.012, 0.03)
        if in_front_of(GORILLA, pts):
            continue
        tube(bm, pts, [r * min(1.0, (n + 0.5 - i) / 4) for i in range(n + 1)], 6, rough=0.2, seed=k)
    # A loop of liana sagging between the near trunks over the bough.
    a, b = LEFT_TREE.at(0.25, 0.3, 4.2), RIGHT_TREE.at(-0.15, 0.2, 4.5)
    pts = [a + (b - a) * (i / 20) - Vector((0, 0, 1.6 * math.sin(math.pi * i / 20))) for i in range(21)]
    tube(bm, pts, [0.025] * 21, 8, rough=0.2, seed=9.0)
    bm_to_object(bm, "lianas", [mat])


def plant(rng, bm, base, count, length, width, spread=1.0, rise=(0.3, 1.0), droop=0.3, mat=0, facing=None,
          shape="lance"):
    """A clump of leaves on stalks from one point."""
    for _ in range(count):
        a = rng.uniform(0, 2 * math.pi) if facing is None else facing + rng.uniform(-spread, spread)
        d = Vector((math.cos(a), math.sin(a), rng.uniform(*rise)))
        ln = length * rng.uniform(0.7, 1.2)
        side = Vector((-math.sin(a), math.cos(a), rng.uniform(-0.3, 0.3)))
        stalk = Vector(base) + d.normalized() * ln * rng.uniform(0.1, 0.5)
        leaf(bm, stalk, d, side, ln, width * ln / length * rng.uniform(0.8, 1.2), rng, droop=droop * rng.uniform(
            0.6, 1.4), fold=rng.uniform(0.05, 0.35), mat=mat, shape=shape)


def palm(rng, bm, base, count, length, mat=0, lean=(0.0, 0.0)):
    """A young palm: fronds fanning out from one crown."""
    for _ in range(count):
        a = rng.uniform(0, 2 * math.pi)
        d = Vector((math.cos(a) + lean[0], math.sin(a) + lean[1], rng.uniform(0.5, 1.6)))
        frond(bm, rng, base, d, length * rng.uniform(0.75, 1.15), droop=rng.uniform(0.3, 0.6), mat=mat)


def build_foliage(twigs):
    """Undergrowth, leaves on the trunks and boughs, palms and the canopy:
    elephant ears, oval and lance leaves, palm fronds and ferns."""
    rng = random.Random(FOLIAGE_SEED)
    broad = leaf_material("broad leaves", (0.012, 0.04, 0.012), (0.07, 0.16, 0.04), glossy=0.5)
    fern = leaf_material("narrow leaves", (0.02, 0.05, 0.015), (0.1, 0.18, 0.05), glossy=0.55, translucent=0.35)
    dark = leaf_material("far leaves", (0.01, 0.03, 0.015), (0.04, 0.09, 0.04), glossy=0.55)
    # The leaves in front are out of focus and large: matt enough that
    # their glints make no grain.
    front = leaf_material("front leaves", (0.01, 0.035, 0.01), (0.05, 0.13, 0.03), glossy=0.75, specular=0.12)
    bm = bmesh.new()
    # Big leaves in the front corners, out of focus: elephant ears on the
    # right, a palm on the left.
    plant(rng, bm, (1.7, -2.9, -0.2), 5, 1.3, 0.8, rise=(0.4, 1.1), droop=0.3, shape="heart")
    plant(rng, bm, (0.9, -2.2, 0.0), 6, 1.2, 0.5, rise=(0.3, 1.0), droop=0.3, shape="oval")
    plant(rng, bm, (-1.7, -3.0, -0.2), 5, 1.5, 0.6, rise=(0.4, 1.4), droop=0.35)
    plant(rng, bm, (-0.6, -1.8, 0.0), 6, 1.1, 0.5, rise=(0.3, 1.0), droop=0.3, shape="heart")
    palm(rng, bm, Vector((-2.3, -2.4, 0.9)), 7, 1.6)
    bm_to_object(bm, "front leaves", [front])
    bm = bmesh.new()
    # Undergrowth along the forest floor.
    for k in range(30):
        x = rng.uniform(-3.2, 3.5)
        y = rng.uniform(-1.0, 5.0)
        plant(rng, bm, (x, y, -0.05), rng.randint(5, 9), rng.uniform(0.5, 1.0), rng.uniform(0.25, 0.45),
              rise=(0.2, 1.2), shape=rng.choice(("lance", "oval", "heart")))
    # Leaves in front of the gorilla's bank, low enough to show his arms.
    for k in range(6):
        base = GORILLA.at(rng.uniform(-0.9, 0.9), rng.uniform(-0.4, 0.6) - 0.0, 0.0) + Vector((0, -0.8, -0.5))
        plant(rng, bm, base, 6, rng.uniform(0.45, 0.7), 0.3, facing=-math.pi / 2, spread=1.3, rise=(0.3, 1.2),
              shape="oval")
    # Bushes in the middle distance, between the trunks behind.
    for k in range(24):
        y = rng.uniform(4.0, 10.0)
        spread = 1.5 + y * 0.45
        plant(rng, bm, (rng.uniform(-spread, spread), y, rng.uniform(-0.1, 1.8)), rng.randint(6, 12),
              rng.uniform(0.5, 1.1), rng.uniform(0.25, 0.45), rise=(-0.2, 1.2),
              shape=rng.choice(("lance", "oval")))
    # Leaves growing on the trunks and the bough.
    for k in range(10):
        for tree, off in ((LEFT_TREE, 0.35), (RIGHT_TREE, 0.3)):
            plant(rng, bm, tree.at(rng.choice((-1, 1)) * off, -0.3, rng.uniform(1.5, 5.0)), 4, 0.45, 0.22,
                  rise=(-0.2, 0.6), shape="heart")
    # Leaves on the snake's twigs.
    for p in twigs:
        plant(rng, bm, p, 2, 0.3, 0.13, rise=(-0.3, 0.8), droop=0.3, shape="oval")
    bm_to_object(bm, "broad leaves", [broad])
    # Long narrow leaves hanging from the canopy into the top of the picture,
    # palms behind and ferns on the floor.
    bm = bmesh.new()
    for k in range(110):
        x = rng.uniform(-4.0, 4.0)
        y = rng.uniform(-1.0, 5.0)
        z = rng.uniform(3.7, 4.6) + y * 0.2
        a = rng.uniform(0, 2 * math.pi)
        d = Vector((math.cos(a) * 0.6, math.sin(a) * 0.6, -rng.uniform(0.3, 1.0)))
        leaf(bm, Vector((x, y, z)), d, Vector((-math.sin(a), math.cos(a), 0)), rng.uniform(0.4, 0.9),
             rng.uniform(0.08, 0.16), rng, droop=0.2, fold=0.3, across=4)
    for k in range(7):
        y = rng.uniform(2.0, 9.0)
        spread = 1.5 + y * 0.45
        palm(rng, bm, Vector((rng.uniform(-spread, spread), y, rng.uniform(0.6, 1.8))), rng.randint(6, 9),
             rng.uniform(1.2, 1.8))
    for k in range(14):
        base = Vector((rng.uniform(-3.5, 3.5), rng.uniform(0.5, 5.0), -0.05))
        for j in range(rng.randint(4, 7)):
            a = rng.uniform(0, 2 * math.pi)
            frond(bm, rng, base, Vector((math.cos(a), math.sin(a), rng.uniform(0.6, 1.4))), rng.uniform(0.5, 0.9),
                  leaflet=0.22, pairs=10, droop=0.5)
    bm_to_object(bm, "narrow leaves", [fern])
    # Far plants in the mist.
    bm = bmesh.new()
    for k in range(40):
        y = rng.uniform(5.0, 20.0)
        spread = 2.0 + y * 0.5
        plant(rng, bm, (rng.uniform(-spread, spread), y, -0.1), rng.randint(5, 9), rng.uniform(0.6, 1.3), 0.4,
              rise=(0.2, 1.2), shape=rng.choice(("lance", "oval", "heart")))
    # Canopy clumps high in the far trees.
    for k in range(30):
        y = rng.uniform(4.0, 20.0)
        spread = 2.0 + y * 0.5
        plant(rng, bm, (rng.uniform(-spread, spread), y, rng.uniform(4.5, 7.0)), rng.randint(6, 10),
              rng.uniform(0.6, 1.2), 0.35, rise=(-0.6, 0.6), droop=0.4)
    bm_to_object(bm, "far leaves", [dark])


def build_ground():
    s = Shader("forest floor")
    obj = s.node("TexCoord").outputs["Object"]
    litter = s.node("TexVoronoi", obj, Scale=9.0, feature="F1").outputs["Color"]
    n = s.node("TexNoise", obj, Scale=4.0, Detail=6).outputs["Fac"]
    col = s.mix(0.6, s.ramp(n, [(0.3, (0.008, 0.008, 0.004)), (0.7, (0.03, 0.03, 0.012))]), litter, "MULTIPLY")
    bsdf = s.node("BsdfPrincipled", **{"Base Color": col, "Roughness": 0.8,
                                        "Normal": s.bump(s.node("TexVoronoi", obj, Scale=9.0, feature="F1").outputs[
                                            "Distance"], 0.6, 0.05)})
    s.output(bsdf)
    bm = bmesh.new()
    bmesh.ops.create_grid(bm, x_segments=60, y_segments=60, size=30.0)
    for v in bm.verts:
        v.co.y += 15.0
        v.co.z = -0.05 + 0.25 * noise.noise(v.co * 0.3)
    bm_to_object(bm, "ground", [s.mat])


def build_sky():
    """The mist far behind the trees, lit by the moon from above and behind
    on the left; the world has its colour where this ends."""
    s = Shader("haze")
    gen = s.node("TexCoord").outputs["Generated"]
    sep = s.node("SeparateXYZ", gen)
    glow = s.map(s.node("VectorMath", gen, (0.42, 0.0, 0.75), operation="DISTANCE").outputs["Value"], 0.0, 0.6,
                 1.0, 0.0)
    mottled = s.node("TexNoise", gen, Scale=6.0, Detail=4).outputs["Fac"]
    col = s.mix(s.math("MULTIPLY", glow, s.math("ADD", 0.7, s.math("MULTIPLY", mottled, 0.6))), FOG,
                (0.07, 0.19, 0.12))
    col = s.mix(s.map(sep.outputs[1], 0.3, 0.0), col, (0.01, 0.025, 0.02))
    s.output(s.node("Emission", col, 1.0), haze=False)
    bm = bmesh.new()
    bmesh.ops.create_grid(bm, x_segments=1, y_segments=1, size=40.0)
    ob = bm_to_object(bm, "haze", [s.mat], location=(0, 40.0, 10.0), rotation=(math.radians(90), 0, 0))
    hide_from_light(ob)


# The shaft of moonlight through the gap over the panther, in the panther's
# coordinates (local +x is away from the camera): from the canopy high
# behind it on the left down to the forest floor behind it.
SHAFT_TOP = (4.2, 1.5, 7.5)
SHAFT_FOOT = (2.4, -0.9, -1.1)
SHAFT_RADII = (0.3, 0.75)
SHAFT_GLOW = 0.06


def build_shaft():
    """The shaft of moonlight: a soft cone that glows where the camera looks
    through most of it (across its middle), fading towards the ground. Only
    the camera sees it, so it costs nothing and makes no grain."""
    s = Shader("moon shaft")
    facing = s.node("LayerWeight", Blend=0.5).outputs["Facing"]
    thick = s.math("POWER", s.math("SUBTRACT", 1.0, facing), 2.5)
    z = s.xyz(s.node("TexCoord").outputs["Generated"])[2]
    fade = s.math("MULTIPLY", s.map(z, 0.0, 0.45), s.map(z, 0.75, 1.0, 1.0, 0.3))
    streaks = s.node("TexNoise", s.node("Mapping", s.node("TexCoord").outputs["Object"], Scale=(6.0, 6.0, 0.2))
                     .outputs[0], Scale=1.0, Detail=2).outputs["Fac"]
    glow = s.math("MULTIPLY", s.math("MULTIPLY", thick, fade), s.map(streaks, 0.3, 0.7, 0.5, 1.2))
    emit = s.node("Emission", (0.55, 0.8, 0.85), s.math("MULTIPLY", glow, SHAFT_GLOW))
    s.output(s.node("AddShader", s.node("BsdfTransparent", (1, 1, 1)), emit), haze=False)
    top, foot = PANTHER.at(*SHAFT_TOP), PANTHER.at(*SHAFT_FOOT)
    length = (top - foot).length
    bm = bmesh.new()
    common.lathe(bm, [(SHAFT_RADII[1], 0.0), (SHAFT_RADII[0], length)], segments=32, close=False)
    ob = bm_to_object(bm, "moon shaft", [s.mat], location=foot)
    ob.matrix_world = Matrix.Translation(foot) @ aimed(top - foot)
    hide_from_light(ob)
    ob.visible_shadow = False


# --- The animals ------------------------------------------------------------

def place(ob, subject):
    """Puts an object built in the subject's coordinates where the subject
    stands."""
    ob.matrix_world = subject.matrix()
    return ob


def eyes(name, frame, centres, radius, material, subject):
    """A pair of eye balls at these points of a head's frame."""
    bm = bmesh.new()
    for c in centres:
        bmesh.ops.create_uvsphere(bm, u_segments=16, v_segments=10, radius=radius,
                                  matrix=Matrix.Translation(frame.at(*c)))
    ob = place(bm_to_object(bm, name, [material]), subject)
    ob.visible_shadow = False
    return ob


# --- Fur --------------------------------------------------------------------

def to_mesh(ob):
    """Turns a metaball object into a mesh object in its place (at the render
    resolution), so that hair can grow on it; keeps its materials."""
    mb = ob.data
    mb.resolution = mb.render_resolution
    depsgraph = bpy.context.evaluated_depsgraph_get()
    me = bpy.data.meshes.new_from_object(ob.evaluated_get(depsgraph))
    name, matrix = ob.name, ob.matrix_world.copy()
    bpy.data.objects.remove(ob)
    bpy.data.metaballs.remove(mb)
    for p in me.polygons:
        p.use_smooth = True
    out = add_object(name, me)
    out.matrix_world = matrix
    return out


def weights(ob, name, weight):
    """A vertex group whose weights `weight(co)` gives for each vertex (in
    the object's own coordinates)."""
    group = ob.vertex_groups.new(name=name)
    for v in ob.data.vertices:
        w = max(0.0, min(1.0, weight(v.co)))
        if w > 0.0:
            group.add([v.index], w, "REPLACE")
    return name


def coat(ob, material, seed, parents, children, length, comb, radius, clump=0.4, rough=0.002,
         density=None, lengths=None):
    """Grows a coat of hair on a mesh animal: `parents` guide strands spread
    evenly over the skin, `children` interpolated between them each, all of
    `length` (metres, in the animal's coordinates) and combed from the skin's
    normal towards `comb` (the animal's coordinates: back and down along the
    body). `density` and `lengths` are weight functions of a skin point that
    thin the coat (a bare face) and shorten it (a sleek head, paws)."""
    ob.data.materials.append(material)
    mod = ob.modifiers.new("fur", "PARTICLE_SYSTEM")
    psys = mod.particle_system
    psys.seed = seed
    st = psys.settings
    st.type = "HAIR"
    st.count = parents
    st.emit_from = "FACE"
    st.use_even_distribution = True
    st.use_modifier_stack = True
    # A hair grows along its start velocity (the normal's share plus the
    # combing), four of its lengths per unit: scaled so that a strand combed
    # halfway down has about `length`.
    speed = length / 4.0 / math.hypot(1.0, Vector(comb).length)
    st.normal_factor = speed
    st.object_align_factor = Vector(comb) * speed
    st.hair_step = 4
    st.display_step = 2
    st.render_step = 3
    st.child_type = "INTERPOLATED"
    st.child_nbr = 2
    st.rendered_child_count = children
    st.virtual_parents = 0.0
    st.clump_factor = clump
    st.clump_shape = -0.3
    st.roughness_1 = rough
    st.roughness_1_size = 1.0
    st.roughness_endpoint = rough * 2.0
    st.roughness_end_shape = 1.0
    st.child_length = 1.0
    st.child_length_threshold = 0.25
    st.material = len(ob.data.materials)
    st.root_radius, st.tip_radius, st.radius_scale = radius, 0.1 * radius, 0.001
    st.use_close_tip = True
    if density is not None:
        psys.vertex_group_density = weights(ob, "fur density", density)
    if lengths is not None:
        psys.vertex_group_length = weights(ob, "fur length", lengths)
    return psys


def hair_material(name, colour, shine, rough, grey=None, grey_colour=(0.2, 0.2, 0.19)):
    """Hair strands: a dark diffuse body and the sheen of the strands, a
    highlight smeared along them (Cycles' hair reflection: sharp across a
    strand, broad along it), a little random in colour from strand to strand.
    The one lobe converges far faster than the full hair model's three, which
    only sparkle at these sample counts. `grey(s, object coordinates)` gives
    where some strands turn grey (a silverback's saddle): there a share of the
    strands, picked at random, are grey."""
    s = Shader(name)
    info = s.node("HairInfo").outputs["Random"]
    col = s.mix(info, colour, [c * 1.6 for c in colour])
    if grey is not None:
        where = grey(s, s.node("TexCoord").outputs["Object"])
        col = s.mix(s.math("MULTIPLY", where, s.math("LESS_THAN", info, 0.7)), col, grey_colour)
    body = s.node("BsdfDiffuse", col)
    gloss = s.node("BsdfHair", component="Reflection", Color=(shine, shine, shine), Offset=math.radians(3.0),
                   RoughnessU=rough, RoughnessV=1.0)
    return s.output(s.node("AddShader", body, gloss))



# Their coats: guide strands over the skin, interpolated strands between
# them, the length of the hair (metres, before the animal's size) and the
# radius of a strand at its root (mm).
PANTHER_FUR_PARENTS, PANTHER_FUR_CHILDREN = 5000, 50
PANTHER_FUR_LENGTH = 0.014
PANTHER_FUR_RADIUS = 0.5
GORILLA_FUR_PARENTS, GORILLA_FUR_CHILDREN = 5000, 30
GORILLA_FUR_LENGTH = 0.05
GORILLA_FUR_RADIUS = 0.6
PANTHER_COAT = (0.006, 0.006, 0.007)   # the colour of the hair itself
GORILLA_COAT = (0.008, 0.0075, 0.0075)


# The panther's head: turned towards the camera (local -x) and tilted down
# a little, watching the player.
PANTHER_HEAD = Frame((-0.03, 0.74, 0.72), Quaternion((0, 0, 1), math.radians(30))
                     @ Quaternion((1, 0, 0), math.radians(-8)), scale=1.15)


def build_panther():
    """A black panther walking to the left along the bough, in its own
    coordinates (forward +y, feet on the bough's top at z = 0): a deep chest,
    shoulder blades and hips that show on its back line, a tucked waist, a
    broad head with cheeks, muzzle, whisker pads, brows and round ears, legs
    in the stride on paws with toes, and a long tail hanging behind the
    bough."""
    mb = metaball("panther", 0.008)
    # Body: ribcage, brisket, waist, loin, haunches.
    blob(mb, (0, 0.30, 0.47), (0.15, 0.26, 0.19))
    blob(mb, (0, 0.43, 0.37), (0.11, 0.12, 0.12))
    blob(mb, (0, 0.02, 0.5), (0.12, 0.26, 0.13))
    blob(mb, (0, -0.2, 0.54), (0.12, 0.18, 0.12))
    blob(mb, (0, -0.38, 0.52), (0.14, 0.19, 0.16))
    # Shoulder blades (the near one raised over its planted leg), hips and
    # the big muscles of the thighs.
    blob(mb, (-0.075, 0.37, 0.6), (0.05, 0.12, 0.1), Quaternion((1, 0, 0), 0.5))
    blob(mb, (0.075, 0.33, 0.57), (0.05, 0.12, 0.1), Quaternion((1, 0, 0), 0.5))
    for sx in (-1, 1):
        blob(mb, (sx * 0.07, -0.36, 0.6), (0.06, 0.12, 0.08))
        blob(mb, (sx * 0.1, -0.34, 0.43), (0.06, 0.15, 0.15), Quaternion((1, 0, 0), -0.4))
    # The loose belly skin that swings between a big cat's hind legs.
    blob(mb, (0, -0.2, 0.42), (0.09, 0.15, 0.06))
    # Neck.
    bone(mb, (0, 0.40, 0.54), (0, 0.62, 0.65), 0.1)
    bone(mb, (0, 0.5, 0.58), (-0.02, 0.69, 0.7), 0.085)
    # Head.
    h, q = PANTHER_HEAD, PANTHER_HEAD.rot
    blob(mb, h.at(0, -0.01, 0.01), h.semi(0.08, 0.085, 0.07), q)                    # cranium
    blob(mb, h.at(0, 0.09, -0.035), h.semi(0.042, 0.05, 0.034), q)                  # muzzle
    bone(mb, h.at(0, 0.03, 0.03), h.at(0, 0.115, -0.004), 0.024 * h.scale)          # bridge of the nose
    blob(mb, h.at(0, 0.136, -0.014), h.semi(0.019, 0.014, 0.014), q)                # nose
    blob(mb, h.at(0, 0.08, -0.075), h.semi(0.03, 0.04, 0.02), q)                    # chin
    blob(mb, h.at(0, -0.02, -0.06), h.semi(0.05, 0.06, 0.05), q)                    # throat and jaw
    for sx in (-1, 1):
        blob(mb, h.at(sx * 0.05, 0.03, -0.025), h.semi(0.045, 0.05, 0.045), q)      # cheeks
        blob(mb, h.at(sx * 0.023, 0.112, -0.045), h.semi(0.026, 0.026, 0.022), q)   # whisker pads
        blob(mb, h.at(sx * 0.033, 0.06, 0.03), h.semi(0.028, 0.025, 0.018), q)      # brows
        blob(mb, h.at(sx * 0.036, 0.088, 0.006), h.semi(0.016, 0.012, 0.011), q, stiffness=1.5, negative=True)
        ear = q @ Quaternion((0, 1, 0), sx * 0.45) @ Quaternion((1, 0, 0), 0.2)
        blob(mb, h.at(sx * 0.056, -0.02, 0.075), h.semi(0.034, 0.012, 0.038), ear)  # ears
    # Legs: the near fore paw planted ahead, the far one lifting behind it;
    # the near hind leg pushing off behind, the far one reaching forward.
    limb(mb, [(-0.08, 0.40, 0.45), (-0.085, 0.32, 0.27), (-0.07, 0.45, 0.08), (-0.07, 0.46, 0.03)],
         [0.068, 0.048, 0.04])
    paw(mb, (-0.07, 0.43, 0.0), (0.0, 1.0), 0.075)
    limb(mb, [(0.08, 0.36, 0.45), (0.085, 0.27, 0.27), (0.075, 0.2, 0.13), (0.075, 0.18, 0.08)],
         [0.068, 0.048, 0.04])
    paw(mb, (0.075, 0.16, 0.045), (0.0, 0.7), 0.07)
    limb(mb, [(-0.09, -0.38, 0.5), (-0.1, -0.22, 0.3), (-0.09, -0.55, 0.15), (-0.08, -0.5, 0.03)],
         [0.085, 0.05, 0.036])
    paw(mb, (-0.08, -0.53, 0.0), (0.0, 1.0), 0.07)
    limb(mb, [(0.09, -0.36, 0.5), (0.1, -0.15, 0.31), (0.09, -0.34, 0.15), (0.085, -0.27, 0.03)],
         [0.085, 0.05, 0.036])
    paw(mb, (0.085, -0.3, 0.0), (0.0, 1.0), 0.07)
    # The tail: down behind the bough and curling up at its end.
    pts = []
    for i in range(14):
        t = i / 13
        pts.append(Vector((0.06 * t, -0.52 - 0.28 * math.sin(t * 2.2) - 0.2 * t,
                           0.52 - 0.85 * math.sin(t * 2.0) + 0.2 * t * t)))
    for i, (a, b) in enumerate(zip(pts, pts[1:])):
        bone(mb, a, b, 0.04 - 0.012 * i / 13)
    fur = fur_material("panther fur", (0.005, 0.005, 0.006), (0.03, 0.028, 0.032), sheen=0.6,
                       streak=(150.0, 22.0, 150.0), rosettes=True)
    mb.materials.append(fur)
    body = to_mesh(place(add_object("panther", mb), PANTHER))
    # A short sleek coat, combed back and down along the body; shorter on
    # the head and the paws. Near black, with the faint sheen of a healthy
    # coat where the rim light grazes it.
    head = PANTHER_HEAD.origin
    coat(body, hair_material("panther hair", PANTHER_COAT, 0.06, 0.25), PANTHER.seed,
         PANTHER_FUR_PARENTS, PANTHER_FUR_CHILDREN, PANTHER_FUR_LENGTH, (0.0, -1.6, -0.6), PANTHER_FUR_RADIUS,
         clump=0.25, rough=0.0015,
         lengths=lambda co: 1.0 - 0.55 * smoothstep(0.2, 0.1, (co - head).length) - 0.5 * smoothstep(0.12, 0.04, co.z))
    # Eyes: amber-green, catching the moon and glowing a little.
    eye = eye_material("panther eye", (0.45, 0.55, 0.08), 1.1)
    eyes("panther eyes", PANTHER_HEAD, [(sx * 0.036, 0.094, 0.007) for sx in (-1, 1)], 0.0125 * PANTHER_HEAD.scale,
         eye, PANTHER)


# The gorilla's head: turned towards the camera and the panther.
GORILLA_HEAD = Frame((0.0, 0.6, 1.2), Quaternion((0, 0, 1), math.radians(38))
                     @ Quaternion((1, 0, 0), math.radians(4)))
# The middle of his bare face, where his skin shows (gorilla coordinates).
GORILLA_FACE = tuple(GORILLA_HEAD.at(0.0, 0.15, -0.05))


def build_gorilla():
    """A silverback on his knuckles on a mossy bank in the undergrowth, in
    his own coordinates (forward +y, feet at z = 0): high shoulders and a
    back sloping to the rump, a long low crest, a heavy brow over sunken eyes,
    a broad nose with nostrils, a muzzle cut by the mouth, long arms on their knuckles and short legs."""
    mb = metaball("gorilla", 0.011)
    blob(mb, (0, 0.28, 1.02), (0.36, 0.3, 0.32))                   # chest and shoulders
    blob(mb, (0, -0.02, 0.78), (0.33, 0.32, 0.3))                  # belly
    blob(mb, (0, -0.38, 0.74), (0.25, 0.2, 0.22))                  # rump
    bone(mb, (0, 0.25, 1.18), (0, -0.35, 0.9), 0.18)               # the back
    blob(mb, (0, 0.38, 1.28), (0.22, 0.18, 0.13))                  # the hump of the neck
    for sx in (-1, 1):
        blob(mb, (sx * 0.33, 0.34, 1.04), (0.15, 0.17, 0.17))      # deltoids
    h, q = GORILLA_HEAD, GORILLA_HEAD.rot
    blob(mb, h.at(0, 0, 0.01), (0.13, 0.13, 0.13), q)                             # cranium
    # The sagittal crest: a long low ridge from over the brow to the back of
    # the skull.
    blob(mb, h.at(0, -0.02, 0.115), (0.035, 0.16, 0.045), q @ Quaternion((1, 0, 0), -0.12))
    # The brow ridge: a heavy shelf over the eyes, jutting forward.
    bone(mb, h.at(-0.09, 0.13, 0.06), h.at(0.09, 0.13, 0.06), 0.036)
    blob(mb, h.at(0, 0.145, 0.062), (0.07, 0.025, 0.02), q)
    blob(mb, h.at(0, 0.13, -0.075), (0.095, 0.07, 0.075), q)                      # muzzle
    blob(mb, h.at(0, 0.172, -0.02), (0.055, 0.032, 0.035), q)                     # nose
    blob(mb, h.at(0, 0.1, -0.15), (0.08, 0.07, 0.045), q)                         # jaw
    for sx in (-1, 1):
        blob(mb, h.at(sx * 0.085, 0.07, -0.04), (0.06, 0.07, 0.07), q)             # cheeks
        blob(mb, h.at(sx * 0.045, 0.15, 0.015), (0.03, 0.02, 0.022), q, stiffness=1.5, negative=True)
        blob(mb, h.at(sx * 0.022, 0.2, -0.035), (0.016, 0.014, 0.012), q, stiffness=1.5, negative=True)
        blob(mb, h.at(sx * 0.13, -0.02, 0.0), (0.02, 0.03, 0.035), q)              # ears
    # The mouth: a wide line cut across the muzzle under the nose.
    blob(mb, h.at(0, 0.2, -0.105), (0.065, 0.02, 0.007), q, stiffness=1.5, negative=True)
    # Arms: the near one reaching forward, the far one behind; each on the
    # knuckles of its folded fingers.
    for sx, ahead in ((-1, 0.12), (1, -0.1)):
        wrist = Vector((sx * 0.38, 0.46 + ahead, 0.15))
        elbow = Vector((sx * 0.43, 0.38 + ahead * 0.6, 0.56))
        limb(mb, [(sx * 0.34, 0.34, 1.02), elbow, wrist], [0.12, 0.1])
        blob(mb, elbow.lerp(Vector((sx * 0.34, 0.34, 1.02)), 0.45), (0.1, 0.11, 0.17))      # biceps
        blob(mb, elbow.lerp(wrist, 0.3) + Vector((sx * 0.02, 0, 0)), (0.11, 0.11, 0.16))   # forearm
        blob(mb, wrist + Vector((0, 0.04, -0.06)), (0.085, 0.075, 0.08))
        for k in range(4):
            x = wrist.x + (k - 1.5) * 0.04
            bone(mb, (x, wrist.y + 0.07, 0.11), (x, wrist.y + 0.1, 0.03), 0.027)
    # Legs: short and thick, the near one pushing off behind.
    for sx, ahead in ((-1, -0.1), (1, 0.12)):
        ankle = Vector((sx * 0.26, -0.36 + ahead, 0.12))
        limb(mb, [(sx * 0.2, -0.38, 0.75), (sx * 0.28, -0.12 + ahead, 0.43), ankle], [0.15, 0.1])
        blob(mb, ankle + Vector((0, 0.09, -0.07)), (0.08, 0.16, 0.05))
    mb.materials.append(gorilla_material())
    body = to_mesh(place(add_object("gorilla", mb), GORILLA))
    # Long shaggy hair on his arms and back, shorter on the chest and head,
    # none on the face and the knuckles; black, the saddle grey.
    face = Vector(GORILLA_FACE)

    def bare(co):
        return smoothstep(0.11, 0.17, (co - face).length) * smoothstep(0.1, 0.16, co.z)

    def shag(co):
        arms = smoothstep(0.25, 0.36, abs(co.x)) * smoothstep(1.05, 0.9, co.z)
        back = smoothstep(0.85, 1.05, co.z) * smoothstep(0.35, 0.1, co.y)
        return 0.45 + 0.55 * max(arms, back)

    def saddle(s, obj):
        x, y, z = s.xyz(obj)
        return s.math("MULTIPLY", smooth_pulse(s, y, -0.15, 0.45), s.map(z, 0.7, 0.95))

    coat(body, hair_material("gorilla hair", GORILLA_COAT, 0.04, 0.35, grey=saddle), GORILLA.seed,
         GORILLA_FUR_PARENTS, GORILLA_FUR_CHILDREN, GORILLA_FUR_LENGTH, (0.0, -0.7, -1.4), GORILLA_FUR_RADIUS,
         clump=0.55, rough=0.006, density=bare, lengths=shag)
    eye = eye_material("gorilla eye", (0.22, 0.1, 0.035), 0.35)
    eyes("gorilla eyes", GORILLA_HEAD, [(sx * 0.045, 0.152, 0.015) for sx in (-1, 1)], 0.016, eye, GORILLA)
    # The bank he stands on: earth and roots under moss.
    rng = GORILLA.rng()
    phase = Vector((rng.uniform(0, 50), rng.uniform(0, 50), 0))
    bm = bmesh.new()
    bmesh.ops.create_icosphere(bm, subdivisions=4, radius=1.0)
    for v in bm.verts:
        v.co = Vector((v.co.x * 0.9, v.co.y * 1.3, v.co.z * 0.72)) * (1.0 + 0.12 * noise.noise(v.co * 2.5 + phase))
        v.co.z -= 0.58
    place(bm_to_object(bm, "bank", [bark_material("bank", (0.01, 0.012, 0.006), (0.05, 0.06, 0.03), moss=1.0)]),
          GORILLA)


# The snake's coils lie round its branch between these two places along it
# (snake coordinates: local +x runs along the branch away from the trunk).
SNAKE_COILS = (-0.45, 0.42)
SNAKE_R = 0.046             # the radius of its body


def build_snake():
    """A green tree snake coiled round its branch, its fore part raised in
    an S towards the panther; built in the snake's coordinates."""
    s = Shader("snake")
    uv = s.node("TexCoord").outputs["UV"]
    sep = s.node("SeparateXYZ", uv)
    scales = s.node("TexVoronoi", uv, Scale=60.0, feature="DISTANCE_TO_EDGE").outputs["Distance"]
    around = s.math("FRACT", s.math("MULTIPLY", sep.outputs[0], 1.0 / (2 * math.pi * 0.035)))
    belly = smooth_pulse(s, around, 0.5, 0.22)
    spots = s.math("MULTIPLY", smooth_pulse(s, around, 0.0, 0.05), s.math("GREATER_THAN", s.node(
        "TexNoise", s.node("CombineXYZ", 0.0, s.math("MULTIPLY", sep.outputs[1], 4.0), 0.0), Scale=3.0).outputs[
        "Fac"], 0.55))
    col = s.mix(s.node("TexNoise", uv, Scale=20.0).outputs["Fac"], (0.08, 0.5, 0.03), (0.25, 0.7, 0.05))
    col = s.mix(belly, col, (0.4, 0.5, 0.1))
    col = s.mix(spots, col, (0.55, 0.6, 0.5))
    col = s.mix(s.map(scales, 0.0, 0.06, 0.6, 0.0), col, (0.01, 0.06, 0.01))
    bsdf = s.node("BsdfPrincipled", **{"Base Color": col, "Roughness": 0.35, "Specular": 0.5,
                                        "Normal": s.bump(s.map(scales, 0.0, 0.05), 0.5, 0.005)})
    s.output(bsdf)
    # The coils: a helix round the branch's axis.
    a0, a1 = snake_branch(SNAKE_COILS[0]), snake_branch(SNAKE_COILS[1])
    axis = (a1 - a0).normalized()
    ref = Vector((0, 0, 1))
    n1 = (ref - axis * ref.dot(axis)).normalized()
    n2 = axis.cross(n1)
    pts = []
    turns, steps = 2.3, 70
    for i in range(steps + 1):
        t = i / steps
        a = -math.pi / 2 + 2 * math.pi * turns * t
        x = SNAKE_COILS[0] + (SNAKE_COILS[1] - SNAKE_COILS[0]) * t
        rr = snake_branch_radius(x) + SNAKE_R * 0.95
        pts.append(snake_branch(x) + (n1 * math.sin(a) + n2 * math.cos(a)) * rr)
    # The tail hangs below the branch, then the coils, then the raised neck.
    tail = [pts[0] + Vector((0.02 * i, -0.01 * i, -0.06 * i - 0.006 * i * i)) for i in range(8, 0, -1)]
    last = pts[-1]
    neck = []
    for i in range(1, 16):
        t = i / 15
        neck.append(last + Vector((0.47 * t, -0.18 * t + 0.08 * math.sin(t * 6.28),
                                   0.28 * math.sin(t * 2.2) - 0.08 * math.sin(t * 6.28))))
    body = tail + pts + neck
    n = len(body)
    radii = []
    for i in range(n):
        t = i / (n - 1)
        radii.append(SNAKE_R * min(1.0, t * 5 + 0.15) * (1.0 - 0.2 * max(0.0, t - 0.85) / 0.15))
    bm = bmesh.new()
    tube(bm, body, radii, 14)
    # The head: a wedge with a rounded snout, looking down to the right.
    d = (body[-1] - body[-3]).normalized()
    d = (d + Vector((0.4, -0.3, -0.5))).normalized()
    q = Vector((1, 0, 0)).rotation_difference(d)
    hv = bmesh.ops.create_uvsphere(bm, u_segments=16, v_segments=10, radius=1.0)["verts"]
    for v in hv:
        x, y, z = v.co
        w = 1.0 - 0.3 * (x + 1) / 2
        v.co = body[-1] + q @ Vector((x * 0.072 + 0.05, y * 0.05 * w, z * 0.032 * w + 0.004))
    place(bm_to_object(bm, "snake", [s.mat]), SNAKE)
    # Its eyes, golden.
    eye = eye_material("snake eye", (0.35, 0.3, 0.02), 0.3)
    bm = bmesh.new()
    side = Vector((0, 0, 1)).cross(d).normalized()
    for sgn in (-1, 1):
        c = body[-1] + d * 0.07 + side * sgn * 0.025 + Vector((0, 0, 0.017))
        bmesh.ops.create_uvsphere(bm, u_segments=8, v_segments=6, radius=0.009, matrix=Matrix.Translation(c))
    place(bm_to_object(bm, "snake eyes", [eye]), SNAKE)


def build_frog():
    """A red-eyed tree frog on a broad leaf in the front on the left, turned
    towards the middle; built in the frog's coordinates (forward +y)."""
    rng = FROG.rng()
    leaf_mat = leaf_material("frog leaf", (0.03, 0.09, 0.02), (0.08, 0.2, 0.04), glossy=0.45)
    # The leaf it sits on, placed from where the frog sits (its midrib runs
    # along world x under the frog).
    o = Vector(FROG.position) - Vector((-0.15, 0.12, 0.03))
    bm = bmesh.new()
    leaf(bm, o + Vector((-0.6, 0.1, -0.05)), Vector((1.0, 0.1, 0.12)), Vector((0, 1, 0.6)), 1.05, 0.48, rng,
         droop=0.12, fold=0.1, segs=12, shape="oval", curl=0.15, arch=0.03)
    tube(bm, [o + Vector((-0.62, 0.1, -0.06)), o + Vector((-0.8, 0.2, -0.4)), o + Vector((-0.9, 0.25, -1.8))],
         [0.012, 0.014, 0.02], 8)
    bm_to_object(bm, "frog leaf", [leaf_mat])

    def at(x, y, z):
        """Modelled with x forward: turned to the frog's +y."""
        return Vector((-y, x, z))

    mb = metaball("frog", 0.005)
    body_q = Quaternion((0, 0, 1), math.radians(90))
    blob(mb, at(0, 0, 0.045), (0.07, 0.045, 0.032), body_q @ Quaternion((0, 1, 0), -0.35))
    blob(mb, at(0.06, 0, 0.06), (0.04, 0.042, 0.025), body_q)
    for sy in (-1, 1):
        limb(mb, [at(0.04, sy * 0.03, 0.04), at(0.07, sy * 0.05, 0.015), at(0.08, sy * 0.055, 0.004)],
             [0.011, 0.008])
        limb(mb, [at(-0.04, sy * 0.035, 0.04), at(0.0, sy * 0.07, 0.02), at(-0.05, sy * 0.06, 0.008),
                  at(0.0, sy * 0.075, 0.004)], [0.016, 0.011, 0.007])
    s = Shader("frog skin")
    obj = s.node("TexCoord").outputs["Object"]
    nz = s.node("SeparateXYZ", s.node("NewGeometry").outputs["Normal"]).outputs[2]
    col = s.mix(s.map(nz, 0.1, -0.4), (0.12, 0.45, 0.05), (0.5, 0.5, 0.2))
    col = s.mix(s.math("MULTIPLY", s.node("TexNoise", obj, Scale=90.0).outputs["Fac"], 0.3), col,
                (0.05, 0.2, 0.02))
    # Orange toes: everything near the leaf.
    feet = s.map(s.node("SeparateXYZ", obj).outputs[2], 0.014, 0.008)
    col = s.mix(feet, col, (0.7, 0.3, 0.03))
    s.output(s.node("BsdfPrincipled", **{"Base Color": col, "Roughness": 0.3, "Specular": 0.5,
                                          "Normal": s.bump(s.node("TexNoise", obj, Scale=120.0).outputs["Fac"], 0.1,
                                                           0.001)}))
    mb.materials.append(s.mat)
    place(add_object("frog", mb), FROG)
    # The red eyes with their black slit pupils.
    s = Shader("frog eye")
    gen = s.node("TexCoord").outputs["Object"]
    sepe = s.node("SeparateXYZ", gen)
    ell = s.math("ADD", s.math("POWER", s.math("DIVIDE", sepe.outputs[1], 0.0035), 2.0),
                 s.math("POWER", s.math("DIVIDE", sepe.outputs[2], 0.009), 2.0))
    slit = s.math("MULTIPLY", s.math("LESS_THAN", ell, 1.0), s.math("GREATER_THAN", sepe.outputs[0], 0.0))
    col = s.mix(slit, (0.6, 0.03, 0.01), (0.0, 0.0, 0.0))
    s.output(s.node("BsdfPrincipled", **{"Base Color": col, "Roughness": 0.08, "Specular": 0.8,
                                          "Emission": col, "Emission Strength": 0.3}))
    for sy in (-1, 1):
        bm = bmesh.new()
        bmesh.ops.create_uvsphere(bm, u_segments=16, v_segments=10, radius=0.019)
        look = at(0.5, sy * 1.0, 0.2).normalized()
        turn = Vector((1, 0, 0)).rotation_difference(look).to_matrix().to_4x4()
        ob = bm_to_object(bm, "frog eye", [s.mat])
        ob.matrix_world = FROG.matrix() @ Matrix.Translation(at(0.07, sy * 0.033, 0.075)) @ turn


def build_fireflies():
    """A few fireflies: soft dots that only the camera sees."""
    rng = random.Random(FIREFLY_SEED)
    s = Shader("firefly")
    s.output(s.node("Emission", (0.6, 1.0, 0.2), 5.0), haze=False)
    bm = bmesh.new()
    for _ in range(16):
        y = rng.uniform(-2.0, 6.0)
        half = 2.5 + (y - CAMERA.y) * 0.3
        c = Vector((rng.uniform(-half, half), y, rng.uniform(0.3, 3.5)))
        bmesh.ops.create_icosphere(bm, subdivisions=2, radius=rng.uniform(0.012, 0.018),
                                   matrix=Matrix.Translation(c))
    hide_from_light(bm_to_object(bm, "fireflies", [s.mat]))


# --- Light and camera -------------------------------------------------------

def reach(light, distance, margin):
    """Limits a lamp's light to the shell `distance` +- `margin` metres
    around it, fading out over another margin: a gap in the canopy lights
    the animal under it, not the lianas and leaves between or far below."""
    light.use_nodes = True
    tree = light.node_tree
    length = tree.nodes.new("ShaderNodeLightPath").outputs["Ray Length"]
    fade_in = tree.nodes.new("ShaderNodeMapRange")
    fade_out = tree.nodes.new("ShaderNodeMapRange")
    for fade, ends in ((fade_in, (distance - 2 * margin, distance - margin, 0.0, 1.0)),
                       (fade_out, (distance + margin, distance + 2 * margin, 1.0, 0.0))):
        tree.links.new(length, fade.inputs[0])
        for k, value in enumerate(ends, start=1):
            fade.inputs[k].default_value = value
    both = tree.nodes.new("ShaderNodeMath")
    both.operation = "MULTIPLY"
    tree.links.new(fade_in.outputs[0], both.inputs[0])
    tree.links.new(fade_out.outputs[0], both.inputs[1])
    tree.links.new(both.outputs[0], tree.nodes["Emission"].inputs["Strength"])


def gap(name, subject, at, target, energy, size=0.25, colour=MOON, margin=0.7):
    """Moonlight through a gap in the canopy onto one subject: a small lamp
    at `at` (the subject's coordinates) aimed at `target`, its light
    reaching only as far as the subject's part of the world (`margin`
    metres nearer or farther). It casts no shadow: a rim light from a lamp that
    large leaves grain where it grazes the fur, and a shadowed one speckles
    where leaves and lianas cross it; a small unshadowed lamp gives a clean,
    crisp rim, and the reach keeps it off the forest beyond."""
    light = bpy.data.lights.new(name, "AREA")
    light.shape, light.size = "DISK", size
    light.energy, light.color = energy, colour
    ob = add_object(name, light, location=subject.at(*at))
    aim(ob, subject.at(*target))
    distance = (subject.at(*at) - subject.at(*target)).length
    reach(light, distance, margin)
    light.cycles.cast_shadow = False
    ob.visible_camera = False
    return ob


# The rim lights, in each subject's coordinates (local +x is away from the
# camera for the panther and the gorilla): high behind, a little ahead.
PANTHER_RIM = dict(at=(2.6, 0.6, 2.6), target=(0.0, 0.25, 0.5), energy=220.0)
GORILLA_RIM = dict(at=(2.2, -0.4, 2.4), target=(0.0, 0.2, 0.9), energy=150.0)
# Two dim fills that model the panther's flank and shoulder, so its body is
# not one dark mass: the moonlit mist in front above (soft, large), and the
# moonlight thrown back from the bough and the leaves below.
PANTHER_FILL = dict(at=(-2.2, 0.8, 1.6), target=(0.0, 0.1, 0.45), energy=13.0, size=1.5, margin=1.0)
PANTHER_BOUNCE = dict(at=(-1.4, -0.2, -0.9), target=(0.0, 0.1, 0.4), energy=6.0, size=1.2, margin=0.8,
                      colour=(0.5, 0.75, 0.6))
SNAKE_GLINT = dict(at=(0.2, 2.4, 1.4), target=(0.0, 0.0, 0.0), energy=40.0)
# A faint glow of moonlight on the gorilla's face and the panther's, from
# the open side in front (the camera's side, up left).
GORILLA_FACE_LIGHT = dict(at=(-2.5, 1.4, 2.2), target=(0.0, 0.65, 1.2), energy=16.0)


def build_lights():
    # The moon behind the canopy, high and a little to the left, behind.
    sun = bpy.data.lights.new("moon", "SUN")
    sun.energy, sun.color, sun.angle = MOON_SUN, MOON, math.radians(3.0)
    ob = add_object("moon", sun, rotation=(math.radians(-40), math.radians(18), 0.0))

    # Its glints on the wet leaves in the front only make noise at this size.
    ob.visible_glossy = False
    gap("panther rim", PANTHER, **PANTHER_RIM)
    gap("panther fill", PANTHER, **PANTHER_FILL)
    gap("panther bounce", PANTHER, **PANTHER_BOUNCE)
    gap("gorilla rim", GORILLA, colour=(0.6, 0.8, 0.95), **GORILLA_RIM)
    gap("snake glint", SNAKE, **SNAKE_GLINT)
    gap("gorilla face", GORILLA, **GORILLA_FACE_LIGHT)
    # A dim cold skylight from the canopy over the camera, for the shadows.
    fill = bpy.data.lights.new("sky fill", "AREA")
    fill.shape, fill.size, fill.size_y = "RECTANGLE", 6.0, 3.0
    fill.energy, fill.color = SKY_FILL, SKY_FILL_COLOUR
    ob = add_object("sky fill", fill, location=CAMERA + Vector((0.5, -5.0, 4.45)))
    aim(ob, CAMERA + Vector((0.5, 0.0, 1.55)))
    ob.visible_camera = False
    ob.visible_glossy = False


def build_camera():
    scene = bpy.context.scene
    cam = bpy.data.cameras.new("camera")
    cam.lens = LENS_MM
    cam.sensor_fit, cam.sensor_width = "HORIZONTAL", 36.0
    cam.dof.use_dof = True
    cam.dof.focus_distance = FOCUS
    cam.dof.aperture_fstop = FSTOP
    cam.dof.aperture_blades = 6
    scene.camera = aim(add_object("camera", cam, location=CAMERA), CAMERA_AIM)


def build_lens(scene):
    """What the lens and the film add: a soft bloom round the glowing eyes
    and the fireflies, and corners a little darker than the middle."""
    scene.use_nodes = True
    scene.render.use_compositing = True
    tree = scene.node_tree
    tree.nodes.clear()
    layers = tree.nodes.new("CompositorNodeRLayers")
    glare = tree.nodes.new("CompositorNodeGlare")
    glare.glare_type, glare.quality, glare.threshold, glare.size, glare.mix = "FOG_GLOW", "HIGH", 1.0, 7, -0.6
    tree.links.new(layers.outputs["Image"], glare.inputs["Image"])
    ellipse = tree.nodes.new("CompositorNodeEllipseMask")
    ellipse.width, ellipse.height = 1.05, 1.1
    blur = tree.nodes.new("CompositorNodeBlur")
    blur.filter_type, blur.use_relative, blur.factor_x, blur.factor_y = "GAUSS", True, 30.0, 30.0
    tree.links.new(ellipse.outputs["Mask"], blur.inputs["Image"])
    shade = tree.nodes.new("CompositorNodeMapRange")
    tree.links.new(blur.outputs["Image"], shade.inputs["Value"])
    shade.inputs["From Min"].default_value, shade.inputs["From Max"].default_value = 0.0, 1.0
    shade.inputs["To Min"].default_value, shade.inputs["To Max"].default_value = 0.6, 1.0
    vignette = tree.nodes.new("CompositorNodeMixRGB")
    vignette.blend_type = "MULTIPLY"
    tree.links.new(glare.outputs["Image"], vignette.inputs[1])
    tree.links.new(shade.outputs["Value"], vignette.inputs[2])
    out = tree.nodes.new("CompositorNodeComposite")
    tree.links.new(vignette.outputs["Image"], out.inputs["Image"])


def main():
    opts = common.options(samples=17)
    scene = common.empty_scene(SEED)
    bg = scene.world.node_tree.nodes["Background"]
    bg.inputs[0].default_value = (*FOG, 1.0)
    bg.inputs[1].default_value = FOG_CANOPY_GLOW
    _, twigs = build_forest()
    build_lianas()
    build_foliage(twigs)
    build_ground()
    build_sky()
    build_shaft()
    build_panther()
    build_gorilla()
    build_snake()
    build_frog()
    build_fireflies()
    build_lights()
    build_camera()
    build_lens(scene)
    # Only the lamps light the scene: the glowing bits (eyes, fireflies, the
    # haze, the shaft) are not worth sampling as lights.
    for mat in bpy.data.materials:
        mat.cycles.sample_as_light = False
    scene.world.cycles.sample_as_light = False
    common.light_paths(
        scene,
        max_bounces=4,
        diffuse_bounces=1,
        glossy_bounces=1,
        transmission_bounces=2,
        transparent_max_bounces=6,
        adaptive_threshold=0.02,
        sample_clamp_direct=3.0,
        sample_clamp_indirect=0.3,
    )
    common.render(opts)


main()
