# SPDX-FileCopyrightText: The Wuppdix developers
#
# SPDX-License-Identifier: MIT

"""The Smiley playfield: an old sepia photograph of a railway station hall.

Seen from a platform down the length of the hall through a 24 mm lens with a
rising front: the arched roof of iron trusses and sooty glass overhead, the
platform with its travellers on the right (walking, waiting, a family with
its luggage, a porter with a barrow of trunks) in front of a stone wall of
arched doorways, and on the left a steam train coming in, blurred by the
slow shutter: the locomotive, its tender and the carriages behind, their
wheels turning, smoke and steam rising from it into the roof. At the far end
the hall closes in a glazed screen, and below it the tracks run out into the
hazy daylight of the yard, where a signal gantry, a bridge and the town stand
in the haze.

Daylight comes through the glazed roof (its iron throws shadows on the
platform) and through the open end of the hall. The smoky air of the hall is
depth haze in every material (camera rays only: no grain). The picture is
graded as an old photograph in the compositor: sepia toning with lifted
blacks, a soft halation round the bright end and a vignette.

    blender -b --factory-startup -noaudio --python tools/scenes/station.py -- \
        --width 1600 --height 1200 --out /tmp/station.png
"""

import math
import os
import sys
from dataclasses import dataclass

import bmesh
import bpy
from mathutils import Matrix, Vector

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402
from common import Shader, Subject, add_object  # noqa: E402

SEED = 2323

# --- The hall (world coordinates: the camera looks along +y; the platform's
# top is z = 0) ----------------------------------------------------------------
RAIL_Z = -0.95          # top of the sleepers / ballast level
PLATFORM_EDGE = -3.0    # the platform's edge towards the train
RIGHT_WALL = 12.5
LEFT_WALL = -16.0
TRACK1_X = -4.9
TRACK2_X = -9.6
GAUGE = 1.435
HALL_START = -14.0
HALL_END = 117.0        # where the walls and the platform end
END_GAP = 9.0           # the roof reaches this far past the walls, to the end screen
END_Y = HALL_END + END_GAP
SPRING_Z = 9.0          # where the roof springs from the walls
ROOF_RISE = 10.5
HALL_CX = (RIGHT_WALL + LEFT_WALL) / 2
HALL_HALF = (RIGHT_WALL - LEFT_WALL) / 2
BAY = 9.0               # distance between the roof's trusses
FIRST_BAY = -9.0
SCREEN_FOOT = 8.5       # the end screen's lowest beam, above the platform

# The air: the hall's smoky haze and the brighter haze of the sunny yard.
HALL_HAZE = (0.6, 0.57, 0.52)
HALL_HAZE_DENSITY = 0.006     # per metre
HALL_HAZE_START = 5.0
YARD_HAZE = (1.0, 0.96, 0.9)
YARD_HAZE_DENSITY = 0.003

# The slow shutter: how far the train runs while it is open, in metres.
SHUTTER_TRAVEL = 0.5

# --- The picture's subjects ---------------------------------------------------
CAMERA_POSITION = (-0.6, 0.0, 1.6)
CAMERA_AIM = (-4.1, 50.0, 2.04)
CAMERA_LENS = 24.0
CAMERA_RISE = 0.14       # the rising front (shift), of the sensor's width
FOCUS_DISTANCE = 14.0
F_STOP = 4.0

HALL = Subject((0.0, 0.0, 0.0), seed=2301)          # walls, platforms, tracks, roof (world frame)
END_SCREEN = Subject((HALL_CX, END_Y, 0.0), seed=2302)
YARD = Subject((HALL_CX, END_Y + 16.0, RAIL_Z), seed=2303)   # outside: gantry, bridge, the town
# The train comes in on track 1 towards the camera; its origin is the front
# of the locomotive's buffer beam, on the rails.
TRAIN = Subject((TRACK1_X, 8.0, RAIL_Z), facing=180.0, seed=2304)
CLOCK = Subject((2.5, 31.0, 6.0), seed=2305)
LAMPS = Subject((PLATFORM_EDGE + 1.6, 10.0, 0.0), seed=2306)
BENCHES = Subject((RIGHT_WALL - 0.6, 0.0, 0.0), seed=2307)
BARROW = Subject((4.8, 12.0, 0.0), facing=200.0, seed=2308)
CHIMNEY = (0.0, -0.95, 4.13)     # the top of the engine's chimney, in the train's coordinates
SMOKE = Subject(tuple(TRAIN.at(*CHIMNEY)), seed=2309)   # the plume rising from it into the roof


@dataclass(frozen=True)
class Person:
    """One traveller of a group: where in the group (x, y, metres), which way
    relative to the group's facing (degrees, 0 = the group's +y), what kind
    ("man", "woman", "child", "porter"), pose ("walk", "stand", "bend",
    "push", "read", "cane", "hand": holding a child's or a mother's hand),
    height (m), hat, the value of the coat's cloth (0 black, 1 white), the
    coat's cut ("long", "jacket", "cape", "dress") and what the hand carries
    ("case", "bag", "hatbox", "umbrella" or "")."""

    x: float
    y: float
    turn: float
    kind: str
    pose: str
    height: float
    hat: str
    coat: float
    cut: str = "long"
    carry: str = ""


@dataclass(frozen=True)
class Luggage:
    """A case, bag, trunk or hatbox standing on the ground of a group."""

    x: float
    y: float
    turn: float
    kind: str
    shade: float


# The travellers, in groups: each group a subject of its own (facing 180 is
# towards the camera), its people in its local coordinates.
GROUPS = {
    # A couple arriving, arm in arm, he with a suitcase, mid-stride.
    "couple": (Subject((1.5, 7.4, 0.0), facing=172.0, seed=2401), [
        Person(-0.28, 0.0, 0.0, "man", "walk", 1.82, "bowler", 0.06, "long", "case"),
        Person(0.3, 0.12, 0.0, "woman", "walk", 1.66, "lady", 0.2, "dress", "bag"),
    ], []),
    # A family by the platform's edge: the mother holds the child's hand,
    # the father bends to a case.
    "family": (Subject((-0.6, 14.0, 0.0), facing=-70.0, seed=2402), [
        Person(0.0, 0.0, 0.0, "woman", "hand", 1.63, "bonnet", 0.42, "dress"),
        Person(0.42, 0.05, 10.0, "child", "hand", 1.12, "sailor", 0.75, "jacket"),
        Person(-0.9, -0.6, 60.0, "man", "bend", 1.78, "homburg", 0.12, "jacket"),
    ], [
        Luggage(-1.32, -0.26, 60.0, "case", 0.3),
        Luggage(-0.45, -0.15, 20.0, "hatbox", 0.7),
    ]),
    # The porter pushing his barrow (its place: BARROW), a gentleman beside it.
    "porter": (Subject(BARROW.position, facing=BARROW.facing, seed=2403), [
        Person(0.0, -1.55, 0.0, "porter", "push", 1.74, "porter", 0.1, "jacket"),
        Person(-0.95, -0.9, -5.0, "man", "walk", 1.86, "top", 0.03, "long", "umbrella"),
    ], []),
    # Waiting by the bench: a man with his paper, an old man with a cane, a
    # lady with her hatbox.
    "waiting": (Subject((8.6, 18.5, 0.0), facing=-95.0, seed=2404), [
        Person(0.0, 0.0, 20.0, "man", "read", 1.76, "bowler", 0.15, "long"),
        Person(1.0, 0.7, -30.0, "man", "cane", 1.7, "top", 0.05, "cape"),
        Person(-0.2, 1.5, -150.0, "woman", "stand", 1.6, "lady", 0.08, "dress", "hatbox"),
    ], [
        Luggage(0.5, -0.6, 10.0, "trunk", 0.25),
    ]),
    # Near the camera: a lady waiting by her luggage, a trunk with a case and
    # a hatbox on it.
    "luggage": (Subject((3.0, 6.6, 0.0), facing=200.0, seed=2407), [
        Person(0.55, 0.2, -20.0, "woman", "stand", 1.67, "lady", 0.3, "dress", "umbrella"),
    ], [
        Luggage(-0.1, 0.0, 10.0, "trunk", 0.3),
        Luggage(-0.15, 0.05, 14.0, "case", 0.15),
        Luggage(-0.75, -0.1, 70.0, "hatbox", 0.6),
    ]),
    # Two walking away down the platform, one with a case.
    "leaving": (Subject((0.9, 19.5, 0.0), facing=8.0, seed=2405), [
        Person(0.0, 0.0, 0.0, "man", "walk", 1.79, "flatcap", 0.3, "jacket", "case"),
        Person(0.65, 0.5, 0.0, "man", "walk", 1.73, "homburg", 0.09, "long"),
    ], []),
}

# Further down the platform, travellers too small for their own entries:
# scattered from the crowd's own stream between these distances.
CROWD = Subject((4.0, 26.0, 0.0), seed=2406)
CROWD_COUNT = 34
CROWD_DEPTH = 80.0


class Hazy(Shader):
    """A material seen through the air of the hall (or of the yard outside):
    its surface fades with distance into the haze's glow."""

    def __init__(self, name, haze=HALL_HAZE, density=HALL_HAZE_DENSITY, start=HALL_HAZE_START):
        super().__init__(name)
        self.haze = (haze, density, start)

    def output(self, surface, displacement=None, volume=None):
        return super().output(self.fogged(surface, *self.haze), displacement, volume)


# --- Node helpers -----------------------------------------------------------


def pulse(s, v, period, width):
    """1 on thin lines every `period` along v, `width` wide, softly edged."""
    f = s.math("FRACT", s.math("DIVIDE", v, period))
    d = s.math("MULTIPLY", s.math("MINIMUM", f, s.math("SUBTRACT", 1.0, f)), period)
    return s.map(d, width * 0.5, width * 0.5 + 0.004, 1.0, 0.0)


# --- Mesh helpers -----------------------------------------------------------

X_AXIS = Matrix.Rotation(math.pi / 2, 4, "Y")    # turns a lathe's z axis onto x
Y_AXIS = Matrix.Rotation(-math.pi / 2, 4, "X")   # turns a lathe's z axis onto y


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

    def rod(self, p0, p1, r0, r1=None, mat=0, col=(0.5, 0.5, 0.5), segs=12):
        """A capped cylinder or cone from p0 to p1."""
        p0, p1 = Vector(p0), Vector(p1)
        m = Matrix.Translation((p0 + p1) / 2) @ common.aimed(p1 - p0)
        r = bmesh.ops.create_cone(self.bm, cap_ends=True, segments=segs, radius1=r0,
                                  radius2=r0 if r1 is None else r1, depth=(p1 - p0).length, matrix=m)
        self._tag(r["verts"], mat, col)

    def capsule(self, p0, p1, r0, r1, mat=0, col=(0.5, 0.5, 0.5), segs=12):
        """A tapered limb from p0 to p1 with rounded ends."""
        self.rod(p0, p1, r0, r1, mat, col, segs)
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
        common.bridge(self.bm, loops)
        self.bm.faces.new(list(reversed(loops[0])))
        self.bm.faces.new(loops[-1])
        self._tag([v for loop in loops for v in loop], mat, col)

    def disc(self, centre, radius, thickness, axis=X_AXIS, mat=0, col=(0.5, 0.5, 0.5), segs=24):
        """A short cylinder (a wheel's tyre, a buffer's head, a lid) about the axis."""
        self.lathe([(radius, radius, -thickness / 2, 0), (radius, radius, thickness / 2, 0)], mat, col, segs,
                   axis, centre)

    def to_object(self, name, materials, smooth=True, matrix=None, parent=None):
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
        ob = add_object(name, me, parent=parent)
        if matrix is not None:
            ob.matrix_basis = matrix
        return ob


