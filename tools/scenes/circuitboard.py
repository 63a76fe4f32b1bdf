# SPDX-FileCopyrightText: The Wuppdix developers
#
# SPDX-License-Identifier: MIT

"""The Computer playfield: a close-up of a circuit board like a city of
components, lit yellow at the top.

A macro lens looks across a populated board from just above it. In the
near rows stand through-hole chips in their true packages (a 74HC04 in
DIP-14, an LM358 and an NE555 in DIP-8, a 27C256 in a wide DIP-28), each
lead in a tinned pad with a fillet of solder, their markings small and
laser-etched or printed beside a maker's mark, a notch and a dimple at pin
1; among them surface-mount chips (SOIC, a TQFP) with gull-wing leads
soldered to their pads, electrolytic capacitors standing like towers,
resistors with colour bands on bent leads, ceramic chip parts, a heat sink,
a crystal and film capacitors. Fine copper traces under the green solder
mask run from the pads, turn as buses and end in vias; the silkscreen
outlines and reference designators are small. The near rows are placed by
hand (the table of subjects below); further back the parts are placed at
random, each from its own random stream, and the traces routed on a fine
grid so that they never cross.

A warm yellow light, low beyond the far end of the board, rakes across the
far rows and glows gold in the gloss of the solder mask in the top third; a
soft key high on the right and a fill above the camera light the near rows.
Depth of field, as in a macro photograph, blurs the nearest and the
farthest rows.

Units are millimetres.

    blender -b --factory-startup -noaudio --python tools/scenes/circuitboard.py -- \\
        --width 1600 --height 1200 --out /tmp/circuitboard.png
"""

import functools
import math
import os
import sys
from dataclasses import dataclass

import bmesh
import bpy
from mathutils import Matrix, Vector

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402
from common import Subject, add_object, cylinder, lathe  # noqa: E402

SEED = 2323

# --- The subjects -------------------------------------------------------------
#
# Positions in mm on the board (its surface is z = 0); the camera looks
# along +y. Facing 0 lays a part's long side along x with pin 1 at its left
# end; facing 90 turns it a quarter to the left. Each subject draws from its
# own random stream (its seed).

# The hand-placed near rows: (kind, subject, what the kind needs).
NEAR = {
    "U1 hex inverter": ("dip", Subject((-8.5, 5.5, 0), 0, 1, 101), "74HC04"),
    "U2 op amp": ("dip", Subject((12.5, 3.5, 0), 0, 1, 102), "LM358"),
    "U3 timer": ("dip", Subject((-5.0, 19.5, 0), 0, 1, 103), "NE555"),
    "U4 schmitt trigger": ("soic", Subject((12.0, 18.0, 0), 90, 1, 104), "74HC14"),
    "U5 microcontroller": ("soic", Subject((28.0, 23.5, 0), 0, 1, 105), "ATMEGA32"),
    "U6 eprom": ("dip", Subject((-15.0, 36.5, 0), 0, 1, 106), "27C256"),
    "U7 static ram": ("soic", Subject((21.0, 37.0, 0), 0, 1, 107), "62256"),
    "C1 electrolytic": ("can", Subject((4.5, 14.5, 0), 0, 1, 111), (5.0, 6.5)),
    "C2 electrolytic": ("can", Subject((-23.0, 16.5, 0), 0, 1, 112), (6.3, 8.0)),
    "R1 resistor": ("axial", Subject((-1.0, -3.4, 0), 0, 1, 121), None),
    "R2 resistor": ("axial", Subject((11.5, 27.5, 0), 0, 1, 122), None),
    "Y1 crystal": ("crystal", Subject((24.5, 12.5, 0), 0, 1, 131), "16.000"),
    "Q1 regulator": ("heatsink", Subject((-6.0, 62.0, 0), 0, 1, 141), None),
    "C3 film": ("film", Subject((16.0, 56.0, 0), 0, 1, 151), "MKT 100n\n63V"),
    "L1 inductor": ("inductor", Subject((-29.0, 4.0, 0), 0, 1, 161), 6.0),
}
# The rest of the board, placed at random from these anchors' own streams:
# the parts of the city, the free streets of traces between them and the
# stitching vias in what is left.
CITY = Subject((0.0, 45.0, 0), 0, 1, 201)
STREETS = Subject((0.0, 38.0, 0), 0, 1, 202)
STITCHING = Subject((0.0, 38.0, 0), 0, 1, 203)
CITY_NEAR, CITY_FAR = -15.0, 150.0       # the rows (y) the city fills
CITY_SPREAD, CITY_WIDENING = 26.0, 0.75  # half its width at y = 0, and its growth with y
CITY_TRIES = 5000
STREET_COUNT, STITCH_COUNT = 500, 500
STREETS_FAR = 80.0     # the streets and stitching vias stop here (y); beyond, the blur hides them
FANNED_ROWS = 110.0    # chips nearer than this (y) fan traces out of their pins

# The populated part of the board (mm) and its routing grid.
X0, X1 = -110.0, 110.0
Y0, Y1 = -17.0, 156.0
CELL = 0.25           # the routing grid
BOARD_SIZE = (400.0, 420.0, 1.6)
BOARD_CENTRE_Y = 60.0

# The camera: a macro lens just above the near rows, tilted down across the
# board, focused on the NE555.
CAMERA_AT = Vector((0.0, -34.0, 33.0))
CAMERA_AIM = Vector((0.0, 20.0, 0.0))
CAMERA_LENS = 35.0              # mm on a 36 mm wide sensor
CAMERA_FOCUS = NEAR["U3 timer"][1]
CAMERA_FSTOP = 0.05             # f/50 at this scale (Blender reads mm as m)

# The lights, placed from the subjects they light.
GOLD = (1.0, 0.62, 0.045)                 # the gel of the raking light
RAKE_TARGET = CITY.at(0.0, 20.0)          # the far rows it rakes across
RAKE_FROM = Vector((10.0, 165.0, 45.0))   # low beyond the far end, from the target
RAKE_SIZE, RAKE_ENERGY = (420.0, 90.0), 1.7e6
KEY_TARGET = CAMERA_FOCUS.at(0.0, 10.0)
KEY_FROM = Vector((45.0, 25.0, 120.0))    # high on the right, from its target
KEY_SIZE, KEY_ENERGY, KEY_COLOUR = 60.0, 1.6e5, (1.0, 0.9, 0.74)
FILL_TARGET = CAMERA_FOCUS.at(5.0, 0.0)
FILL_FROM = Vector((-25.0, -65.0, 70.0))  # above and behind the camera
FILL_SIZE, FILL_ENERGY, FILL_COLOUR = (70.0, 50.0), 2.5e4, (0.92, 0.95, 1.0)
WORLD_COLOUR, WORLD_STRENGTH = (0.6, 0.42, 0.08), 0.06

SAMPLES = 64

# --- Node helpers -----------------------------------------------------------

class Shader(common.Shader):
    """The common node calls, and texture coordinates that differ
    from copy to copy."""

    def coords(self, kind="Object", jitter=True):
        """Texture coordinates, shifted by the object's random value so that
        no two copies of a part show the same texture."""
        co = self.node("TexCoord").outputs[kind]
        if not jitter:
            return co
        rnd = self.node("ObjectInfo").outputs["Random"]
        shift = self.node("CombineXYZ", self.math("MULTIPLY", rnd, 137.0), self.math("MULTIPLY", rnd, 71.0),
                          self.math("MULTIPLY", rnd, 29.0))
        return self.node("VectorMath", co, shift, operation="ADD").outputs[0]


# --- Mesh helpers -----------------------------------------------------------

# The board and its parts are flat-shaded unless a call says otherwise.
bm_to_object = functools.partial(common.bm_to_object, smooth=False)


def bevel(ob, width, segments=2, angle=50):
    m = ob.modifiers.new("bevel", "BEVEL")
    m.width, m.segments, m.limit_method = width, segments, "ANGLE"
    m.angle_limit = math.radians(angle)
    m.use_clamp_overlap = True
    m.harden_normals = False
    return m


def box(bm, centre, size, matrix=Matrix()):
    """An axis-aligned box (in the frame of `matrix`), its faces added to bm."""
    m = matrix @ Matrix.Translation(centre) @ Matrix.Diagonal((*size, 1.0))
    bmesh.ops.create_cube(bm, size=1.0, matrix=m)


def slab(bm, p0, p1, across, thick, up=Vector((0, 0, 1))):
    """A strip of metal from p0 to p1, `across` wide (a vector), `thick`
    thick on the side of `up`."""
    p0, p1 = Vector(p0), Vector(p1)
    d = (p1 - p0).normalized()
    n = (up - d * up.dot(d)).normalized() * thick
    a = across / 2
    pts = [p0 - a, p0 + a, p1 + a, p1 - a]
    vs = [bm.verts.new(p) for p in pts] + [bm.verts.new(p + n) for p in pts]
    for f in ((0, 3, 2, 1), (4, 5, 6, 7), (0, 1, 5, 4), (1, 2, 6, 5), (2, 3, 7, 6), (3, 0, 4, 7)):
        bm.faces.new([vs[i] for i in f])


