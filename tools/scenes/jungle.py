# SPDX-FileCopyrightText: The Wuppdix developers
#
# SPDX-License-Identifier: MIT

"""The Dschungel playfield: a jungle at night.

Seen through a 50 mm lens from the forest floor: a black panther walks along
a thick bough in the middle, its head turned towards the camera; a green tree
snake coils on a branch of the big trunk on the left, a red-eyed frog sits on
a broad leaf in the front on the left, and a gorilla stands half hidden in
the undergrowth behind on the right. Trunks, lianas and leaves fade into the
mist of the forest behind.

The moon lights the scene from behind and above: a cold sun filtered through
the canopy, and a soft spot through a gap in it that lays a rim of light along
the panther's back. A faint blue skylight fills the shadows, and fireflies
glow among the leaves. The animals are metaballs (smooth blended bodies),
everything else is bmesh geometry with procedural materials; the mist is a
camera-depth blend towards the colour of the lit haze, so it costs no volume
rendering.

    blender -b --factory-startup -noaudio --python tools/scenes/jungle.py -- \\
        --width 2048 --height 1536 --out /tmp/jungle.png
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
from common import add_object, bm_to_object, hide_from_light  # noqa: E402

SEED = 2323

CAMERA = Vector((0.0, -7.0, 1.55))
FOCUS = 7.0
BOUGH_Z = 1.0       # the axis of the panther's bough
BOUGH_R = 0.13
PAW_Z = BOUGH_Z + BOUGH_R - 0.01

FOG = (0.01, 0.045, 0.022)   # the colour of the moonlit haze


# --- Node helpers -----------------------------------------------------------

class Shader(common.Shader):
    """The common node calls; every surface ends in the mist."""

    def output(self, surface, haze=True):
        """Ends the tree; with `haze`, the camera sees the surface through
        the mist between it and the lens."""
        if haze:
            depth = self.node("CameraData").outputs["View Z Depth"]
            fac = self.math("MULTIPLY", self.map(depth, FOCUS - 1.0, 32.0, 0.0, 0.93),
                            self.node("LightPath").outputs["Is Camera Ray"])
            fac = self.math("POWER", fac, 0.8)
            # The mist lies thicker and brighter near the ground, thinner
            # and darker up in the canopy.
            z = self.node("SeparateXYZ", self.node("NewGeometry").outputs["Position"]).outputs[2]
            glow = self.map(z, 0.0, 7.0, 1.25, 0.6)
            fac = self.math("MULTIPLY", fac, self.map(z, 0.0, 7.0, 1.0, 0.8))
            surface = self.node("MixShader", fac, surface, self.node("Emission", FOG, glow))
        return super().output(surface)


def smooth_pulse(s, v, centre, half):
    """1 inside |v - centre| < half, falling off softly."""
    d = s.math("ABSOLUTE", s.math("SUBTRACT", v, centre))
    return s.math("SUBTRACT", 1.0, s.map(d, half * 0.5, half, 0.0, 1.0))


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
    for i in range(n - 1):
        for k in range(segments):
            k1 = (k + 1) % segments
            f = bm.faces.new((rings[i][k], rings[i][k1], rings[i + 1][k1], rings[i + 1][k]))
            f.material_index = mat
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


def leaf(bm, base, direction, side, length, width, rng, droop=0.25, fold=0.18, segs=8, mat=0):
    """A leaf from its stalk at `base` along `direction`, its blade spread
    towards `side`: pointed, folded along the midrib, drooping towards its
    tip and rippled at the edges. UV: across 0..1, along 0..1."""
    uvl = bm.loops.layers.uv.verify()
    d = Vector(direction).normalized()
    sd = Vector(side) - d * Vector(side).dot(d)
    sd.normalize()
    up = d.cross(sd)
    if up.z < 0:
        up = -up
    across = 4
    ripple_phase = rng.uniform(0, 6.28)
    ripple = rng.uniform(0.0, 0.06)
    twist = rng.uniform(-0.25, 0.25)
    tip = rng.uniform(0.7, 0.9)
    grid = []
    for i in range(segs + 1):
        t = i / segs
        w = width * math.sin(math.pi * min(1.0, t ** tip)) ** 0.8
        row = []
        for j in range(-across // 2, across // 2 + 1):
            s = j / (across // 2)
            p = base + d * (length * t) + sd * (s * w * 0.5)
            p += up * (fold * abs(s) * w * 0.5 + ripple * width * math.sin(ripple_phase + t * 9.0) * abs(s)
                       + twist * s * w * 0.5 * t)
            p.z -= droop * length * t * t
            row.append(bm.verts.new(p))
        grid.append(row)
    for i in range(segs):
        for j in range(across):
            f = bm.faces.new((grid[i][j], grid[i][j + 1], grid[i + 1][j + 1], grid[i + 1][j]))
            f.material_index = mat
            for loop, (jj, ii) in zip(f.loops, ((j, i), (j + 1, i), (j + 1, i + 1), (j, i + 1))):
                loop[uvl].uv = (jj / across, ii / segs)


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


def blob(mb, co, semi, rot=None, stiffness=2.0):
    """An ellipsoid with about the given semi-axes."""
    el = mb.elements.new(type="ELLIPSOID")
    el.co = co
    el.radius = REACH
    el.size_x, el.size_y, el.size_z = semi
    el.stiffness = stiffness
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
                                        "Normal": s.bump(height, 0.9, 0.03)})
    return s.output(bsdf)


def leaf_material(name, dark, light, glossy=0.35, translucent=0.25):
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
        "MULTIPLY", blotch, 0.25)), "Specular": 0.3, "Normal": s.bump(height, 0.25, 0.01)})
    trans = s.node("BsdfTranslucent", s.mix(0.3, col, (0.25, 0.45, 0.05), "MULTIPLY"))
    return s.output(s.node("MixShader", translucent, bsdf, trans))


def fur_material(name, dark, light, sheen=1.0, streak=(40.0, 160.0, 160.0), rosettes=False):
    """Short fur: a dark base with a grain along the body (object x), and a
    strong sheen that catches the light at grazing angles."""
    s = Shader(name)
    obj = s.node("TexCoord").outputs["Object"]
    strands = s.node("TexNoise", s.node("Mapping", obj, Scale=streak).outputs[0], Scale=1.0, Detail=6,
                     Roughness=0.7).outputs["Fac"]
    tufts = s.node("TexNoise", obj, Scale=12.0, Detail=3).outputs["Fac"]
    col = s.mix(s.math("ADD", s.math("MULTIPLY", strands, 0.7), s.math("MULTIPLY", tufts, 0.3)), dark, light)
    if rosettes:
        # A black panther's rosettes show only as a faint pattern.
        cells = s.node("TexVoronoi", obj, Scale=14.0, feature="F1", Randomness=0.8).outputs["Distance"]
        ring = smooth_pulse(s, cells, 0.3, 0.08)
        col = s.mix(s.math("MULTIPLY", ring, 0.7), col, (0.004, 0.0035, 0.003))
    bsdf = s.node("BsdfPrincipled", **{"Base Color": col, "Roughness": 0.5, "Specular": 0.55, "Sheen": sheen,
                                        "Sheen Tint": 0.0, "Normal": s.bump(strands, 0.5, 0.01)})
    return s.output(bsdf)


def glossy_material(name, colour, rough=0.1, emit=None, strength=0.0):
    s = Shader(name)
    bsdf = s.node("BsdfPrincipled", **{"Base Color": colour, "Roughness": rough, "Specular": 0.8})
    if emit is not None:
        bsdf = s.node("AddShader", bsdf, s.node("Emission", emit, strength))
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


def build_forest(rng):
    bark = bark_material("bark", (0.025, 0.02, 0.015), (0.16, 0.13, 0.1))
    bark_pale = bark_material("pale bark", (0.04, 0.04, 0.035), (0.25, 0.24, 0.2), moss=0.8)
    # The near trunks: the snake's tree on the left, the panther's on the right.
    bm = bmesh.new()
    trunk(rng, bm, -2.55, 0.9, 0.42, 7.0, lean=(0.02, 0.0))
    trunk(rng, bm, 2.75, 0.4, 0.36, 7.0, lean=(-0.02, 0.0))
    # The panther's bough: from the right trunk out to the left, sagging,
    # thinning towards its end.
    pts, radii = [], []
    for i in range(17):
        t = i / 16
        pts.append(Vector((2.6 - 4.3 * t, 0.2 - 0.25 * t + 0.1 * math.sin(t * 3),
                           BOUGH_Z + 0.15 * (1 - t) ** 2 - 0.05 * math.sin(t * math.pi) + 0.03 * math.sin(t * 11))))
        radii.append(BOUGH_R * (1.5 - 0.8 * t) if t > 0.05 else BOUGH_R * 2.2)
    tube(bm, pts, radii, 16, rough=0.08, seed=3.0)
    # A side twig off the bough's end, hanging.
    tw = path(rng, pts[16], (-0.5, -0.2, -0.6), 0.8, 6, 0.2)
    tube(bm, tw, [0.04 * (1 - i / 7) + 0.008 for i in range(7)], 8, rough=0.1)
    # The snake's branch: from the left trunk to the right, rising a little.
    snake_pts = []
    for i in range(13):
        t = i / 12
        snake_pts.append(Vector((-2.35 + 1.75 * t, 0.75 - 0.5 * t, 2.25 + 0.2 * t - 0.1 * t * t)))
    tip = path(rng, snake_pts[-1], (0.6, 0.6, -0.1), 0.8, 6, 0.12)
    tube(bm, snake_pts + tip[1:], [0.1 - 0.05 * i / 12 for i in range(13)] + [0.045 - 0.0055 * i for i in range(1, 7)],
         12, rough=0.1, seed=5.0)
    twig = path(rng, snake_pts[2], (0.1, -0.3, 1.0), 0.6, 5, 0.2)
    tube(bm, twig, [0.025 - 0.004 * i for i in range(6)], 8, rough=0.1)
    snake_twigs = tip[2:] + twig[2:]
    bm_to_object(bm, "near trunks", [bark])
    # Trunks behind, fading into the mist.
    bm = bmesh.new()
    for k in range(26):
        y = rng.uniform(3.0, 26.0)
        spread = 1.0 + y * 0.55
        x = rng.uniform(-spread, spread)
        if -0.15 < x / (y + 7.0) < 0.1 and y < 18 or abs(x / (y + 7.0) - 0.22) < 0.05:
            continue  # keep the haze behind the panther and the gorilla
        tube_r = rng.uniform(0.12, 0.45) * (1 + y / 25)
        trunk(rng, bm, x, y, tube_r, 14.0, lean=(rng.uniform(-0.03, 0.03), 0.0), roots=y < 12, segments=12)
    bm_to_object(bm, "far trunks", [bark_pale])
    return snake_pts, snake_twigs


def build_lianas(rng):
    """Lianas hanging from the canopy and looping between the trees."""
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
        tube(bm, pts, [r * min(1.0, (n + 0.5 - i) / 4) for i in range(n + 1)], 6, rough=0.2, seed=k)
    # A loop of liana sagging between the near trunks over the bough.
    pts = []
    for i in range(21):
        t = i / 20
        pts.append(Vector((-2.3 + 4.9 * t, 1.2 - 0.6 * t, 4.2 - 1.6 * math.sin(math.pi * t) + 0.3 * t)))
    tube(bm, pts, [0.025] * 21, 8, rough=0.2, seed=9.0)
    bm_to_object(bm, "lianas", [mat])


def plant(rng, bm, base, count, length, width, spread=1.0, rise=(0.3, 1.0), droop=0.3, mat=0, facing=None):
    """A clump of leaves on stalks from one point."""
    for _ in range(count):
        a = rng.uniform(0, 2 * math.pi) if facing is None else facing + rng.uniform(-spread, spread)
        d = Vector((math.cos(a), math.sin(a), rng.uniform(*rise)))
        ln = length * rng.uniform(0.7, 1.2)
        side = Vector((-math.sin(a), math.cos(a), rng.uniform(-0.3, 0.3)))
        stalk = Vector(base) + d.normalized() * ln * rng.uniform(0.1, 0.5)
        leaf(bm, stalk, d, side, ln, width * ln / length * rng.uniform(0.8, 1.2), rng, droop=droop * rng.uniform(
            0.6, 1.4), fold=rng.uniform(0.05, 0.35), mat=mat)


def build_foliage(rng, twigs):
    """Undergrowth, leaves on the trunks and boughs, and the canopy."""
    broad = leaf_material("broad leaves", (0.012, 0.04, 0.012), (0.07, 0.16, 0.04), glossy=0.45)
    fern = leaf_material("narrow leaves", (0.02, 0.05, 0.015), (0.1, 0.18, 0.05), glossy=0.5, translucent=0.35)
    dark = leaf_material("far leaves", (0.01, 0.03, 0.015), (0.04, 0.09, 0.04), glossy=0.4)
    front = leaf_material("front leaves", (0.01, 0.035, 0.01), (0.05, 0.13, 0.03), glossy=0.6)
    bm = bmesh.new()
    # Big leaves in the front corners, out of focus.
    plant(rng, bm, (-1.7, -3.0, -0.2), 9, 1.5, 0.6, rise=(0.4, 1.4), droop=0.35)
    plant(rng, bm, (1.6, -2.8, -0.2), 10, 1.6, 0.65, rise=(0.5, 1.5), droop=0.3)
    plant(rng, bm, (0.9, -2.2, 0.0), 7, 1.2, 0.5, rise=(0.3, 1.0), droop=0.3)
    plant(rng, bm, (-0.6, -1.8, 0.0), 7, 1.1, 0.45, rise=(0.3, 1.0), droop=0.3)
    bm_to_object(bm, "front leaves", [front])
    bm = bmesh.new()
    # Undergrowth around the gorilla and along the forest floor.
    for k in range(30):
        x = rng.uniform(-3.2, 3.5)
        y = rng.uniform(-1.0, 5.0)
        plant(rng, bm, (x, y, -0.05), rng.randint(5, 9), rng.uniform(0.5, 1.0), rng.uniform(0.25, 0.4),
              rise=(0.2, 1.2))
    for k in range(7):
        plant(rng, bm, (rng.uniform(1.0, 2.8), rng.uniform(1.0, 1.5), rng.uniform(0.2, 0.5)), 7,
              rng.uniform(0.6, 0.9), 0.35, facing=-math.pi / 2, spread=1.3, rise=(0.4, 1.6))
    # Bushes in the middle distance, between the trunks behind.
    for k in range(24):
        y = rng.uniform(4.0, 10.0)
        spread = 1.5 + y * 0.45
        plant(rng, bm, (rng.uniform(-spread, spread), y, rng.uniform(-0.1, 1.8)), rng.randint(6, 12),
              rng.uniform(0.5, 1.1), rng.uniform(0.25, 0.45), rise=(-0.2, 1.2))
    # Leaves growing on the trunks and the bough.
    for k in range(10):
        z = rng.uniform(1.5, 5.0)
        plant(rng, bm, (-2.55 + rng.choice((-1, 1)) * 0.35, 0.6, z), 4, 0.45, 0.22, rise=(-0.2, 0.6))
        plant(rng, bm, (2.75 + rng.choice((-1, 1)) * 0.3, 0.2, rng.uniform(1.5, 5.0)), 4, 0.45, 0.22,
              rise=(-0.2, 0.6))
    # Leaves on the snake's twigs.
    for p in twigs:
        plant(rng, bm, p, 2, 0.3, 0.13, rise=(-0.3, 0.8), droop=0.3)
    bm_to_object(bm, "broad leaves", [broad])
    # Long narrow leaves hanging from the canopy into the top of the picture.
    bm = bmesh.new()
    for k in range(140):
        x = rng.uniform(-4.0, 4.0)
        y = rng.uniform(-1.0, 5.0)
        z = rng.uniform(3.7, 4.6) + y * 0.2
        a = rng.uniform(0, 2 * math.pi)
        d = Vector((math.cos(a) * 0.6, math.sin(a) * 0.6, -rng.uniform(0.3, 1.0)))
        leaf(bm, Vector((x, y, z)), d, Vector((-math.sin(a), math.cos(a), 0)), rng.uniform(0.4, 0.9),
             rng.uniform(0.08, 0.16), rng, droop=0.2, fold=0.3)
    # Fern-like fronds on the floor behind.
    for k in range(12):
        base = Vector((rng.uniform(-3.5, 3.5), rng.uniform(0.5, 5.0), -0.05))
        for j in range(rng.randint(5, 8)):
            a = rng.uniform(0, 2 * math.pi)
            d = Vector((math.cos(a), math.sin(a), rng.uniform(0.5, 1.2)))
            leaf(bm, base, d, Vector((-math.sin(a), math.cos(a), 0)), rng.uniform(0.5, 0.9), rng.uniform(0.06, 0.1),
                 rng, droop=0.5, fold=0.1)
    bm_to_object(bm, "narrow leaves", [fern])
    # Far plants in the mist.
    bm = bmesh.new()
    for k in range(40):
        y = rng.uniform(5.0, 20.0)
        spread = 2.0 + y * 0.5
        plant(rng, bm, (rng.uniform(-spread, spread), y, -0.1), rng.randint(5, 9), rng.uniform(0.6, 1.3), 0.4,
              rise=(0.2, 1.2))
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
    """The haze far behind the trees, lit by the moon from above."""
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
    ob.visible_diffuse = False
    ob.visible_glossy = False


# --- The animals ------------------------------------------------------------

def build_panther():
    """A black panther walking to the left along the bough, its head turned
    towards the camera, its tail hanging in a curve."""
    mb = metaball("panther", 0.01)
    P = PAW_Z
    # Body: ribcage, waist, haunches, shoulder blades.
    blob(mb, (-0.32, 0.0, P + 0.5), (0.27, 0.15, 0.2))
    blob(mb, (0.02, 0.0, P + 0.5), (0.3, 0.13, 0.16))
    blob(mb, (0.36, 0.0, P + 0.53), (0.2, 0.14, 0.17))
    for sy in (-1, 1):
        blob(mb, (-0.36, sy * 0.08, P + 0.6), (0.13, 0.05, 0.12), Quaternion((0, 1, 0), 0.4))
        blob(mb, (0.38, sy * 0.08, P + 0.5), (0.16, 0.06, 0.14))
    # Neck, head turned towards the camera, muzzle, ears.
    bone(mb, (-0.45, 0.0, P + 0.58), (-0.66, -0.04, P + 0.7), 0.085)
    head = Vector((-0.72, -0.06, P + 0.73))
    yaw = Quaternion((0, 0, 1), math.radians(52))  # the face turns from -x towards -y
    tilt = Quaternion((0, 1, 0), math.radians(8))
    turn = yaw @ tilt

    def at(local):
        return head + turn @ Vector(local)

    blob(mb, at((0.01, 0, 0)), (0.088, 0.084, 0.074), turn)
    blob(mb, at((-0.085, 0, -0.03)), (0.045, 0.05, 0.04), turn)     # muzzle
    blob(mb, at((-0.06, 0, -0.065)), (0.04, 0.038, 0.025), turn)    # chin
    for sy in (-1, 1):
        blob(mb, at((-0.05, sy * 0.04, 0.025)), (0.04, 0.03, 0.03), turn)  # brows
        blob(mb, at((0.01, sy * 0.066, 0.072)), (0.016, 0.026, 0.034), turn @ Quaternion((1, 0, 0), sy * 0.55))
    # Legs: the far fore paw planted ahead, the near one back and lifting;
    # the hind legs in the stride with their hocks bent back.
    S = 0.035  # the paws sit near the top line of the bough
    limb(mb, [(-0.36, 0.07, P + 0.5), (-0.42, 0.07, P + 0.27), (-0.5, S, P + 0.08), (-0.53, S, P + 0.03)],
         [0.075, 0.05, 0.04])
    blob(mb, (-0.56, S, P + 0.03), (0.05, 0.035, 0.025))
    limb(mb, [(-0.3, -0.07, P + 0.5), (-0.28, -0.08, P + 0.27), (-0.17, -S, P + 0.12), (-0.13, -S, P + 0.06)],
         [0.075, 0.05, 0.04])
    blob(mb, (-0.14, -S, P + 0.05), (0.045, 0.035, 0.025), Quaternion((0, 1, 0), -0.5))
    limb(mb, [(0.36, 0.08, P + 0.5), (0.24, 0.08, P + 0.3), (0.38, S, P + 0.14), (0.34, S, P + 0.03)],
         [0.09, 0.055, 0.035])
    blob(mb, (0.32, S, P + 0.03), (0.05, 0.035, 0.025))
    limb(mb, [(0.38, -0.08, P + 0.5), (0.38, -0.08, P + 0.3), (0.55, -S, P + 0.15), (0.52, -S, P + 0.03)],
         [0.09, 0.055, 0.035])
    blob(mb, (0.5, -S, P + 0.03), (0.05, 0.035, 0.025))
    # The tail: down behind the bough and curling up at its end.
    pts = [Vector((0.52, 0.0, P + 0.52))]
    for i in range(1, 14):
        t = i / 13
        pts.append(Vector((0.52 + 0.28 * math.sin(t * 2.2) + 0.2 * t, -0.06 * t,
                           P + 0.52 - 0.85 * math.sin(t * 2.0) + 0.2 * t * t)))
    for i, (a, b) in enumerate(zip(pts, pts[1:])):
        bone(mb, a, b, 0.04 - 0.012 * i / 13)
    fur = fur_material("panther fur", (0.006, 0.006, 0.007), (0.02, 0.019, 0.022), rosettes=True)
    mb.materials.append(fur)
    add_object("panther", mb)
    # Eyes: amber-green, catching the moon.
    eye = glossy_material("panther eye", (0.3, 0.35, 0.05), 0.05, emit=(0.65, 0.85, 0.12), strength=2.0)
    bm = bmesh.new()
    for sy in (-1, 1):
        c = at((-0.102, sy * 0.036, 0.008))
        bmesh.ops.create_uvsphere(bm, u_segments=12, v_segments=8, radius=0.011, matrix=Matrix.Translation(c))
    ob = bm_to_object(bm, "panther eyes", [eye])
    ob.visible_shadow = False


def build_gorilla():
    """A gorilla on its knuckles on a bank in the undergrowth on the right,
    turned towards the panther and the camera."""
    mb = metaball("gorilla", 0.014)
    o = Vector((1.9, 1.75, 0.55))
    turn = Quaternion((0, 0, 1), math.radians(35))  # it faces from -x towards -y

    def p(x, y, z):
        return o + turn @ Vector((x, y, z))

    blob(mb, p(-0.1, 0, 1.05), (0.33, 0.34, 0.28), turn)       # shoulders and the upper back
    blob(mb, p(0.08, 0, 0.8), (0.36, 0.28, 0.28), turn)        # chest and belly
    blob(mb, p(0.42, 0, 0.74), (0.24, 0.24, 0.21), turn)       # rump
    blob(mb, p(-0.28, 0, 1.24), (0.17, 0.19, 0.13), turn)      # the hump of the neck
    head = p(-0.44, 0, 1.18)
    blob(mb, head, (0.14, 0.13, 0.15), turn)
    blob(mb, p(-0.38, 0, 1.34), (0.11, 0.06, 0.08), turn)      # crest
    blob(mb, p(-0.55, 0, 1.24), (0.035, 0.12, 0.035), turn)    # brow ridge
    blob(mb, p(-0.56, 0, 1.09), (0.08, 0.1, 0.075), turn)      # muzzle
    for sy, reach in ((-1, -0.12), (1, 0.05)):
        limb(mb, [p(-0.28, sy * 0.3, 1.1), p(-0.33 + reach * 0.5, sy * 0.34, 0.6), p(-0.36 + reach, sy * 0.3, 0.1)],
             [0.12, 0.1])
        blob(mb, p(-0.39 + reach, sy * 0.3, 0.07), (0.1, 0.08, 0.07), turn)
        limb(mb, [p(0.45, sy * 0.2, 0.7), p(0.33, sy * 0.28, 0.36), p(0.5, sy * 0.25, 0.06)], [0.13, 0.1])
        blob(mb, p(0.46, sy * 0.25, 0.04), (0.12, 0.07, 0.04), turn)
    # The bank it stands on: earth and roots under moss.
    bm = bmesh.new()
    bmesh.ops.create_icosphere(bm, subdivisions=4, radius=1.0)
    for v in bm.verts:
        v.co = Vector((v.co.x * 1.4, v.co.y * 1.0, v.co.z * 0.62)) * (1.0 + 0.12 * noise.noise(v.co * 2.5))
    bm_to_object(bm, "bank", [bark_material("bank", (0.01, 0.012, 0.006), (0.05, 0.06, 0.03), moss=1.0)],
                 location=(1.95, 1.95, -0.05))
    fur = fur_material("gorilla fur", (0.012, 0.011, 0.011), (0.04, 0.037, 0.036), sheen=0.7,
                       streak=(60.0, 60.0, 14.0))
    mb.materials.append(fur)
    add_object("gorilla", mb)
    eye = glossy_material("gorilla eye", (0.02, 0.01, 0.005), 0.05, emit=(0.5, 0.3, 0.1), strength=0.15)
    bm = bmesh.new()
    for sy in (-1, 1):
        bmesh.ops.create_uvsphere(bm, u_segments=10, v_segments=6, radius=0.016,
                                  matrix=Matrix.Translation(p(-0.565, sy * 0.05, 1.19)))
    ob = bm_to_object(bm, "gorilla eyes", [eye])
    ob.visible_shadow = False


def build_snake(branch):
    """A green tree snake coiled round the branch, its fore part raised in
    an S towards the panther."""
    s = Shader("snake")
    uv = s.node("TexCoord").outputs["UV"]
    sep = s.node("SeparateXYZ", uv)
    scales = s.node("TexVoronoi", s.node("Mapping", uv, Scale=(1.0, 1.0, 1.0)).outputs[0], Scale=60.0,
                    feature="DISTANCE_TO_EDGE").outputs["Distance"]
    around = s.math("FRACT", s.math("MULTIPLY", sep.outputs[0], 1.0 / (2 * math.pi * 0.035)))
    belly = smooth_pulse(s, around, 0.5, 0.22)
    spots = s.math("MULTIPLY", smooth_pulse(s, around, 0.0, 0.05), s.math("GREATER_THAN", s.node(
        "TexNoise", s.node("CombineXYZ", 0.0, s.math("MULTIPLY", sep.outputs[1], 4.0), 0.0), Scale=3.0).outputs[
        "Fac"], 0.55))
    col = s.mix(s.node("TexNoise", uv, Scale=20.0).outputs["Fac"], (0.08, 0.5, 0.03), (0.25, 0.7, 0.05))
    col = s.mix(belly, col, (0.4, 0.5, 0.1))
    col = s.mix(spots, col, (0.55, 0.6, 0.5))
    col = s.mix(s.map(scales, 0.0, 0.06, 0.6, 0.0), col, (0.01, 0.06, 0.01))
    bsdf = s.node("BsdfPrincipled", **{"Base Color": col, "Roughness": 0.28, "Specular": 0.6,
                                        "Normal": s.bump(s.map(scales, 0.0, 0.05), 0.5, 0.005)})
    s.output(bsdf)
    R = 0.046
    # The coils: a helix round the branch's axis, from its thin end back.
    a0, a1 = branch[4], branch[10]
    axis = (a1 - a0).normalized()
    ref = Vector((0, 0, 1))
    n1 = (ref - axis * ref.dot(axis)).normalized()
    n2 = axis.cross(n1)
    br = 0.085
    pts = []
    # The tail hangs below the branch, then the coils, then the raised neck.
    turns = 2.3
    steps = 70
    for i in range(steps + 1):
        t = i / steps
        a = -math.pi / 2 + 2 * math.pi * turns * t
        c = a0 + (a1 - a0) * t
        rr = br + R * 0.95
        pts.append(c + (n1 * math.sin(a) + n2 * math.cos(a)) * rr)
    tail = [pts[0] + Vector((0.02 * i, -0.01 * i, -0.06 * i - 0.006 * i * i)) for i in range(8, 0, -1)]
    last = pts[-1]
    neck = []
    for i in range(1, 16):
        t = i / 15
        neck.append(last + Vector((0.4 * t, -0.3 * t + 0.08 * math.sin(t * 6.28),
                                   0.28 * math.sin(t * 2.2) - 0.08 * math.sin(t * 6.28))))
    body = tail + pts + neck
    n = len(body)
    radii = []
    for i in range(n):
        t = i / (n - 1)
        radii.append(R * min(1.0, t * 5 + 0.15) * (1.0 - 0.2 * max(0.0, t - 0.85) / 0.15))
    bm = bmesh.new()
    tube(bm, body, radii, 14)
    # The head: a wedge with a rounded snout, looking down to the right.
    d = (body[-1] - body[-3]).normalized()
    d = (d + Vector((0.3, -0.4, -0.5))).normalized()
    q = Vector((1, 0, 0)).rotation_difference(d)
    hv = bmesh.ops.create_uvsphere(bm, u_segments=16, v_segments=10, radius=1.0)["verts"]
    for v in hv:
        x, y, z = v.co
        w = 1.0 - 0.3 * (x + 1) / 2
        v.co = body[-1] + q @ Vector((x * 0.072 + 0.05, y * 0.05 * w, z * 0.032 * w + 0.004))
    ob = bm_to_object(bm, "snake", [s.mat])
    # Eyes and the tongue.
    eye = glossy_material("snake eye", (0.35, 0.3, 0.02), 0.05, emit=(0.4, 0.35, 0.05), strength=0.2)
    bm = bmesh.new()
    side = Vector((0, 0, 1)).cross(d).normalized()
    for sgn in (-1, 1):
        c = body[-1] + d * 0.07 + side * sgn * 0.025 + Vector((0, 0, 0.017))
        bmesh.ops.create_uvsphere(bm, u_segments=8, v_segments=6, radius=0.009, matrix=Matrix.Translation(c))
    bm_to_object(bm, "snake eyes", [eye])
    return ob


def build_frog(rng):
    """A red-eyed tree frog on a broad leaf in the front on the left, turned
    towards the middle."""
    leaf_mat = leaf_material("frog leaf", (0.03, 0.09, 0.02), (0.08, 0.2, 0.04), glossy=0.45)
    o = Vector((-0.7, -3.5, 0.98))
    bm = bmesh.new()
    leaf(bm, o + Vector((-0.6, 0.1, -0.05)), Vector((1.0, 0.1, 0.12)), Vector((0, 1, 0.6)), 1.05, 0.48, rng,
         droop=0.12, fold=0.1, segs=12)
    tube(bm, [o + Vector((-0.62, 0.1, -0.06)), o + Vector((-0.8, 0.2, -0.4)), o + Vector((-0.9, 0.25, -1.8))],
         [0.012, 0.014, 0.02], 8)
    bm_to_object(bm, "frog leaf", [leaf_mat])
    # The frog sits on the leaf's midrib a little before its middle.
    f = o + Vector((-0.15, 0.12, 0.03))
    turn = Quaternion((0, 0, 1), math.radians(-30))
    k = 1.45  # modelled at the size of a real tree frog, shown larger

    def at(x, y, z):
        return turn @ Vector((x, y, z))

    mb = metaball("frog", 0.005)
    blob(mb, at(0, 0, 0.045), (0.07, 0.045, 0.032), turn @ Quaternion((0, 1, 0), -0.35))
    blob(mb, at(0.06, 0, 0.06), (0.04, 0.042, 0.025), turn)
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
    s.output(s.node("BsdfPrincipled", **{"Base Color": col, "Roughness": 0.25, "Specular": 0.6,
                                          "Normal": s.bump(s.node("TexNoise", obj, Scale=120.0).outputs["Fac"], 0.1,
                                                           0.001)}))
    mb.materials.append(s.mat)
    add_object("frog", mb, location=f, scale=(k, k, k))
    # The red eyes with their black slit pupils, and orange toes.
    s = Shader("frog eye")
    gen = s.node("TexCoord").outputs["Object"]
    sepe = s.node("SeparateXYZ", gen)
    ell = s.math("ADD", s.math("POWER", s.math("DIVIDE", sepe.outputs[1], 0.0035), 2.0),
                 s.math("POWER", s.math("DIVIDE", sepe.outputs[2], 0.009), 2.0))
    slit = s.math("MULTIPLY", s.math("LESS_THAN", ell, 1.0), s.math("GREATER_THAN", sepe.outputs[0], 0.0))
    col = s.mix(slit, (0.6, 0.03, 0.01), (0.0, 0.0, 0.0))
    s.output(s.node("BsdfPrincipled", **{"Base Color": col, "Roughness": 0.05, "Specular": 1.0,
                                          "Emission": col, "Emission Strength": 0.3}))
    for sy in (-1, 1):
        bm = bmesh.new()
        bmesh.ops.create_uvsphere(bm, u_segments=16, v_segments=10, radius=0.019)
        c = at(0.07, sy * 0.033, 0.075)
        dirn = (turn @ Vector((0.5, sy * 1.0, 0.2))).normalized()
        rot = Vector((1, 0, 0)).rotation_difference(dirn).to_euler()
        bm_to_object(bm, "frog eye", [s.mat], location=f + c * k, rotation=rot, scale=(k, k, k))


def build_fireflies(rng):
    s = Shader("firefly")
    s.output(s.node("Emission", (0.6, 1.0, 0.2), 14.0), haze=False)
    bm = bmesh.new()
    for _ in range(22):
        y = rng.uniform(-2.0, 6.0)
        half = 2.5 + (y + 7) * 0.3
        c = Vector((rng.uniform(-half, half), y, rng.uniform(0.3, 3.5)))
        bmesh.ops.create_icosphere(bm, subdivisions=1, radius=rng.uniform(0.008, 0.014),
                                   matrix=Matrix.Translation(c))
    hide_from_light(bm_to_object(bm, "fireflies", [s.mat]))


# --- Light and camera -------------------------------------------------------

def reach(light, near, far):
    """Limits a lamp's light to `near` metres, fading out by `far`: a gap in
    the canopy lights the animal under it, not the leaves far below."""
    light.use_nodes = True
    tree = light.node_tree
    length = tree.nodes.new("ShaderNodeLightPath").outputs["Ray Length"]
    fade = tree.nodes.new("ShaderNodeMapRange")
    tree.links.new(length, fade.inputs[0])
    fade.inputs[1].default_value, fade.inputs[2].default_value = near, far
    fade.inputs[3].default_value, fade.inputs[4].default_value = 1.0, 0.0
    tree.links.new(fade.outputs[0], tree.nodes["Emission"].inputs["Strength"])


def build_lights():
    # The moon behind the canopy, high and a little to the left, behind.
    sun = bpy.data.lights.new("moon", "SUN")
    sun.energy, sun.color, sun.angle = 0.35, (0.62, 0.76, 1.0), math.radians(1.5)
    ob = add_object("moon", sun, rotation=(math.radians(-40), math.radians(18), 0.0))
    # Its glints on the wet leaves in the front only make noise at this size.
    ob.visible_glossy = False
    # Moonlight through a gap in the canopy onto the bough, from behind: the
    # panther's rim.
    spot = bpy.data.lights.new("moon gap", "SPOT")
    spot.energy, spot.color = 650.0, (0.65, 0.82, 1.0)
    spot.spot_size, spot.spot_blend, spot.shadow_soft_size = math.radians(34), 0.5, 0.25
    target = Vector((-0.2, 0.0, PAW_Z + 0.5))
    at = Vector((-0.5, 2.6, 3.2))
    rot = (target - at).to_track_quat("-Z", "Y").to_euler()
    reach(spot, 4.0, 4.8)
    add_object("moon gap", spot, location=at, rotation=rot)
    # A second, weaker gap behind the gorilla.
    spot = bpy.data.lights.new("moon gap 2", "SPOT")
    spot.energy, spot.color = 420.0, (0.6, 0.8, 0.95)
    spot.spot_size, spot.spot_blend, spot.shadow_soft_size = math.radians(50), 0.6, 0.25
    target = Vector((1.9, 1.75, 1.6))
    at = Vector((2.7, 3.7, 2.9))
    reach(spot, 3.6, 4.4)
    add_object("moon gap 2", spot, location=at, rotation=(target - at).to_track_quat("-Z", "Y").to_euler())
    # A glint of moonlight on the snake's coils.
    spot = bpy.data.lights.new("moon gap 3", "SPOT")
    spot.energy, spot.color = 150.0, (0.65, 0.82, 1.0)
    spot.spot_size, spot.spot_blend, spot.shadow_soft_size = math.radians(40), 0.6, 0.25
    target = Vector((-1.3, 0.4, 2.45))
    at = Vector((-1.6, 2.8, 3.8))
    reach(spot, 3.6, 4.4)
    add_object("moon gap 3", spot, location=at, rotation=(target - at).to_track_quat("-Z", "Y").to_euler())
    # A dim cold skylight from the canopy over the camera, for the shadows.
    fill = bpy.data.lights.new("sky fill", "AREA")
    fill.shape, fill.size, fill.size_y = "RECTANGLE", 6.0, 3.0
    fill.energy, fill.color = 260.0, (0.35, 0.65, 0.55)
    ob = add_object("sky fill", fill, location=(0.5, -12.0, 6.0), rotation=(math.radians(60), 0, 0))
    ob.visible_camera = False
    ob.visible_glossy = False


def build_camera():
    scene = bpy.context.scene
    cam = bpy.data.cameras.new("camera")
    cam.lens = 50.0
    cam.sensor_fit, cam.sensor_width = "HORIZONTAL", 36.0
    cam.shift_y = 0.03
    cam.dof.use_dof = True
    cam.dof.focus_distance = FOCUS
    cam.dof.aperture_fstop = 4.0
    cam.dof.aperture_blades = 6
    ob = add_object("camera", cam, location=CAMERA, rotation=(math.radians(90.5), 0, 0))
    scene.camera = ob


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
    opts = common.options(samples=12)
    scene = common.empty_scene(SEED)
    bg = scene.world.node_tree.nodes["Background"]
    bg.inputs[0].default_value = (0.008, 0.025, 0.02, 1.0)
    bg.inputs[1].default_value = 0.3
    # Each part draws from its own generator, so changing one leaves the
    # others where they are.
    branch, twigs = build_forest(random.Random(SEED + 1))
    build_lianas(random.Random(SEED + 2))
    build_foliage(random.Random(SEED + 3), twigs)
    build_ground()
    build_sky()
    build_panther()
    build_gorilla()
    build_snake(branch)
    build_frog(random.Random(SEED + 4))
    build_fireflies(random.Random(SEED + 5))
    build_lights()
    build_camera()
    build_lens(scene)
    # Only the lamps light the scene: the glowing bits (eyes, fireflies, the
    # haze) are not worth sampling as lights.
    for mat in bpy.data.materials:
        mat.cycles.sample_as_light = False
    common.light_paths(
        scene,
        max_bounces=4,
        diffuse_bounces=2,
        glossy_bounces=1,
        transmission_bounces=2,
        transparent_max_bounces=4,
        adaptive_threshold=0.02,
        sample_clamp_indirect=2.0,
    )
    common.render(opts)


main()