def grey(v, warm=0.0):
    """A neutral colour of value v, a little warm or cool."""
    return (v * (1 + warm), v, v * (1 - warm))


def keep_linear(ob):
    """Motion at an even speed between an object's keyframes."""
    for fc in ob.animation_data.action.fcurves:
        for kp in fc.keyframe_points:
            kp.interpolation = "LINEAR"


# --- Materials --------------------------------------------------------------


def fabric_material():
    """Wool and tweed of coats, skirts and hats; colour from "col"."""
    s = Hazy("fabric")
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
    s = Hazy("smooth")
    obj = s.node("TexCoord").outputs["Object"]
    n = s.node("TexNoise", obj, Scale=60.0, Detail=4).outputs["Fac"]
    col = s.mix(s.math("MULTIPLY", n, 0.3), s.attr("col"), (0.05, 0.04, 0.03))
    bsdf = s.node("BsdfPrincipled", **{"Base Color": col, "Roughness": s.math("ADD", 0.3, s.math("MULTIPLY", n, 0.3)),
                                        "Specular": 0.45, "Normal": s.bump(n, 0.1, 0.003)})
    return s.output(bsdf)


def iron_material():
    """Painted cast and wrought iron, sooty, the paint worn and rusting."""
    s = Hazy("iron")
    pos = s.node("NewGeometry").outputs["Position"]
    n = s.node("TexNoise", pos, Scale=3.0, Detail=6, Roughness=0.65).outputs["Fac"]
    fine = s.node("TexNoise", pos, Scale=40.0, Detail=4).outputs["Fac"]
    base = s.ramp(s.math("ADD", s.math("MULTIPLY", n, 0.7), s.math("MULTIPLY", fine, 0.3)),
                  [(0.3, (0.03, 0.028, 0.026)), (0.75, (0.11, 0.1, 0.09))])
    bsdf = s.node("BsdfPrincipled", **{"Base Color": base, "Roughness": s.math("ADD", 0.45, s.math("MULTIPLY", n, 0.3)),
                                        "Specular": 0.4, "Normal": s.bump(fine, 0.2, 0.01)})
    return s.output(bsdf)


def stone_material(name, axis, colour=(0.55, 0.5, 0.42), block=(0.9, 0.45)):
    """Dressed stone in courses: the blocks laid along `axis` ("x" or "y") and
    up z, each of its own shade, weathered and sooty towards the top."""
    s = Hazy(name)
    pos = s.node("NewGeometry").outputs["Position"]
    x, y, z = s.xyz(pos)
    along = x if axis == "x" else y
    coords = s.vec(along, z, s.math("MULTIPLY", x if axis == "y" else y, 0.0))
    brick = s.node("TexBrick", coords, Color1=(1, 1, 1), Color2=(0.6, 0.6, 0.6), Mortar=(0.25, 0.25, 0.25),
                   Scale=1.0, **{"Mortar Size": 0.012, "Mortar Smooth": 0.3, "Bias": 0.0,
                                 "Brick Width": block[0], "Row Height": block[1]}, offset=0.5)
    n1 = s.node("TexNoise", pos, Scale=0.8, Detail=5, Roughness=0.6).outputs["Fac"]
    n2 = s.node("TexNoise", pos, Scale=6.0, Detail=4, Roughness=0.6).outputs["Fac"]
    tone = s.math("ADD", 0.55, s.math("MULTIPLY", s.math("ADD", n1, s.math("MULTIPLY", n2, 0.5)), 0.5))
    base = s.mix(1.0, s.mix(1.0, colour, brick.outputs["Color"], "MULTIPLY"), s.vec(tone, tone, tone), "MULTIPLY")
    soot = s.math("MULTIPLY", s.map(z, 2.0, 9.0, 0.0, 0.7), s.math("ADD", 0.3, n1))
    base = s.mix(s.math("MINIMUM", soot, 0.8), base, (0.05, 0.045, 0.04))
    height = s.math("ADD", s.math("MULTIPLY", brick.outputs["Fac"], -1.0), s.math("MULTIPLY", n2, 0.4))
    bsdf = s.node("BsdfPrincipled", **{"Base Color": base, "Roughness": 0.85, "Specular": 0.3,
                                        "Normal": s.bump(height, 0.5, 0.01)})
    return s.output(bsdf)


FLAGSTONE = (0.33, 0.31, 0.27)


def platform_material():
    """Large worn flagstones, polished a little where people walk, with
    stains and joints."""
    s = Hazy("flags")
    pos = s.node("NewGeometry").outputs["Position"]
    x, y, z = s.xyz(pos)
    flags = s.node("TexBrick", s.vec(y, x, 0.0), Color1=(1, 1, 1), Color2=(0.7, 0.7, 0.7),
                   Mortar=(0.2, 0.2, 0.2), Scale=1.0, **{"Mortar Size": 0.008, "Mortar Smooth": 0.5,
                                                         "Brick Width": 1.2, "Row Height": 0.9}, offset=0.35)
    n1 = s.node("TexNoise", pos, Scale=0.25, Detail=6, Roughness=0.65).outputs["Fac"]
    n2 = s.node("TexNoise", pos, Scale=4.0, Detail=4, Roughness=0.6).outputs["Fac"]
    stains = s.map(s.node("TexNoise", pos, Scale=0.9, Detail=4).outputs["Fac"], 0.55, 0.75, 0.0, 1.0)
    tone = s.math("ADD", 0.6, s.math("MULTIPLY", s.math("ADD", n1, s.math("MULTIPLY", n2, 0.4)), 0.45))
    base = s.mix(1.0, s.mix(1.0, FLAGSTONE, flags.outputs["Color"], "MULTIPLY"),
                 s.vec(tone, tone, tone), "MULTIPLY")
    base = s.mix(s.math("MULTIPLY", stains, 0.5), base, (0.1, 0.09, 0.08))
    # The trodden middle is smoother and shinier than by the wall.
    worn = s.map(x, 8.0, 0.0, 0.0, 1.0)
    rough = s.math("SUBTRACT", 0.75, s.math("MULTIPLY", worn, s.math("ADD", 0.15, s.math("MULTIPLY", n2, 0.2))))
    height = s.math("ADD", s.math("MULTIPLY", flags.outputs["Fac"], -1.0), s.math("MULTIPLY", n2, 0.3))
    bsdf = s.node("BsdfPrincipled", **{"Base Color": base, "Roughness": rough, "Specular": 0.3,
                                        "Normal": s.bump(height, 0.25, 0.01)})
    return s.output(bsdf)


def ballast_material():
    s = Hazy("ballast")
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
    s = Hazy(name)
    obj = s.node("TexCoord").outputs["Object"]
    rnd = s.node("ObjectInfo").outputs["Random"]
    grain_vec = s.node("Mapping", obj, Scale=(0.6, 12.0, 12.0)).outputs[0]
    warp = s.node("TexNoise", grain_vec, Scale=1.5, Detail=5, Roughness=0.6).outputs["Fac"]
    wave = s.node("TexWave", s.mix(0.4, grain_vec, warp, "LINEAR_LIGHT"), wave_type="BANDS", bands_direction="Y",
                  Scale=2.0, Distortion=5.0).outputs["Fac"]
    n = s.node("TexNoise", obj, Scale=5.0, Detail=4).outputs["Fac"]
    col = s.ramp(s.math("ADD", s.math("MULTIPLY", wave, 0.6), s.math("MULTIPLY", rnd, 0.4)),
                 [(0.0, light), (1.0, dark)])
    col = s.mix(s.math("MULTIPLY", n, 0.5), col, tuple(c * 0.5 for c in dark))
    bsdf = s.node("BsdfPrincipled", **{"Base Color": col, "Roughness": 0.8, "Normal": s.bump(wave, 0.3, 0.004)})
    return s.output(bsdf)


def steel_material():
    """Rails: rusty sides, a bright polished running top."""
    s = Hazy("steel")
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
    s = Hazy("coach")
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
    s = Hazy(name)
    pos = s.node("NewGeometry").outputs["Position"]
    n = s.node("TexNoise", pos, Scale=8.0, Detail=4).outputs["Fac"]
    col = s.mix(n, (v, v * 0.95, v * 0.9), (v * 2.2, v * 2.0, v * 1.8))
    return s.output(s.node("BsdfPrincipled", **{"Base Color": col, "Roughness": rough, "Normal": s.bump(n, 0.2)}))


def clock_face_material():
    """An enamelled dial: twelve hour strokes and minute ticks round the rim."""
    s = Hazy("dial")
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


PANE_W = 2.4     # a roof pane across the arch, metres
PANE_H = 0.6     # and along the hall
SOOT_WIDTH = 5.0  # the band of soot over each track, either side of it
ROOF_TRANSMISSION = 0.42   # how much of the sky the dirty glazing lets through, on the whole


def glass_material():
    """The roof's glazing: panes of dirty glass between glazing bars. Over
    the tracks the engines' smoke has blackened it in streaks; dirt lies
    along the foot of each pane; a few panes are painted over or boarded,
    a few cracked or gone. u along the arch, v along the hall (metres, from
    the UV map)."""
    s = Hazy("roof glass")
    uv = s.node("TexCoord").outputs["UV"]
    px = s.xyz(s.node("NewGeometry").outputs["Position"])[0]
    u, v, _ = s.xyz(uv)
    bars = s.math("MAXIMUM", pulse(s, v, PANE_H, 0.05), pulse(s, u, PANE_W, 0.07))
    cell = s.vec(s.math("FLOOR", s.math("DIVIDE", u, PANE_W)), s.math("FLOOR", s.math("DIVIDE", v, PANE_H)), 0.0)
    rnd = s.node("TexWhiteNoise", cell, noise_dimensions="3D").outputs["Value"]
    rnd2 = s.node("TexWhiteNoise", s.node("Mapping", cell, Location=(13.0, 7.0, 3.0)).outputs[0],
                  noise_dimensions="3D").outputs["Value"]
    fu = s.math("FRACT", s.math("DIVIDE", u, PANE_W))
    fv = s.math("FRACT", s.math("DIVIDE", v, PANE_H))
    # Soot: streaks along the hall over each track, heaviest over track 1.
    streak = s.node("TexNoise", s.node("Mapping", s.node("NewGeometry").outputs["Position"],
                                       Scale=(1.0, 0.06, 1.0)).outputs[0], Scale=0.9, Detail=5,
                    Roughness=0.65).outputs["Fac"]
    over = s.math("MAXIMUM", common.smooth_pulse(s, px, TRACK1_X, SOOT_WIDTH, 0.9),
                  s.math("MULTIPLY", common.smooth_pulse(s, px, TRACK2_X, SOOT_WIDTH, 0.9), 0.7))
    soot = s.math("MULTIPLY", over, s.map(streak, 0.35, 0.7, 0.15, 1.0))
    grime = s.node("TexNoise", uv, Scale=1.5, Detail=6, Roughness=0.7).outputs["Fac"]
    # Dirt washed down to the lower edge of each pane (and along its sides).
    edge = s.math("MAXIMUM", s.map(fv, 0.25, 0.0, 0.0, 1.0), s.map(s.math("ABSOLUTE", s.math("SUBTRACT", fu, 0.5)),
                                                                    0.42, 0.5, 0.0, 0.6))
    dirt = s.math("ADD", 0.12, s.math("MULTIPLY", grime, 0.35))
    dirt = s.math("ADD", dirt, s.math("MULTIPLY", rnd2, 0.25))
    dirt = s.math("ADD", dirt, s.math("MULTIPLY", edge, 0.35))
    dirt = s.math("ADD", dirt, s.math("MULTIPLY", soot, 0.8))
    # Painted over or boarded: 4 % of the panes; cracked: a corner gone; missing: 2 %.
    dark_pane = s.math("GREATER_THAN", rnd, 0.985)
    crack = s.math("GREATER_THAN", s.math("ADD", s.math("MULTIPLY", fu, 0.8), fv),
                   s.math("ADD", 1.0, s.math("MULTIPLY", rnd2, 0.3)))
    gone = s.math("MAXIMUM", s.math("LESS_THAN", rnd, 0.02),
                  s.math("MULTIPLY", s.math("LESS_THAN", rnd, 0.045), crack))
    dirt = s.math("MAXIMUM", dirt, dark_pane)
    dirt = s.math("MINIMUM", s.math("MULTIPLY", dirt, s.math("SUBTRACT", 1.0, gone)), 1.0)
    shade = s.mix(s.math("MULTIPLY", rnd2, 0.6), (0.78, 0.74, 0.67), (0.5, 0.47, 0.42))
    shade = s.mix(s.math("MINIMUM", s.math("MULTIPLY", soot, 1.6), 0.97), shade, (0.05, 0.045, 0.04))
    shade = s.mix(dark_pane, shade, (0.1, 0.09, 0.08))
    milky = s.node("MixShader", 0.6, s.node("BsdfTranslucent", shade), s.node("BsdfDiffuse", shade))
    pane = s.node("MixShader", dirt, s.node("BsdfTransparent"), milky)
    iron = s.node("BsdfDiffuse", (0.035, 0.032, 0.03))
    seen = s.node("MixShader", bars, pane, iron)
    # Light and shadow rays meet the roof's average: an even veil that lets
    # ROOF_TRANSMISSION of the sky through. Sampled through every pane and
    # bar it would take thousands of samples to settle; the trusses and
    # purlins still throw their shadows.
    veil = s.node("MixShader", ROOF_TRANSMISSION, s.node("BsdfDiffuse", (0.05, 0.045, 0.04)),
                  s.node("BsdfTransparent"))
    return s.output(s.node("MixShader", s.node("LightPath").outputs["Is Camera Ray"], veil, seen))


