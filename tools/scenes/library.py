# SPDX-FileCopyrightText: The Wuppdix developers
#
# SPDX-License-Identifier: MIT

"""The Horror playfield: a dark old library.

Seen from the middle of the room in one-point perspective through a 26 mm
lens: bookshelves on both side walls and in the alcoves of the back wall, a
worn stone fireplace in the middle with its fire, a portrait in a gilt frame
over the mantel with candles on it, and a marble bust on a plinth in front on
the right, turned towards a candelabrum and the fire.

The fire and the candles light the room. Each flame is an emissive mesh that
the camera sees but that lights nothing itself: the fire's opening shines
into the room as a soft area light (with a weaker light inside for the glow
of the firebox), and each group of candles has one soft point light among its
flames. The portrait is painted from a modelled head: a small render of a
lit 3-D sitter is made first and then used on the canvas through a shader of
brush strokes, craquelure and yellowed varnish.

    blender -b --factory-startup -noaudio --python tools/scenes/library.py -- \
        --width 1600 --height 1200 --out /tmp/library.png
"""

import math
import os
import random
import sys
import tempfile

import bmesh
import bpy
from mathutils import Matrix, Vector

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402
from common import Shader, add_object, bm_to_object, cylinder, lathe, hide_from_light, remesh  # noqa: E402

SEED = 1313

# The room: the camera looks along +y; the floor is z = 0.
BACK_Y = 2.4        # the back wall
SIDE_X = 2.3        # the side walls at -SIDE_X and +SIDE_X
FRONT_Y = -4.8      # the wall behind the camera
HEIGHT = 3.6
BREAST_Y = BACK_Y - 0.35  # the front of the chimney breast
BREAST_W = 2.2


# --- Node helpers -----------------------------------------------------------


def smooth_pulse(s, v, centre, half):
    """1 inside |v - centre| < half, falling off softly."""
    d = s.math("ABSOLUTE", s.math("SUBTRACT", v, centre))
    return s.math("SUBTRACT", 1.0, s.node("MapRange", d, half * 0.6, half, 0.0, 1.0).outputs[0])


# --- Mesh helpers -----------------------------------------------------------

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

def wood_material(name, dark, light, scale=1.0, rough=0.55, varnish=0.25):
    """Wood with grain along the UV's u (metres along the board)."""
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
    bsdf = s.node("BsdfPrincipled", **{"Base Color": col, "Roughness": rough, "Clearcoat": varnish,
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


def stone_material():
    """Worn sandstone with soot, colour per block from "col"."""
    s = Shader("stone")
    obj = s.node("TexCoord").outputs["Object"]
    col = s.attr("col")
    n1 = s.node("TexNoise", obj, Scale=5.0, Detail=5, Roughness=0.65).outputs["Fac"]
    n2 = s.node("TexNoise", obj, Scale=45.0, Detail=5, Roughness=0.7).outputs["Fac"]
    pits = s.node("TexVoronoi", obj, Scale=60.0).outputs["Distance"]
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
                                        "Normal": s.bump(height, 0.6, 0.01)})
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
    return s.output(mix)


# --- Heads: the bust and the sitter of the portrait -------------------------

def gauss(d2, sigma):
    return math.exp(-d2 / (2 * sigma * sigma))