def fillet(bm, face_at, outward, across, height, reach, z0=0.035, steps=5):
    """A meniscus of solder: standing `height` up a face at `face_at` (a
    point on the board under the face's middle) and running `reach` out
    along `outward` over the pad; `across` is its width vector."""
    face_at, outward = Vector(face_at), Vector(outward).normalized()
    a = across / 2
    rows = []
    for k in range(steps + 1):
        t = k / steps
        z = z0 + height * (1 - t) ** 2.2
        p = face_at + outward * (reach * t) + Vector((0, 0, z))
        q = face_at + outward * (reach * t) + Vector((0, 0, z0))
        shrink = 1.0 - 0.18 * t
        rows.append([bm.verts.new(q - a * shrink), bm.verts.new(p - a * shrink),
                     bm.verts.new(p + a * shrink), bm.verts.new(q + a * shrink)])
    for r0, r1 in zip(rows, rows[1:]):
        bm.faces.new((r0[1], r1[1], r1[2], r0[2]))
        bm.faces.new((r0[0], r1[0], r1[1], r0[1]))
        bm.faces.new((r0[2], r1[2], r1[3], r0[3]))
    bm.faces.new(rows[0])
    bm.faces.new(list(reversed(rows[-1])))


def text(body, size, location, rot_z, material, spacing=1.0, extrude=0.0):
    """Printed or etched characters lying flat at `location`."""
    cu = bpy.data.curves.new("text", "FONT")
    cu.body = body
    cu.size = size
    cu.align_x, cu.align_y = "CENTER", "CENTER"
    cu.space_line = spacing
    cu.extrude = extrude
    cu.materials.append(material)
    return add_object("text " + body.split("\n")[0], cu, location=location, rotation=(0, 0, rot_z))


# --- Materials --------------------------------------------------------------

def mask_material(name, base, light):
    """Green solder mask over glass-fibre board: a satin gloss over faint
    clouds and the fine mottle of the glass cloth; `light` where copper
    shows through."""
    s = Shader(name)
    co = s.node("TexCoord").outputs["Object"]
    big = s.node("TexNoise", co, Scale=0.04, Detail=4, Roughness=0.6).outputs["Fac"]
    fine = s.node("TexNoise", co, Scale=3.0, Detail=4, Roughness=0.6).outputs["Fac"]
    col = s.mix(s.math("MULTIPLY", big, 0.7), base, light)
    col = s.mix(s.math("MULTIPLY", fine, 0.12), col, (0.0, 0.03, 0.01))
    rough = s.math("ADD", 0.45, s.math("MULTIPLY", big, 0.1))
    bsdf = s.node("BsdfPrincipled", **{"Base Color": col, "Roughness": rough, "Specular": 0.3,
                                        "Clearcoat": 0.5, "Clearcoat Roughness": s.math("ADD", 0.07, s.math(
                                            "MULTIPLY", big, 0.06)),
                                        "Normal": s.bump(fine, 0.02, 0.01)})
    return s.output(bsdf)


def tin_material(name="tin", colour=(0.7, 0.69, 0.66), rough=0.38):
    """Hot-air levelled solder on pads, pins and fillets: bright and lumpy."""
    s = Shader(name)
    co = s.coords()
    n = s.node("TexNoise", co, Scale=6.0, Detail=5, Roughness=0.6).outputs["Fac"]
    grime = s.node("TexNoise", co, Scale=1.2, Detail=3).outputs["Fac"]
    col = s.mix(s.math("MULTIPLY", s.map(grime, 0.45, 0.7, 0.0, 1.0), 0.5), colour,
                tuple(c * 0.55 for c in colour))
    bsdf = s.node("BsdfPrincipled", **{"Base Color": col, "Metallic": 1.0,
                                        "Roughness": s.math("ADD", rough, s.math("MULTIPLY", n, 0.15)),
                                        "Normal": s.bump(n, 0.25, 0.02)})
    return s.output(bsdf)


def epoxy_material(name="epoxy", rough=0.5):
    """The black mould compound of the chips: a fine satin speckle."""
    s = Shader(name)
    co = s.coords()
    speck = s.node("TexNoise", co, Scale=30.0, Detail=3).outputs["Fac"]
    cloud = s.node("TexNoise", co, Scale=0.8, Detail=4).outputs["Fac"]
    col = s.mix(s.math("MULTIPLY", cloud, 0.6), (0.018, 0.018, 0.02), (0.045, 0.043, 0.045))
    bsdf = s.node("BsdfPrincipled", **{"Base Color": col, "Roughness": s.math("ADD", rough, s.math(
        "MULTIPLY", speck, 0.2)), "Specular": 0.15, "Normal": s.bump(speck, 0.12, 0.01)})
    return s.output(bsdf)


def ink_material(name, colour, rough=0.65, strength=0.2):
    """Printing on the board or a part: ink with a speckled edge."""
    s = Shader(name)
    co = s.coords()
    n = s.node("TexNoise", co, Scale=12.0, Detail=4).outputs["Fac"]
    col = s.mix(s.math("MULTIPLY", n, strength), colour, tuple(c * 0.6 for c in colour))
    return s.output(s.node("BsdfPrincipled", **{"Base Color": col, "Roughness": rough,
                                                 "Normal": s.bump(n, 0.1, 0.01)}))


def plastic_material(name, colours, rough=0.35, specks=0.0):
    """A moulded or sleeved plastic whose colour each object picks from
    `colours` by its random value."""
    s = Shader(name)
    co = s.coords()
    rnd = s.node("ObjectInfo").outputs["Random"]
    stops = [(i / len(colours), c) for i, c in enumerate(colours)]
    col = s.ramp(rnd, stops, "CONSTANT")
    n = s.node("TexNoise", co, Scale=1.5, Detail=4).outputs["Fac"]
    col = s.mix(s.math("MULTIPLY", n, 0.35), col, (0.0, 0.0, 0.0), "MULTIPLY")
    fine = s.node("TexNoise", co, Scale=25.0, Detail=3).outputs["Fac"]
    if specks:
        col = s.mix(s.math("MULTIPLY", s.map(fine, 0.6, 0.7, 0.0, 1.0), specks), col, (0.6, 0.55, 0.45))
    bsdf = s.node("BsdfPrincipled", **{"Base Color": col, "Roughness": s.math("ADD", rough, s.math(
        "MULTIPLY", fine, 0.1)), "Normal": s.bump(fine, 0.05, 0.01)})
    return s.output(bsdf)


def sleeve_material():
    """The printed plastic sleeve of an electrolytic capacitor, with its
    polarity stripe down one side."""
    s = Shader("sleeve")
    co = s.node("TexCoord").outputs["Object"]
    sep = s.node("SeparateXYZ", co)
    rnd = s.node("ObjectInfo").outputs["Random"]
    body = s.ramp(rnd, [(0.0, (0.02, 0.02, 0.025)), (0.3, (0.02, 0.04, 0.16)), (0.5, (0.12, 0.02, 0.12)),
                        (0.7, (0.01, 0.07, 0.04)), (0.85, (0.16, 0.12, 0.03))], "CONSTANT")
    angle = s.math("ARCTAN2", sep.outputs[1], sep.outputs[0])
    stripe = s.math("LESS_THAN", s.math("ABSOLUTE", s.math("SUBTRACT", angle, s.math("MULTIPLY", rnd, 6.0))), 0.45)
    dashes = s.math("GREATER_THAN", s.math("SINE", s.math("MULTIPLY", sep.outputs[2], 3.2)), 0.55)
    col = s.mix(stripe, body, s.mix(dashes, (0.55, 0.55, 0.55), body))
    n = s.node("TexNoise", s.coords(), Scale=8.0, Detail=4).outputs["Fac"]
    col = s.mix(s.math("MULTIPLY", n, 0.3), col, (0.0, 0.0, 0.0), "MULTIPLY")
    bsdf = s.node("BsdfPrincipled", **{"Base Color": col, "Roughness": s.math("ADD", 0.2, s.math(
        "MULTIPLY", n, 0.15)), "Specular": 0.5, "Clearcoat": 0.3, "Normal": s.bump(n, 0.05, 0.02)})
    return s.output(bsdf)


def aluminium_material(name="aluminium", colour=(0.8, 0.8, 0.82), rough=0.28, brushed=True):
    s = Shader(name)
    co = s.coords()
    stretch = s.node("Mapping", co, Scale=(1.0, 1.0, 30.0) if brushed else (1, 1, 1)).outputs[0]
    n = s.node("TexNoise", stretch, Scale=18.0, Detail=6).outputs["Fac"]
    blot = s.node("TexNoise", co, Scale=0.7, Detail=3).outputs["Fac"]
    col = s.mix(s.math("MULTIPLY", blot, 0.5), colour, tuple(c * 0.7 for c in colour))
    bsdf = s.node("BsdfPrincipled", **{"Base Color": col, "Metallic": 1.0,
                                        "Roughness": s.math("ADD", rough, s.math("MULTIPLY", n, 0.12)),
                                        "Normal": s.bump(n, 0.08, 0.01)})
    return s.output(bsdf)