def paint_material():
    """The engine's and the carriages' painted iron: the colour from "col",
    glossy where it was wiped, grimy and dusty towards the rails."""
    s = Hazy("paint")
    pos = s.node("NewGeometry").outputs["Position"]
    _, _, z = s.xyz(pos)
    n = s.node("TexNoise", pos, Scale=4.0, Detail=6, Roughness=0.6).outputs["Fac"]
    fine = s.node("TexNoise", pos, Scale=60.0, Detail=3).outputs["Fac"]
    grime = s.math("MULTIPLY", s.map(z, RAIL_Z + 1.6, RAIL_Z + 0.2, 0.0, 0.8), s.math("ADD", 0.4, n))
    col = s.mix(s.math("MINIMUM", grime, 0.85), s.attr("col"), (0.09, 0.08, 0.07))
    bsdf = s.node("BsdfPrincipled", **{"Base Color": col,
                                        "Roughness": s.math("ADD", 0.3, s.math("MULTIPLY", grime, 0.5)),
                                        "Specular": 0.5, "Clearcoat": s.math("SUBTRACT", 0.5, grime),
                                        "Clearcoat Roughness": 0.2, "Normal": s.bump(fine, 0.05, 0.004)})
    return s.output(bsdf)


def smoke_material(name, colour, opacity, glow, thin=None, rise=(0.0, 1.0)):
    """Smoke or steam, drawn on soft shapes that only the camera sees: thick
    in the middle, thin and ragged at the edges, glowing with the light it
    scatters; with `thin`, its colour turns to that one as it rises from
    rise[0] to rise[1] (world z)."""
    s = Shader(name)
    if thin is not None:
        z = s.xyz(s.node("NewGeometry").outputs["Position"])[2]
        colour = s.mix(s.map(z, rise[0], rise[1]), colour, thin)
    obj = s.node("TexCoord").outputs["Object"]
    n = s.node("TexNoise", obj, Scale=2.2, Detail=8, Roughness=0.62).outputs["Fac"]
    facing = s.node("LayerWeight", Blend=0.5).outputs["Facing"]
    core = s.math("POWER", s.math("SUBTRACT", 1.0, facing), 1.2)
    alpha = s.math("MULTIPLY", s.math("MULTIPLY", s.map(n, 0.3, 0.75, 0.0, 1.0), core), opacity)
    lit = s.node("Emission", colour, glow)
    return s.output(s.node("MixShader", s.math("MINIMUM", alpha, 1.0), s.node("BsdfTransparent"), lit))


def yard_material():
    """What stands outside in the sunny yard: plain matt surfaces, the colour
    from "col", nearly lost in the bright haze."""
    s = Hazy("yard", YARD_HAZE, YARD_HAZE_DENSITY, 0.0)
    n = s.node("TexNoise", s.node("NewGeometry").outputs["Position"], Scale=0.5, Detail=3).outputs["Fac"]
    col = s.mix(s.math("MULTIPLY", n, 0.4), s.attr("col"), (0.05, 0.05, 0.05))
    return s.output(s.node("BsdfDiffuse", col))


# --- The hall ---------------------------------------------------------------


def roof_point(t, inset=0.0, y=0.0):
    """A point of the roof's arch at angle t (0 at the right wall, pi at the
    left), `inset` metres inside the glass."""
    return Vector((HALL_CX + (HALL_HALF - inset) * math.cos(t), y, SPRING_Z + (ROOF_RISE - inset) * math.sin(t)))


def build_roof(mats):
    """The glazing over the whole hall and the iron trusses that carry it."""
    steps = 72
    # The glazing: one surface over the whole hall, UV in metres.
    bm = bmesh.new()
    uv_layer = bm.loops.layers.uv.new("UVMap")
    rows = []
    arc = [0.0]
    for k in range(1, steps + 1):
        arc.append(arc[-1] + (roof_point(math.pi * k / steps) - roof_point(math.pi * (k - 1) / steps)).length)
    ys = [HALL_START + (END_Y - HALL_START) * j / 40 for j in range(41)]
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
    while y < END_Y:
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
        m.beam(roof_point(t, 0.12, HALL_START), roof_point(t, 0.12, END_Y), 0.12, 0.2,
               up=roof_point(t, -1.0) - roof_point(t, 0.0))
    m.to_object("roof iron", [mats["iron"]], smooth=False)


SCREEN_MULLION = 1.6    # the end screen's glazing bars, apart
SCREEN_TRANSOM = 2.2


def build_end_screen(mats):
    """The far end of the hall: a glazed screen filling the arch down to a
    deep lattice girder over the tracks, held by mullions and transoms, the
    arch itself a heavy iron rib on two stone piers."""
    sub = END_SCREEN
    rng = sub.rng()

    def arch(t, inset=0.0):
        return Vector(((HALL_HALF - inset) * math.cos(t), 0.0, SPRING_Z + (ROOF_RISE - inset) * math.sin(t)))

    m = Mesh()
    for k in range(48):
        t0, t1 = math.pi * k / 48, math.pi * (k + 1) / 48
        m.beam(arch(t0, 0.2), arch(t1, 0.2), 0.7, 0.6)
        m.beam(arch(t0, 1.0), arch(t1, 1.0), 0.25, 0.3)
    # The girder: two chords and a lattice of diagonals.
    girder = 1.4
    for z in (SCREEN_FOOT, SCREEN_FOOT + girder):
        m.beam((-HALL_HALF, -0.1, z), (HALL_HALF, -0.1, z), 0.35, 0.25)
    n = 22
    for k in range(n):
        x0 = -HALL_HALF + 2 * HALL_HALF * k / n
        x1 = -HALL_HALF + 2 * HALL_HALF * (k + 1) / n
        m.beam((x0, -0.1, SCREEN_FOOT), (x1, -0.1, SCREEN_FOOT + girder), 0.1, 0.06, up=Vector((0, 1, 0)))
        m.beam((x0, -0.1, SCREEN_FOOT + girder), (x1, -0.1, SCREEN_FOOT), 0.1, 0.06, up=Vector((0, 1, 0)))
    top = SCREEN_FOOT + girder
    # Mullions from the girder up to the arch, transoms across.
    x = -HALL_HALF + SCREEN_MULLION
    while x < HALL_HALF - 0.5:
        t = math.acos(max(-1.0, min(1.0, x / (HALL_HALF - 0.2))))
        m.beam((x, 0, top), (x, 0, arch(t, 0.2).z), 0.12, 0.14, up=Vector((1, 0, 0)))
        x += SCREEN_MULLION
    z = top + SCREEN_TRANSOM
    while z < SPRING_Z + ROOF_RISE - 0.5:
        half = (HALL_HALF - 0.2) * math.sqrt(max(0.0, 1.0 - ((z - SPRING_Z) / (ROOF_RISE - 0.2)) ** 2)) \
            if z > SPRING_Z else HALL_HALF
        m.beam((-half, 0, z), (half, 0, z), 0.1, 0.1)
        z += SCREEN_TRANSOM
    # A clock in the middle of the screen, over the tracks' mouth.
    m.disc(Vector((0, -0.3, top + 4.4)), 1.1, 0.3, Y_AXIS, segs=32)
    # The stone piers at the walls' ends.
    for sx in (-1, 1):
        m.box((sx * (HALL_HALF + 0.3), 0, (SCREEN_FOOT + 1) / 2 + RAIL_Z / 2), (1.6, 1.6, SCREEN_FOOT + 1 - RAIL_Z))
    m.to_object("end screen", [mats["iron"]], smooth=False, matrix=sub.matrix())
    # The screen's glass, in one pane between the girder and the arch.
    bm = bmesh.new()
    uv_layer = bm.loops.layers.uv.new("UVMap")
    pts = [Vector((HALL_HALF - 0.2, 0.05, top))]
    pts += [arch(math.pi * k / 48, 0.2) + Vector((0, 0.05, 0)) for k in range(49)]
    pts += [Vector((-(HALL_HALF - 0.2), 0.05, top))]
    f = bm.faces.new([bm.verts.new(p) for p in pts])
    for loop in f.loops:
        loop[uv_layer].uv = (loop.vert.co.z * 1.1 + rng.uniform(0.0, 0.01), loop.vert.co.x * 0.5)
    me = bpy.data.meshes.new("end glass")
    bm.to_mesh(me)
    bm.free()
    me.materials.append(mats["glass"])
    ob = add_object("end glass", me)
    ob.matrix_basis = sub.matrix()