def head_mesh(bm, curls=True, rng=None, eyes=True):
    """A man's head facing -y, about 2 units from chin to crown, its origin
    in the middle of the skull; with a neck down to z = -1.7. Carved into an
    ellipsoid by smooth bumps and hollows."""
    sphere = bmesh.new()
    bmesh.ops.create_icosphere(sphere, subdivisions=5, radius=1.0)
    for v in sphere.verts:
        x, y, z = v.co
        # Skull proportions: narrower than deep, the back fuller at the top.
        x *= 0.68
        y *= 0.86
        z *= 1.0
        if z < 0:  # the jaw narrows to the chin; the back of the jaw tucks in
            t = min(1.0, -z)
            x *= 1.0 - 0.3 * t * t
            if y > 0:
                y *= 1.0 - 0.55 * t
        if y < 0:  # a flatter face
            y *= 0.95
        p = Vector((x, y, z))
        front = max(0.0, -y / 0.8) ** 1.5
        d = Vector((0, 0, 0))
        for sx in (-1, 1):
            # Eye sockets, brow ridge, cheekbones, ears.
            d.y += 0.16 * front * gauss((x - sx * 0.27) ** 2 + ((z - 0.1) * 1.4) ** 2, 0.12)
            d.y -= 0.07 * front * gauss((x - sx * 0.27) ** 2 * 0.6 + (z - 0.3) ** 2 * 4, 0.08)
            d.x += sx * 0.06 * gauss((x - sx * 0.45) ** 2 + (y + 0.45) ** 2 + (z + 0.1) ** 2, 0.14)
            d.x += sx * 0.16 * gauss((y - 0.05) ** 2 * 3 + (z - 0.0) ** 2 * 0.7, 0.12) * min(1.0, max(0.0, (x * sx - 0.3) / 0.2))
            # Nostrils' wings.
            d.y -= 0.1 * front * gauss((x - sx * 0.09) ** 2 + (z + 0.27) ** 2, 0.05)
        # The nose: a ridge growing to the tip.
        ridge = gauss(x * x, 0.06 + 0.03 * max(0.0, -z))
        if -0.27 <= z < 0.25:
            amount = 0.3 * ((0.25 - z) / 0.52) ** 1.3
        elif -0.37 < z < -0.27:
            amount = 0.3 * (z + 0.37) / 0.1
        else:
            amount = 0.0
        d.y -= amount * ridge * front
        # Lips, the mouth's line, the hollow under the lip and the chin.
        d.y -= 0.06 * front * gauss(x * x * 0.5 + (z + 0.47) ** 2 * 3, 0.08)
        d.y += 0.04 * front * gauss(x * x * 0.4 + (z + 0.52) ** 2 * 40, 0.05)
        d.y -= 0.05 * front * gauss(x * x * 0.6 + (z + 0.58) ** 2 * 3, 0.07)
        d.y += 0.04 * front * gauss(x * x * 0.5 + (z + 0.68) ** 2 * 4, 0.06)
        d.y -= 0.08 * front * gauss(x * x * 0.7 + (z + 0.85) ** 2 * 3, 0.09)
        v.co = p + d
    tmp = bpy.data.meshes.new("tmp")
    sphere.to_mesh(tmp)
    sphere.free()
    bm.from_mesh(tmp)
    bpy.data.meshes.remove(tmp)
    # Eyeballs sit in the sockets; the remesh fuses them into lids.
    for sx in (-1, 1):
        if eyes:
            bmesh.ops.create_icosphere(bm, subdivisions=3, radius=0.12,
                                       matrix=Matrix.Translation((sx * 0.26, -0.64, 0.1)))
        else:  # heavy upper lids over separate eyes
            bmesh.ops.create_icosphere(bm, subdivisions=3, radius=1.0,
                                       matrix=Matrix.Translation((sx * 0.26, -0.6, 0.155)) @
                                       Matrix.Diagonal((0.13, 0.115, 0.07, 1)))
    # The neck.
    cylinder(bm, 0.36, 0.3, 1.4, 24, Matrix.Translation((0, 0.12, -1.05)) @ Matrix.Rotation(-0.25, 4, "X"))
    # Curls over the crown and the back of the head.
    if curls:
        for _ in range(150):
            theta = rng.uniform(0, 2 * math.pi)
            phi = rng.uniform(0, 1) ** 0.8 * 1.6
            dx, dy, dz = math.sin(phi) * math.cos(theta), math.sin(phi) * math.sin(theta), math.cos(phi)
            if dy < -0.55 and dz < 0.75:
                continue  # keep the face and forehead free
            c = Vector((dx * 0.72, dy * 0.9, dz * 1.0 + 0.02))
            bmesh.ops.create_icosphere(bm, subdivisions=2, radius=rng.uniform(0.09, 0.14),
                                       matrix=Matrix.Translation(c))