def ceramic_material():
    """Multilayer ceramic capacitors: tan to brown, chalky."""
    s = Shader("ceramic")
    co = s.coords()
    rnd = s.node("ObjectInfo").outputs["Random"]
    col = s.ramp(rnd, [(0.0, (0.42, 0.3, 0.16)), (0.5, (0.3, 0.2, 0.1)), (1.0, (0.5, 0.4, 0.26))])
    n = s.node("TexNoise", co, Scale=9.0, Detail=5).outputs["Fac"]
    col = s.mix(s.math("MULTIPLY", n, 0.3), col, (0.2, 0.13, 0.07))
    return s.output(s.node("BsdfPrincipled", **{"Base Color": col, "Roughness": 0.55, "Specular": 0.4,
                                                 "Normal": s.bump(n, 0.1, 0.01)}))


def resistor_body_material(bands, body):
    """An axial resistor's lacquered body with its colour bands; the body
    runs along the object's x, bands at the given x positions."""
    s = Shader("resistor")
    co = s.coords(jitter=False)
    x = s.node("SeparateXYZ", co).outputs[0]
    col = body
    for pos, width, colour in bands:
        on = s.math("LESS_THAN", s.math("ABSOLUTE", s.math("SUBTRACT", x, pos)), width / 2)
        col = s.mix(on, col, colour)
    n = s.node("TexNoise", s.coords(), Scale=6.0, Detail=4).outputs["Fac"]
    col = s.mix(s.math("MULTIPLY", n, 0.25), col, (0.0, 0.0, 0.0), "MULTIPLY")
    bsdf = s.node("BsdfPrincipled", **{"Base Color": col, "Roughness": 0.3, "Clearcoat": 0.6,
                                        "Clearcoat Roughness": 0.2, "Normal": s.bump(n, 0.08, 0.02)})
    return s.output(bsdf)


def dark_material(name="hole", colour=(0.01, 0.01, 0.008)):
    s = Shader(name)
    return s.output(s.node("BsdfPrincipled", **{"Base Color": colour, "Roughness": 0.7}))


# --- The board and its routing grid -----------------------------------------

class Grid:
    """Which cells of the board are taken: by a part, a pad or a trace."""

    def __init__(self):
        self.taken = {}

    def cell(self, x, y):
        return (int(round((x - X0) / CELL)), int(round((y - Y0) / CELL)))

    def pos(self, c):
        return (X0 + c[0] * CELL, Y0 + c[1] * CELL)

    def block_rect(self, x0, y0, x1, y1, owner=-1):
        a, b = self.cell(x0, y0), self.cell(x1, y1)
        for i in range(a[0], b[0] + 1):
            for j in range(a[1], b[1] + 1):
                self.taken[(i, j)] = owner

    def free(self, c, owner, clearance=1):
        if not (0 <= c[0] <= (X1 - X0) / CELL and 0 <= c[1] <= (Y1 - Y0) / CELL):
            return False
        for di in range(-clearance, clearance + 1):
            for dj in range(-clearance, clearance + 1):
                t = self.taken.get((c[0] + di, c[1] + dj))
                if t is not None and t != owner:
                    return False
        return True

    def rect_free(self, x0, y0, x1, y1):
        a, b = self.cell(x0, y0), self.cell(x1, y1)
        for i in range(a[0], b[0] + 1):
            for j in range(a[1], b[1] + 1):
                if (i, j) in self.taken:
                    return False
        return True


DIRS = [(1, 0), (1, 1), (0, 1), (-1, 1), (-1, 0), (-1, -1), (0, -1), (1, -1)]

TRACE = 0.2            # a signal trace's width (mm)
POWER_TRACE = 0.4      # a supply trace's
FINE_TRACE = 0.15      # between the pins of fine-pitch chips
VIA_RADII = (0.3, 0.35, 0.35, 0.4)  # the tinned rings of the vias
VIA_ROOM = 3           # cells kept free round a via
MIN_TRACE = 12         # cells: a shorter trace is not laid


class Router:
    """Routes traces on the grid along a plan of turns, from a pad (or a
    via) to a via: a trace goes as far as its plan lets it without coming
    too close to anything, then back to the last cell where its via has
    room. A trace that finds no room for its via is not laid, so none ends
    in the open."""

    def __init__(self, grid):
        self.grid = grid
        self.traces = []  # (points, width)
        self.vias = []    # (x, y, ring radius)
        self.next_owner = 1000
        self.wanted = []

    def request(self, x, y, plan, width=TRACE, inside=3, via_radius=0.35):
        """Asks for a trace from the pad at (x, y), routed once every part
        has its place; its first `inside` steps may cross its own part."""
        self.wanted.append((x, y, plan, width, inside, via_radius))

    def route_all(self):
        for x, y, plan, width, inside, via_radius in self.wanted:
            self.route(x, y, plan, width, inside, via_radius)
        self.wanted = []

    def via_fits(self, c, owner):
        return self.grid.free(c, owner, VIA_ROOM)

    def route(self, x, y, plan, width=TRACE, inside=3, via_radius=0.35, from_via=False):
        """plan: (direction index, steps) pairs. With `from_via` the trace
        starts in a via of its own too."""
        owner = self.next_owner
        self.next_owner += 1
        clearance = 1 + int(width > 0.3)
        c = self.grid.cell(x, y)
        if from_via and not self.via_fits(c, owner):
            return None
        path = [c]
        for d, steps in plan:
            dx, dy = DIRS[d % 8]
            stopped = False
            for _ in range(steps):
                n = (path[-1][0] + dx, path[-1][1] + dy)
                if len(path) > inside and not self.grid.free(n, owner, clearance):
                    stopped = True
                    break
                path.append(n)
            if stopped:
                break
        # Back to where the via has room.
        end = len(path) - 1
        while end >= MIN_TRACE and not self.via_fits(path[end], owner):
            end -= 1
        if end < MIN_TRACE:
            return None
        path = path[:end + 1]
        for n in path:
            for di in (-1, 0, 1):
                for dj in (-1, 0, 1):
                    self.grid.taken.setdefault((n[0] + di, n[1] + dj), owner)
        pts = [path[0]]
        for a, b, c2 in zip(path, path[1:], path[2:]):
            if (b[0] - a[0], b[1] - a[1]) != (c2[0] - b[0], c2[1] - b[1]):
                pts.append(b)
        pts.append(path[-1])
        self.traces.append(([self.grid.pos(p) for p in pts], width))
        ends = [path[-1]] + ([path[0]] if from_via else [])
        for e in ends:
            self.vias.append((*self.grid.pos(e), via_radius))
            self.grid.block_rect(*self.grid.pos((e[0] - VIA_ROOM, e[1] - VIA_ROOM)),
                                 *self.grid.pos((e[0] + VIA_ROOM, e[1] + VIA_ROOM)), owner)
        return path


def trace_mesh(bm, pts, width, height=0.035):
    """A copper trace under the mask: a flat strip with sloped edges and
    mitred corners."""
    pts = [Vector((x, y, 0.0)) for x, y in pts]
    n = len(pts)
    left = []
    for i in range(n):
        if i == 0:
            d = (pts[1] - pts[0]).normalized()
            off = Vector((-d.y, d.x, 0))
        elif i == n - 1:
            d = (pts[-1] - pts[-2]).normalized()
            off = Vector((-d.y, d.x, 0))
        else:
            d0 = (pts[i] - pts[i - 1]).normalized()
            d1 = (pts[i + 1] - pts[i]).normalized()
            o0, o1 = Vector((-d0.y, d0.x, 0)), Vector((-d1.y, d1.x, 0))
            m = (o0 + o1).normalized()
            off = m / max(0.5, m.dot(o0))
        left.append(off)
    rows = []
    for p, off in zip(pts, left):
        up = Vector((0, 0, height))
        rows.append([bm.verts.new(p - off * (width / 2)), bm.verts.new(p - off * (width / 2 - height) + up),
                     bm.verts.new(p + off * (width / 2 - height) + up), bm.verts.new(p + off * (width / 2))])
    for r0, r1 in zip(rows, rows[1:]):
        for k in range(3):
            bm.faces.new((r0[k], r1[k], r1[k + 1], r0[k + 1]))
    bm.faces.new(list(reversed(rows[0])))
    bm.faces.new(rows[-1])



# --- Chips and their packages -------------------------------------------------

@dataclass(frozen=True)
class Package:
    """A chip package: its pins (all sides), pitch, the moulded body
    (length along the pin rows, width across, height) and the span of its
    leads across the body, row to row (DIP) or toe to toe (gull-wing)."""

    style: str       # "DIP", "SO" or "QFP"
    pins: int
    pitch: float
    length: float
    width: float
    height: float
    span: float

    @property
    def per_side(self):
        return self.pins // (4 if self.style == "QFP" else 2)


PACKAGES = {
    "DIP-8": Package("DIP", 8, 2.54, 9.3, 6.35, 3.3, 7.62),
    "DIP-14": Package("DIP", 14, 2.54, 19.0, 6.35, 3.3, 7.62),
    "DIP-16": Package("DIP", 16, 2.54, 19.8, 6.35, 3.3, 7.62),
    "DIP-18": Package("DIP", 18, 2.54, 22.6, 6.35, 3.3, 7.62),
    "DIP-20": Package("DIP", 20, 2.54, 25.2, 6.35, 3.3, 7.62),
    "DIP-28W": Package("DIP", 28, 2.54, 36.8, 13.7, 3.9, 15.24),
    "SOIC-8": Package("SO", 8, 1.27, 4.9, 3.9, 1.5, 6.0),
    "SOIC-14": Package("SO", 14, 1.27, 8.65, 3.9, 1.5, 6.0),
    "SOIC-16": Package("SO", 16, 1.27, 9.9, 3.9, 1.5, 6.0),
    "SOIC-16W": Package("SO", 16, 1.27, 10.3, 7.5, 2.35, 10.3),
    "SOIC-18W": Package("SO", 18, 1.27, 11.55, 7.5, 2.35, 10.3),
    "SOIC-20W": Package("SO", 20, 1.27, 12.8, 7.5, 2.35, 10.3),
    "SOIC-28W": Package("SO", 28, 1.27, 17.9, 7.5, 2.35, 10.3),
    "TQFP-44": Package("QFP", 44, 0.8, 10.0, 10.0, 1.0, 12.0),
}