def build_yard(mats):
    """Outside, in the sunny haze past the hall's end: the tracks' signal
    gantry, a road bridge over them, and the town beyond."""
    sub = YARD
    rng = sub.rng()
    m = Mesh()
    dark, mid, pale = grey(0.03), grey(0.12, 0.05), grey(0.3, 0.05)
    # The signal gantry: a lattice beam on two posts, signal posts on it.
    span = 22.0
    for sx in (-1, 1):
        m.box((sx * span / 2, 0, 4.0), (0.6, 0.6, 8.0), col=dark)
    m.box((0, 0, 7.4), (span, 0.6, 1.2), col=dark)
    for k in range(5):
        x = -7.0 + k * 3.3 + rng.uniform(-0.3, 0.3)
        m.box((x, 0, 9.2), (0.18, 0.18, 2.6), col=dark)
        m.box((x + 0.5, -0.1, 10.0 - rng.choice((0.0, 0.6))), (1.1, 0.06, 0.18), col=dark,
              rot=Matrix.Rotation(rng.choice((0.0, 0.6)), 4, "Y"))
    # A road bridge over the tracks, on masonry abutments, with a parapet.
    by = 40.0
    m.box((0, by, 8.0), (60.0, 6.0, 2.2), col=mid)
    m.box((0, by - 2.8, 9.2), (60.0, 0.3, 1.1), col=mid)
    for x in (-16.0, 16.0):
        m.box((x, by, 3.5), (3.0, 6.0, 8.0), col=pale)
    # The town: blocks of houses and warehouses with chimneys, a church spire.
    for k in range(26):
        x = rng.uniform(-70, 70)
        y = rng.uniform(70, 150)
        w, d, h = rng.uniform(8, 20), rng.uniform(8, 14), rng.uniform(7, 22)
        m.box((x, y, h / 2), (w, d, h), col=grey(rng.uniform(0.15, 0.4), 0.05))
        m.box((x, y, h + 1.5), (w, d * 0.6, 3.0), col=grey(0.12), rot=Matrix.Rotation(math.pi / 4, 4, "X")
              @ Matrix.Diagonal((1.0, 0.75, 0.75, 1.0)))
        for _ in range(rng.randint(1, 3)):
            m.box((x + rng.uniform(-w / 2, w / 2) * 0.8, y, h + 3.0), (0.8, 0.8, 3.0), col=grey(0.1))
    m.lathe([(3.0, 3.0, 0.0, 0), (3.0, 3.0, 26.0, 0), (2.6, 2.6, 27.0, 0), (0.1, 0.1, 44.0, 0)], col=grey(0.2),
            segs=8, at=Vector((18.0, 120.0, 0.0)))
    # A tall factory chimney.
    m.lathe([(2.0, 2.0, 0.0, 0), (1.2, 1.2, 38.0, 0), (1.4, 1.4, 39.0, 0)], col=grey(0.15), segs=12,
            at=Vector((-34.0, 135.0, 0.0)))
    # Telegraph poles along the line.
    for k in range(6):
        y = -8.0 + k * 18.0
        m.box((-13.0, y, 4.5), (0.2, 0.2, 9.0), col=dark)
        m.box((-13.0, y, 8.6), (1.6, 0.1, 0.1), col=dark)
    m.to_object("yard", [mats["yard"]], smooth=False, matrix=sub.matrix())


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


TRACK_RUN = 130.0   # how far the tracks run on past the hall's end


def build_ground(mats):
    """Ballast, platforms with their coping, sleepers and rails, and the
    entrance wall behind the camera."""
    rng = HALL.rng()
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
        while y < END_Y + TRACK_RUN:
            s.box((tx + rng.uniform(-0.05, 0.05), y, RAIL_Z - 0.03), (2.6, 0.25, 0.16),
                  rot=Matrix.Rotation(rng.uniform(-0.03, 0.03), 4, "Z"))
            y += rng.uniform(0.68, 0.74)
        for gx in (-0.7175, 0.7175):
            for dz, w, h in ((0.02, 0.14, 0.03), (0.09, 0.025, 0.12), (0.16, 0.075, 0.045)):
                r.box((tx + gx, (HALL_START - 5 + END_Y + TRACK_RUN) / 2, RAIL_Z + 0.05 + dz),
                      (w, END_Y + TRACK_RUN - HALL_START + 5, h))
    s.to_object("sleepers", [mats["sleeper"]], smooth=False)
    r.to_object("rails", [mats["steel"]], smooth=False)
    # The end wall behind the camera.
    e = Mesh()
    e.box((HALL_CX, HALL_START - 1, 10), (HALL_HALF * 2 + 4, 1.0, 22))
    e.to_object("entrance wall", [mats["stone_x"]], smooth=False)


LAMP_SPACING = 18.0
BENCH_PLACES = (14.5, 33.0, 51.0, 69.0)    # along the wall (y)
CLOCK_RADIUS = 0.92


def build_furniture(mats):
    """Gas lamps along the platform, benches by the wall and the hanging clock."""
    iron = Mesh()
    x, y, _ = LAMPS.position
    while y < HALL_END - 10:
        iron.lathe([(0.16, 0.16, 0.0, 0), (0.14, 0.14, 0.25, 0), (0.07, 0.07, 0.35, 0), (0.055, 0.055, 3.0, 0),
                    (0.08, 0.08, 3.05, 0), (0.08, 0.08, 3.1, 0)], at=Vector((x, y, 0)), segs=12)
        # The lantern: a tapered glass box with a cap and a finial.
        iron.lathe([(0.12, 0.12, 3.1, 0), (0.2, 0.2, 3.55, 0), (0.24, 0.24, 3.6, 0), (0.05, 0.05, 3.85, 0),
                    (0.02, 0.02, 3.95, 0)], at=Vector((x, y, 0)), segs=4,
                   rot=Matrix.Rotation(math.pi / 4, 4, "Z"))
        iron.beam((x - 0.35, y, 2.8), (x + 0.35, y, 2.8), 0.04, 0.04)
        y += LAMP_SPACING
    # Benches against the right wall.
    bx = BENCHES.position[0]
    for y in BENCH_PLACES:
        for k in range(3):
            iron.box((bx - 0.25 + k * 0.15, y, 0.46), (0.12, 2.0, 0.035))
        for k in range(3):
            iron.box((bx + 0.1, y, 0.65 + k * 0.14), (0.035, 2.0, 0.1))
        for dy in (-0.85, 0.85):
            iron.box((bx - 0.05, y + dy, 0.23), (0.45, 0.05, 0.46))
            iron.box((bx + 0.12, y + dy, 0.6), (0.05, 0.05, 0.45))
    iron.to_object("platform iron", [mats["iron"]], smooth=False)

    # The clock, hanging over the platform from two rods, a dial each side.
    cx, cy, cz = CLOCK.position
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




# --- The train --------------------------------------------------------------
# Built in the train's own coordinates: x across, y forward (the locomotive's
# front buffer beam at y = 0, the train behind it towards -y), z up from the
# top of the rails.

BUFFER_Z = 1.06          # the buffers' centre above the rails
BUFFER_SPACING = 1.74
WHEEL_X = GAUGE / 2 + 0.035     # a wheel's tread over the rail's head
DRIVER_R = 0.95          # the coupled driving wheels' radius
DRIVER_YS = (-3.9, -6.0, -8.1)
BOGIE_R = 0.46
BOGIE_YS = (-1.05, -2.5)
TENDER_R = 0.6
TENDER_YS = (-11.5, -13.5, -15.5)
CRANK = 0.32             # the crank pins' radius
CRANK_ANGLE = 0.7        # where the pins stand, radians ahead of the top
BOILER_Z = 2.35
BOILER_R = 0.78
PLATE_Z = 1.35           # the running plate
LOCO_LENGTH = 10.2       # buffer beam to the cab's back
TENDER_LENGTH = 6.6
COACH_COUNT = 3
COACH_GAP = 1.0
# Colours of the livery (sepia makes them tones): the engine's dark paint,
# black smokebox and frames, red buffer beams, brass, cream carriages' lining.
ENGINE = (0.15, 0.16, 0.13)
BLACK = (0.03, 0.028, 0.026)
RED = (0.2, 0.04, 0.025)
BRASS = (0.55, 0.4, 0.16)
STEEL = (0.45, 0.44, 0.42)


def spoked_wheel(m, x, radius, spokes, col, counterweight=False):
    """One wheel about the x axis at (x, 0, 0): a tyre with its flange on
    the inside, spokes, a hub and (on drivers) a counterweight."""
    side = 1.0 if x > 0 else -1.0
    w = 0.14
    rim = radius - 0.08
    # The tyre and rim: a ring with a flange towards the middle of the track.
    profile = [(rim, -w / 2), (radius, -w / 2), (radius, w / 2), (radius + 0.035, w / 2 + 0.03),
               (rim, w / 2 + 0.03)]
    rings = []
    for r, dz in profile:
        ring = []
        for k in range(32):
            a = 2 * math.pi * k / 32
            # The ring's local z is across the wheel: outwards for the tread's face.
            ring.append(m.bm.verts.new((x - side * dz, r * math.cos(a), r * math.sin(a))))
        rings.append(ring)
    common.bridge(m.bm, rings + [rings[0]])
    m._tag([v for ring in rings for v in ring], 0, col)
    m.disc(Vector((x, 0, 0)), radius * 0.2, w * 1.3, col=col, segs=16)
    for k in range(spokes):
        a = 2 * math.pi * k / spokes
        d = Vector((0, math.cos(a), math.sin(a)))
        m.beam(Vector((x, 0, 0)) + d * radius * 0.18, Vector((x, 0, 0)) + d * (rim + 0.02), 0.07 * radius, 0.05,
               col=col, up=Vector((1, 0, 0)))
    if counterweight:
        # A crescent of iron between the spokes, opposite the crank.
        a0 = CRANK_ANGLE + math.pi
        for k in range(5):
            a = a0 + (k - 2) * 0.22
            d = Vector((0, math.sin(a), math.cos(a)))
            m.box(Vector((x, 0, 0)) + d * (rim - 0.16), (0.1, 0.22, 0.28), col=col,
                  rot=Matrix.Rotation(-a, 4, "X"))


def wheelset(name, y, radius, spokes, parent, mats, counterweight=False, col=ENGINE):
    """An axle with its two wheels, an object of its own so that it turns
    while the shutter is open."""
    m = Mesh()
    for x in (-WHEEL_X, WHEEL_X):
        spoked_wheel(m, x, radius, spokes, col, counterweight)
    m.rod((-WHEEL_X, 0, 0), (WHEEL_X, 0, 0), 0.09, col=STEEL)
    ob = m.to_object(name, [mats["paint"]], smooth=False, parent=parent,
                     matrix=Matrix.Translation((0, y, radius)))
    # Rolling forwards (+y) turns the wheel's top forwards: negative about x.
    turn = SHUTTER_TRAVEL / radius
    for frame, angle in ((0, turn), (2, -turn)):
        ob.rotation_euler = (angle, 0, 0)
        ob.keyframe_insert("rotation_euler", frame=frame)
    keep_linear(ob)
    return ob


def buffers(m, y, d):
    """A pair of buffers on a beam's face at y, pointing along d (+1 forward)."""
    for bx in (-BUFFER_SPACING / 2, BUFFER_SPACING / 2):
        at = Vector((bx, y, BUFFER_Z))
        m.rod(at, at + Vector((0, d * 0.32, 0)), 0.12, 0.1, col=BLACK)
        m.rod(at + Vector((0, d * 0.2, 0)), at + Vector((0, d * 0.42, 0)), 0.07, col=STEEL)
        m.disc(at + Vector((0, d * 0.44, 0)), 0.2, 0.06, Y_AXIS, col=STEEL, segs=20)
    # The coupling hook and a slack screw coupling hanging from it.
    m.box((0, y + d * 0.15, BUFFER_Z - 0.05), (0.12, 0.3, 0.14), col=BLACK)
    m.rod((0, y + d * 0.28, BUFFER_Z - 0.1), (0, y + d * 0.36, BUFFER_Z - 0.55), 0.035, col=STEEL)