# --- The portrait, painted from a small render of a sitter -------------------

def paint_portrait(tmpdir, rng, samples):
    """Renders the sitter of the portrait (a bearded gentleman in a dark
    coat with a white collar, lit from the upper left against a dark
    ground) to a PNG and returns its path."""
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
    skin_bsdf = skin.node("BsdfPrincipled", **{"Base Color": skin_col, "Subsurface": 0.2,
                                                "Subsurface Radius": (0.3, 0.12, 0.06), "Subsurface Color":
                                                (0.8, 0.35, 0.25), "Roughness": 0.5})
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
    head_mesh(bm, curls=False, rng=rng, eyes=False)
    head = bm_to_object(bm, "sitter", [skin.mat], collection=coll, rotation=(0, 0, math.radians(-18)))
    remesh(head, 0.03, 6)
    # Eyes with irises, looking at the viewer (their -y axis).
    for sx in (-1, 1):
        bm = bmesh.new()
        bmesh.ops.create_uvsphere(bm, u_segments=24, v_segments=16, radius=1.0)
        at = Matrix.Rotation(math.radians(-18), 4, "Z") @ Vector((sx * 0.26, -0.595, 0.09))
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
    kob.rotation_euler = (Vector((0, 0, -0.3)) - kob.location).to_track_quat("-Z", "Y").to_euler()
    fill = bpy.data.lights.new("fill", "AREA")
    fill.energy, fill.size, fill.color = 35.0, 4.0, (1.0, 0.8, 0.6)
    fob = add_object("fill", fill, location=(4.0, -5.0, 0.0), collection=coll)
    fob.rotation_euler = (Vector((0, 0, -0.5)) - fob.location).to_track_quat("-Z", "Y").to_euler()
    cam = bpy.data.cameras.new("portrait")
    cam.lens, cam.sensor_fit, cam.sensor_width = 85.0, "VERTICAL", 24.0
    cob = add_object("portrait camera", cam, location=(0, -14.0, -0.6), rotation=(math.radians(90), 0, 0),
                     collection=coll)
    cob.rotation_euler = (Vector((0, 0, -0.6)) - cob.location).to_track_quat("-Z", "Y").to_euler()
    scene.camera = cob
    scene.world.node_tree.nodes["Background"].inputs[1].default_value = 0.0
    path = os.path.join(tmpdir, "portrait.png")
    common.render_still(320, 400, samples, path)
    # Clear the sitter away for the room.
    for ob in list(coll.objects):
        bpy.data.objects.remove(ob, do_unlink=True)
    bpy.data.collections.remove(coll)
    return path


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


# --- The room -----------------------------------------------------------------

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
                          (0, 0, 0, 0, 1, 1))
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


def bookcase(wood, books, rng, origin, along, out, length, shelves, depth=0.32, top=3.35):
    """A case of `shelves` shelves standing on the floor against a wall."""
    up = Vector((0, 0, 1))
    plinth = 0.12
    board = 0.03
    side = 0.045
    pitch = (top - plinth - board) / shelves
    off = lambda: (rng.uniform(0, 5), rng.uniform(0, 5))  # noqa: E731
    wood.box(origin, along * length, out * (depth + 0.01), up * plinth, offset=off())
    for s in range(shelves + 1):
        z = plinth + s * pitch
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