# The chips on the board: type -> (its pins, its through-hole name, its
# surface-mount name, how it is marked). Each comes in the DIP or SOIC of
# its pin count, so the leads always match the part.
CHIPS = {
    "74HC04": (14, "SN74HC04N", "HC04", "etch"),
    "74HC14": (14, "SN74HC14N", "HC14", "etch"),
    "NE555": (8, "NE555P", "NE555", "white print"),
    "LM358": (8, "LM358N", "LM358", "etch"),
    "TL072": (8, "TL072CP", "TL072C", "etch"),
    "LM324": (14, "LM324N", "LM324", "etch"),
    "CD4011": (14, "CD4011BE", "CD4011B", "etch"),
    "74LS138": (16, "SN74LS138N", "LS138", "etch"),
    "74HC595": (16, "74HC595N", "HC595", "etch"),
    "MAX232": (16, "MAX232CPE", "MAX232", "etch"),
    "ULN2803": (18, "ULN2803A", "ULN2803A", "white print"),
    "74HC245": (20, "74HC245N", "HC245", "etch"),
    "62256": (28, "HM62256LP-70", "62256LFP", "etch"),
    "27C256": (28, "M27C256B-12F1", "27C256", "etch"),
    "AT28C64": (28, "AT28C64-15PC", "AT28C64", "etch"),
    "ATMEGA32": (44, "", "ATMEGA32A-AU", "etch"),
}
ORIGINS = ("PHILIPPINES", "MALAYSIA", "KOREA", "TAIWAN", "MEXICO", "THAILAND")
LOGOS = ("ring", "diamond", "bars", "wedge")


def package_of(chip, through_hole):
    pins = CHIPS[chip][0]
    if pins == 44:
        return PACKAGES["TQFP-44"]
    if through_hole:
        return PACKAGES["DIP-28W" if pins == 28 else "DIP-%d" % pins]
    if pins in (8, 14) or (pins == 16 and chip != "MAX232"):
        return PACKAGES["SOIC-%d" % pins]
    return PACKAGES["SOIC-%dW" % pins]


# The marking on a chip's top, relative to the body's width.
MARK_SIZE = 0.15          # the type's letters
MARK_SMALL = 0.12         # the date code and the country
MARK_MARGIN = 0.12        # of the body's length, clear at either end
EJECTOR_RADIUS = 0.9      # the round marks of the mould's ejector pins (mm)
EJECTOR_ROUGHNESS = 0.35  # smoother than the body round them
EJECTOR_ROOM = 15.0       # the body length (mm) above which a DIP shows them beside its marking


# --- Parts ------------------------------------------------------------------

LABEL = 0.65           # the height of a silkscreen reference designator (mm)
PAD_RING = 0.85        # a through-hole pad's radius
DIP_STANDOFF = 0.6     # a DIP body's underside above the board
SO_STANDOFF = 0.12     # a gull-wing body's


def flat_poly(bm, M, pts, z):
    """A flat polygon (points anticlockwise seen from above) at height z in
    the frame of M."""
    bm.faces.new([bm.verts.new(M @ Vector((x, y, z))) for x, y in pts])


def flat_ring(bm, M, cx, cy, r0, r1, z, segments=24, a0=0.0, a1=2 * math.pi):
    """A flat annulus (or an arc of one) at height z."""
    rings = []
    for r in (r0, r1):
        rings.append([bm.verts.new(M @ Vector((cx + r * math.cos(a0 + (a1 - a0) * k / segments),
                                               cy + r * math.sin(a0 + (a1 - a0) * k / segments), z)))
                      for k in range(segments + 1)])
    common.bridge(bm, rings, closed=False)


def flat_disc(bm, M, cx, cy, r, z, segments=20, a0=0.0, a1=2 * math.pi):
    pts = [(cx + r * math.cos(a0 + (a1 - a0) * k / segments), cy + r * math.sin(a0 + (a1 - a0) * k / segments))
           for k in range(segments + (0 if a1 - a0 >= 2 * math.pi - 1e-6 else 1))]
    flat_poly(bm, M, pts, z)


def moulded_body(bm, length, width, z0, z1, draft, M):
    """A chip's moulded body: a box whose sides slope in by `draft` above and
    below the parting line at mid-height."""
    zm = (z0 + z1) / 2
    rings = []
    for z, inset in ((z0, draft), (zm, 0.0), (z1, draft)):
        hx, hy = length / 2 - inset, width / 2 - inset
        rings.append([bm.verts.new(M @ Vector((x, y, z))) for x, y in ((-hx, -hy), (hx, -hy), (hx, hy), (-hx, hy))])
    common.bridge(bm, rings)
    bm.faces.new(list(reversed(rings[0])))
    bm.faces.new(rings[-1])