def build_locomotive(mats, mover):
    """The engine: smokebox, boiler, chimney, dome and cab over outside
    cylinders, a leading bogie and three coupled driving wheels with their
    rods; the tender behind."""
    m = Mesh()
    # Buffer beam, lamps, buffers.
    m.box((0, -0.15, 1.05), (2.7, 0.3, 0.5), col=RED)
    buffers(m, 0.0, 1)
    for lx in (-0.6, 0.6):
        m.box((lx, -0.15, 1.47), (0.22, 0.2, 0.3), col=BLACK)
        m.disc(Vector((lx, -0.03, 1.47)), 0.08, 0.03, Y_AXIS, col=(0.8, 0.78, 0.7), segs=12)
    # Frames, running plate and its valance.
    for sx in (-0.6, 0.6):
        m.box((sx, -5.2, 0.95), (0.05, 9.9, 0.75), col=BLACK)
    m.box((0, -5.2, PLATE_Z), (2.7, 10.0, 0.05), col=BLACK)
    for sx in (-1.33, 1.33):
        m.box((sx, -5.2, PLATE_Z - 0.13), (0.04, 10.0, 0.24), col=ENGINE)
    # Outside cylinders with slide bars and crossheads.
    for sx in (-1.06, 1.06):
        m.disc(Vector((sx, -1.0, 0.98)), 0.33, 1.0, Y_AXIS, col=ENGINE, segs=20)
        m.disc(Vector((sx, -0.48, 0.98)), 0.36, 0.06, Y_AXIS, col=STEEL, segs=20)
        m.disc(Vector((sx, -1.52, 0.98)), 0.36, 0.06, Y_AXIS, col=STEEL, segs=20)
        for dz in (-0.1, 0.1):
            m.box((sx, -2.3, 0.98 + dz), (0.06, 1.5, 0.05), col=STEEL)
        m.box((sx, -2.2, 0.98), (0.14, 0.25, 0.28), col=STEEL)
    # Rods: the connecting rod from the crosshead to the middle driver's
    # crank pin, the coupling rod through all three pins.
    pin = [Vector((0, y + CRANK * math.sin(CRANK_ANGLE), DRIVER_R + CRANK * math.cos(CRANK_ANGLE)))
           for y in DRIVER_YS]
    for sx in (-1, 1):
        ox = Vector((sx * (WHEEL_X + 0.17), 0, 0))
        oc = Vector((sx * (WHEEL_X + 0.27), 0, 0))
        m.beam(pin[0] + ox, pin[-1] + ox, 0.05, 0.12, col=STEEL)
        m.beam(Vector((oc.x, -2.2, 0.98)), pin[1] + oc, 0.05, 0.14, col=STEEL)
        for p in pin:
            m.disc(p + ox + Vector((sx * 0.08, 0, 0)), 0.07, 0.2, col=STEEL, segs=12)
    # Splashers over the driving wheels.
    for y in DRIVER_YS:
        for sx in (-0.82, 0.82):
            m.lathe([(DRIVER_R + 0.06, DRIVER_R + 0.06, -0.06, 0), (DRIVER_R + 0.06, DRIVER_R + 0.06, 0.06, 0)],
                    col=ENGINE, segs=28, rot=X_AXIS, at=Vector((sx, y, DRIVER_R)))
    # Smokebox on its saddle, with a domed door, hinges and a number plate.
    m.box((0, -1.0, 1.75), (1.3, 1.2, 0.8), col=BLACK)
    m.disc(Vector((0, -0.98, BOILER_Z)), BOILER_R + 0.06, 1.25, Y_AXIS, col=BLACK, segs=32)
    m.lathe([(0.8, 0.8, 0.0, 0), (0.74, 0.74, 0.06, 0), (0.5, 0.5, 0.13, 0), (0.05, 0.05, 0.16, 0)],
            col=BLACK, segs=32, rot=Y_AXIS, at=Vector((0, -0.36, BOILER_Z)))
    for dz in (-0.3, 0.3):
        m.box((0, -0.26, BOILER_Z + dz), (1.1, 0.04, 0.05), col=STEEL)
    m.rod((0, -0.22, BOILER_Z), (0, 0.0, BOILER_Z), 0.03, col=STEEL)
    m.box((0, -0.3, BOILER_Z + 0.55), (0.5, 0.04, 0.14), col=BRASS)
    # Boiler with its bands and handrails, the dome and the safety valves.
    m.disc(Vector((0, -4.7, BOILER_Z)), BOILER_R, 6.2, Y_AXIS, col=ENGINE, segs=32)
    for y in (-2.0, -3.4, -4.8, -6.2, -7.5):
        m.disc(Vector((0, y, BOILER_Z)), BOILER_R + 0.015, 0.06, Y_AXIS, col=BRASS, segs=32)
    for sx in (-1, 1):
        m.rod((sx * 0.9, -1.3, BOILER_Z + 0.25), (sx * 0.9, -7.8, BOILER_Z + 0.25), 0.02, col=STEEL)
    top = BOILER_Z + BOILER_R
    m.lathe([(0.4, 0.4, top - 0.2, 0), (0.36, 0.36, top + 0.05, 0), (0.25, 0.25, top + 0.25, 0),
             (0.26, 0.26, CHIMNEY[2] - 0.15, 0), (0.33, 0.33, CHIMNEY[2] - 0.07, 0), (0.31, 0.31, CHIMNEY[2], 0)],
            col=ENGINE, segs=24, at=Vector((0, CHIMNEY[1], 0)))
    m.disc(Vector(CHIMNEY), 0.24, 0.02, Matrix(), col=BLACK, segs=16)
    m.lathe([(0.46, 0.46, top - 0.15, 0), (0.44, 0.44, top + 0.25, 0), (0.36, 0.36, top + 0.45, 0),
             (0.2, 0.2, top + 0.58, 0), (0.04, 0.04, top + 0.62, 0)], col=BRASS, segs=24, at=Vector((0, -4.6, 0)))
    m.lathe([(0.2, 0.2, top - 0.1, 0), (0.18, 0.18, top + 0.25, 0), (0.1, 0.1, top + 0.35, 0)], col=BRASS,
            segs=16, at=Vector((0, -7.2, 0)))
    m.rod((0.12, -7.5, top), (0.12, -7.5, top + 0.45), 0.03, col=BRASS)
    # Sandboxes on the running plate.
    for sx in (-1.0, 1.0):
        m.box((sx, -5.0, PLATE_Z + 0.25), (0.3, 0.6, 0.5), col=ENGINE)
    # Firebox and cab: the spectacle plate with its round windows, open
    # sides, a curved roof.
    m.box((0, -8.4, PLATE_Z + 0.8), (1.6, 1.6, 1.6), col=ENGINE)
    cab_front, cab_back = -8.3, -LOCO_LENGTH
    m.box((0, cab_front, 2.55), (2.6, 0.06, 2.4), col=ENGINE)
    for sx in (-0.65, 0.65):
        m.disc(Vector((sx, cab_front + 0.04, 3.05)), 0.22, 0.04, Y_AXIS, col=BRASS, segs=20)
        m.disc(Vector((sx, cab_front + 0.06, 3.05)), 0.18, 0.04, Y_AXIS, col=(0.02, 0.02, 0.02), segs=20)
    for sx in (-1.28, 1.28):
        m.box((sx, (cab_front + cab_back) / 2, PLATE_Z + 0.55), (0.05, cab_front - cab_back, 1.1), col=ENGINE)
        m.box((sx, cab_front - 0.15, 2.9), (0.06, 0.3, 1.3), col=ENGINE)
        m.box((sx, cab_back + 0.1, 2.9), (0.06, 0.2, 1.3), col=ENGINE)
        m.box((sx, (cab_front + cab_back) / 2, PLATE_Z + 1.1), (0.08, cab_front - cab_back, 0.06), col=BRASS)
    for k in range(8):
        a0, a1 = math.pi * (0.25 + 0.5 * k / 8), math.pi * (0.25 + 0.5 * (k + 1) / 8)
        p0 = Vector((1.9 * math.cos(a0), (cab_front + cab_back) / 2 - 0.1, 2.25 + 1.9 * math.sin(a0)))
        p1 = Vector((1.9 * math.cos(a1), (cab_front + cab_back) / 2 - 0.1, 2.25 + 1.9 * math.sin(a1)))
        m.beam(p0, p1, cab_front - cab_back + 0.5, 0.06, col=BLACK)
    # The leading bogie's frame and the engine's rear buffer beam.
    m.box((0, -1.8, 0.55), (1.3, 2.2, 0.3), col=BLACK)
    m.box((0, cab_back + 0.1, 1.05), (2.7, 0.2, 0.45), col=BLACK)
    m.to_object("locomotive", [mats["paint"]], smooth=False, parent=mover)
    for y in BOGIE_YS:
        wheelset("bogie wheels", y, BOGIE_R, 10, mover, mats)
    for y in DRIVER_YS:
        wheelset("driving wheels", y, DRIVER_R, 18, mover, mats, counterweight=True)
    # The tender: a tank with flared coping, heaped with coal, on outside
    # frames with their springs.
    t = Mesh()
    front = -LOCO_LENGTH - 0.3
    back = front - TENDER_LENGTH
    mid = (front + back) / 2
    t.box((0, mid, 2.15), (2.5, TENDER_LENGTH, 1.7), col=ENGINE)
    t.box((0, mid, 3.03), (2.7, TENDER_LENGTH + 0.1, 0.08), col=BLACK)
    t.box((0, mid, 1.25), (2.7, TENDER_LENGTH + 0.2, 0.12), col=BLACK)
    for sx in (-1.05, 1.05):
        t.box((sx, mid, 0.85), (0.06, TENDER_LENGTH - 0.4, 0.55), col=BLACK)
        for y in TENDER_YS:
            t.box((sx + math.copysign(0.06, sx), y, 1.0), (0.08, 0.9, 0.1), col=STEEL)
            t.box((sx + math.copysign(0.04, sx), y, 0.62), (0.1, 0.24, 0.24), col=BLACK)
    rng = TRAIN.rng()
    for k in range(14):
        t.ellipsoid((rng.uniform(-0.8, 0.8), rng.uniform(back + 1.5, front - 0.6), 3.05 + rng.uniform(0.0, 0.2)),
                    (rng.uniform(0.4, 0.7), rng.uniform(0.5, 1.0), rng.uniform(0.2, 0.35)), col=BLACK, segs=10)
    buffers(t, back, -1)
    t.box((0, back + 0.1, 1.05), (2.7, 0.2, 0.45), col=RED)
    t.to_object("tender", [mats["paint"]], smooth=False, parent=mover)
    for y in TENDER_YS:
        wheelset("tender wheels", y, TENDER_R, 10, mover, mats)
    return back


COACH_PROFILE_HALF = 1.43
COACH_BODY_Z = 1.05      # the body's floor above the rails


def build_coaches(mats, mover, front):
    """Teak carriages behind the tender, on bogies, with buffers between."""
    rng = TRAIN.rng()
    rng.random()
    profile = [(-1.36, 0.0), (-COACH_PROFILE_HALF, 0.55), (-COACH_PROFILE_HALF, 2.72), (-1.36, 2.95)]
    for k in range(1, 8):
        a = math.pi * k / 16
        profile.append((-1.36 * math.cos(a), 2.95 + 0.38 * math.sin(a)))
    profile += [(-x, z) for x, z in reversed(profile)]
    for _ in range(COACH_COUNT):
        length = rng.uniform(16.5, 17.5)
        rear = front - COACH_GAP - length
        bm = bmesh.new()
        loops = [[bm.verts.new((x, yy, z)) for x, z in profile] for yy in (0.0, length)]
        common.bridge(bm, loops)
        bm.faces.new(list(reversed(loops[1])))
        bm.faces.new(loops[0])
        bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
        me = bpy.data.meshes.new("coach")
        bm.to_mesh(me)
        bm.free()
        me.materials.append(mats["coach"])
        ob = add_object("coach", me, parent=mover)
        ob.matrix_basis = Matrix.Translation((0, rear, COACH_BODY_Z))
        # Roof, underframe, bogies, gangways, footboards, buffers.
        u = Mesh()
        y0 = rear
        u.box((0, y0 + length / 2, 0.75 + 0.08), (2.9, length - 0.1, 0.14), col=BLACK)
        u.box((0, y0 + length / 2, 4.38), (1.6, length - 0.4, 0.08), col=grey(0.1))
        u.box((0, y0 + length / 2, 0.55), (2.2, length - 2.0, 0.3), col=BLACK)
        for by in (y0 + 2.6, y0 + length - 2.6):
            u.box((0, by, 0.5), (2.3, 2.8, 0.25), col=BLACK)
            for dy in (-1.0, 1.0):
                for sx in (-1.2, 1.2):
                    u.box((sx, by + dy, 0.45), (0.1, 0.3, 0.3), col=BLACK)
                wheelset("coach wheels", by + dy, 0.47, 8, mover, mats, col=BLACK)
        for sx in (-1, 1):
            u.box((sx * 1.6, y0 + length / 2, 0.78), (0.3, length - 1.0, 0.05), col=BLACK)
            u.box((sx * 1.5, y0 + length / 2, 0.45), (0.22, length - 3.0, 0.05), col=BLACK)
        for by, d in ((y0, -1), (y0 + length, 1)):
            buffers(u, by, d)
            u.box((0, by + d * 0.4, 2.7), (1.3, 0.8, 2.4), col=grey(0.05))
        k = 1.5
        while k < length - 1.0:
            u.lathe([(0.1, 0.1, 0.0, 0), (0.12, 0.12, 0.12, 0), (0.05, 0.05, 0.2, 0)], segs=10,
                    at=Vector((rng.uniform(-0.3, 0.3), y0 + k, 4.4)), col=grey(0.08))
            k += rng.uniform(2.0, 2.6)
        u.to_object("underframe", [mats["paint"]], smooth=False, parent=mover)
        front = rear


