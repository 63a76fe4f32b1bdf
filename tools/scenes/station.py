# SPDX-FileCopyrightText: The Wuppdix developers
#
# SPDX-License-Identifier: MIT

"""The Smiley playfield: an old sepia photograph of a railway station hall.

Seen from a platform down the length of the hall through a 24 mm lens with a
rising front: the arched roof of iron trusses and glass overhead, the
platform with its travellers on the right in front of a stone wall of arched
doorways, and on the left a train running out of the hall, blurred by the
slow shutter. Daylight comes through the glazed roof (its iron throws
shadows on the platform) and through the open end of the hall.

The picture is graded as an old photograph in the compositor: the smoky air
of the hall from the mist pass, sepia toning with lifted blacks, a soft
halation round the bright end and a vignette.

    blender -b --factory-startup -noaudio --python tools/scenes/station.py -- \
        --width 1600 --height 1200 --out /tmp/station.png
"""

import math
import os
import random
import sys

import bmesh
import bpy
from mathutils import Matrix, Vector

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402
from common import Shader, add_object  # noqa: E402

SEED = 2323

# The hall: the camera looks along +y; the platform's top is z = 0.
RAIL_Z = -0.95          # top of the sleepers / ballast level
PLATFORM_EDGE = -3.0    # the platform's edge towards the train
RIGHT_WALL = 12.5
LEFT_WALL = -16.0
TRACK1_X = -4.9
TRACK2_X = -9.6
HALL_START = -14.0
HALL_END = 150.0
SPRING_Z = 9.0          # where the roof springs from the walls
ROOF_RISE = 10.5
HALL_CX = (RIGHT_WALL + LEFT_WALL) / 2
HALL_HALF = (RIGHT_WALL - LEFT_WALL) / 2
BAY = 9.0               # distance between the roof's trusses
FIRST_BAY = -9.0


# --- Node helpers -----------------------------------------------------------


def pulse(s, v, period, width):
    """1 on thin lines every `period` along v, `width` wide, softly edged."""
    f = s.math("FRACT", s.math("DIVIDE", v, period))
    d = s.math("MULTIPLY", s.math("MINIMUM", f, s.math("SUBTRACT", 1.0, f)), period)
    return s.map(d, width * 0.5, width * 0.5 + 0.004, 1.0, 0.0)


# --- Mesh helpers -----------------------------------------------------------