def build_room(rng, portrait_path):
    walnut = wood_material("walnut", (0.045, 0.022, 0.01), (0.16, 0.085, 0.04))
    oak = wood_material("oak floor", (0.07, 0.035, 0.015), (0.26, 0.15, 0.07), scale=0.7, rough=0.4, varnish=0.5)
    beam_wood = wood_material("beams", (0.03, 0.017, 0.01), (0.1, 0.055, 0.03), rough=0.8, varnish=0.0)
    leather = leather_material()
    pages = pages_material()
    stone = stone_material()
    plaster = plaster_material("plaster", (0.06, 0.05, 0.04))
    soot = plaster_material("firebox", (0.02, 0.017, 0.015))

    wood = Builder()
    books = Builder(("col", "rnd"))
    X, Y, Z = Vector((1, 0, 0)), Vector((0, 1, 0)), Vector((0, 0, 1))
    # Side walls: cases from near the camera to the back wall.
    for sx in (-1, 1):
        start, end = -1.6, BACK_Y
        n_cases = 4
        seg = (end - start) / n_cases
        for i in range(n_cases):
            if sx < 0:
                bookcase(wood, books, rng, Vector((-SIDE_X, start + i * seg, 0)), Y, X, seg, 9)
            else:
                bookcase(wood, books, rng, Vector((SIDE_X, start + (i + 1) * seg, 0)), -Y, -X, seg, 9)
    # The back wall's alcoves either side of the chimney breast.
    alcove = SIDE_X - BREAST_W / 2 - 0.02
    bookcase(wood, books, rng, Vector((-SIDE_X + 0.32, BACK_Y, 0)), X, -Y, alcove - 0.32, 9)
    bookcase(wood, books, rng, Vector((BREAST_W / 2 + 0.02, BACK_Y, 0)), X, -Y, alcove - 0.32, 9)
    # Floor boards.
    floor = Builder()
    w = 0.14
    x = -SIDE_X
    while x < SIDE_X:
        y = FRONT_Y
        while y < BACK_Y:
            ln = rng.uniform(1.2, 3.5)
            floor.box((x, y, -0.03), (w - 0.003, 0, 0), (0, min(ln, BACK_Y - y), 0), (0, 0, 0.03),
                      offset=(rng.uniform(0, 9), rng.uniform(0, 9)))
            y += ln
        x += w
    ob = add_object("floor", floor.mesh("floor", [oak]))
    bevel(ob, 0.002, 1)
    # Ceiling beams over a dark plaster ceiling.
    beams = Builder()
    for i in range(11):
        y = FRONT_Y + 0.4 + i * 0.7
        beams.box((-SIDE_X, y, HEIGHT - 0.22), (2 * SIDE_X, 0, 0), (0, 0.2, 0), (0, 0, 0.22),
                  offset=(rng.uniform(0, 9), 0))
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
    wood.box((-hw, BREAST_Y, 1.2), (BREAST_W, 0, 0), (0, 0.35, 0), (0, 0, HEIGHT - 1.2), offset=(0, 1))
    for px in (-hw + 0.1, 0.55):
        for pz, ph in ((1.35, 2.0),):
            wood.box((px, BREAST_Y - 0.015, pz), (hw - 0.65, 0, 0), (0, 0.015, 0), (0, 0, ph),
                     offset=(rng.uniform(0, 5), 0))
    for bx in (-hw, hw - 0.07):  # pilasters
        wood.box((bx, BREAST_Y - 0.04, 1.2), (0.07, 0, 0), (0, 0.04, 0), (0, 0, HEIGHT - 1.2))
    wood.box((-hw - 0.05, BREAST_Y - 0.08, HEIGHT - 0.25), (BREAST_W + 0.1, 0, 0), (0, 0.08, 0), (0, 0, 0.1))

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

    ob = add_object("woodwork", wood.mesh("woodwork", [walnut]))
    bevel(ob, 0.004, 2)
    ob = add_object("books", books.mesh("books", [leather, pages]))
    bevel(ob, 0.0025, 2)

    # The portrait over the mantel in its gilt frame.
    pw, ph, pz = 0.8, 1.0, 2.35
    gilt = gilt_material()
    frame = Builder()
    fw = 0.11
    fy = BREAST_Y - 0.06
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
    return lz + 0.39, front  # the mantel's top and the stones' front