def build_train(mats):
    """The train coming in: everything hangs from one empty that runs
    SHUTTER_TRAVEL metres while the shutter is open."""
    mover = bpy.data.objects.new("train", None)
    bpy.context.scene.collection.objects.link(mover)
    build_coaches(mats, mover, build_locomotive(mats, mover))
    ahead = TRAIN.matrix().to_3x3() @ Vector((0, 1, 0))
    for frame, k in ((0, -1), (2, 1)):
        mover.matrix_basis = Matrix.Translation(ahead * k * SHUTTER_TRAVEL) @ TRAIN.matrix()
        mover.keyframe_insert("location", frame=frame)
        mover.keyframe_insert("rotation_euler", frame=frame)
    keep_linear(mover)


# --- The travellers ---------------------------------------------------------
# A person is built standing on z = 0 at the local origin, facing +y, from a
# few joints: ankles, knees, the pelvis, the spine (leaning forwards by a
# pitch), shoulders, elbows and hands, the head. Limbs reach their targets
# with two-bone bends.

SKIN = [(0.62, 0.48, 0.38), (0.55, 0.42, 0.33), (0.68, 0.54, 0.44)]
FABRIC, SMOOTH = 0, 1     # the material slots of a person's mesh


def bend(a, b, l1, l2, towards):
    """The middle joint of a two-bone limb from a reaching for b, bending
    towards the direction `towards`, and where its end gets to."""
    a, b = Vector(a), Vector(b)
    d = b - a
    dist = max(1e-4, min(d.length, (l1 + l2) * 0.999))
    dn = d.normalized()
    x = (l1 * l1 - l2 * l2 + dist * dist) / (2 * dist)
    up = Vector(towards) - dn * Vector(towards).dot(dn)
    return a + dn * x + up.normalized() * math.sqrt(max(0.0, l1 * l1 - x * x)), a + dn * dist


TRUNK_HEIGHT = 0.55


def carried(m, kind, hand, shade, rng, turn=0.0):
    """Luggage hanging from a hand (its handle at `hand`), or, with the
    handle's height over the ground as `hand`, standing on it."""
    hand = Vector(hand)
    rot = Matrix.Rotation(turn, 4, "Z")
    leather = grey(shade, 0.25)
    strap = grey(shade * 0.5, 0.2)
    if kind == "case":
        w, t, h = rng.uniform(0.5, 0.65), rng.uniform(0.15, 0.2), rng.uniform(0.36, 0.44)
        c = hand + rot @ Vector((0, 0, -0.04 - h / 2))
        m.box(c, (t, w, h), SMOOTH, leather, rot)
        for dy in (-w * 0.3, w * 0.3):
            m.box(c + rot @ Vector((0, dy, 0)), (t + 0.01, 0.04, h + 0.01), SMOOTH, strap, rot)
        m.box(hand + rot @ Vector((0, 0, -0.025)), (0.03, 0.12, 0.03), SMOOTH, strap, rot)
    elif kind == "bag":
        c = hand + Vector((0, 0, -0.2))
        m.ellipsoid(c, (0.1, 0.22, 0.15), SMOOTH, leather, rot, segs=14)
        m.box(c + Vector((0, 0, -0.08)), (0.2, 0.4, 0.1), SMOOTH, leather, rot)
        m.beam(c + rot @ Vector((0, -0.1, 0.12)), hand, 0.02, 0.02, SMOOTH, strap)
        m.beam(c + rot @ Vector((0, 0.1, 0.12)), hand, 0.02, 0.02, SMOOTH, strap)
    elif kind == "hatbox":
        c = hand + Vector((0, 0, -0.28))
        m.disc(c, 0.19, 0.26, rot, SMOOTH, grey(0.55 + shade * 0.3, 0.1), segs=20)
        m.beam(c + Vector((0, 0, 0.19)), hand, 0.015, 0.015, SMOOTH, strap)
    elif kind == "trunk":
        w, d, h = 0.95, 0.55, TRUNK_HEIGHT
        c = hand + rot @ Vector((0, 0, -h / 2))
        m.box(c, (w, d, h), SMOOTH, grey(shade, 0.3), rot)
        m.lathe([(w / 2, d / 2, -0.02, 0), (w / 2 - 0.02, d / 2 - 0.03, 0.08, 0)], SMOOTH, grey(shade, 0.3), 16,
                rot, c + Vector((0, 0, h / 2)))
        for dx in (-w * 0.3, w * 0.3):
            m.box(c + rot @ Vector((dx, 0, 0.02)), (0.05, d + 0.02, h + 0.06), SMOOTH, grey(0.05), rot)
        m.box(c + rot @ Vector((0, 0, h * 0.2)), (w + 0.02, d + 0.02, 0.04), SMOOTH, grey(0.05), rot)


def hat(m, kind, rot, base, g, rng):
    """A hat on the head whose crown is at base (rot: the head's turn); g
    scales head-sized things."""
    col = grey(rng.uniform(0.03, 0.3), 0.08)
    tilt = rot @ Matrix.Rotation(rng.uniform(-0.1, 0.1), 4, "X") @ Matrix.Rotation(rng.uniform(-0.07, 0.07), 4, "Y")

    def up(x, y, z):
        return base + tilt @ Vector((x * g, y * g, z * g))
    if kind == "bowler":
        m.lathe([(0.095 * g, 0.105 * g, 0.0, 0), (0.09 * g, 0.1 * g, 0.008 * g, 0),
                 (0.058 * g, 0.065 * g, 0.012 * g, 0),
                 (0.058 * g, 0.064 * g, 0.04 * g, 0), (0.045 * g, 0.05 * g, 0.065 * g, 0),
                 (0.015 * g, 0.015 * g, 0.075 * g, 0)], FABRIC, grey(rng.uniform(0.02, 0.08)), 20, tilt, base)
    elif kind == "top":
        m.lathe([(0.09 * g, 0.1 * g, 0.0, 0), (0.056 * g, 0.062 * g, 0.006 * g, 0), (0.054 * g, 0.06 * g, 0.09 * g, 0),
                 (0.058 * g, 0.064 * g, 0.15 * g, 0), (0.001, 0.001, 0.152 * g, 0)], SMOOTH, grey(0.025), 20, tilt,
                base)
    elif kind == "homburg":
        m.lathe([(0.1 * g, 0.11 * g, 0.01 * g, 0), (0.09 * g, 0.1 * g, 0.0, 0), (0.058 * g, 0.066 * g, 0.01 * g, 0),
                 (0.055 * g, 0.062 * g, 0.07 * g, 0), (0.03 * g, 0.035 * g, 0.08 * g, 0),
                 (0.001, 0.001, 0.072 * g, 0)], FABRIC, col, 20, tilt, base)
        m.lathe([(0.059 * g, 0.067 * g, 0.01 * g, 0), (0.059 * g, 0.067 * g, 0.025 * g, 0)], FABRIC, grey(0.03), 20,
                tilt, base)
    elif kind == "flatcap":
        m.ellipsoid(up(0, 0.008, 0.018), (0.068 * g, 0.074 * g, 0.028 * g), FABRIC, col, tilt)
        m.box(up(0, 0.072, 0.004), (0.1 * g, 0.05 * g, 0.008 * g), FABRIC, col,
              tilt @ Matrix.Rotation(0.25, 4, "X"))
    elif kind == "porter":
        m.lathe([(0.06 * g, 0.066 * g, 0.0, 0), (0.062 * g, 0.068 * g, 0.055 * g, 0), (0.001, 0.001, 0.057 * g, 0)],
                FABRIC, grey(0.04), 20, tilt, base)
        m.box(up(0, 0.078, 0.004), (0.1 * g, 0.045 * g, 0.006 * g), SMOOTH, grey(0.02),
              tilt @ Matrix.Rotation(0.35, 4, "X"))
        m.box(up(0, 0.065, 0.035), (0.05 * g, 0.004 * g, 0.012 * g), SMOOTH, BRASS, tilt)
    elif kind == "boater" or kind == "sailor":
        straw = grey(rng.uniform(0.55, 0.75), 0.15)
        brim = (0.1 if kind == "boater" else 0.085) * g
        m.lathe([(brim, brim * 1.05, 0.0, 0), (brim, brim * 1.05, 0.006 * g, 0), (0.058 * g, 0.064 * g, 0.008 * g, 0),
                 (0.058 * g, 0.064 * g, 0.05 * g, 0), (0.001, 0.001, 0.05 * g, 0)], FABRIC, straw, 24, tilt, base)
        m.lathe([(0.059 * g, 0.065 * g, 0.008 * g, 0), (0.059 * g, 0.065 * g, 0.022 * g, 0)], FABRIC, grey(0.04), 24,
                tilt, base)
    elif kind == "lady":
        brim = rng.uniform(0.14, 0.19) * g
        m.lathe([(brim, brim, 0.0, 0), (brim * 0.97, brim * 0.97, 0.012 * g, 0), (0.06 * g, 0.065 * g, 0.02 * g, 0),
                 (0.06 * g, 0.064 * g, 0.07 * g, 0), (0.001, 0.001, 0.075 * g, 0)], FABRIC, col, 28, tilt,
                base + tilt @ Vector((0, 0, 0.01 * g)))
        if rng.random() < 0.7:
            p0 = up(0.04, -0.02, 0.06)
            m.capsule(p0, p0 + tilt @ Vector((0.06 * g, -0.08 * g, 0.07 * g)), 0.014 * g, 0.004 * g, FABRIC,
                      grey(0.75))
    elif kind == "bonnet":
        m.ellipsoid(up(0, -0.015, 0.0), (0.072 * g, 0.07 * g, 0.07 * g), FABRIC, col, tilt)
        m.lathe([(0.085 * g, 0.02 * g, 0.0, 0), (0.09 * g, 0.02 * g, 0.02 * g, 0)], FABRIC, col, 20,
                tilt @ Matrix.Rotation(1.2, 4, "X"), up(0, 0.03, -0.01))