class Parts:
    """Collects the geometry of all parts, by material. Every part is placed
    by its Subject and draws from the subject's own random stream."""

    def __init__(self, grid, router, mats):
        self.grid, self.router, self.m = grid, router, mats
        self.tin = bmesh.new()       # pads, pins, leads (one object: world noise)
        self.solder = bmesh.new()    # fillets
        self.epoxy = bmesh.new()
        self.silk = bmesh.new()      # silkscreen outlines
        self.holes = bmesh.new()     # pin-1 notches and dimples
        self.ejector = bmesh.new()   # the glossy round marks of the mould's ejector pins
        self.marks = {"etch": bmesh.new(), "white print": bmesh.new()}  # makers' logos

    @staticmethod
    def frame(s, hx, hy):
        """The subject's rotation (radians), its matrix and its half extents
        on the board, turned with it."""
        rot = math.radians(s.facing)
        if round(s.facing) % 180 == 90:
            hx, hy = hy, hx
        return rot, s.matrix(), hx, hy

    def claim(self, x0, y0, x1, y1, margin=0.6):
        if x0 - margin < X0 or x1 + margin > X1 or y0 - margin < Y0 or y1 + margin > Y1:
            return False
        if not self.grid.rect_free(x0 - margin, y0 - margin, x1 + margin, y1 + margin):
            return False
        self.grid.block_rect(x0 - 0.1, y0 - 0.1, x1 + 0.1, y1 + 0.1, 0)
        return True

    def pad(self, x0, y0, x1, y1):
        box(self.tin, ((x0 + x1) / 2, (y0 + y1) / 2, 0.02), (x1 - x0, y1 - y0, 0.04))

    def joint(self, p, rng, lead=0.3, ring=PAD_RING, square=False):
        """A through-hole lead's tinned pad (round, or square for pin 1) and
        the fillet of solder that climbs the lead."""
        if square:
            box(self.tin, (p.x, p.y, 0.02), (ring * 2, ring * 2, 0.04))
        else:
            lathe(self.tin, [(ring, 0.0), (ring, 0.04), (lead + 0.05, 0.05)], 24, Matrix.Translation((p.x, p.y, 0)))
        k = rng.uniform(0.85, 1.1)
        lathe(self.solder, [(ring * 0.9, 0.03), (ring * 0.72, 0.12 * k), (lead + 0.14, 0.35 * k),
                            (lead + 0.03, 0.62 * k), (0.0, 0.66 * k)], 20, Matrix.Translation((p.x, p.y, 0)))

    def outline(self, x0, y0, x1, y1, w=0.15):
        """A silkscreen rectangle round a part."""
        for (a, b) in (((x0, y0), (x1, y0)), ((x1, y0), (x1, y1)), ((x1, y1), (x0, y1)), ((x0, y1), (x0, y0))):
            cx, cy = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
            sx, sy = abs(b[0] - a[0]) + w, abs(b[1] - a[1]) + w
            box(self.silk, (cx, cy, 0.012), (sx if sx > w * 1.5 else w, sy if sy > w * 1.5 else w, 0.024))

    def label(self, body, x, y, size=LABEL, rot=0.0):
        text(body, size, (x, y, 0.026), rot, self.m["silk"])

    # -- integrated circuits ------------------------------------------------

    def marking(self, M, rot, rng, pkg, top, name, ink, through_hole):
        """The maker's logo, the type and a date code (and on a DIP the
        country), small on the body's top as a laser or a pad printer puts
        them; a notch or a dimple marks pin 1."""
        L, W = pkg.length, pkg.width
        z = top + 0.003
        big = min(W * MARK_SIZE, 1.25 if through_hole else 0.75)
        small = min(W * MARK_SMALL, 0.95 if through_hole else 0.6)
        logo = big * 1.3
        fit = L * (1.0 - 2 * MARK_MARGIN) - logo * 1.4
        big = min(big, fit / (len(name) * 0.62))
        lines = [(name, big), ("%02d%02d  %s" % (rng.randint(86, 99), rng.randint(1, 52), rng.choice("ABCDKLMX")),
                               small)]
        if through_hole:
            lines.append((rng.choice(ORIGINS), small * 0.85))
        height = sum(s for _, s in lines) * 1.25
        y = height / 2
        for body, size in lines:
            y -= size * 0.62
            text(body, size, M @ Vector((logo * 0.7, y, z)), rot, self.m[ink])
            y -= size * 0.63
        # The logo, left of the type.
        bm = self.marks[ink]
        lx = logo * 0.7 - len(name) * big * 0.31 - logo * 0.75
        ly = height / 2 - big * 0.6
        kind = rng.choice(LOGOS)
        r = logo * 0.5
        if kind == "ring":
            flat_ring(bm, M, lx, ly, r * 0.72, r, z)
            flat_poly(bm, M, [(lx - r * 0.5, ly - r * 0.12), (lx + r * 0.5, ly - r * 0.12),
                              (lx + r * 0.5, ly + r * 0.12), (lx - r * 0.5, ly + r * 0.12)], z)
        elif kind == "diamond":
            flat_poly(bm, M, [(lx, ly - r), (lx + r * 0.8, ly), (lx, ly + r), (lx - r * 0.8, ly)], z)
        elif kind == "bars":
            for k in range(3):
                bx = lx - r * 0.7 + k * r * 0.6
                flat_poly(bm, M, [(bx, ly - r), (bx + r * 0.35, ly - r), (bx + r * 0.35, ly + r), (bx, ly + r)], z)
        else:
            flat_poly(bm, M, [(lx - r, ly - r * 0.8), (lx + r, ly - r * 0.8), (lx, ly + r * 0.9)], z)
        # Pin 1.
        if through_hole:
            flat_disc(self.holes, M, -L / 2, 0.0, min(0.8, W * 0.13), z - 0.001, 16, -math.pi / 2, math.pi / 2)
            flat_disc(self.holes, M, -L / 2 + 1.5, -W / 2 + 1.3, 0.45, z - 0.001)
            for ex in (-1, 1) if L > EJECTOR_ROOM else ():
                flat_disc(self.ejector, M, ex * (L / 2 - 2.2), 0.6, EJECTOR_RADIUS, z - 0.002, 28)
        else:
            d = min(0.35, W * 0.07)
            flat_disc(self.holes, M, -L / 2 + d * 2.6, -W / 2 + d * 2.6, d, z - 0.001)
            if pkg.style == "QFP":
                flat_disc(self.ejector, M, L / 2 - 2.0, W / 2 - 2.0, EJECTOR_RADIUS * 0.8, z - 0.002, 28)

    def dip(self, s, chip):
        """A through-hole chip in its dual in-line package: each lead out of
        the body's side, down into its pad (pin 1 square) and its solder."""
        rng = s.rng()
        pkg = package_of(chip, True)
        L, W, H, pitch, row = pkg.length, pkg.width, pkg.height, pkg.pitch, pkg.span / 2
        rot, M, hx, hy = self.frame(s, L / 2 + 0.6, row + PAD_RING + 0.3)
        x, y = s.position[0], s.position[1]
        if not self.claim(x - hx, y - hy, x + hx, y + hy):
            return False
        R = M.to_3x3()
        top = DIP_STANDOFF + H
        moulded_body(self.epoxy, L, W, DIP_STANDOFF, top, 0.15, M)
        n = pkg.per_side
        span = (n - 1) * pitch
        exit_z = DIP_STANDOFF + H * 0.38
        seat_z = 0.95
        lead_t = 0.25
        for sy in (-1, 1):
            out = Vector((0, sy, 0))
            turn = rng.choice((-1, 1))
            for i in range(n):
                lx = -span / 2 + i * pitch
                wide, narrow = R @ Vector((1.5, 0, 0)), R @ Vector((0.5, 0, 0))
                slab(self.tin, M @ Vector((lx, sy * (W / 2 - 0.2), exit_z)),
                     M @ Vector((lx, sy * (row + lead_t), exit_z)), wide, lead_t)
                slab(self.tin, M @ Vector((lx, sy * row, exit_z + lead_t)), M @ Vector((lx, sy * row, seat_z)),
                     wide, lead_t, R @ out)
                slab(self.tin, M @ Vector((lx, sy * row, seat_z + 0.01)), M @ Vector((lx, sy * row, -0.1)),
                     narrow, lead_t, R @ out)
                p = M @ Vector((lx, sy * (row + lead_t / 2), 0))
                self.joint(p, rng, 0.28, PAD_RING, square=(sy < 0 and i == 0))
                if rng.random() < 0.75:
                    rank = (n - 1 - i) if turn > 0 else i
                    self.fan(p, R @ out, R @ (Vector((1, 0, 0)) * turn), rank, pitch, rng,
                             inside=int((PAD_RING + 0.5) / CELL) + 2)
        self.marking(M, rot, rng, pkg, top, CHIPS[chip][1], CHIPS[chip][3], True)
        self.outline(x - hx - 0.2, y - hy - 0.2, x + hx + 0.2, y + hy + 0.2)
        self.reference(s, rng, hx, hy, "U")
        return True

    def fan(self, start, out, along, rank, pitch, rng, inside=3, width=TRACE):
        """Asks for a trace out of a pin's pad that turns to run as a bus."""
        dir_out, dir_along = self._dir(out), self._dir(along)
        diag = dir_out + (1 if (dir_along - dir_out) % 8 == 2 else -1)
        stub = inside + 1 + rank * max(3, int(round(pitch / CELL * 0.6)))
        plan = [(dir_out, stub), (diag, 4 + rng.randint(0, 2)), (dir_along, rng.randint(12, 70))]
        if rng.random() < 0.6:
            plan += [(diag, rng.randint(3, 10)), (dir_out, rng.randint(5, 40))]
        self.router.request(start.x, start.y, plan, width=width, inside=inside)

    def reference(self, s, rng, hx, hy, letter):
        x, y = s.position[0], s.position[1]
        ref = "%s%d" % (letter, rng.randint(1, 48))
        if round(s.facing) % 180 == 0:
            self.label(ref, x + hx - 0.8, y + hy + 0.8)
        else:
            self.label(ref, x + hx + 1.0, y - hy + 0.8, LABEL, math.pi / 2)

    def soic(self, s, chip, fan=True):
        """A surface-mount chip with gull-wing leads on two sides (SOIC) or
        four (TQFP), each foot soldered to its pad."""
        rng = s.rng()
        pkg = package_of(chip, False)
        quad = pkg.style == "QFP"
        length, width, height, pitch, pins = pkg.length, pkg.width, pkg.height, pkg.pitch, pkg.per_side
        lead_out = (pkg.span - pkg.width) / 2
        ex = length / 2 + (lead_out + 0.4 if quad else 0.4)
        ey = width / 2 + lead_out + 0.4
        rot, M, hx, hy = self.frame(s, ex, ey)
        x, y = s.position[0], s.position[1]
        if not self.claim(x - hx, y - hy, x + hx, y + hy):
            return False
        R = M.to_3x3()
        moulded_body(self.epoxy, length, width, SO_STANDOFF, SO_STANDOFF + height, 0.08, M)
        sides = [(0, 1), (0, -1)] + ([(1, 0), (-1, 0)] if quad else [])
        z_mid = SO_STANDOFF + height * 0.45
        thick = 0.15 if pitch > 1.0 else 0.12
        pw = min(0.42, pitch * 0.45)
        for sx, sy in sides:
            along = Vector((1, 0, 0)) if sy else Vector((0, 1, 0))
            out = Vector((sx, sy, 0))
            half = (width / 2) if sy else (length / 2)
            span = (pins - 1) * pitch
            turn = rng.choice((-1, 1))
            for i in range(pins):
                a = -span / 2 + i * pitch
                base = out * half + along * a
                p0 = base + Vector((0, 0, z_mid))
                p1 = base + out * 0.3 + Vector((0, 0, z_mid))
                p2 = base + out * 0.55 + Vector((0, 0, 0.05))
                p3 = base + out * lead_out + Vector((0, 0, 0.05))
                acr = (R @ along) * pw
                up = Vector((0, 0, 1))
                for q0, q1 in ((p0, p1), (p1, p2), (p2, p3)):
                    slab(self.tin, M @ q0, M @ q1, acr, thick, up if q1.z >= q0.z - 0.01 else (R @ out))
                # The pad and the solder at the toe and the heel of the foot.
                pc = M @ (base + out * (lead_out * 0.8))
                pd = R @ (out * (lead_out * 0.9 + 0.3) + along * (pw * 1.5))
                x0_, x1_ = sorted((pc.x - abs(pd.x) / 2, pc.x + abs(pd.x) / 2))
                y0_, y1_ = sorted((pc.y - abs(pd.y) / 2, pc.y + abs(pd.y) / 2))
                self.pad(x0_, y0_, x1_, y1_)
                toe = M @ (base + out * lead_out)
                fillet(self.solder, toe, R @ out, acr * 1.05, thick + 0.07 + rng.uniform(-0.03, 0.04),
                       rng.uniform(0.15, 0.3))
                heel = M @ (base + out * 0.55)
                fillet(self.solder, heel, R @ (-out), acr * 1.0, 0.16, 0.12)
                if fan and rng.random() < 0.85:
                    rank = (pins - 1 - i) if turn > 0 else i
                    self.fan(M @ (base + out * (lead_out + 0.2)), R @ out, R @ (along * turn), rank, pitch, rng,
                             width=TRACE if pitch > 0.9 else FINE_TRACE)
        self.marking(M, rot, rng, pkg, SO_STANDOFF + height, CHIPS[chip][2], CHIPS[chip][3], False)
        self.outline(x - hx - 0.2, y - hy - 0.2, x + hx + 0.2, y + hy + 0.2)
        self.reference(s, rng, hx, hy, "U")
        return True

    @staticmethod
    def _dir(v):
        a = math.atan2(v.y, v.x)
        return int(round(a / (math.pi / 4))) % 8

    # -- passives ------------------------------------------------------------

    def chip(self, s, kind):
        """A ceramic chip capacitor or a thick-film resistor (1206 or 0805)."""
        rng = s.rng()
        big = rng.random() < 0.5
        ln, wd = (3.2, 1.6) if big else (2.0, 1.25)
        ht = wd * (0.55 if kind == "R" else rng.uniform(0.6, 0.85))
        pad_l = ln * 0.32
        rot, M, hx, hy = self.frame(s, ln / 2 + pad_l * 0.6, wd / 2 + 0.25)
        x, y = s.position[0], s.position[1]
        if not self.claim(x - hx, y - hy, x + hx, y + hy, 0.5):
            return False
        R = M.to_3x3()
        ends = ln * 0.18
        bm = bmesh.new()
        box(bm, (0, 0, 0.05 + ht / 2), (ln - 2 * ends + 0.02, wd * 0.98, ht))
        caps = bmesh.new()
        for sx in (-1, 1):
            box(caps, (sx * (ln / 2 - ends / 2), 0, 0.05 + ht / 2), (ends, wd, ht * 1.02))
            box(self.tin, (sx * (ln / 2 + pad_l * 0.1), 0, 0.02), (pad_l * 1.5, wd * 1.15, 0.04), M)
            fillet(self.solder, M @ Vector((sx * ln / 2, 0, 0)), R @ Vector((sx, 0, 0)),
                   R @ Vector((0, wd * 1.05, 0)), ht * rng.uniform(0.35, 0.7), pad_l * 0.55)
            if rng.random() < 0.8:
                end = M @ Vector((sx * (ln / 2 + pad_l * 0.6), 0, 0))
                d = self._dir(R @ Vector((sx, 0, 0)))
                self.router.request(end.x, end.y, [(d, rng.randint(3, 12)), (d + rng.choice((-1, 1)), rng.randint(
                    3, 20)), (d + rng.choice((-2, 2)), rng.randint(5, 40))], width=rng.choice((TRACE, POWER_TRACE)))
        body_mat = self.m["ceramic"] if kind == "C" else self.m["resistor top"]
        ob = bm_to_object(bm, "chip body", [body_mat], location=(x, y, 0), rotation=(0, 0, rot))
        bevel(ob, 0.06, 2)
        ob = bm_to_object(caps, "chip caps", [self.m["tin"]], location=(x, y, 0), rotation=(0, 0, rot))
        bevel(ob, 0.08, 2)
        if kind == "R" and big:
            code = rng.choice(("103", "472", "220", "1001", "4R7", "331", "104", "682"))
            text(code, wd * 0.38, M @ Vector((0, 0, 0.05 + ht + 0.003)), rot, self.m["white print"])
        name = "%s%d" % (kind, rng.randint(1, 299))
        lx, ly = (x, y + hy + 0.7) if round(s.facing) % 180 == 0 else (x + hx + 0.8, y)
        if rng.random() < 0.7:
            self.label(name, lx, ly, LABEL * 0.85, 0.0 if round(s.facing) % 180 == 0 else math.pi / 2)
        return True

    def can(self, s, d, h):
        """A radial electrolytic capacitor standing on its leads."""
        rng = s.rng()
        x, y = s.position[0], s.position[1]
        r = d / 2
        if not self.claim(x - r - 0.3, y - r - 0.3, x + r + 0.3, y + r + 0.3, 0.8):
            return False
        lift = 0.3
        sleeve = bmesh.new()
        prof = [(r * 0.92, lift), (r, lift + 0.25), (r, lift + 1.0), (r * 0.94, lift + 1.25), (r * 0.94, lift + 1.6),
                (r, lift + 1.85), (r, lift + h - 0.35), (r * 0.97, lift + h - 0.1), (r * 0.86, lift + h),
                (r * 0.8, lift + h - 0.05)]
        lathe(sleeve, prof, 48, close=False)
        bm_to_object(sleeve, "sleeve", [self.m["sleeve"]], smooth=True, location=(x, y, 0),
                     rotation=(0, 0, rng.uniform(0, 2 * math.pi)))
        top = bmesh.new()
        lathe(top, [(r * 0.81, lift + h - 0.3), (r * 0.81, lift + h - 0.06), (0.0, lift + h - 0.06)], 48)
        ob = bm_to_object(top, "can top", [self.m["aluminium"]], smooth=True, location=(x, y, 0))
        ob.data.polygons[-1].use_smooth = False
        # The scored safety vent: a cross (or a K) pressed into the top.
        vent = bmesh.new()
        a0 = rng.uniform(0, math.pi)
        for k in range(2 if rng.random() < 0.7 else 3):
            a = a0 + k * (math.pi / 2 if k < 2 else math.pi / 4)
            m = Matrix.Translation((x, y, lift + h - 0.05)) @ Matrix.Rotation(a, 4, "Z")
            box(vent, (0, 0, 0), (r * 1.35, 0.12, 0.03), m)
        bm_to_object(vent, "vent", [self.m["vent"]])
        # Leads through the board, in their pads.
        for sx in (-1, 1):
            px = x + sx * r * 0.4
            cylinder(self.tin, 0.25, 0.25, lift + 0.3, 12, Matrix.Translation((px, y, (lift + 0.3) / 2 - 0.15)))
            self.joint(Vector((px, y, 0)), rng, 0.25, 0.7, square=sx < 0)
        self.outline_circle(x, y, r + 0.35)
        self.label("C%d" % rng.randint(1, 299), x + r + 0.6, y - r - 0.4)
        self.label("+", x - r - 0.5, y + r * 0.3, LABEL * 1.1)
        return True

    def outline_circle(self, x, y, r, w=0.15):
        lathe(self.silk, [(r, 0.0), (r, 0.024), (r - w, 0.024), (r - w, 0.0)], 48,
              Matrix.Translation((x, y, 0)), close=False)

    def axial(self, s, bands, body):
        """A through-hole resistor on bent leads."""
        rng = s.rng()
        ln, r = 6.2, 1.15
        span = ln / 2 + 2.3
        rot, M, hx, hy = self.frame(s, span + 0.6, r + 0.4)
        x, y = s.position[0], s.position[1]
        if not self.claim(x - hx, y - hy, x + hx, y + hy, 0.6):
            return False
        z = r + rng.uniform(0.4, 1.2)
        bm = bmesh.new()
        # The lacquered body: swollen end caps, a waist between them.
        half = [(0.28, -0.05), (r * 0.95, 0.05), (r * 1.08, 0.5), (r * 1.05, 1.2), (r * 0.92, 1.7)]
        prof = [(rr, -ln / 2 + z_) for rr, z_ in half] + [(rr, ln / 2 - z_) for rr, z_ in reversed(half)]
        lathe(bm, prof, 32, Matrix.Rotation(math.pi / 2, 4, "Y"))
        mat = resistor_body_material(bands, body)
        bm_to_object(bm, "resistor", [mat], smooth=True, location=(x, y, z), rotation=(0, 0, rot))
        for sx in (-1, 1):
            # Out along the axis, round the bend, straight down into the board.
            a = Vector((sx * ln / 2, 0, z))
            b = Vector((sx * (span - 0.5), 0, z))
            c = Vector((sx * span, 0, z - 0.5))
            dn = Vector((sx * span, 0, -0.2))
            for p, q in ((a, b), (c, dn)):
                cylinder(self.tin, 0.3, 0.3, (q - p).length, 12, M @ Matrix.Translation((p + q) / 2)
                         @ common.aimed(q - p))
            bend = [b + (Vector((sx * 0.5 * math.sin(t), 0, -0.5 * (1 - math.cos(t))))) for t in
                    (0, 0.4, 0.8, 1.2, math.pi / 2)]
            for p, q in zip(bend, bend[1:]):
                cylinder(self.tin, 0.3, 0.3, (q - p).length + 0.06, 12, M @ Matrix.Translation((p + q) / 2)
                         @ common.aimed(q - p))
            foot = M @ Vector((sx * span, 0, 0))
            self.joint(foot, rng, 0.3, 0.8)
            if rng.random() < 0.7:
                d = self._dir(M.to_3x3() @ Vector((sx, 0, 0)))
                self.router.request(foot.x, foot.y, [(d, 6), (d + rng.choice((-1, 1)), rng.randint(3, 16)),
                                                     (d, rng.randint(8, 40))], TRACE, inside=6)
        self.label("R%d" % rng.randint(1, 199), *(M @ Vector((0, -r - 1.0, 0))).xy, LABEL, rot)
        return True

    def heatsink(self, s):
        """A TO-220 regulator bolted to a finned aluminium heat sink."""
        rng = s.rng()
        w, dpt, h, fins = 13.0, 7.0, 11.0, 7
        rot, M, hx, hy = self.frame(s, w / 2 + 0.5, dpt / 2 + 3.5)
        x, y = s.position[0], s.position[1]
        if not self.claim(x - hx, y - hy, x + hx, y + hy, 0.8):
            return False
        bm = bmesh.new()
        box(bm, (0, 0, 0.6), (w, dpt, 1.2))
        box(bm, (0, dpt / 2 - 0.8, h / 2), (w, 1.6, h))
        for k in range(fins):
            fx = -w / 2 + 0.5 + k * (w - 1.0) / (fins - 1)
            box(bm, (fx, 0, h / 2 + 0.5), (0.9, dpt, h - 1.0))
        bmesh.ops.remove_doubles(bm, verts=bm.verts, dist=0.001)
        ob = bm_to_object(bm, "heatsink", [self.m["anodised"]], location=(x, y, 0.05), rotation=(0, 0, rot))
        bevel(ob, 0.12, 2)
        # The regulator in front: epoxy body, metal tab against the sink.
        box(self.epoxy, (0, -dpt / 2 - 1.1, 5.5), (10.0, 2.0, 8.5), M)
        tab = bmesh.new()
        box(tab, (0, -dpt / 2 - 0.2, 7.0), (10.0, 0.5, 13.0))
        cylinder(tab, 1.8, 1.8, 0.6, 24, Matrix.Translation((0, -dpt / 2 - 0.2, 11.0)) @ Matrix.Rotation(
            math.pi / 2, 4, "X"))
        bm_to_object(tab, "tab", [self.m["tin"]], location=(x, y, 0), rotation=(0, 0, rot))
        for k in (-1, 0, 1):
            box(self.tin, (k * 2.54, -dpt / 2 - 1.1, 0.65), (0.8, 0.4, 1.3), M)
            self.joint(M @ Vector((k * 2.54, -dpt / 2 - 1.1, 0)), rng, 0.35, 0.9, square=k < 0)
        t = text("LM7805CT\n%d" % rng.randint(8700, 9999), 0.8, M @ Vector((0, -dpt / 2 - 2.12, 6.8)), rot,
                 self.m["white print"], extrude=0.0)
        t.rotation_euler = (math.pi / 2, 0, rot)
        self.label("Q%d" % rng.randint(1, 20), x + hx + 0.8, y - hy)
        return True

    def crystal(self, s, freq):
        """An HC-49 crystal in its oval metal can."""
        x, y = s.position[0], s.position[1]
        w, d, h = 11.0, 4.6, 3.6
        rot, M, hx, hy = self.frame(s, w / 2 + 0.4, d / 2 + 0.4)
        if not self.claim(x - hx, y - hy, x + hx, y + hy, 0.8):
            return False
        # A stadium outline drawn up into a can, its top edge rounded.
        outline = []
        for k in range(64):
            t = 2 * math.pi * (k + 0.5) / 64
            centre = math.copysign((w - d) / 2, math.cos(t))
            outline.append(Vector((centre + math.cos(t) * d / 2, math.sin(t) * d / 2, 0.0)))
        bm = bmesh.new()
        rings = []
        for scale, z in ((1.0, 0.3), (1.0, h - 0.1), (0.97, h + 0.22), (0.9, h + 0.3)):
            rings.append([bm.verts.new(Vector((p.x - math.copysign((1 - scale) * d / 2, p.x), p.y * scale, z)))
                          for p in outline])
        common.bridge(bm, rings)
        bm.faces.new(list(reversed(rings[0])))
        bm.faces.new(rings[-1])
        bm_to_object(bm, "crystal", [self.m["can"]], smooth=True, location=(x, y, 0), rotation=(0, 0, rot))
        text(freq, 0.8, (x, y, h + 0.31), rot, self.m["dark print"])
        return True

    def film(self, s, marking):
        """A boxed film capacitor."""
        rng = s.rng()
        x, y = s.position[0], s.position[1]
        w, d, h = rng.choice(((7.2, 3.5, 8.5), (10.0, 4.5, 9.5), (13.0, 5.0, 11.0)))
        rot, M, hx, hy = self.frame(s, w / 2 + 0.4, d / 2 + 0.4)
        if not self.claim(x - hx, y - hy, x + hx, y + hy, 0.8):
            return False
        bm = bmesh.new()
        box(bm, (0, 0, h / 2 + 0.2), (w, d, h))
        ob = bm_to_object(bm, "film cap", [self.m["film"]], location=(x, y, 0), rotation=(0, 0, rot))
        bevel(ob, 0.45, 3)
        t = text(marking, 0.8, M @ Vector((0, -d / 2 - 0.01, h * 0.6)), rot, self.m["dark print"])
        t.rotation_euler = (math.pi / 2, 0, rot)
        text(marking.split("\n")[0], 0.6, M @ Vector((0, 0, h + 0.21)), rot, self.m["dark print"])
        return True

    def inductor(self, s, size):
        """A shielded power inductor: a grey ferrite block with its code."""
        rng = s.rng()
        x, y = s.position[0], s.position[1]
        h = size * 0.55
        if not self.claim(x - size / 2 - 0.6, y - size / 2 - 0.6, x + size / 2 + 0.6, y + size / 2 + 0.6):
            return False
        bm = bmesh.new()
        box(bm, (0, 0, h / 2 + 0.05), (size, size, h))
        ob = bm_to_object(bm, "inductor", [self.m["ferrite"]], location=(x, y, 0), rotation=(0, 0, 0))
        bevel(ob, size * 0.08, 3)
        for sx in (-1, 1):
            self.pad(x + sx * size / 2 - 0.5, y - size * 0.35, x + sx * size / 2 + 0.5, y + size * 0.35)
            fillet(self.solder, (x + sx * size / 2, y, 0), Vector((sx, 0, 0)), Vector((0, size * 0.6, 0)), h * 0.35,
                   0.45)
            self.router.request(x + sx * (size / 2 + 0.3), y, [(0 if sx > 0 else 4, 8),
                                                               (rng.choice((1, 7)) if sx > 0 else rng.choice((3, 5)),
                                                                rng.randint(4, 20))], POWER_TRACE, inside=4)
        text(rng.choice(("101", "4R7", "220", "100", "3R3")), size * 0.16, (x, y, h + 0.06), 0.0,
             self.m["white print"])
        self.label("L%d" % rng.randint(1, 12), x, y - size / 2 - 1.0)
        return True

    def finish(self):
        bm_to_object(self.tin, "tin", [self.m["tin"]], smooth=False)
        bm_to_object(self.solder, "solder", [self.m["solder"]], smooth=True)
        bevel(bm_to_object(self.epoxy, "epoxy", [self.m["epoxy"]]), 0.1, 2)
        bm_to_object(self.silk, "silkscreen", [self.m["silk"]])
        bm_to_object(self.holes, "pin-1 marks", [self.m["dimple"]])
        bm_to_object(self.ejector, "ejector marks", [self.m["ejector"]])
        for ink, bm in self.marks.items():
            bm_to_object(bm, "logos " + ink, [self.m[ink]])