def build_fire(rng):
    """Logs, embers, flames and the light that they give."""
    logs_mat = Shader("logs")
    obj = logs_mat.node("TexCoord").outputs["Object"]
    cracks = logs_mat.node("TexVoronoi", logs_mat.node("Mapping", obj, Scale=(1, 1, 3)).outputs[0], Scale=6.0,
                           feature="DISTANCE_TO_EDGE").outputs["Distance"]
    # Glowing cracks, most of all on the undersides facing the embers.
    under = logs_mat.node("MapRange", logs_mat.node("SeparateXYZ", logs_mat.node("NewGeometry").outputs[
        "Normal"]).outputs[2], 0.3, -0.5, 0.15, 1.0).outputs[0]
    glow = logs_mat.math("MULTIPLY", logs_mat.node("MapRange", cracks, 0.0, 0.025, 1.0, 0.0).outputs[0], under)
    bark = logs_mat.node("TexNoise", obj, Scale=30.0, Detail=5).outputs["Fac"]
    charred = logs_mat.node("BsdfPrincipled", **{"Base Color": logs_mat.mix(bark, (0.01, 0.008, 0.006),
                                                                            (0.06, 0.04, 0.03)),
                                                  "Roughness": 0.9, "Normal": logs_mat.bump(bark, 0.8, 0.02)})
    ember = logs_mat.node("Emission", (1.0, 0.25, 0.03), 4.0)
    logs_mat.output(logs_mat.node("MixShader", glow, charred, ember))
    bm = bmesh.new()
    cy = BREAST_Y + 0.17
    for (x, y, z, rz, rx, r, ln) in ((0.0, cy, 0.1, 0.15, 0.0, 0.065, 0.7), (-0.05, cy - 0.1, 0.11, -0.25, 0.0, 0.06,
                                                                              0.6),
                                     (0.05, cy - 0.02, 0.2, 0.05, 0.3, 0.05, 0.55), (-0.2, cy, 0.19, 0.9, 0.5, 0.045,
                                                                                      0.45)):
        m = Matrix.Translation((x, y, z)) @ Matrix.Rotation(rz, 4, "Z") @ Matrix.Rotation(rx, 4, "X") @ \
            Matrix.Rotation(math.pi / 2, 4, "Y")
        cylinder(bm, r, r * 0.9, ln, 16, m)
    ob = bm_to_object(bm, "logs", [logs_mat.mat])
    ob.visible_diffuse = ob.visible_glossy = False  # the glowing cracks light nothing
    # Embers on the hearth.
    bm = bmesh.new()
    for _ in range(40):
        c = Vector((rng.uniform(-0.35, 0.35), cy + rng.uniform(-0.15, 0.12), 0.02))
        bmesh.ops.create_icosphere(bm, subdivisions=1, radius=rng.uniform(0.015, 0.035),
                                   matrix=Matrix.Translation(c) @ Matrix.Diagonal((1, 1, 0.5, 1)))
    ob = bm_to_object(bm, "embers", [logs_mat.mat])
    ob.visible_diffuse = ob.visible_glossy = False
    # Flames: tongues of fire.
    fire = flame_material("fire", 4.0, hot=(1.0, 0.55, 0.16), cool=(0.9, 0.16, 0.02), ragged_scale=12.0)
    bm = bmesh.new()
    for i in range(22):
        x = rng.uniform(-0.32, 0.32)
        h = rng.uniform(0.1, 0.4) * (1.0 - abs(x) * 1.5)
        tongue(bm, Vector((x, cy + rng.uniform(-0.1, 0.08), rng.uniform(0.1, 0.17))), rng.uniform(0.025, 0.06), h,
               rng)
    ob = bm_to_object(bm, "flames", [fire])
    hide_from_light(ob)
    # The fire's light into the room: the opening shines like a soft
    # window of firelight; a weaker light inside glows on the sooty firebox.
    light = bpy.data.lights.new("fire", "AREA")
    light.shape, light.size, light.size_y = "RECTANGLE", 0.8, 0.5
    light.energy, light.color = 300.0, (1.0, 0.42, 0.13)
    ob = add_object("fire light", light, location=(0.0, BREAST_Y - 0.02, 0.3), rotation=(math.radians(-90), 0, 0))
    ob.visible_camera = ob.visible_glossy = False
    light = bpy.data.lights.new("fire inside", "POINT")
    light.energy, light.shadow_soft_size, light.color = 25.0, 0.15, (1.0, 0.4, 0.12)
    add_object("fire inside", light, location=(0.0, cy - 0.05, 0.3))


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