def person(p, rng):
    """One traveller (a Person) as a Mesh, standing at the origin, facing +y."""
    m = Mesh()
    h = p.height
    child = p.kind == "child"
    woman = p.kind == "woman"
    skin = rng.choice(SKIN)
    coat = grey(p.coat, rng.uniform(-0.03, 0.1))
    legs_col = grey(max(0.03, p.coat * rng.uniform(0.5, 1.0)), 0.02) if not child else grey(0.06)
    shoe = grey(rng.uniform(0.025, 0.06), 0.1)
    # Proportions, as fractions of the height; a child's head is bigger.
    head_r = (0.085 if child else 0.064) * h
    g = head_r / 0.064
    hip_z = (0.47 if child else 0.52) * h
    torso = (0.29 if child else 0.3) * h
    ankle_z = 0.045 * h
    leg = (hip_z - ankle_z) / 2 * 1.01
    upper_arm, forearm = 0.18 * h, 0.155 * h
    sh = (0.11 if child else 0.105 if woman else rng.uniform(0.115, 0.13)) * h
    hip_w = 0.05 * h
    # The pose: feet (ankle, toe pitch), pelvis, the spine's pitch and where
    # the hands go (None: hanging, swinging by `swing`).
    lead = rng.choice((-1, 1))
    feet = {}
    pelvis = Vector((0, 0, hip_z))
    pitch = rng.uniform(0.0, 0.03)
    hands = {-1: None, 1: None}
    swing = {-1: 0.0, 1: 0.0}
    knees_to = Vector((0, 1, 0))
    carry_side = 1 if p.pose != "hand" else -1
    if p.pose in ("walk", "push"):
        stride = (0.13 if woman or p.pose == "push" else 0.17) * h
        for s in (-1, 1):
            if s == lead:
                feet[s] = (Vector((s * hip_w * 0.8, stride, ankle_z)), 0.25)
            else:
                feet[s] = (Vector((s * hip_w * 0.8, -stride, ankle_z + 0.06 * h)), -0.55)
            swing[s] = 0.38 * (-1 if s == lead else 1)
        pelvis.z -= 0.02 * h
        pitch = 0.07 if p.pose == "walk" else 0.3
        if p.pose == "push":
            hands = {s: Vector((s * 0.21 * h, 0.17 * h, 0.49 * h)) for s in (-1, 1)}
    elif p.pose == "bend":
        for s in (-1, 1):
            feet[s] = (Vector((s * 0.1 * h, s * 0.04 * h, ankle_z)), 0.0)
        pelvis = Vector((0, -0.1 * h, hip_z - 0.11 * h))
        pitch = 0.95
    else:
        for s in (-1, 1):
            feet[s] = (Vector((s * (hip_w + 0.02 * h), rng.uniform(-0.03, 0.05) * h, ankle_z)), 0.0)
        pelvis.x += rng.uniform(-0.012, 0.012) * h
    spine = Matrix.Translation(pelvis) @ Matrix.Rotation(-pitch, 4, "X")
    shoulders = {s: spine @ Vector((s * (sh - 0.02 * h), 0, torso - 0.02 * h)) for s in (-1, 1)}
    if p.pose == "bend":
        hands[1] = Vector((0.05 * h, 0.3 * h, 0.27 * h))
        hands[-1] = None
    elif p.pose == "read":
        hands = {s: spine @ Vector((s * 0.12 * h, 0.2 * h, torso - 0.14 * h)) for s in (-1, 1)}
    elif p.pose == "cane":
        hands[1] = Vector((0.15 * h, 0.16 * h, 0.48 * h))
    elif p.pose == "hand":
        side = 1 if not child else -1
        hands[side] = Vector((side * 0.2, 0.03, 0.6 if not child else 0.6))
    # Legs: trousers or stockings, unless a dress hides them; shoes.
    for s in (-1, 1):
        ankle, toe = feet[s]
        hip = pelvis + Vector((s * hip_w, 0, 0))
        knee, ankle = bend(hip, ankle, leg, leg, knees_to)
        if p.cut != "dress":
            m.capsule(hip, knee, 0.056 * h, 0.04 * h, FABRIC, legs_col)
            m.capsule(knee, ankle, 0.04 * h, 0.03 * h, FABRIC, legs_col)
        turn = Matrix.Rotation(s * math.radians(rng.uniform(4, 12)), 4, "Z") @ Matrix.Rotation(toe, 4, "X")
        m.ellipsoid(ankle + turn @ Vector((0, 0.04 * h, -0.018 * h)), (0.03 * h, 0.072 * h, 0.027 * h), SMOOTH,
                    shoe, turn)
    # The body: a fitted lathe up the spine, and the coat's skirt below.
    if woman:
        rings = [(0.09, 0.075, -0.03), (0.075, 0.06, 0.09), (0.1, 0.08, 0.19), (sh / h, 0.07, 0.27),
                 (0.06, 0.055, torso / h + 0.005), (0.028, 0.028, torso / h + 0.03)]
    elif child:
        rings = [(0.1, 0.085, -0.04), (0.1, 0.085, 0.1), (0.105, 0.08, 0.2), (sh / h, 0.075, 0.27),
                 (0.06, 0.055, torso / h + 0.005), (0.03, 0.03, torso / h + 0.03)]
    else:
        rings = [(0.09, 0.07, -0.05), (0.095, 0.072, 0.06), (0.105, 0.078, 0.16), (0.115, 0.082, 0.23),
                 (sh / h, 0.078, 0.27), (0.07, 0.06, torso / h + 0.005), (0.03, 0.03, torso / h + 0.03)]
    m.lathe([(rx * h, ry * h, z * h, 0) for rx, ry, z in rings], FABRIC, coat, 20, spine)
    skirt_top = spine @ Vector((0, 0, 0.04 * h))
    spread = max(abs(feet[-1][0].y - feet[1][0].y) * 0.45, 0.0)
    if p.cut == "dress":
        hem = [(0.085, 0.07, 0.0), (0.12, 0.1, -0.1), (0.15, 0.13, -0.3), (0.19, 0.17, -0.5)]
        m.lathe([(rx * h, ry * h + (spread if z < -0.35 else 0), skirt_top.z + z * h, skirt_top.y * 0.5)
                 for rx, ry, z in reversed(hem)], FABRIC, grey(p.coat * rng.uniform(0.6, 1.2), 0.06), 24)
    elif p.cut in ("long", "cape") or (p.cut == "jacket" and not child):
        low = 0.28 * h if p.cut != "jacket" else 0.43 * h
        if p.pose == "bend":
            low = 0.38 * h
        m.lathe([(0.15 * h, 0.11 * h + spread * 0.8, low, -0.02 * h), (0.11 * h, 0.085 * h, skirt_top.z, skirt_top.y)],
                FABRIC, coat, 20)
    else:
        m.lathe([(0.12 * h, 0.1 * h, 0.32 * h, 0), (0.1 * h, 0.085 * h, skirt_top.z, skirt_top.y)], FABRIC, coat, 20)
    if p.cut == "cape":
        m.lathe([(sh + 0.045 * h, 0.1 * h, torso - 0.17 * h, 0), (sh + 0.01 * h, 0.085 * h, torso - 0.01 * h, 0),
                 (0.05 * h, 0.05 * h, torso + 0.02 * h, 0)], FABRIC, grey(p.coat * 0.8), 20, spine)
    # Arms, hands (gloved for the women), and what they carry.
    for s in (-1, 1):
        shoulder = shoulders[s]
        reach = upper_arm + forearm
        target = hands[s]
        if target is None:
            a = swing[s] if p.carry == "" or s != carry_side else 0.05
            target = shoulder + Vector((s * 0.05 * h, math.sin(a) * reach, -math.cos(a) * reach * 0.98))
        elbow, wrist = bend(shoulder, target, upper_arm, forearm, Vector((s * 0.3, -1, 0)))
        m.capsule(shoulder, elbow, 0.04 * h, 0.034 * h, FABRIC, coat)
        m.capsule(elbow, wrist, 0.034 * h, 0.028 * h, FABRIC, coat)
        hand = wrist + (wrist - elbow).normalized() * 0.03 * h
        m.ellipsoid(hand, (0.018 * h, 0.024 * h, 0.033 * h), SMOOTH, grey(0.08) if woman else skin)
        if p.carry and s == carry_side and p.carry != "umbrella":
            carried(m, p.carry, hand - Vector((0, 0, 0.02 * h)), rng.uniform(0.08, 0.3), rng)
        if (p.carry == "umbrella" and s == carry_side) or (p.pose == "cane" and s == 1):
            m.capsule(hand, Vector((hand.x + 0.02, hand.y + 0.12, 0.01)), 0.012, 0.008, SMOOTH, grey(0.04))
            if p.carry == "umbrella":
                m.rod(hand + (Vector((hand.x + 0.02, hand.y + 0.12, 0.01)) - hand) * 0.35,
                      Vector((hand.x + 0.02, hand.y + 0.12, 0.08)), 0.035, 0.012, FABRIC, grey(0.03))
    if p.pose == "read":
        paper = spine @ Vector((0, 0.22 * h, torso - 0.08 * h))
        m.box(paper, (0.34 * h, 0.008, 0.24 * h), SMOOTH, (0.72, 0.69, 0.62),
              spine.to_3x3().to_4x4() @ Matrix.Rotation(-0.35, 4, "X"))
    # Neck and head: the head looks a little down as the spine leans.
    head_turn = spine.to_3x3().to_4x4() @ Matrix.Rotation(pitch * 0.6 + rng.uniform(-0.1, 0.15), 4, "X") \
        @ Matrix.Rotation(rng.uniform(-0.3, 0.3), 4, "Z")
    neck = spine @ Vector((0, 0.005 * h, torso + 0.015 * h))
    head = neck + head_turn @ Vector((0, 0.006 * h, 0.025 * h + head_r * 0.9))
    m.capsule(neck, head - head_turn @ Vector((0, 0, head_r * 0.5)), 0.024 * g, 0.026 * g, SMOOTH, skin)

    def face(x, y, z):
        return head + head_turn @ Vector((x * g, y * g, z * g))
    m.ellipsoid(head, (0.05 * g, 0.058 * g, head_r), SMOOTH, skin, head_turn)
    m.ellipsoid(face(0, 0.056, -0.008), (0.008 * g, 0.014 * g, 0.016 * g), SMOOTH, skin, head_turn)
    for s in (-1, 1):
        m.ellipsoid(face(s * 0.05, -0.002, -0.004), (0.007 * g, 0.015 * g, 0.02 * g), SMOOTH, skin, head_turn)
        m.ellipsoid(face(s * 0.019, 0.05, 0.012), (0.009 * g, 0.006 * g, 0.006 * g), SMOOTH,
                    tuple(c * 0.35 for c in skin), head_turn)
    hair = grey(rng.uniform(0.03, 0.3), 0.15)
    m.ellipsoid(face(0, -0.008, 0.014), (0.052 * g, 0.057 * g, 0.055 * g), FABRIC, hair, head_turn)
    if woman:
        m.ellipsoid(face(0, -0.058, 0.012), (0.03 * g, 0.025 * g, 0.028 * g), FABRIC, hair, head_turn)
    elif not child and p.kind != "woman":
        beard = rng.random()
        if beard < 0.35:
            m.ellipsoid(face(0, 0.05, -0.03), (0.026 * g, 0.01 * g, 0.008 * g), FABRIC, hair, head_turn)
        elif beard < 0.5:
            m.ellipsoid(face(0, 0.035, -0.045), (0.042 * g, 0.03 * g, 0.04 * g), FABRIC, hair, head_turn)
    if p.hat != "none":
        hat(m, p.hat, head_turn, face(0, 0.004, 0.028), g, rng)
    return m


def place(name, mesh, matrix, mats):
    return mesh.to_object(name, [mats["fabric"], mats["smooth"]], smooth=True, matrix=matrix)


def build_groups(mats):
    """Every group of the table: its people and its luggage on the ground."""
    for name, (sub, people, luggage) in GROUPS.items():
        rng = sub.rng()
        for p in people:
            local = Matrix.Translation((p.x, p.y, 0)) @ Matrix.Rotation(math.radians(p.turn), 4, "Z")
            place(name, person(p, rng), sub.matrix() @ local, mats)
        if luggage:
            m = Mesh()
            for item in luggage:
                handle = {"case": 0.46, "hatbox": 0.3, "trunk": 0.55, "bag": 0.36}[item.kind]
                if item.kind == "case" and any(o.kind == "trunk" for o in luggage):
                    handle += TRUNK_HEIGHT   # standing on the trunk
                carried(m, item.kind, (item.x, item.y, handle), item.shade, rng, math.radians(item.turn))
            place(name + " luggage", m, sub.matrix(), mats)