# --- The scene --------------------------------------------------------------

COLOURS = {"black": (0.005, 0.005, 0.005), "brown": (0.12, 0.04, 0.015), "red": (0.45, 0.02, 0.02),
           "orange": (0.7, 0.18, 0.02), "yellow": (0.75, 0.6, 0.02), "green": (0.03, 0.25, 0.04),
           "blue": (0.02, 0.06, 0.4), "violet": (0.2, 0.04, 0.3), "grey": (0.25, 0.25, 0.25),
           "white": (0.75, 0.75, 0.72), "gold": (0.55, 0.38, 0.1)}
RESISTOR_BODIES = ((0.55, 0.45, 0.3), (0.18, 0.32, 0.55), (0.5, 0.35, 0.25))


def resistor_bands(rng):
    digits = ["black", "brown", "red", "orange", "yellow", "green", "blue", "violet", "grey", "white"]
    a, b = rng.choice(digits[1:]), rng.choice(digits)
    mult = rng.choice(["black", "brown", "red", "orange", "yellow"])
    xs = (-2.1, -1.45, -0.8)
    bands = [(x, 0.42, COLOURS[c]) for x, c in zip(xs, (a, b, mult))]
    bands.append((1.9, 0.42, COLOURS["gold"]))
    return bands


def materials():
    m = {}
    m["board"] = mask_material("solder mask", (0.006, 0.08, 0.016), (0.012, 0.13, 0.025))
    m["trace"] = mask_material("trace", (0.025, 0.17, 0.03), (0.05, 0.22, 0.04))
    m["tin"] = tin_material()
    m["solder"] = tin_material("solder", (0.75, 0.75, 0.73), 0.25)
    m["epoxy"] = epoxy_material()
    m["ejector"] = epoxy_material("ejector mark", EJECTOR_ROUGHNESS)
    m["etch"] = ink_material("etched marking", (0.15, 0.15, 0.145), 0.8, 0.3)
    m["silk"] = ink_material("silkscreen", (0.7, 0.7, 0.66), 0.6, 0.3)
    m["white print"] = ink_material("white print", (0.55, 0.55, 0.53), 0.55, 0.25)
    m["dark print"] = ink_material("dark print", (0.03, 0.03, 0.03), 0.5, 0.1)
    m["sleeve"] = sleeve_material()
    m["aluminium"] = aluminium_material("aluminium", (0.8, 0.8, 0.82), 0.42)
    m["can"] = aluminium_material("crystal can", (0.85, 0.84, 0.8), 0.18, brushed=False)
    m["anodised"] = aluminium_material("anodised", (0.12, 0.12, 0.13), 0.4, brushed=True)
    m["vent"] = dark_material("vent", (0.12, 0.12, 0.12))
    m["ceramic"] = ceramic_material()
    m["resistor top"] = plastic_material("resistor top", [(0.015, 0.015, 0.015), (0.025, 0.022, 0.02)], 0.5)
    m["film"] = plastic_material("film", [(0.05, 0.12, 0.5), (0.7, 0.7, 0.65), (0.05, 0.05, 0.055)], 0.35)
    m["ferrite"] = plastic_material("ferrite", [(0.08, 0.08, 0.085), (0.12, 0.115, 0.11)], 0.7, specks=0.15)
    m["hole"] = dark_material()
    m["dimple"] = dark_material("dimple", (0.012, 0.012, 0.014))
    return m