def build_candles(rng, mantel_top, hearth_front):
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
    tx, ty = 0.5, -2.05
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
        candle(bm_wax, bm_flame, lights, (tx + dx, ty, zc), rng.uniform(0.1, 0.2), 0.012, rng, 2.0)
    bm_to_object(bm_wax, "candles", [wax.mat])
    bm_to_object(bm_brass, "brass", [brass])
    ob = bm_to_object(bm_flame, "candle flames", [flame])
    hide_from_light(ob)
    # One soft light for each group of flames: fewer lights for the same
    # light, so the render converges sooner.
    for group in ((0, 3), (3, 5), (5, 8)):
        flames = lights[group[0]:group[1]]
        at = sum((f[0] for f in flames), Vector()) / len(flames)
        light = bpy.data.lights.new("candles", "POINT")
        light.energy, light.color = sum(f[1] for f in flames), (1.0, 0.62, 0.3)
        light.shadow_soft_size = max((f[0] - at).length for f in flames) + 0.02
        add_object("candle light", light, location=at)
    # The little round table.
    tb = bmesh.new()
    lathe(tb, [(0.2, 0.0), (0.2, 0.03), (0.04, 0.05), (0.03, 0.3), (0.05, 0.45), (0.025, 0.68), (0.05, 0.69),
               (0.28, 0.69), (0.28, 0.72), (0.0, 0.72)], 40, Matrix.Translation((tx, ty, 0)))
    bm_to_object(tb, "table", [wood_material("table", (0.03, 0.015, 0.008), (0.12, 0.06, 0.03), rough=0.3,
                                             varnish=0.6)])


def build_bust(rng):
    """A marble bust of a curly-haired man on a socle and a plinth, turned
    towards the fire."""
    marble = marble_material()
    green = marble_material("plinth marble", (0.1, 0.12, 0.1), (0.35, 0.38, 0.33))
    bx, by = 1.02, -1.55
    plinth_h = 1.05
    rot = math.radians(-38)
    # The plinth: a square pillar with a base and a capping.
    pl = Builder()
    pl.box((bx - 0.2, by - 0.2, 0), (0.4, 0, 0), (0, 0.4, 0), (0, 0, 0.1))
    pl.box((bx - 0.16, by - 0.16, 0.1), (0.32, 0, 0), (0, 0.32, 0), (0, 0, plinth_h - 0.18))
    pl.box((bx - 0.19, by - 0.19, plinth_h - 0.08), (0.38, 0, 0), (0, 0.38, 0), (0, 0, 0.08))
    ob = add_object("plinth", pl.mesh("plinth", [green]))
    ob.rotation_euler = (0, 0, 0)
    bevel(ob, 0.006, 2)
    # The socle and the bust itself, modelled at head height 2, then scaled.
    k = 0.145
    bm = bmesh.new()
    head_mesh(bm, curls=True, rng=rng)
    # Shoulders and chest, cut square below, with a drape across.
    bmesh.ops.create_uvsphere(bm, u_segments=40, v_segments=20, radius=1.0,
                              matrix=Matrix.Translation((0, 0.15, -2.0)) @ Matrix.Diagonal((1.7, 0.85, 0.8, 1)))
    # The trapezius slopes from the neck to the shoulders; the chest.
    bmesh.ops.create_uvsphere(bm, u_segments=32, v_segments=16, radius=1.0,
                              matrix=Matrix.Translation((0, 0.25, -1.4)) @ Matrix.Diagonal((0.95, 0.45, 0.38, 1)))
    for sx in (-1, 1):
        bmesh.ops.create_uvsphere(bm, u_segments=24, v_segments=12, radius=1.0,
                                  matrix=Matrix.Translation((sx * 0.45, -0.35, -1.95)) @
                                  Matrix.Diagonal((0.55, 0.35, 0.45, 1)))
    # Cut everything below the chest flat.
    geom = bm.verts[:] + bm.edges[:] + bm.faces[:]
    bmesh.ops.bisect_plane(bm, geom=geom, plane_co=(0, 0, -2.45), plane_no=(0, 0, 1), clear_inner=True)
    bmesh.ops.holes_fill(bm, edges=[e for e in bm.edges if e.is_boundary], sides=0)
    ob = bm_to_object(bm, "bust", [marble], location=(bx, by, plinth_h + 0.13 + 2.45 * k),
                      rotation=(0, 0, rot), scale=(k, k, k))
    remesh(ob, 0.03, 6)
    sb = bmesh.new()
    lathe(sb, [(0.11, 0.0), (0.11, 0.02), (0.085, 0.035), (0.06, 0.08), (0.075, 0.11), (0.1, 0.12),
               (0.1, 0.135), (0.0, 0.135)], 40, Matrix.Translation((bx, by, plinth_h)))
    bm_to_object(sb, "socle", [marble])