class Mesh:
    """A bmesh with material indices and a per-vertex colour "col"."""

    def __init__(self):
        self.bm = bmesh.new()
        self.cols = {}

    def _tag(self, verts, mat, col):
        faces = set()
        for v in verts:
            self.cols[v] = col
            faces.update(v.link_faces)
        for f in faces:
            f.material_index = mat

    def box(self, centre, size, mat=0, col=(0.5, 0.5, 0.5), rot=Matrix()):
        m = Matrix.Translation(Vector(centre)) @ rot @ Matrix.Diagonal((*size, 1.0))
        r = bmesh.ops.create_cube(self.bm, size=1.0, matrix=m)
        self._tag(r["verts"], mat, col)

    def ellipsoid(self, centre, radii, mat=0, col=(0.5, 0.5, 0.5), rot=Matrix(), segs=16):
        m = Matrix.Translation(Vector(centre)) @ rot @ Matrix.Diagonal((*radii, 1.0))
        r = bmesh.ops.create_uvsphere(self.bm, u_segments=segs, v_segments=max(6, segs // 2), radius=1.0, matrix=m)
        self._tag(r["verts"], mat, col)

    def capsule(self, p0, p1, r0, r1, mat=0, col=(0.5, 0.5, 0.5), segs=12):
        """A tapered limb from p0 to p1 with rounded ends."""
        p0, p1 = Vector(p0), Vector(p1)
        axis = p1 - p0
        length = axis.length
        rot = axis.to_track_quat("Z", "Y").to_matrix().to_4x4()
        m = Matrix.Translation((p0 + p1) / 2) @ rot
        r = bmesh.ops.create_cone(self.bm, cap_ends=True, segments=segs, radius1=r0, radius2=r1, depth=length,
                                  matrix=m)
        self._tag(r["verts"], mat, col)
        self.ellipsoid(p0, (r0, r0, r0), mat, col, segs=segs)
        self.ellipsoid(p1, (r1, r1, r1), mat, col, segs=segs)

    def beam(self, p0, p1, w, h, mat=0, col=(0.5, 0.5, 0.5), up=Vector((0, 0, 1))):
        """A square-section bar from p0 to p1, w wide and h deep (along up)."""
        p0, p1 = Vector(p0), Vector(p1)
        d = p1 - p0
        x = d.normalized()
        z = (up - x * up.dot(x)).normalized()
        y = z.cross(x)
        rot = Matrix((x, y, z)).transposed().to_4x4()
        self.box((p0 + p1) / 2, (d.length, w, h), mat, col, rot)

    def lathe(self, rings, mat=0, col=(0.5, 0.5, 0.5), segs=20, rot=Matrix(), at=Vector()):
        """A closed solid through rings of (rx, ry, z, y offset), bottom to top."""
        loops = []
        for rx, ry, z, dy in rings:
            loop = []
            for k in range(segs):
                a = 2 * math.pi * k / segs
                p = rot @ Vector((rx * math.cos(a), dy + ry * math.sin(a), z)) + Vector(at)
                loop.append(self.bm.verts.new(p))
            loops.append(loop)
        verts = [v for loop in loops for v in loop]
        for l0, l1 in zip(loops, loops[1:]):
            for k in range(segs):
                self.bm.faces.new((l0[k], l0[(k + 1) % segs], l1[(k + 1) % segs], l1[k]))
        self.bm.faces.new(list(reversed(loops[0])))
        self.bm.faces.new(loops[-1])
        self._tag(verts, mat, col)

    def to_object(self, name, materials, smooth=True, **kw):
        me = bpy.data.meshes.new(name)
        bmesh.ops.recalc_face_normals(self.bm, faces=self.bm.faces)
        cols = [self.cols.get(v, (0.5, 0.5, 0.5)) for v in self.bm.verts]
        self.bm.to_mesh(me)
        self.bm.free()
        at = me.attributes.new("col", "FLOAT_COLOR", "POINT")
        at.data.foreach_set("color", [x for c in cols for x in (*c, 1.0)])
        for p in me.polygons:
            p.use_smooth = smooth
        for m in materials:
            me.materials.append(m)
        return add_object(name, me, **kw)


def grey(v, warm=0.0):
    """A neutral colour of value v, a little warm or cool."""
    return (v * (1 + warm), v, v * (1 - warm))


# --- Materials --------------------------------------------------------------

def fabric_material():
    """Wool and tweed of coats, skirts and hats; colour from "col"."""
    s = Shader("fabric")
    obj = s.node("TexCoord").outputs["Object"]
    col = s.attr("col")
    fine = s.node("TexNoise", obj, Scale=180.0, Detail=3).outputs["Fac"]
    weave = s.node("TexWave", obj, wave_type="BANDS", bands_direction="DIAGONAL", Scale=260.0,
                   Distortion=1.5).outputs["Fac"]
    folds = s.node("TexNoise", s.node("Mapping", obj, Scale=(6.0, 6.0, 1.5)).outputs[0], Scale=4.0,
                   Detail=2).outputs["Fac"]
    tone = s.math("ADD", 0.75, s.math("MULTIPLY", s.math("ADD", fine, s.math("MULTIPLY", folds, 0.6)), 0.35))
    base = s.mix(1.0, col, s.vec(tone, tone, tone), "MULTIPLY")
    height = s.math("ADD", s.math("MULTIPLY", weave, 0.3), s.math("ADD", fine, s.math("MULTIPLY", folds, 3.0)))
    bsdf = s.node("BsdfPrincipled", **{"Base Color": base, "Roughness": 0.9, "Specular": 0.25, "Sheen": 0.6,
                                        "Sheen Tint": 0.3, "Normal": s.bump(height, 0.25, 0.003)})
    return s.output(bsdf)


def smooth_material():
    """Skin, polished leather of shoes and cases; colour from "col"."""
    s = Shader("smooth")
    obj = s.node("TexCoord").outputs["Object"]
    n = s.node("TexNoise", obj, Scale=60.0, Detail=4).outputs["Fac"]
    col = s.mix(s.math("MULTIPLY", n, 0.3), s.attr("col"), (0.05, 0.04, 0.03))
    bsdf = s.node("BsdfPrincipled", **{"Base Color": col, "Roughness": s.math("ADD", 0.3, s.math("MULTIPLY", n, 0.3)),
                                        "Specular": 0.45, "Normal": s.bump(n, 0.1, 0.003)})
    return s.output(bsdf)


def iron_material():
    """Painted cast and wrought iron, sooty, the paint worn and rusting."""
    s = Shader("iron")
    pos = s.node("NewGeometry").outputs["Position"]
    n = s.node("TexNoise", pos, Scale=3.0, Detail=6, Roughness=0.65).outputs["Fac"]
    fine = s.node("TexNoise", pos, Scale=40.0, Detail=4).outputs["Fac"]
    base = s.ramp(s.math("ADD", s.math("MULTIPLY", n, 0.7), s.math("MULTIPLY", fine, 0.3)),
                  [(0.3, (0.03, 0.028, 0.026)), (0.75, (0.11, 0.1, 0.09))])
    bsdf = s.node("BsdfPrincipled", **{"Base Color": base, "Roughness": s.math("ADD", 0.45, s.math("MULTIPLY", n, 0.3)),
                                        "Specular": 0.4, "Normal": s.bump(fine, 0.2, 0.01)})
    return s.output(bsdf)


def glass_material():
    """The roof's glazing: panes of dirty glass between glazing bars, some
    frosted with soot, some missing. u along the arch, v along the hall
    (metres, from the UV map)."""
    s = Shader("roof glass")
    uv = s.node("TexCoord").outputs["UV"]
    u, v, _ = s.xyz(uv)
    bars = s.math("MAXIMUM", pulse(s, v, 0.6, 0.05), pulse(s, u, 2.4, 0.07))
    cell = s.vec(s.math("FLOOR", s.math("DIVIDE", u, 2.4)), s.math("FLOOR", s.math("DIVIDE", v, 0.6)), 0.0)
    rnd = s.node("TexWhiteNoise", cell, noise_dimensions="3D").outputs["Value"]
    soot = s.node("TexNoise", s.node("Mapping", uv, Scale=(0.12, 0.03, 1.0)).outputs[0], Scale=3.0,
                  Detail=4).outputs["Fac"]
    grime = s.node("TexNoise", uv, Scale=1.5, Detail=6, Roughness=0.7).outputs["Fac"]
    # How much of a pane is grime: most are milky with dirt, some sooty, some clear.
    dirt = s.math("ADD", 0.05, s.math("MULTIPLY", s.math("ADD", grime, s.math("MULTIPLY", soot, 0.6)), 0.35))
    dirt = s.math("ADD", dirt, s.math("MULTIPLY", s.math("GREATER_THAN", rnd, 0.9), 0.35))
    dirt = s.math("MULTIPLY", dirt, s.math("GREATER_THAN", rnd, 0.04))
    dirt = s.math("MINIMUM", dirt, 0.95)
    shade = s.mix(s.math("GREATER_THAN", rnd, 0.9), (0.75, 0.72, 0.66), (0.3, 0.28, 0.25))
    shade = s.mix(s.map(soot, 0.45, 0.75, 0.0, 0.8), shade, (0.12, 0.11, 0.1))
    milky = s.node("MixShader", 0.6, s.node("BsdfTranslucent", shade), s.node("BsdfDiffuse", shade))
    pane = s.node("MixShader", dirt, s.node("BsdfTransparent"), milky)
    iron = s.node("BsdfDiffuse", (0.035, 0.032, 0.03))
    return s.output(s.node("MixShader", bars, pane, iron))


def stone_material(name, axis, colour=(0.55, 0.5, 0.42), block=(0.9, 0.45)):
    """Dressed stone in courses: the blocks laid along `axis` ("x" or "y") and
    up z, each of its own shade, weathered and sooty towards the top."""
    s = Shader(name)
    pos = s.node("NewGeometry").outputs["Position"]
    x, y, z = s.xyz(pos)
    along = x if axis == "x" else y
    coords = s.vec(along, z, s.math("MULTIPLY", x if axis == "y" else y, 0.0))
    brick = s.node("TexBrick", coords, Color1=(1, 1, 1), Color2=(0.6, 0.6, 0.6), Mortar=(0.25, 0.25, 0.25),
                   Scale=1.0, **{"Mortar Size": 0.012, "Mortar Smooth": 0.3, "Bias": 0.0,
                                 "Brick Width": block[0], "Row Height": block[1]}, offset=0.5)
    n1 = s.node("TexNoise", pos, Scale=0.8, Detail=5, Roughness=0.6).outputs["Fac"]
    n2 = s.node("TexNoise", pos, Scale=12.0, Detail=6, Roughness=0.7).outputs["Fac"]
    tone = s.math("ADD", 0.55, s.math("MULTIPLY", s.math("ADD", n1, s.math("MULTIPLY", n2, 0.5)), 0.5))
    base = s.mix(1.0, s.mix(1.0, colour, brick.outputs["Color"], "MULTIPLY"), s.vec(tone, tone, tone), "MULTIPLY")
    soot = s.math("MULTIPLY", s.map(z, 2.0, 9.0, 0.0, 0.7), s.math("ADD", 0.3, n1))
    base = s.mix(s.math("MINIMUM", soot, 0.8), base, (0.05, 0.045, 0.04))
    height = s.math("ADD", s.math("MULTIPLY", brick.outputs["Fac"], -1.0), s.math("MULTIPLY", n2, 0.4))
    bsdf = s.node("BsdfPrincipled", **{"Base Color": base, "Roughness": 0.85, "Specular": 0.3,
                                        "Normal": s.bump(height, 0.5, 0.01)})
    return s.output(bsdf)


def platform_material():
    """Large worn flagstones, polished a little where people walk, with
    stains and joints."""
    s = Shader("flags")
    pos = s.node("NewGeometry").outputs["Position"]
    x, y, z = s.xyz(pos)
    flags = s.node("TexBrick", s.vec(y, x, 0.0), Color1=(1, 1, 1), Color2=(0.7, 0.7, 0.7),
                   Mortar=(0.2, 0.2, 0.2), Scale=1.0, **{"Mortar Size": 0.008, "Mortar Smooth": 0.5,
                                                         "Brick Width": 1.2, "Row Height": 0.9}, offset=0.35)
    n1 = s.node("TexNoise", pos, Scale=0.25, Detail=6, Roughness=0.65).outputs["Fac"]
    n2 = s.node("TexNoise", pos, Scale=9.0, Detail=6, Roughness=0.7).outputs["Fac"]
    stains = s.map(s.node("TexNoise", pos, Scale=0.9, Detail=4).outputs["Fac"], 0.55, 0.75, 0.0, 1.0)
    tone = s.math("ADD", 0.6, s.math("MULTIPLY", s.math("ADD", n1, s.math("MULTIPLY", n2, 0.4)), 0.45))
    base = s.mix(1.0, s.mix(1.0, (0.42, 0.39, 0.34), flags.outputs["Color"], "MULTIPLY"),
                 s.vec(tone, tone, tone), "MULTIPLY")
    base = s.mix(s.math("MULTIPLY", stains, 0.5), base, (0.1, 0.09, 0.08))
    # The trodden middle is smoother and shinier than by the wall.
    worn = s.map(x, 8.0, 0.0, 0.0, 1.0)
    rough = s.math("SUBTRACT", 0.75, s.math("MULTIPLY", worn, s.math("ADD", 0.15, s.math("MULTIPLY", n2, 0.2))))
    height = s.math("ADD", s.math("MULTIPLY", flags.outputs["Fac"], -1.0), s.math("MULTIPLY", n2, 0.3))
    bsdf = s.node("BsdfPrincipled", **{"Base Color": base, "Roughness": rough, "Specular": 0.4,
                                        "Normal": s.bump(height, 0.4, 0.01)})
    return s.output(bsdf)


def ballast_material():
    s = Shader("ballast")
    pos = s.node("NewGeometry").outputs["Position"]
    stones = s.node("TexVoronoi", pos, Scale=28.0, feature="F1")
    d = stones.outputs["Distance"]
    shade = s.node("TexWhiteNoise", stones.outputs["Color"], noise_dimensions="3D").outputs["Value"]
    oil = s.node("TexNoise", pos, Scale=0.6, Detail=4).outputs["Fac"]
    v = s.math("MULTIPLY", s.math("ADD", 0.12, s.math("MULTIPLY", shade, 0.16)),
               s.math("SUBTRACT", 1.0, s.math("MULTIPLY", d, 1.2)))
    v = s.math("MULTIPLY", v, s.math("ADD", 0.5, oil))
    bsdf = s.node("BsdfPrincipled", **{"Base Color": s.vec(v, v, s.math("MULTIPLY", v, 0.9)), "Roughness": 0.9,
                                        "Normal": s.bump(s.math("SUBTRACT", 1.0, d), 1.0, 0.03)})
    return s.output(bsdf)


def wood_material(name, dark, light):
    """Weathered wood along the object's x (sleepers, benches)."""
    s = Shader(name)
    obj = s.node("TexCoord").outputs["Object"]
    rnd = s.node("ObjectInfo").outputs["Random"]
    grain_vec = s.node("Mapping", obj, Scale=(0.6, 12.0, 12.0)).outputs[0]
    warp = s.node("TexNoise", grain_vec, Scale=1.5, Detail=5, Roughness=0.6).outputs["Fac"]
    wave = s.node("TexWave", s.mix(0.4, grain_vec, warp, "LINEAR_LIGHT"), wave_type="BANDS", bands_direction="Y",
                  Scale=2.0, Distortion=5.0).outputs["Fac"]
    n = s.node("TexNoise", obj, Scale=5.0, Detail=4).outputs["Fac"]
    col = s.ramp(s.math("ADD", s.math("MULTIPLY", wave, 0.6), s.math("MULTIPLY", rnd, 0.4)), [(0.0, light), (1.0, dark)])
    col = s.mix(s.math("MULTIPLY", n, 0.5), col, tuple(c * 0.5 for c in dark))
    bsdf = s.node("BsdfPrincipled", **{"Base Color": col, "Roughness": 0.8, "Normal": s.bump(wave, 0.3, 0.004)})
    return s.output(bsdf)


def steel_material():
    """Rails: rusty sides, a bright polished running top."""
    s = Shader("steel")
    pos = s.node("NewGeometry").outputs["Position"]
    normal = s.node("NewGeometry").outputs["Normal"]
    top = s.map(s.xyz(normal)[2], 0.8, 0.95, 0.0, 1.0)
    rust = s.node("TexNoise", pos, Scale=20.0, Detail=4).outputs["Fac"]
    rusty = s.node("BsdfPrincipled", **{"Base Color": s.mix(rust, (0.12, 0.08, 0.05), (0.05, 0.04, 0.035)),
                                         "Roughness": 0.8})
    bright = s.node("BsdfPrincipled", **{"Base Color": (0.6, 0.58, 0.55), "Metallic": 1.0, "Roughness": 0.22})
    return s.output(s.node("MixShader", top, rusty, bright))


def coach_material():
    """A varnished teak carriage side: panels and beading, windows with
    their frames, lettering along the waist. Object coordinates: y along
    the coach, z up from the bottom of the body."""
    s = Shader("coach")
    obj = s.node("TexCoord").outputs["Object"]
    x, y, z = s.xyz(obj)
    rnd = s.node("ObjectInfo").outputs["Random"]
    # Windows: 1.1 m wide every 1.9 m, between 1.35 and 2.3 m up.
    wy = s.math("SUBTRACT", s.math("FRACT", s.math("DIVIDE", s.math("ADD", y, 0.3), 1.9)), 0.5)
    wy = s.math("ABSOLUTE", s.math("MULTIPLY", wy, 1.9))
    win = s.math("MULTIPLY", s.map(wy, 0.55, 0.52, 0.0, 1.0),
                 s.math("MULTIPLY", s.map(z, 1.32, 1.36), s.map(z, 2.3, 2.26)))
    frame = s.math("MULTIPLY", s.map(wy, 0.63, 0.6, 0.0, 1.0),
                   s.math("MULTIPLY", s.map(z, 1.24, 1.28), s.map(z, 2.38, 2.34)))
    beading = s.math("MAXIMUM", pulse(s, y, 0.95, 0.03), s.math("MAXIMUM", pulse(s, z, 1.2, 0.03),
                                                                 pulse(s, s.math("ADD", z, 0.3), 2.6, 0.03)))
    grain = s.node("TexNoise", s.node("Mapping", obj, Scale=(1.0, 0.5, 14.0)).outputs[0], Scale=6.0,
                   Detail=5).outputs["Fac"]
    teak = s.mix(grain, (0.22, 0.12, 0.06), (0.12, 0.06, 0.03))
    teak = s.mix(s.math("MULTIPLY", rnd, 0.5), teak, (0.3, 0.18, 0.1))
    # The upper panels are painted cream, the lower ones brown.
    cream = s.mix(s.math("MULTIPLY", grain, 0.3), (0.7, 0.62, 0.48), (0.45, 0.4, 0.3))
    teak = s.mix(s.math("MULTIPLY", s.map(z, 1.18, 1.2), s.map(z, 2.62, 2.6)), teak, cream)
    teak = s.mix(s.math("MULTIPLY", beading, 0.6), teak, (0.06, 0.035, 0.02))
    letters = s.math("MULTIPLY", s.math("GREATER_THAN", s.node("TexNoise", s.node("Mapping", obj, Scale=(1, 2.5, 9)
                                                                                  ).outputs[0], Scale=3.0,
                                                                Detail=1).outputs["Fac"], 0.55),
                     s.math("MULTIPLY", s.map(z, 0.95, 0.98), s.map(z, 1.12, 1.09)))
    teak = s.mix(s.math("MULTIPLY", letters, s.math("LESS_THAN", s.math("ABSOLUTE", s.math("SUBTRACT", s.math(
        "FRACT", s.math("DIVIDE", y, 9.0)), 0.5)), 0.2)), teak, (0.55, 0.4, 0.2))
    body = s.node("BsdfPrincipled", **{"Base Color": teak, "Roughness": 0.35, "Clearcoat": 0.6,
                                        "Clearcoat Roughness": 0.15, "Normal": s.bump(s.math("MULTIPLY", beading, -1.0),
                                                                                      0.4, 0.005)})
    glass = s.node("BsdfPrincipled", **{"Base Color": (0.04, 0.04, 0.04), "Roughness": 0.08, "Specular": 1.0})
    dark = s.node("BsdfPrincipled", **{"Base Color": (0.03, 0.02, 0.015), "Roughness": 0.5})
    shader = s.node("MixShader", frame, body, dark)
    shader = s.node("MixShader", win, shader, glass)
    return s.output(shader)


def black_material(name, v=0.03, rough=0.6):
    s = Shader(name)
    pos = s.node("NewGeometry").outputs["Position"]
    n = s.node("TexNoise", pos, Scale=8.0, Detail=4).outputs["Fac"]
    col = s.mix(n, (v, v * 0.95, v * 0.9), (v * 2.2, v * 2.0, v * 1.8))
    return s.output(s.node("BsdfPrincipled", **{"Base Color": col, "Roughness": rough, "Normal": s.bump(n, 0.2)}))


def clock_face_material():
    """An enamelled dial: twelve hour strokes and minute ticks round the rim."""
    s = Shader("dial")
    obj = s.node("TexCoord").outputs["Object"]
    x, y, _ = s.xyz(obj)
    r = s.math("SQRT", s.math("ADD", s.math("MULTIPLY", x, x), s.math("MULTIPLY", y, y)))
    a = s.math("ARCTAN2", y, x)
    hours = s.math("MULTIPLY", pulse(s, s.math("MULTIPLY", a, 12.0 / (2 * math.pi)), 1.0, 0.09),
                   s.math("MULTIPLY", s.map(r, 0.4, 0.42), s.map(r, 0.54, 0.52)))
    mins = s.math("MULTIPLY", pulse(s, s.math("MULTIPLY", a, 60.0 / (2 * math.pi)), 1.0, 0.12),
                  s.math("MULTIPLY", s.map(r, 0.49, 0.5), s.map(r, 0.54, 0.53)))
    ring = s.math("MULTIPLY", s.map(r, 0.555, 0.56), s.map(r, 0.575, 0.57))
    ink = s.math("MINIMUM", 1.0, s.math("ADD", s.math("ADD", hours, mins), ring))
    n = s.node("TexNoise", obj, Scale=20.0, Detail=3).outputs["Fac"]
    col = s.mix(ink, s.mix(s.math("MULTIPLY", n, 0.3), (0.82, 0.8, 0.74), (0.5, 0.47, 0.4)), (0.02, 0.02, 0.02))
    return s.output(s.node("BsdfPrincipled", **{"Base Color": col, "Roughness": 0.25, "Specular": 0.5}))


# --- The hall ---------------------------------------------------------------

def roof_point(t, inset=0.0, y=0.0):
    """A point of the roof's arch at angle t (0 at the right wall, pi at the
    left), `inset` metres inside the glass."""
    return Vector((HALL_CX + (HALL_HALF - inset) * math.cos(t), y, SPRING_Z + (ROOF_RISE - inset) * math.sin(t)))


def build_roof(mats, rng):
    iron = mats["iron"]
    steps = 72
    # The glazing: one surface over the whole hall, UV in metres.
    bm = bmesh.new()
    uv_layer = bm.loops.layers.uv.new("UVMap")
    rows = []
    arc = [0.0]
    for k in range(1, steps + 1):
        arc.append(arc[-1] + (roof_point(math.pi * k / steps) - roof_point(math.pi * (k - 1) / steps)).length)
    ys = [HALL_START + (HALL_END + 12 - HALL_START) * j / 40 for j in range(41)]
    for k in range(steps + 1):
        t = math.pi * k / steps
        rows.append([bm.verts.new(roof_point(t, -0.05, y)) for y in ys])
    for k in range(steps):
        for j in range(len(ys) - 1):
            f = bm.faces.new((rows[k][j], rows[k][j + 1], rows[k + 1][j + 1], rows[k + 1][j]))
            for loop, (kk, jj) in zip(f.loops, ((k, j), (k, j + 1), (k + 1, j + 1), (k + 1, j))):
                loop[uv_layer].uv = (arc[kk], ys[jj])
    me = bpy.data.meshes.new("glazing")
    bm.to_mesh(me)
    bm.free()
    me.materials.append(mats["glass"])
    add_object("glazing", me)

    # The trusses: an outer and an inner chord with a lattice between them.
    m = Mesh()
    y = FIRST_BAY
    while y < HALL_END + 12:
        n = 36
        depth = 0.9
        for k in range(n):
            t0, t1 = math.pi * k / n, math.pi * (k + 1) / n
            m.beam(roof_point(t0, 0.1, y), roof_point(t1, 0.1, y), 0.22, 0.16)
            m.beam(roof_point(t0, depth, y), roof_point(t1, depth, y), 0.22, 0.16)
            m.beam(roof_point(t0, 0.1, y), roof_point(t1, depth, y), 0.08, 0.08, up=Vector((0, 1, 0)))
            m.beam(roof_point(t0, depth, y), roof_point(t0, 0.1, y), 0.08, 0.08, up=Vector((0, 1, 0)))
        # The truss stands on a bracket over the wall's pilaster.
        for side in (0.0, math.pi):
            p = roof_point(side, 0.5, y)
            m.box(p - Vector((0, 0, 0.3)), (1.2, 0.5, 0.6))
        y += BAY
    # Purlins along the hall.
    for k in range(1, 16):
        t = math.pi * k / 16
        m.beam(roof_point(t, 0.12, HALL_START), roof_point(t, 0.12, HALL_END + 12), 0.12, 0.2,
               up=roof_point(t, -1.0) - roof_point(t, 0.0))
    # The far end's screen: an iron arch, a glazed tympanum over the opening.
    end = HALL_END + 12
    for k in range(36):
        t0, t1 = math.pi * k / 36, math.pi * (k + 1) / 36
        m.beam(roof_point(t0, 0.2, end), roof_point(t1, 0.2, end), 0.5, 0.5)
    m.beam(Vector((LEFT_WALL, end, 12.5)), Vector((RIGHT_WALL, end, 12.5)), 0.5, 0.6)
    for k in range(1, 12):
        x = LEFT_WALL + (RIGHT_WALL - LEFT_WALL) * k / 12
        t = math.acos(max(-1.0, min(1.0, (x - HALL_CX) / (HALL_HALF - 0.2))))
        top = roof_point(t, 0.2, end).z
        m.beam(Vector((x, end, 12.5)), Vector((x, end, top)), 0.15, 0.15, up=Vector((1, 0, 0)))
    m.to_object("roof iron", [iron], smooth=False)

    # The tympanum's glass.
    bm = bmesh.new()
    uv_layer = bm.loops.layers.uv.new("UVMap")
    pts = [roof_point(math.pi * k / 48, 0.2, end + 0.05) for k in range(49)]
    pts = [p for p in pts if p.z > 12.5]
    pts = [Vector((pts[0].x, end + 0.05, 12.5))] + pts + [Vector((pts[-1].x, end + 0.05, 12.5))]
    f = bm.faces.new([bm.verts.new(p) for p in pts])
    for loop in f.loops:
        loop[uv_layer].uv = (loop.vert.co.z * 1.0, loop.vert.co.x)
    me = bpy.data.meshes.new("end glass")
    bm.to_mesh(me)
    bm.free()
    me.materials.append(mats["glass"])
    add_object("end glass", me)


def arch_wall(x_face, x_back, side, mat, recess_mat, glass_mat):
    """A stone wall along the hall at x_face (the hall side), pierced in each
    bay by a tall arched doorway leading into a dark recess."""
    m = Mesh()
    d = x_back - x_face
    y = FIRST_BAY
    while y < HALL_END:
        # The pilaster under the truss.
        m.box((x_face + d / 2 - side * 0.25, y, SPRING_Z / 2), (abs(d) + 0.5, 1.6, SPRING_Z))
        # The bay: an arched opening between the pilasters.
        y0, y1 = y + 0.8, y + BAY - 0.8
        spring = 5.2
        r = (y1 - y0) / 2 - 0.6
        yc = (y0 + y1) / 2
        # Jambs beside the opening.
        m.box((x_face + d / 2, y0 + 0.3, spring / 2), (abs(d), 0.6, spring))
        m.box((x_face + d / 2, y1 - 0.3, spring / 2), (abs(d), 0.6, spring))
        # The spandrel: a slab with the arch cut from its underside.
        poly = [(y1, spring), (y1, SPRING_Z), (y0, SPRING_Z), (y0, spring)] + [
            (yc - r, spring)] + [(yc + r * math.cos(math.pi - math.pi * k / 16), spring + r * math.sin(
                math.pi - math.pi * k / 16)) for k in range(1, 16)] + [(yc + r, spring)]
        bm = m.bm
        front = [bm.verts.new((x_face, py, pz)) for py, pz in poly]
        back = [bm.verts.new((x_back, py, pz)) for py, pz in poly]
        bm.faces.new(front)
        bm.faces.new(list(reversed(back)))
        n = len(poly)
        for k in range(n):
            bm.faces.new((front[k], front[(k + 1) % n], back[(k + 1) % n], back[k]))
        # Keystone.
        m.box((x_face - side * 0.06, yc, spring + r + 0.1), (0.14, 0.5, 0.7))
        # A stone sill at the springing.
        m.box((x_face - side * 0.05, y0 + 0.3, spring), (0.12, 0.8, 0.2))
        m.box((x_face - side * 0.05, y1 - 0.3, spring), (0.12, 0.8, 0.2))
        y += BAY
    # The cornice on which the roof stands.
    m.box((x_face - side * 0.2, (FIRST_BAY + HALL_END) / 2, SPRING_Z - 0.5), (0.5, HALL_END - FIRST_BAY + 10, 0.35))
    m.box((x_face - side * 0.1, (FIRST_BAY + HALL_END) / 2, SPRING_Z - 0.2), (0.4, HALL_END - FIRST_BAY + 10, 0.3))
    m.box((x_face - side * 0.1, (FIRST_BAY + HALL_END) / 2, 0.25), (0.2, HALL_END - FIRST_BAY + 10, 0.5))
    m.to_object("wall", [mat], smooth=False)
    # Behind the doorways: dim rooms, their far wall and ceiling.
    r = Mesh()
    cy, ln = (FIRST_BAY + HALL_END) / 2, HALL_END - FIRST_BAY + 10
    r.box((x_back + side * 6.0, cy, 4.0), (0.4, ln, 8.5))
    r.box((x_back + side * 3.0, cy, 7.0), (6.4, ln, 0.3))
    r.to_object("rooms", [recess_mat], smooth=False)
    # Fanlights glazed in the arches over the rooms' ceilings.
    bm = bmesh.new()
    uv_layer = bm.loops.layers.uv.new("UVMap")
    xg = (x_face + x_back) / 2
    f = bm.faces.new([bm.verts.new((xg, yy, zz)) for yy, zz in ((FIRST_BAY, 7.1), (HALL_END, 7.1),
                                                                   (HALL_END, SPRING_Z), (FIRST_BAY, SPRING_Z))])
    for loop in f.loops:
        loop[uv_layer].uv = (loop.vert.co.z - 7.35, loop.vert.co.y)
    me = bpy.data.meshes.new("fanlights")
    bm.to_mesh(me)
    bm.free()
    me.materials.append(glass_mat)
    add_object("fanlights", me)


def build_ground(mats, rng):
    # Ballast over the whole track bed and beyond the hall's end.
    b = Mesh()
    b.box((HALL_CX, 150, RAIL_Z - 0.2), (120, 380, 0.2))
    b.to_object("ballast", [mats["ballast"]], smooth=False)
    # The platforms.
    p = Mesh()
    length = HALL_END - HALL_START + 6
    cy = (HALL_END + HALL_START) / 2 - 3
    p.box(((PLATFORM_EDGE + RIGHT_WALL + 8) / 2, cy, -0.55), (RIGHT_WALL + 8 - PLATFORM_EDGE, length, 1.1))
    p.box(((LEFT_WALL - 8 - 12.4) / 2, cy, -0.55), (LEFT_WALL * -1 + 8 - 12.4, length, 1.1))
    p.to_object("platforms", [mats["flags"]], smooth=False)
    # Coping stones along the edges, and the platform walls down to the track.
    c = Mesh()
    for edge, side in ((PLATFORM_EDGE, 1), (-12.4, -1)):
        y = HALL_START
        while y < HALL_END - 3:
            ln = rng.uniform(0.8, 1.2)
            c.box((edge + side * 0.25, y + ln / 2, -0.05), (0.6, ln - 0.012, 0.12),
                  col=grey(rng.uniform(0.55, 0.75), 0.05))
            y += ln
    c.to_object("coping", [mats["coping"]], smooth=False)
    # Sleepers and rails.
    s = Mesh()
    r = Mesh()
    for tx in (TRACK1_X, TRACK2_X):
        y = HALL_START - 5
        while y < HALL_END + 60:
            s.box((tx + rng.uniform(-0.05, 0.05), y, RAIL_Z - 0.03), (2.6, 0.25, 0.16),
                  rot=Matrix.Rotation(rng.uniform(-0.03, 0.03), 4, "Z"))
            y += rng.uniform(0.68, 0.74)
        for gx in (-0.7175, 0.7175):
            for dz, w, h in ((0.02, 0.14, 0.03), (0.09, 0.025, 0.12), (0.16, 0.075, 0.045)):
                r.box((tx + gx, (HALL_START + HALL_END + 55) / 2, RAIL_Z + 0.05 + dz), (w, HALL_END - HALL_START + 65, h))
    s.to_object("sleepers", [mats["sleeper"]], smooth=False)
    r.to_object("rails", [mats["steel"]], smooth=False)
    # The end wall behind the camera.
    e = Mesh()
    e.box((HALL_CX, HALL_START - 1, 10), (HALL_HALF * 2 + 4, 1.0, 22))
    e.to_object("entrance wall", [mats["stone_x"]], smooth=False)


def build_furniture(mats, rng):
    """Gas lamps along the platform, benches by the wall and the hanging clock."""
    iron = Mesh()
    y = 10.0
    while y < HALL_END - 10:
        x = PLATFORM_EDGE + 1.6
        iron.lathe([(0.16, 0.16, 0.0, 0), (0.14, 0.14, 0.25, 0), (0.07, 0.07, 0.35, 0), (0.055, 0.055, 3.0, 0),
                    (0.08, 0.08, 3.05, 0), (0.08, 0.08, 3.1, 0)], at=Vector((x, y, 0)), segs=12)
        # The lantern: a tapered glass box with a cap and a finial.
        iron.lathe([(0.12, 0.12, 3.1, 0), (0.2, 0.2, 3.55, 0), (0.24, 0.24, 3.6, 0), (0.05, 0.05, 3.85, 0),
                    (0.02, 0.02, 3.95, 0)], at=Vector((x, y, 0)), segs=4,
                   rot=Matrix.Rotation(math.pi / 4, 4, "Z"))
        iron.beam((x - 0.35, y, 2.8), (x + 0.35, y, 2.8), 0.04, 0.04)
        y += 18.0
    # Benches against the right wall.
    for y in (14.5, 33.0, 51.0, 69.0):
        bx = RIGHT_WALL - 0.6
        for k in range(3):
            iron.box((bx - 0.25 + k * 0.15, y, 0.46), (0.12, 2.0, 0.035))
        for k in range(3):
            iron.box((bx + 0.1, y, 0.65 + k * 0.14), (0.035, 2.0, 0.1))
        for dy in (-0.85, 0.85):
            iron.box((bx - 0.05, y + dy, 0.23), (0.45, 0.05, 0.46))
            iron.box((bx + 0.12, y + dy, 0.6), (0.05, 0.05, 0.45))
    iron.to_object("platform iron", [mats["iron"]], smooth=False)

    # The clock, hanging over the platform from two rods, a dial each side.
    cx, cy, cz = 2.5, 31.0, 6.0
    c = Mesh()
    c.lathe([(0.86, 0.86, -0.1, 0), (0.92, 0.92, -0.05, 0), (0.92, 0.92, 0.05, 0), (0.86, 0.86, 0.1, 0)],
            segs=40, rot=Matrix.Rotation(math.pi / 2, 4, "X"), at=Vector((cx, cy, cz)))
    for dx in (-0.3, 0.3):
        c.beam((cx + dx, cy, cz + 0.85), (cx + dx, cy, roof_point(math.acos((cx + dx - HALL_CX) / HALL_HALF), 1.0).z),
               0.03, 0.03, up=Vector((1, 0, 0)))
    for side in (-1, 1):
        fy = cy + side * 0.115
        c.beam((cx, fy, cz), (cx + 0.45 * math.cos(math.radians(115)), fy, cz + 0.45 * math.sin(math.radians(115))),
               0.04, 0.012, up=Vector((0, 1, 0)))
        c.beam((cx, fy, cz), (cx + 0.68 * math.cos(math.radians(-20)), fy, cz + 0.68 * math.sin(math.radians(-20))),
               0.025, 0.012, up=Vector((0, 1, 0)))
    c.to_object("clock", [mats["iron"]], smooth=True)
    d = Mesh()
    d.lathe([(0.001, 0.001, -0.102, 0), (0.6, 0.6, -0.102, 0), (0.6, 0.6, 0.102, 0), (0.001, 0.001, 0.102, 0)], segs=40)
    add_dial = d.to_object("dial", [mats["dial"]], smooth=False)
    add_dial.location = (cx, cy, cz)
    add_dial.rotation_euler = (math.pi / 2, 0, 0)
    add_dial.scale = (1.42, 1.42, 1.0)


def build_trolley(mats, rng, x, y, yaw):
    """A porter's luggage barrow with trunks and cases piled on it."""
    m = Mesh()
    rot = Matrix.Rotation(yaw, 4, "Z")
    at = Vector((x, y, 0))

    def put(c):
        return at + rot @ Vector(c)
    m.box(put((0, 0, 0.42)), (0.8, 1.7, 0.06), 0, grey(0.25), rot)
    for dx in (-0.42, 0.42):
        m.lathe([(0.3, 0.3, -0.03, 0), (0.3, 0.3, 0.03, 0)], 2, grey(0.05), 20,
                rot @ Matrix.Rotation(math.pi / 2, 4, "Y"), put((dx, -0.35, 0.3)))
        m.beam(put((dx * 0.9, 0.85, 0.42)), put((dx * 0.9, 1.35, 0.95)), 0.04, 0.04, 2, grey(0.05))
        m.beam(put((dx * 0.9, 0.6, 0.42)), put((dx * 0.9, 0.6, 0.0)), 0.04, 0.04, 2, grey(0.05))
    m.beam(put((-0.42, 1.35, 0.95)), put((0.42, 1.35, 0.95)), 0.04, 0.04, 2, grey(0.05))
    z = 0.45
    for k in range(4):
        w, d, h = rng.uniform(0.5, 0.75), rng.uniform(0.5, 0.9), rng.uniform(0.2, 0.4)
        m.box(put((rng.uniform(-0.08, 0.08), rng.uniform(-0.4, 0.3), z + h / 2)), (w, d, h), 1,
              grey(rng.uniform(0.06, 0.4), 0.2), rot @ Matrix.Rotation(rng.uniform(-0.2, 0.2), 4, "Z"))
        z += h
    m.to_object("barrow", [mats["sleeper"], mats["smooth"], mats["black"]], smooth=False)


# --- The train --------------------------------------------------------------

def build_train(mats, rng):
    """Carriages running out of the hall on track 1, parented to an empty
    that moves during the shutter."""
    mover = bpy.data.objects.new("train", None)
    bpy.context.scene.collection.objects.link(mover)
    profile = [(-1.36, 0.0), (-1.43, 0.55), (-1.43, 2.72), (-1.36, 2.95)]
    for k in range(1, 8):
        a = math.pi * k / 16
        profile.append((-1.36 * math.cos(a), 2.95 + 0.38 * math.sin(a)))
    profile += [(-x, z) for x, z in reversed(profile)]
    y = 8.5
    for c in range(6):
        length = rng.uniform(17.0, 18.5)
        bm = bmesh.new()
        loops = []
        for yy in (0.0, length):
            loops.append([bm.verts.new((x, yy, z)) for x, z in profile])
        n = len(profile)
        for k in range(n):
            bm.faces.new((loops[0][k], loops[0][(k + 1) % n], loops[1][(k + 1) % n], loops[1][k]))
        bm.faces.new(list(reversed(loops[1])))
        bm.faces.new(loops[0])
        bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
        me = bpy.data.meshes.new("coach")
        bm.to_mesh(me)
        bm.free()
        me.materials.append(mats["coach"])
        add_object("coach", me, location=(TRACK1_X, y, RAIL_Z + 1.05), parent=mover)
        # Roof, underframe, bogies and the bellows between the coaches.
        u = Mesh()
        u.box((0, length / 2, 0.75 + 0.08), (2.9, length - 0.1, 0.14), col=grey(0.3))
        u.box((0, length / 2, 3.33), (1.6, length - 0.4, 0.08), col=grey(0.25))
        u.box((0, length / 2, 0.35), (2.2, length - 2.0, 0.35))
        for by in (2.6, length - 2.6):
            u.box((0, by, 0.35), (2.3, 2.8, 0.4))
            for wy in (-1.0, 1.0):
                for wx in (-0.72, 0.72):
                    u.lathe([(0.47, 0.47, -0.05, 0), (0.47, 0.47, 0.05, 0)], segs=20,
                            rot=Matrix.Rotation(math.pi / 2, 4, "Y"), at=Vector((wx, by + wy, 0.47)))
        u.box((0, length + 0.5, 2.7), (1.3, 1.1, 2.4), col=grey(0.1))
        u.box((0, length / 2, 1.2), (2.95, length - 0.2, 0.06), col=grey(0.2))
        # Footboards along both sides, under the doors.
        for sx in (-1, 1):
            u.box((sx * 1.6, length / 2, 0.78), (0.3, length - 1.0, 0.05))
            u.box((sx * 1.5, length / 2, 0.45), (0.22, length - 3.0, 0.05))
        # Buffers and couplings at the ends, a tail lamp at the rear.
        for by, d in ((0.0, -1), (length, 1)):
            for bx in (-0.87, 0.87):
                u.lathe([(0.09, 0.09, 0.0, 0), (0.09, 0.09, 0.35, 0), (0.2, 0.2, 0.36, 0), (0.2, 0.2, 0.42, 0)],
                        segs=16, rot=Matrix.Rotation(-d * math.pi / 2, 4, "X"), at=Vector((bx, by, 1.06)))
            u.box((0, by + d * 0.2, 0.95), (0.5, 0.4, 0.3))
        if c == 0:
            # The rear end: the gangway's closed door, two windows, handrails.
            u.box((0, -0.03, 2.35), (0.75, 0.06, 2.3))
            for wx in (-0.85, 0.85):
                u.box((wx, -0.02, 2.85), (0.5, 0.04, 0.6))
                u.box((wx * 0.62, -0.06, 2.0), (0.03, 0.05, 1.2))
            u.lathe([(0.12, 0.12, 0.0, 0), (0.12, 0.12, 0.25, 0), (0.05, 0.05, 0.32, 0)], segs=12,
                    at=Vector((0.6, -0.12, 1.5)))
        # Torpedo ventilators along the roof.
        k = 1.5
        while k < length - 1.0:
            u.lathe([(0.1, 0.1, 0.0, 0), (0.12, 0.12, 0.12, 0), (0.05, 0.05, 0.2, 0)], segs=10,
                    at=Vector((rng.uniform(-0.3, 0.3), k, 4.35)))
            k += rng.uniform(2.0, 2.6)
        u.to_object("underframe", [mats["black"]], smooth=False, location=(TRACK1_X, y, RAIL_Z), parent=mover)
        y += length + 1.0
    # A slow shutter: the train runs 1.2 m while it is open.
    scene = bpy.context.scene
    for frame, dy in ((0, -0.6), (2, 0.6)):
        mover.location = (0, dy, 0)
        mover.keyframe_insert("location", frame=frame)
    for fc in mover.animation_data.action.fcurves:
        for kp in fc.keyframe_points:
            kp.interpolation = "LINEAR"
    scene.frame_set(1)


# --- The travellers ---------------------------------------------------------

SKIN = [(0.62, 0.48, 0.38), (0.55, 0.42, 0.33), (0.68, 0.54, 0.44)]


def traveller(m, rng, kind, pose, h, hat, coat_v, heading=0.0):
    """One person, facing -y, standing on z = 0 at the origin, `h` tall."""
    f = h
    child = kind == "child"
    woman = kind == "woman"
    skin = rng.choice(SKIN)
    coat = grey(coat_v, rng.uniform(-0.05, 0.12))
    trousers = grey(max(0.03, coat_v * rng.uniform(0.6, 1.1)), 0.02)
    shoe = grey(rng.uniform(0.03, 0.08), 0.1)
    walking = pose in ("walk", "case")
    stride = rng.uniform(0.09, 0.14) * f if walking else 0.0
    phase = rng.choice((-1, 1))
    hip_w = 0.05 * f
    # Legs and shoes.
    for sgn in (-1, 1):
        fy = -stride * sgn * phase
        foot_x = sgn * (hip_w + (0.0 if walking else 0.015 * f))
        splay = sgn * math.radians(rng.uniform(6, 14))
        hip = Vector((sgn * hip_w, 0.0, 0.52 * f))
        ankle = Vector((foot_x, fy, 0.05 * f))
        knee = (hip + ankle) / 2 + Vector((0, -0.02 * f if fy <= 0 else 0.015 * f, 0))
        if not woman:
            m.capsule(hip, knee, 0.052 * f, 0.038 * f, 0, trousers)
            m.capsule(knee, ankle, 0.038 * f, 0.03 * f, 0, trousers)
        else:
            m.capsule(knee, ankle, 0.03 * f, 0.022 * f, 1, grey(0.08))
        # The shoe: a long rounded last, heel behind the ankle, toe ahead.
        rot = Matrix.Rotation(splay, 4, "Z")
        toe = rot @ Vector((0, -0.05 * f, 0))
        m.ellipsoid(ankle + toe + Vector((0, 0, -0.015 * f)), (0.032 * f, 0.078 * f, 0.03 * f), 1, shoe, rot)
        m.box(ankle + rot @ Vector((0, 0.018 * f, -0.04 * f)), (0.05 * f, 0.05 * f, 0.02 * f), 1, shoe, rot)
    # Body.
    sh = 0.1 * f if woman or child else rng.uniform(0.115, 0.13) * f
    lean = rng.uniform(-0.01, 0.015) * f + (-0.012 * f if walking else 0.0)
    if woman:
        m.lathe([(0.2 * f, 0.17 * f, 0.06 * f, -0.01 * f), (0.17 * f, 0.145 * f, 0.25 * f, 0),
                 (0.125 * f, 0.1 * f, 0.5 * f, 0), (0.085 * f, 0.065 * f, 0.61 * f, lean * 0.5)], 0, coat, 24)
        m.lathe([(0.085 * f, 0.065 * f, 0.6 * f, lean * 0.5), (0.1 * f, 0.075 * f, 0.72 * f, lean * 0.8),
                 (sh, 0.065 * f, 0.8 * f, lean), (0.055 * f, 0.05 * f, 0.84 * f, lean),
                 (0.025 * f, 0.025 * f, 0.87 * f, lean)], 0, grey(coat_v * 0.8, 0.05), 20)
    else:
        hem = (0.3 if kind == "coat" else 0.46 if kind != "child" else 0.42) * f
        flare = 0.15 * f if kind == "coat" else 0.12 * f
        m.lathe([(flare, flare * 0.85, hem, 0), (0.125 * f, 0.09 * f, 0.5 * f, lean * 0.3),
                 (0.115 * f, 0.08 * f, 0.62 * f, lean * 0.6), (0.12 * f, 0.085 * f, 0.72 * f, lean * 0.8),
                 (sh, 0.075 * f, 0.8 * f, lean), (0.06 * f, 0.055 * f, 0.845 * f, lean),
                 (0.028 * f, 0.028 * f, 0.87 * f, lean)], 0, coat, 20)
        # The collar.
        m.lathe([(0.055 * f, 0.05 * f, 0.82 * f, lean), (0.062 * f, 0.058 * f, 0.87 * f, lean)], 0, coat, 16)
    # Head and neck.
    hs = 1.18 if child else 1.0
    neck = Vector((0, lean, 0.86 * f))
    head = Vector((0, lean - 0.004 * f, 0.93 * f))
    m.capsule(neck, head, 0.024 * f, 0.026 * f, 1, skin)
    m.ellipsoid(head, (0.05 * f * hs, 0.058 * f * hs, 0.066 * f * hs), 1, skin)
    m.ellipsoid(head + Vector((0, -0.056 * f * hs, -0.008 * f)), (0.008 * f, 0.014 * f, 0.014 * f), 1, skin)
    hair = grey(rng.uniform(0.03, 0.25), 0.15)
    m.ellipsoid(head + Vector((0, 0.008 * f, 0.012 * f)), (0.052 * f * hs, 0.057 * f * hs, 0.058 * f * hs), 0, hair)
    if woman:
        m.ellipsoid(head + Vector((0, 0.055 * f, 0.01 * f)), (0.03 * f, 0.025 * f, 0.028 * f), 0, hair)
    top = head.z + 0.062 * f * hs
    hat_col = grey(rng.uniform(0.03, 0.3), 0.08)
    tilt = Matrix.Rotation(rng.uniform(-0.12, 0.12), 4, "X") @ Matrix.Rotation(rng.uniform(-0.08, 0.08), 4, "Y")
    base = Vector((0, head.y + 0.004 * f, top - 0.035 * f))
    if hat == "bowler":
        m.lathe([(0.095 * f, 0.105 * f, 0.0, 0), (0.09 * f, 0.1 * f, 0.008 * f, 0),
                 (0.058 * f, 0.065 * f, 0.012 * f, 0), (0.058 * f, 0.064 * f, 0.04 * f, 0),
                 (0.045 * f, 0.05 * f, 0.065 * f, 0), (0.015 * f, 0.015 * f, 0.075 * f, 0)], 0, hat_col, 20,
                tilt, base)
    elif hat == "top":
        m.lathe([(0.09 * f, 0.1 * f, 0.0, 0), (0.056 * f, 0.062 * f, 0.006 * f, 0), (0.054 * f, 0.06 * f, 0.09 * f, 0),
                 (0.058 * f, 0.064 * f, 0.15 * f, 0), (0.001, 0.001, 0.152 * f, 0)], 0, grey(0.03), 20, tilt, base)
    elif hat == "homburg":
        m.lathe([(0.1 * f, 0.11 * f, 0.008 * f, 0), (0.09 * f, 0.1 * f, 0.0, 0), (0.058 * f, 0.066 * f, 0.01 * f, 0),
                 (0.055 * f, 0.062 * f, 0.07 * f, 0), (0.03 * f, 0.035 * f, 0.08 * f, 0),
                 (0.001, 0.001, 0.075 * f, 0)], 0, hat_col, 20, tilt, base)
    elif hat == "cap":
        m.ellipsoid(base + Vector((0, -0.004 * f, 0.02 * f)), (0.065 * f, 0.07 * f, 0.03 * f), 0, hat_col)
        m.box(base + Vector((0, -0.07 * f, 0.008 * f)), (0.09 * f, 0.06 * f, 0.008 * f), 0, hat_col,
              Matrix.Rotation(-0.2, 4, "X"))
    elif hat == "lady":
        brim = rng.uniform(0.14, 0.19) * f
        m.lathe([(brim, brim, 0.0, 0), (brim * 0.97, brim * 0.97, 0.012 * f, 0), (0.06 * f, 0.065 * f, 0.02 * f, 0),
                 (0.06 * f, 0.064 * f, 0.07 * f, 0), (0.001, 0.001, 0.075 * f, 0)], 0, hat_col, 28, tilt,
                base + Vector((0, 0, 0.01 * f)))
        if rng.random() < 0.6:
            # A feather.
            p0 = base + Vector((0.04 * f, 0.02 * f, 0.06 * f))
            m.capsule(p0, p0 + Vector((0.05 * f, 0.08 * f, 0.08 * f)), 0.012 * f, 0.004 * f, 0, grey(0.7))
    # Arms.
    swing = rng.uniform(0.5, 1.0) if walking else 0.0
    for sgn in (-1, 1):
        shoulder = Vector((sgn * (sh - 0.02 * f), lean, 0.795 * f))
        s_arm = swing * sgn * phase
        if pose == "case" and sgn == phase:
            elbow = shoulder + Vector((sgn * 0.04 * f, 0.0, -0.17 * f))
            wrist = elbow + Vector((sgn * 0.02 * f, 0.0, -0.16 * f))
            case = wrist + Vector((sgn * 0.01 * f, 0, -0.1 * f))
            m.box(case + Vector((0, 0, -0.03 * f)), (0.09 * f, 0.32 * f, 0.2 * f), 1,
                  grey(rng.uniform(0.08, 0.3), 0.2))
        elif pose == "read":
            elbow = shoulder + Vector((sgn * 0.02 * f, -0.02 * f, -0.17 * f))
            wrist = Vector((sgn * 0.1 * f, lean - 0.2 * f, 0.7 * f))
        elif pose == "pockets":
            elbow = shoulder + Vector((sgn * 0.045 * f, 0.02 * f, -0.16 * f))
            wrist = Vector((sgn * (sh - 0.005 * f), lean - 0.06 * f, 0.53 * f))
        elif pose == "cane" and sgn == 1:
            elbow = shoulder + Vector((0.04 * f, -0.02 * f, -0.17 * f))
            wrist = elbow + Vector((0.02 * f, -0.1 * f, -0.12 * f))
            m.capsule(wrist + Vector((0, 0, 0.04 * f)), Vector((wrist.x + 0.03 * f, wrist.y - 0.12 * f, 0.0)),
                      0.009 * f, 0.007 * f, 1, grey(0.05))
        else:
            elbow = shoulder + Vector((sgn * 0.025 * f, 0.07 * f * s_arm, -0.17 * f))
            wrist = elbow + Vector((sgn * 0.01 * f, 0.09 * f * s_arm - 0.02 * f, -0.16 * f))
        m.capsule(shoulder, elbow, 0.036 * f, 0.032 * f, 0, coat)
        m.capsule(elbow, wrist, 0.032 * f, 0.027 * f, 0, coat)
        m.ellipsoid(wrist + (wrist - elbow).normalized() * 0.035 * f, (0.02 * f, 0.025 * f, 0.03 * f), 1,
                    grey(0.08) if woman else skin)
    if pose == "read":
        m.box(Vector((0, lean - 0.23 * f, 0.74 * f)), (0.28 * f, 0.01 * f, 0.2 * f), 1, (0.75, 0.72, 0.65),
              Matrix.Rotation(-0.3, 4, "X"))


def build_travellers(mats, rng):
    kinds = [
        # x, y, heading (deg, 0 = towards the camera), kind, pose, height, hat, coat value
        (1.3, 9.0, 160, "coat", "walk", 1.8, "bowler", 0.05),
        (2.2, 6.7, 15, "woman", "walk", 1.68, "lady", 0.12),
        (4.3, 12.0, -50, "suit", "stand", 1.74, "cap", 0.1),
        (-1.9, 13.0, 95, "woman", "stand", 1.62, "lady", 0.5),
        (2.4, 14.5, 10, "woman", "walk", 1.66, "lady", 0.25),
        (3.05, 14.9, 30, "child", "walk", 1.15, "cap", 0.18),
        (6.6, 14.0, 80, "coat", "read", 1.76, "top", 0.04),
        (7.7, 13.6, -110, "suit", "pockets", 1.72, "homburg", 0.14),
        (0.2, 17.5, 185, "coat", "case", 1.84, "homburg", 0.35),
        (9.8, 20.0, -70, "woman", "stand", 1.6, "lady", 0.06),
        (10.4, 20.5, -95, "coat", "cane", 1.78, "top", 0.05),
        (4.6, 22.0, -15, "suit", "case", 1.7, "cap", 0.3),
        (2.2, 26.0, 170, "woman", "walk", 1.7, "lady", 0.4),
        (-1.2, 29.0, 175, "coat", "walk", 1.75, "bowler", 0.08),
        (6.5, 30.0, 20, "coat", "walk", 1.82, "bowler", 0.2),
        (8.2, 34.0, 190, "suit", "walk", 1.7, "cap", 0.12),
        (3.4, 36.0, 60, "woman", "stand", 1.64, "lady", 0.15),
        (4.1, 36.3, -100, "coat", "stand", 1.85, "top", 0.03),
        (0.5, 41.0, 10, "coat", "walk", 1.76, "homburg", 0.22),
        (10.0, 42.0, -80, "coat", "read", 1.74, "bowler", 0.1),
        (5.5, 47.0, 175, "woman", "walk", 1.68, "lady", 0.08),
        (6.1, 47.6, 178, "child", "walk", 1.2, "none", 0.35),
        (-0.6, 52.0, 185, "suit", "walk", 1.74, "cap", 0.3),
        (2.8, 55.0, 0, "coat", "walk", 1.8, "bowler", 0.06),
        (8.5, 58.0, -30, "coat", "stand", 1.7, "top", 0.05),
        (4.0, 63.0, 170, "woman", "case", 1.62, "lady", 0.2),
        (0.8, 68.0, 10, "coat", "walk", 1.78, "homburg", 0.1),
        (6.5, 72.0, 180, "suit", "walk", 1.76, "bowler", 0.25),
        (9.5, 77.0, -90, "coat", "stand", 1.8, "top", 0.04),
        (2.0, 82.0, 0, "woman", "walk", 1.66, "lady", 0.3),
        (5.0, 88.0, 170, "coat", "walk", 1.75, "bowler", 0.1),
        (-0.5, 95.0, 180, "coat", "case", 1.8, "cap", 0.2),
        (7.5, 100.0, 10, "suit", "walk", 1.72, "homburg", 0.08),
        (3.0, 108.0, 175, "coat", "walk", 1.78, "bowler", 0.15),
    ]
    scene = bpy.context.scene
    for x, y, heading, kind, pose, h, hat, coat_v in kinds:
        m = Mesh()
        h *= rng.uniform(0.97, 1.03)
        traveller(m, rng, kind, pose, h, hat, coat_v * rng.uniform(0.85, 1.15))
        yaw = math.radians(heading + rng.uniform(-8, 8))
        ob = m.to_object("traveller", [mats["fabric"], mats["smooth"]], smooth=True,
                         location=(x + rng.uniform(-0.3, 0.3), y + rng.uniform(-0.5, 0.5), 0.0),
                         rotation=(0, 0, yaw))
        if pose in ("walk", "case"):
            # Walkers move a little during the slow exposure.
            d = Matrix.Rotation(yaw, 3, "Z") @ Vector((0, -0.06, 0))
            start = ob.location.copy()
            for frame, k in ((0, -1), (2, 1)):
                ob.location = start + d * k
                ob.keyframe_insert("location", frame=frame)
            for fc in ob.animation_data.action.fcurves:
                for kp in fc.keyframe_points:
                    kp.interpolation = "LINEAR"
    scene.frame_set(1)


# --- Camera, light and the photograph's grade -------------------------------

def build_camera():
    scene = bpy.context.scene
    cam = bpy.data.cameras.new("camera")
    cam.lens = 24.0
    cam.sensor_fit, cam.sensor_width = "HORIZONTAL", 36.0
    cam.shift_y = 0.14
    cam.dof.use_dof = True
    cam.dof.focus_distance = 14.0
    cam.dof.aperture_fstop = 4.0
    cam.dof.aperture_blades = 6
    ob = add_object("camera", cam, location=(-0.6, 0.0, 1.6), rotation=(math.radians(90.5), 0, math.radians(4.0)))
    scene.camera = ob
    scene.render.use_motion_blur = True
    scene.render.motion_blur_shutter = 1.0
    scene.cycles.motion_blur_position = "CENTER"


def build_light():
    scene = bpy.context.scene
    world = scene.world
    bg = world.node_tree.nodes["Background"]
    tree = world.node_tree
    # A bright hazy sky, lighter towards the horizon.
    z = tree.nodes.new("ShaderNodeSeparateXYZ")
    tree.links.new(tree.nodes.new("ShaderNodeTexCoord").outputs["Generated"], z.inputs[0])
    ramp = tree.nodes.new("ShaderNodeValToRGB")
    tree.links.new(z.outputs[2], ramp.inputs[0])
    ramp.color_ramp.elements[0].color = (1.0, 0.97, 0.92, 1.0)
    ramp.color_ramp.elements[1].color = (0.55, 0.62, 0.8, 1.0)
    tree.links.new(ramp.outputs[0], bg.inputs["Color"])
    bg.inputs["Strength"].default_value = 0.7
    sun_direction = Vector((0.5, 0.6, 0.62)).normalized()
    world.mist_settings.start = 6.0
    world.mist_settings.depth = 140.0
    world.mist_settings.falloff = "LINEAR"
    # The sun, ahead and over the wall on the right: it lights the train's
    # side and the platform's edge, and the roof's iron throws its shadows
    # across them.
    sun = bpy.data.lights.new("sun", "SUN")
    sun.energy = 8.0
    sun.angle = math.radians(1.5)
    sun.color = (1.0, 0.95, 0.88)
    d = -sun_direction
    add_object("sun", sun, rotation=d.to_track_quat("-Z", "Y").to_euler())


def build_grade(width):
    """The old photograph: smoky air, sepia toning, halation, vignette."""
    scene = bpy.context.scene
    scene.view_layers[0].use_pass_mist = True
    scene.use_nodes = True
    tree = scene.node_tree
    tree.nodes.clear()
    n = tree.nodes.new
    links = tree.links
    rl = n("CompositorNodeRLayers")
    # Haze thickening with distance.
    haze = n("CompositorNodeMixRGB")
    haze.blend_type = "MIX"
    fac = n("CompositorNodeMath")
    fac.operation = "MULTIPLY"
    fac.inputs[1].default_value = 0.55
    links.new(rl.outputs["Mist"], fac.inputs[0])
    links.new(fac.outputs[0], haze.inputs[0])
    links.new(rl.outputs["Image"], haze.inputs[1])
    haze.inputs[2].default_value = (0.55, 0.55, 0.55, 1.0)
    # Halation round the bright end.
    glare = n("CompositorNodeGlare")
    glare.glare_type = "FOG_GLOW"
    glare.quality = "MEDIUM"
    glare.threshold = 0.9
    glare.size = 8
    glare.mix = -0.6
    links.new(haze.outputs[0], glare.inputs[0])
    # Sepia toning.
    bw = n("CompositorNodeRGBToBW")
    links.new(glare.outputs[0], bw.inputs[0])
    tone = n("CompositorNodeMixRGB")
    tone.blend_type = "MULTIPLY"
    tone.inputs[0].default_value = 1.0
    links.new(bw.outputs[0], tone.inputs[1])
    tone.inputs[2].default_value = (1.0, 0.64, 0.33, 1.0)
    lift = n("CompositorNodeMixRGB")
    lift.blend_type = "ADD"
    lift.inputs[0].default_value = 1.0
    links.new(tone.outputs[0], lift.inputs[1])
    lift.inputs[2].default_value = (0.012, 0.008, 0.004, 1.0)
    # Vignette.
    mask = n("CompositorNodeEllipseMask")
    mask.width, mask.height = 0.9, 0.95
    mask.mask_type = "MULTIPLY"
    zero = n("CompositorNodeMath")
    zero.operation = "MULTIPLY"
    zero.inputs[1].default_value = 0.0
    links.new(bw.outputs[0], zero.inputs[0])
    one = n("CompositorNodeMath")
    one.operation = "ADD"
    one.inputs[1].default_value = 1.0
    links.new(zero.outputs[0], one.inputs[0])
    links.new(one.outputs[0], mask.inputs["Mask"])
    blur = n("CompositorNodeBlur")
    blur.filter_type = "FAST_GAUSS"
    blur.use_relative = False
    blur.size_x = blur.size_y = int(0.22 * width)
    links.new(mask.outputs[0], blur.inputs[0])
    vig = n("CompositorNodeMapRange")
    links.new(blur.outputs[0], vig.inputs[0])
    vig.inputs[3].default_value = 0.22
    vig.inputs[4].default_value = 1.0
    dark = n("CompositorNodeMixRGB")
    dark.blend_type = "MULTIPLY"
    links.new(lift.outputs[0], dark.inputs[1])
    links.new(vig.outputs[0], dark.inputs[2])
    dark.inputs[0].default_value = 1.0
    out = n("CompositorNodeComposite")
    links.new(dark.outputs[0], out.inputs[0])


def main():
    opts = common.options(samples=20)
    scene = common.empty_scene(SEED)
    rng = random.Random(SEED)
    mats = {
        "iron": iron_material(),
        "glass": glass_material(),
        "stone_y": stone_material("stone", "y"),
        "stone_x": stone_material("stone across", "x"),
        "recess": black_material("recess", 0.05, 0.9),
        "flags": platform_material(),
        "coping": stone_material("coping", "y", (0.7, 0.66, 0.58), (1.0, 0.2)),
        "ballast": ballast_material(),
        "sleeper": wood_material("sleeper", (0.06, 0.045, 0.035), (0.2, 0.16, 0.12)),
        "steel": steel_material(),
        "coach": coach_material(),
        "black": black_material("underframe"),
        "fabric": fabric_material(),
        "smooth": smooth_material(),
        "dial": clock_face_material(),
    }
    build_roof(mats, rng)
    arch_wall(RIGHT_WALL, RIGHT_WALL + 1.2, 1, mats["stone_y"], mats["recess"], mats["glass"])
    arch_wall(LEFT_WALL, LEFT_WALL - 1.2, -1, mats["stone_y"], mats["recess"], mats["glass"])
    build_ground(mats, rng)
    build_furniture(mats, rng)
    build_trolley(mats, rng, 5.4, 13.0, math.radians(-50))
    build_train(mats, rng)
    build_travellers(mats, rng)
    build_camera()
    build_light()
    build_grade(opts.width)
    common.light_paths(
        scene,
        look="Medium Low Contrast",
        max_bounces=6,
        diffuse_bounces=3,
        glossy_bounces=2,
        transmission_bounces=2,
        transparent_max_bounces=12,
        adaptive_threshold=0.02,
        sample_clamp_indirect=3.0,
    )
    common.render(opts)


main()