def build_board(m):
    bm = bmesh.new()
    box(bm, (0, BOARD_CENTRE_Y, -BOARD_SIZE[2] / 2), BOARD_SIZE)
    bm_to_object(bm, "board", [m["board"]])


def place(parts, kind, s, arg, fan=True):
    """Builds one part of that kind as the subject places it; false where
    it has no room."""
    if kind == "dip":
        return parts.dip(s, arg)
    if kind == "soic":
        return parts.soic(s, arg, fan)
    if kind == "chip":
        return parts.chip(s, arg)
    if kind == "can":
        return parts.can(s, *arg)
    if kind == "axial":
        rng = s.rng()
        return parts.axial(s, resistor_bands(rng), rng.choice(RESISTOR_BODIES))
    if kind == "heatsink":
        return parts.heatsink(s)
    if kind == "crystal":
        return parts.crystal(s, arg)
    if kind == "film":
        return parts.film(s, arg)
    if kind == "inductor":
        return parts.inductor(s, arg)
    raise ValueError(kind)


def city_spread(y):
    return CITY_SPREAD + max(0.0, y) * CITY_WIDENING


def populate(m):
    grid = Grid()
    router = Router(grid)
    parts = Parts(grid, router, m)
    # The near rows, as in a street: placed by hand.
    for name, (kind, s, arg) in NEAR.items():
        if not place(parts, kind, s, arg):
            print("circuitboard: %s has no room" % name)
    # Further back, at random: a city of parts, each from its own stream.
    rng = CITY.rng()
    kinds = ["ic"] * 8 + ["chip"] * 9 + ["can"] * 2 + ["axial"] * 3 + ["film", "inductor", "crystal"]
    chips = sorted(c for c in CHIPS if c != "ATMEGA32")
    for _ in range(CITY_TRIES):
        y = rng.uniform(CITY_NEAR, CITY_FAR)
        x = CITY.position[0] + rng.uniform(-city_spread(y), city_spread(y))
        k = rng.choice(kinds)
        s = Subject((x, y, 0.0), rng.choice((0.0, 90.0)), 1.0, rng.randrange(1 << 30))
        if k == "ic":
            chip = rng.choice(chips)
            place(parts, "dip" if rng.random() < 0.2 else "soic", s, chip, fan=y < FANNED_ROWS)
        elif k == "chip":
            place(parts, k, s, rng.choice("CCR"))
        elif k == "can":
            d = rng.choice((4.0, 5.0, 6.3, 8.0))
            place(parts, k, s, (d, d * rng.uniform(1.0, 1.6)))
        elif k == "axial":
            place(parts, k, s, None)
        elif k == "film":
            place(parts, k, s, rng.choice(("MKT 100n\n63V", "MKS 47n\n100V", "WIMA 1u\n50V")))
        elif k == "inductor":
            place(parts, k, s, rng.choice((4.0, 5.0, 6.0)))
        else:
            place(parts, k, s, rng.choice(("8.000", "4.9152", "12.000")))
    router.route_all()
    # Free streets of traces between the parts, via to via.
    rng = STREETS.rng()
    for _ in range(STREET_COUNT):
        y = rng.uniform(CITY_NEAR, STREETS_FAR)
        x = STREETS.position[0] + rng.uniform(-city_spread(y), city_spread(y))
        d = rng.randrange(8)
        n = rng.randint(2, 6)
        dx, dy = DIRS[(d + 2) % 8]
        step = 3 if d % 2 == 0 else 2
        turn = rng.choice((-1, 1))
        l1, l2, l3 = rng.randint(10, 60), rng.randint(4, 30), rng.randint(10, 60)
        width = rng.choice((TRACE, TRACE, TRACE, POWER_TRACE))
        for k in range(n):
            sx, sy = x + dx * k * step * CELL, y + dy * k * step * CELL
            router.route(sx, sy, [(d, l1 + k * step * (turn if turn > 0 else 0)), (d + turn, l2), (d, l3)],
                         width=width, via_radius=0.45 if width > 0.3 else 0.35, from_via=True)
    # Stitching vias in the free spaces between the traces.
    rng = STITCHING.rng()
    for _ in range(STITCH_COUNT):
        y = rng.uniform(CITY_NEAR, STREETS_FAR)
        x = STITCHING.position[0] + rng.uniform(-city_spread(y), city_spread(y))
        c = grid.cell(x, y)
        if grid.free(c, -5, 3):
            router.vias.append((*grid.pos(c), rng.choice(VIA_RADII)))
            grid.block_rect(x - 0.5, y - 0.5, x + 0.5, y + 0.5, -5)
    parts.finish()
    # The traces and the vias.
    bm = bmesh.new()
    for pts, width in router.traces:
        trace_mesh(bm, pts, width)
    ob = bm_to_object(bm, "traces", [m["trace"]])
    bevel(ob, 0.01, 1, 30)
    bm = bmesh.new()
    holes = bmesh.new()
    for (vx, vy, r) in router.vias:
        lathe(bm, [(r * 0.45, -0.1), (r * 0.45, 0.035), (r, 0.035), (r, 0.0)], 20, Matrix.Translation((vx, vy, 0)),
              close=False)
        cylinder(holes, r * 0.46, r * 0.46, 0.02, 12, Matrix.Translation((vx, vy, -0.09)))
    bm_to_object(bm, "vias", [m["tin"]], smooth=True)
    bm_to_object(holes, "via holes", [m["hole"]])