def build_rug(rng):
    s = Shader("rug")
    uv = s.node("TexCoord").outputs["UV"]
    sep = s.node("SeparateXYZ", uv)
    u, v = sep.outputs[0], sep.outputs[1]
    w, d = 2.6, 1.7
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
    col = s.mix(s.math("MULTIPLY", s.node("MapRange", worn, 0.5, 0.8, 0.0, 1.0).outputs[0], 0.4), col,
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
    add_object("rug", me, location=(0.0, 0.05, 0.0), rotation=(0, 0, math.radians(2)))


def build_camera():
    scene = bpy.context.scene
    cam = bpy.data.cameras.new("camera")
    cam.lens = 26.0
    cam.sensor_fit, cam.sensor_width = "HORIZONTAL", 36.0
    cam.shift_y = 0.04
    cam.dof.use_dof = True
    cam.dof.focus_distance = 4.4
    cam.dof.aperture_fstop = 2.8
    cam.dof.aperture_blades = 7
    ob = add_object("camera", cam, location=(0.12, -3.85, 1.42), rotation=(math.radians(90), 0, math.radians(1)))
    scene.camera = ob


def main():
    opts = common.options(samples=24)
    scene = common.empty_scene(SEED)
    rng = random.Random(SEED)
    tmpdir = tempfile.mkdtemp(prefix="library-")
    bg = scene.world.node_tree.nodes["Background"]
    portrait = paint_portrait(tmpdir, rng, 24)
    # A faint cold ambient, as of night outside.
    bg.inputs[0].default_value = (0.02, 0.03, 0.06, 1.0)
    bg.inputs[1].default_value = 0.05
    mantel_top, hearth_front = build_room(rng, portrait)
    build_fire(rng)
    build_candles(rng, mantel_top, hearth_front)
    build_bust(rng)
    build_rug(rng)
    build_camera()
    # Light paths: enough bounces for the fire's light to fill the room,
    # no caustics.
    common.light_paths(
        scene,
        max_bounces=4,
        diffuse_bounces=2,
        glossy_bounces=1,
        transmission_bounces=2,
        adaptive_threshold=0.02,
        # Small flames bounced off varnish and gilt make fireflies; clamp them.
        sample_clamp_indirect=2.0,
        transparent_max_bounces=16,
    )
    common.render(opts)
    os.remove(portrait)
    os.rmdir(tmpdir)


main()