KINDS = ("man", "man", "man", "woman", "woman", "child")
HATS = {"man": ("bowler", "top", "homburg", "flatcap", "boater", "bowler"), "woman": ("lady", "bonnet", "lady"),
        "child": ("sailor", "flatcap", "none")}


def build_crowd(mats):
    """Travellers further down the platform, each drawn from the crowd's
    stream: mostly walking along it, some standing about."""
    sub = CROWD
    rng = sub.rng()
    for k in range(CROWD_COUNT):
        kind = rng.choice(KINDS)
        pose = rng.choice(("walk", "walk", "stand", "stand", "walk", "read")) if kind != "child" else "walk"
        height = {"man": rng.uniform(1.66, 1.88), "woman": rng.uniform(1.55, 1.7), "child": rng.uniform(1.0, 1.3)}[kind]
        cut = "dress" if kind == "woman" else rng.choice(("long", "long", "jacket", "cape"))
        carry = rng.choice(("", "", "case", "bag", "umbrella")) if kind != "child" else ""
        p = Person(0, 0, 0, kind, pose if not (pose == "read" and kind == "woman") else "stand", height,
                   rng.choice(HATS[kind]), rng.uniform(0.04, 0.45), cut, carry)
        x = rng.uniform(PLATFORM_EDGE + 1.0, RIGHT_WALL - 1.0) - sub.position[0]
        y = CROWD_DEPTH * k / CROWD_COUNT + rng.uniform(-1.0, 1.0)
        heading = rng.choice((0.0, 180.0)) + rng.uniform(-20, 20) if pose == "walk" else rng.uniform(0, 360)
        matrix = sub.matrix() @ Matrix.Translation((x, y, 0)) @ Matrix.Rotation(math.radians(heading), 4, "Z")
        place("crowd", person(p, rng), matrix, mats)


def build_barrow(mats):
    """The porter's luggage barrow, loaded with trunks, cases and a hatbox:
    its front (local +y) on two wheels, its handles behind."""
    sub = BARROW
    rng = sub.rng()
    m = Mesh()
    iron, wood = grey(0.05), grey(0.25, 0.1)
    m.box((0, 0, 0.42), (0.8, 1.7, 0.06), 0, wood)
    for dx in (-0.44, 0.44):
        m.disc(Vector((dx, 0.45, 0.3)), 0.3, 0.06, X_AXIS, 2, iron)
        m.beam((dx * 0.95, -0.85, 0.42), (dx * 0.95, -1.25, 0.86), 0.04, 0.04, 2, iron)
        m.beam((dx * 0.95, -0.6, 0.42), (dx * 0.95, -0.6, 0.0), 0.04, 0.04, 2, iron)
    m.rod((-0.44, 0.45, 0.3), (0.44, 0.45, 0.3), 0.03, None, 2, iron)
    m.box((0, 0.86, 0.7), (0.8, 0.04, 0.6), 0, wood)
    z = 0.45
    for _ in range(3):
        w, d, h = rng.uniform(0.55, 0.75), rng.uniform(0.75, 1.0), rng.uniform(0.25, 0.4)
        shade = rng.uniform(0.08, 0.4)
        at = Vector((rng.uniform(-0.06, 0.06), rng.uniform(-0.25, 0.25), z + h))
        turn = Matrix.Rotation(math.pi / 2 + rng.uniform(-0.15, 0.15), 4, "Z")
        m.box(at - Vector((0, 0, h / 2)), (d, w, h), 1, grey(shade, 0.25), turn)
        for dx in (-d * 0.3, d * 0.3):
            m.box(at + turn @ Vector((dx, 0, -h / 2)), (0.05, w + 0.02, h + 0.02), 1, grey(0.04), turn)
        z += h
    carried(m, "hatbox", (0.1, -0.1, z + 0.26 + 0.02), 0.5, rng)
    carried(m, "bag", (-0.15, 0.55, 0.45 + 0.36), 0.15, rng, 0.3)
    m.to_object("barrow", [mats["sleeper"], mats["smooth"], mats["paint"]], smooth=False, matrix=sub.matrix())


# --- Smoke and steam ----------------------------------------------------------

PLUME_BLOBS = 40
PLUME_RUN = 26.0        # how far back along the hall the plume drifts while it rises
PLUME_RISE = 14.5       # and how high: to the glass over the track


def puff(name, blobs, mat):
    """Soft blobs of (centre, radii, turn) as one object only the camera sees."""
    m = Mesh()
    for centre, radii, turn in blobs:
        m.ellipsoid(centre, radii, 0, rot=turn, segs=24)
    ob = m.to_object(name, [mat], smooth=True)
    common.hide_from_light(ob)
    return ob


def build_smoke(mats):
    """The engine's smoke rising from the chimney and drifting back along
    the hall into the roof; steam from the cylinders' drain cocks blown out
    low to either side, and a feather of steam from the safety valves."""
    sub = SMOKE
    rng = sub.rng()
    blobs = []
    for k in range(PLUME_BLOBS):
        t = k / (PLUME_BLOBS - 1)
        local = Vector((rng.uniform(-0.3, 0.3) * (1 + 3 * t), 0.2 + PLUME_RUN * t ** 1.3,
                        0.2 + PLUME_RISE * (1 - (1 - t) ** 1.8)))
        r = 0.35 + 2.8 * t ** 0.8
        blobs.append((sub.at(*local), (r * rng.uniform(0.8, 1.2), r * rng.uniform(1.0, 1.5), r * rng.uniform(0.7, 1.0)),
                      Matrix.Rotation(rng.uniform(-0.5, 0.5), 4, "Z")))
    puff("smoke", blobs, mats["smoke"])
    # Steam from the cylinders, at the train's place half-way through the shutter.
    blobs = []
    for sx in (-1, 1):
        for k in range(6):
            t = k / 5
            local = Vector((sx * (1.3 + 2.4 * t), -0.4 + 0.8 * t + rng.uniform(-0.2, 0.2), 0.7 + 0.7 * t))
            r = 0.3 + 0.6 * t
            blobs.append((TRAIN.at(*local), (r * 1.4, r, r * 0.8), Matrix.Rotation(rng.uniform(-0.4, 0.4), 4, "Z")))
    for k in range(6):
        t = k / 5
        local = Vector((rng.uniform(-0.1, 0.1), -7.2 - 1.6 * t, 3.6 + 2.6 * t))
        r = 0.15 + 0.7 * t
        blobs.append((TRAIN.at(*local), (r, r * 1.3, r * 1.1), Matrix()))
    puff("steam", blobs, mats["steam"])


# --- Camera, light and the photograph's grade -------------------------------


def build_camera():
    scene = bpy.context.scene
    cam = bpy.data.cameras.new("camera")
    cam.lens = CAMERA_LENS
    cam.sensor_fit, cam.sensor_width = "HORIZONTAL", 36.0
    cam.shift_y = CAMERA_RISE
    cam.dof.use_dof = True
    cam.dof.focus_distance = FOCUS_DISTANCE
    cam.dof.aperture_fstop = F_STOP
    cam.dof.aperture_blades = 6
    ob = add_object("camera", cam, location=CAMERA_POSITION)
    common.aim(ob, CAMERA_AIM)
    scene.camera = ob
    scene.render.use_motion_blur = True
    scene.render.motion_blur_shutter = 1.0
    scene.cycles.motion_blur_position = "CENTER"
    scene.frame_set(1)


SKY_STRENGTH = 0.7
SUN_DIRECTION = (0.5, 0.6, 0.62)     # towards the sun: ahead, over the right wall
SUN_STRENGTH = 6.5


def build_light():
    """A bright hazy sky lights the hall through its glass (camera rays see
    the yard's haze instead), and the sun, ahead and over the wall on the
    right, lights the train's side and the platform's edge through the roof,
    whose iron throws its shadows across them."""
    scene = bpy.context.scene
    s = Shader("world")
    s.tree = scene.world.node_tree
    s.tree.nodes.clear()
    z = s.xyz(s.node("TexCoord").outputs["Generated"])[2]
    sky = s.node("Background", s.ramp(z, [(0.0, (1.0, 0.97, 0.92)), (1.0, (0.55, 0.62, 0.8))]), SKY_STRENGTH)
    haze = s.node("Background", YARD_HAZE, 1.0)
    mix = s.node("MixShader", s.node("LightPath").outputs["Is Camera Ray"], sky, haze)
    s._set(s.node("OutputWorld").inputs["Surface"], mix)
    sun = bpy.data.lights.new("sun", "SUN")
    sun.energy = SUN_STRENGTH
    sun.angle = math.radians(1.5)
    sun.color = (1.0, 0.95, 0.88)
    ob = add_object("sun", sun)
    ob.rotation_euler = (-Vector(SUN_DIRECTION)).to_track_quat("-Z", "Y").to_euler()


SEPIA = (1.0, 0.64, 0.33)
LIFT = (0.012, 0.008, 0.004)


def build_grade(width):
    """The old photograph: halation, sepia toning with lifted blacks, vignette."""
    scene = bpy.context.scene
    scene.use_nodes = True
    tree = scene.node_tree
    tree.nodes.clear()
    n = tree.nodes.new
    links = tree.links
    rl = n("CompositorNodeRLayers")
    # Halation round the bright end.
    glare = n("CompositorNodeGlare")
    glare.glare_type = "FOG_GLOW"
    glare.quality = "MEDIUM"
    glare.threshold = 0.9
    glare.size = 8
    glare.mix = -0.6
    links.new(rl.outputs["Image"], glare.inputs[0])
    # Sepia toning.
    bw = n("CompositorNodeRGBToBW")
    links.new(glare.outputs[0], bw.inputs[0])
    tone = n("CompositorNodeMixRGB")
    tone.blend_type = "MULTIPLY"
    tone.inputs[0].default_value = 1.0
    links.new(bw.outputs[0], tone.inputs[1])
    tone.inputs[2].default_value = (*SEPIA, 1.0)
    lift = n("CompositorNodeMixRGB")
    lift.blend_type = "ADD"
    lift.inputs[0].default_value = 1.0
    links.new(tone.outputs[0], lift.inputs[1])
    lift.inputs[2].default_value = (*LIFT, 1.0)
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
    opts = common.options(samples=26)
    scene = common.empty_scene(SEED)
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
        "paint": paint_material(),
        "fabric": fabric_material(),
        "smooth": smooth_material(),
        "dial": clock_face_material(),
        "yard": yard_material(),
        "smoke": smoke_material("smoke", (0.08, 0.075, 0.07), 1.6, 1.0, (0.5, 0.48, 0.45),
                                (SMOKE.position[2], SMOKE.position[2] + PLUME_RISE)),
        "steam": smoke_material("steam", (0.85, 0.84, 0.82), 0.9, 0.8),
    }
    build_roof(mats)
    build_end_screen(mats)
    arch_wall(RIGHT_WALL, RIGHT_WALL + 1.2, 1, mats["stone_y"], mats["recess"], mats["glass"])
    arch_wall(LEFT_WALL, LEFT_WALL - 1.2, -1, mats["stone_y"], mats["recess"], mats["glass"])
    build_ground(mats)
    build_yard(mats)
    build_furniture(mats)
    build_train(mats)
    build_smoke(mats)
    build_barrow(mats)
    build_groups(mats)
    build_crowd(mats)
    build_camera()
    build_light()
    build_grade(opts.width)
    common.light_paths(
        scene,
        look="Medium Low Contrast",
        max_bounces=5,
        diffuse_bounces=2,
        glossy_bounces=1,
        transmission_bounces=2,
        transparent_max_bounces=16,
        adaptive_threshold=0.02,
        sample_clamp_indirect=1.0,
    )
    common.render(opts)


main()