def area_light(name, shape, size, energy, colour, at, target, seen=True):
    light = bpy.data.lights.new(name, "AREA")
    light.shape = shape
    if isinstance(size, tuple):
        light.size, light.size_y = size
    else:
        light.size = size
    light.energy, light.color = energy, colour
    ob = common.aim(add_object(name, light, location=at), target)
    ob.visible_camera = seen
    return ob


def build_lights(scene):
    # The gold light low beyond the far end of the board: it rakes across
    # the far rows, throwing long shadows, and glows in the gloss of the
    # mask at the top of the picture.
    area_light("raking light", "RECTANGLE", RAKE_SIZE, RAKE_ENERGY, GOLD, RAKE_TARGET + RAKE_FROM, RAKE_TARGET)
    # The key: a soft light high on the right, its shadows falling towards
    # the lower left.
    area_light("key", "DISK", KEY_SIZE, KEY_ENERGY, KEY_COLOUR, KEY_TARGET + KEY_FROM, KEY_TARGET)
    # A soft box above and behind the camera.
    area_light("fill", "RECTANGLE", FILL_SIZE, FILL_ENERGY, FILL_COLOUR, FILL_TARGET + FILL_FROM, FILL_TARGET,
               seen=False)
    bg = scene.world.node_tree.nodes["Background"]
    bg.inputs[0].default_value = (*WORLD_COLOUR, 1.0)
    bg.inputs[1].default_value = WORLD_STRENGTH


def build_camera(scene):
    cam = bpy.data.cameras.new("camera")
    cam.lens = CAMERA_LENS
    cam.sensor_fit, cam.sensor_width = "HORIZONTAL", 36.0
    cam.dof.use_dof = True
    cam.dof.focus_distance = (Vector(CAMERA_FOCUS.position) - CAMERA_AT).length
    cam.dof.aperture_fstop = CAMERA_FSTOP
    cam.dof.aperture_blades = 6
    scene.camera = common.aim(add_object("camera", cam, location=CAMERA_AT), CAMERA_AIM)


def main():
    opts = common.options(samples=SAMPLES)
    scene = common.empty_scene(SEED)
    m = materials()
    build_board(m)
    populate(m)
    build_lights(scene)
    build_camera(scene)
    common.light_paths(
        scene,
        max_bounces=6,
        diffuse_bounces=2,
        glossy_bounces=3,
        transmission_bounces=2,
        sample_clamp_indirect=3.0,
        sample_clamp_direct=12.0,
    )
    common.render(opts)


main()
