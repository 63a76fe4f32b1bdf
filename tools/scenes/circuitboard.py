# SPDX-FileCopyrightText: The Wuppdix developers
#
# SPDX-License-Identifier: MIT

"""The Computer playfield: a close-up of a circuit board like a city.

A macro lens looks across a populated board from just above it: integrated
circuits with gull-wing pins soldered to their pads and laser-etched
markings, electrolytic capacitors standing like towers, resistors with
colour bands on bent leads, ceramic chip parts, a heat sink, a crystal and
film capacitors, joined by copper traces under the green solder mask that
fan out of the pins and end in vias. The components are placed by hand for
the near rows and at random further back; the traces are routed on a fine
grid so that they never cross.

The board is lit from beyond its far end by a large warm light, which glows
yellow in the gloss of the solder mask at the top of the picture; a soft
light above the camera fills the near rows. Depth of field blurs the nearest
and the farthest rows.

Units are millimetres.

    blender -b --factory-startup -noaudio --python tools/scenes/circuitboard.py -- \\
        --width 1600 --height 1200 --out /tmp/circuitboard.png
"""

import functools
import math
import os
import random
import sys

import bmesh
import bpy
from mathutils import Matrix, Vector

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402
from common import add_object, cylinder, lathe  # noqa: E402

SEED = 2323

# The populated part of the board (mm); the camera looks along +y.
X0, X1 = -62.0, 62.0
Y0, Y1 = -6.0, 104.0
CELL = 0.25          # the routing grid
MASK_TOP = 0.0       # the board's surface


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


def epoxy_material():
    """The black mould compound of the chips: a fine satin speckle."""
    s = Shader("epoxy")
    co = s.coords()
    speck = s.node("TexNoise", co, Scale=30.0, Detail=3).outputs["Fac"]
    cloud = s.node("TexNoise", co, Scale=0.8, Detail=4).outputs["Fac"]
    col = s.mix(s.math("MULTIPLY", cloud, 0.6), (0.018, 0.018, 0.02), (0.045, 0.043, 0.045))
    bsdf = s.node("BsdfPrincipled", **{"Base Color": col, "Roughness": s.math("ADD", 0.5, s.math(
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


def glow_material(colour, strength):
    s = Shader("glow")
    return s.output(s.node("Emission", colour, strength))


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


class Router:
    """Routes traces on the grid from a pad outwards along a plan of turns;
    a trace stops where it would come too close to anything and ends in a
    via."""

    def __init__(self, grid, rng):
        self.grid, self.rng = grid, rng
        self.traces = []  # (points, width)
        self.vias = []
        self.next_owner = 1000
        self.wanted = []

    def request(self, x, y, plan, width=0.22):
        """Asks for a trace, routed once every part has its place."""
        self.wanted.append((x, y, plan, width))

    def route_all(self):
        for x, y, plan, width in self.wanted:
            self.route(x, y, plan, width)
        self.wanted = []

    def route(self, x, y, plan, width=0.22, via=True, clearance=1):
        """plan: (direction index, steps) pairs."""
        owner = self.next_owner
        self.next_owner += 1
        c = self.grid.cell(x, y)
        path = [c]
        for d, steps in plan:
            dx, dy = DIRS[d % 8]
            stopped = False
            for _ in range(steps):
                n = (path[-1][0] + dx, path[-1][1] + dy)
                if len(path) > 3 and not self.grid.free(n, owner, clearance + int(width > 0.3)):
                    stopped = True
                    break
                path.append(n)
                for di in (-1, 0, 1):
                    for dj in (-1, 0, 1):
                        self.grid.taken.setdefault((n[0] + di, n[1] + dj), owner)
            if stopped:
                break
        if len(path) < 14:
            # Too short to be worth a trace: give its cells back.
            for key in [k for k, v in self.grid.taken.items() if v == owner]:
                del self.grid.taken[key]
            return None
        pts = [path[0]]
        for a, b, c2 in zip(path, path[1:], path[2:]):
            if (b[0] - a[0], b[1] - a[1]) != (c2[0] - b[0], c2[1] - b[1]):
                pts.append(b)
        pts.append(path[-1])
        self.traces.append(([self.grid.pos(p) for p in pts], width))
        if via:
            end = path[-1]
            ok = all(self.grid.free((end[0] + i, end[1] + j), owner, 0) for i in (-2, 0, 2) for j in (-2, 0, 2))
            if ok:
                self.vias.append(self.grid.pos(end))
                self.grid.block_rect(*self.grid.pos((end[0] - 3, end[1] - 3)), *self.grid.pos((end[0] + 3,
                                                                                               end[1] + 3)), owner)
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


# --- Parts ------------------------------------------------------------------

class Parts:
    """Collects the geometry of all parts, by material."""

    def __init__(self, rng, grid, router, mats):
        self.rng, self.grid, self.router, self.m = rng, grid, router, mats
        self.tin = bmesh.new()       # pads, pins, leads (one object: world noise)
        self.solder = bmesh.new()    # fillets
        self.epoxy = bmesh.new()
        self.silk = bmesh.new()      # silkscreen outlines
        self.holes = bmesh.new()
        self.pads = []               # (x0, y0, x1, y1)
        self.owner = 1

    def claim(self, x0, y0, x1, y1, margin=0.6):
        if x0 - margin < X0 or x1 + margin > X1 or y0 - margin < Y0 or y1 + margin > Y1:
            return False
        if not self.grid.rect_free(x0 - margin, y0 - margin, x1 + margin, y1 + margin):
            return False
        self.grid.block_rect(x0 - 0.1, y0 - 0.1, x1 + 0.1, y1 + 0.1, 0)
        return True

    def pad(self, x0, y0, x1, y1):
        box(self.tin, ((x0 + x1) / 2, (y0 + y1) / 2, 0.02), (x1 - x0, y1 - y0, 0.04))

    def outline(self, x0, y0, x1, y1, w=0.15, gap=None):
        """A silkscreen rectangle round a part."""
        for (a, b) in (((x0, y0), (x1, y0)), ((x1, y0), (x1, y1)), ((x1, y1), (x0, y1)), ((x0, y1), (x0, y0))):
            cx, cy = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
            sx, sy = abs(b[0] - a[0]) + w, abs(b[1] - a[1]) + w
            box(self.silk, (cx, cy, 0.012), (sx if sx > w * 1.5 else w, sy if sy > w * 1.5 else w, 0.024))

    def label(self, body, x, y, size=0.9, rot=0.0):
        text(body, size, (x, y, 0.026), rot, self.m["silk"])

    # -- integrated circuits ------------------------------------------------

    def ic(self, x, y, length, width, height, pins, pitch, rot, marking, quad=False, fan=True):
        """A gull-wing chip centred at (x, y); `rot` 0 puts its long side
        along x. `pins` per side."""
        rng = self.rng
        lead_out = 1.05
        ex = length / 2 + (lead_out + 0.4 if quad else 0.4)
        ey = width / 2 + lead_out + 0.4
        hx, hy = (ex, ey) if rot == 0 else (ey, ex)
        if not self.claim(x - hx, y - hy, x + hx, y + hy):
            return False
        M = Matrix.Translation((x, y, 0)) @ Matrix.Rotation(rot, 4, "Z")
        standoff = 0.12
        box(self.epoxy, (0, 0, standoff + height / 2), (length, width, height), M)
        sides = [(0, 1), (0, -1)] + ([(1, 0), (-1, 0)] if quad else [])
        z_mid = standoff + height * 0.45
        thick = 0.15 if pitch > 1.0 else 0.12
        pw = min(0.42, pitch * 0.45)
        for sx, sy in sides:
            along = Vector((1, 0, 0)) if sy else Vector((0, 1, 0))
            out = Vector((sx, sy, 0))
            half = (width / 2) if sy else (length / 2)
            span = (pins - 1) * pitch
            turn = rng.choice((-1, 1))
            for i in range(pins):
                s = -span / 2 + i * pitch
                base = out * half + along * s
                p0 = base + Vector((0, 0, z_mid))
                p1 = base + out * 0.3 + Vector((0, 0, z_mid))
                p2 = base + out * 0.55 + Vector((0, 0, 0.05))
                p3 = base + out * lead_out + Vector((0, 0, 0.05))
                acr = (M.to_3x3() @ along) * pw
                up = Vector((0, 0, 1))
                for a, b in ((p0, p1), (p1, p2), (p2, p3)):
                    slab(self.tin, M @ a, M @ b, acr, thick, up if b.z >= a.z - 0.01 else (M.to_3x3() @ out))
                # The pad and the solder at the toe and the heel of the foot.
                pc = M @ (base + out * (lead_out * 0.8))
                pd = M.to_3x3() @ (out * (lead_out * 0.9 + 0.3) + along * (pw * 1.5))
                x0_, x1_ = sorted((pc.x - abs(pd.x) / 2, pc.x + abs(pd.x) / 2))
                y0_, y1_ = sorted((pc.y - abs(pd.y) / 2, pc.y + abs(pd.y) / 2))
                self.pad(x0_, y0_, x1_, y1_)
                toe = M @ (base + out * lead_out)
                fillet(self.solder, toe, M.to_3x3() @ out, acr * 1.05, thick + 0.07 + rng.uniform(-0.03, 0.04),
                       rng.uniform(0.15, 0.3))
                heel = M @ (base + out * 0.55)
                fillet(self.solder, heel, M.to_3x3() @ (-out), acr * 1.0, 0.16, 0.12)
                if fan:
                    # Traces fan out of the pins and turn as a bus.
                    rank = i if turn > 0 else pins - 1 - i
                    start = M @ (base + out * (lead_out + 0.2))
                    dir_out = self._dir(M.to_3x3() @ out)
                    dir_along = self._dir(M.to_3x3() @ (along * turn))
                    side_turn = (dir_along - dir_out) % 8  # 2 or 6
                    diag = dir_out + (1 if side_turn == 2 else -1)
                    stub = 2 + rank * max(2, int(round(pitch / CELL * 0.75)))
                    plan = [(dir_out, stub), (diag, 4 + rng.randint(0, 2)), (dir_along, rng.randint(12, 70))]
                    if rng.random() < 0.6:
                        plan += [(diag, rng.randint(3, 10)), (dir_out, rng.randint(5, 40))]
                    self.router.request(start.x, start.y, plan, width=0.22 if pitch > 0.9 else 0.16)
        # Markings: pin-1 dot and the etched type and date code.
        top = standoff + height
        m1 = M @ Vector((-length / 2 + min(1.0, width * 0.18), -width / 2 + min(1.0, width * 0.18), top))
        cylinder(self.holes, min(0.35, width * 0.08), min(0.35, width * 0.08), 0.02, 20,
                 Matrix.Translation(m1 + Vector((0, 0, 0.002))))
        size = min(width * 0.24, length / (max(len(s) for s in marking.split("\n")) * 0.62))
        c = M @ Vector((0, 0, top + 0.003))
        if rot and length < width * 1.3:
            # Square chips are marked across the body, to read along x.
            rot_text = 0.0
            size = min(length * 0.24, width / (max(len(s) for s in marking.split("\n")) * 0.62))
        else:
            rot_text = rot
        text(marking, size, c, rot_text, self.m["etch"], spacing=1.1)
        # Silkscreen outline and reference.
        self.outline(x - hx - 0.2, y - hy - 0.2, x + hx + 0.2, y + hy + 0.2)
        ref = "U%d" % rng.randint(1, 48)
        if rot == 0:
            self.label(ref, x + hx - 0.8, y + hy + 0.9, 0.8)
        else:
            self.label(ref, x + hx + 1.2, y - hy + 0.8, 0.8, math.pi / 2)
        return True

    @staticmethod
    def _dir(v):
        a = math.atan2(v.y, v.x)
        return int(round(a / (math.pi / 4))) % 8

    # -- passives ------------------------------------------------------------

    def chip(self, x, y, rot, kind):
        """A ceramic chip capacitor or a thick-film resistor (1206 or 0805)."""
        rng = self.rng
        big = rng.random() < 0.5
        ln, wd = (3.2, 1.6) if big else (2.0, 1.25)
        ht = wd * (0.55 if kind == "R" else rng.uniform(0.6, 0.85))
        pad_l = ln * 0.32
        hx, hy = ln / 2 + pad_l * 0.6, wd / 2 + 0.25
        if rot:
            hx, hy = hy, hx
        if not self.claim(x - hx, y - hy, x + hx, y + hy, 0.5):
            return False
        M = Matrix.Translation((x, y, 0)) @ Matrix.Rotation(rot, 4, "Z")
        ends = ln * 0.18
        bm = bmesh.new()
        box(bm, (0, 0, 0.05 + ht / 2), (ln - 2 * ends + 0.02, wd * 0.98, ht))
        caps = bmesh.new()
        for sx in (-1, 1):
            box(caps, (sx * (ln / 2 - ends / 2), 0, 0.05 + ht / 2), (ends, wd, ht * 1.02))
            box(self.tin, (sx * (ln / 2 + pad_l * 0.1), 0, 0.02), (pad_l * 1.5, wd * 1.15, 0.04), M)
            fillet(self.solder, M @ Vector((sx * ln / 2, 0, 0)), M.to_3x3() @ Vector((sx, 0, 0)),
                   M.to_3x3() @ Vector((0, wd * 1.05, 0)), ht * rng.uniform(0.35, 0.7), pad_l * 0.55)
            if rng.random() < 0.8:
                end = M @ Vector((sx * (ln / 2 + pad_l * 0.6), 0, 0))
                d = self._dir(M.to_3x3() @ Vector((sx, 0, 0)))
                self.router.request(end.x, end.y, [(d, rng.randint(3, 12)), (d + rng.choice((-1, 1)), rng.randint(
                    3, 20)), (d + rng.choice((-2, 2)), rng.randint(5, 40))], width=0.3)
        body_mat = self.m["ceramic"] if kind == "C" else self.m["resistor top"]
        ob = bm_to_object(bm, "chip body", [body_mat], location=(x, y, 0), rotation=(0, 0, rot))
        bevel(ob, 0.06, 2)
        ob = bm_to_object(caps, "chip caps", [self.m["tin"]], location=(x, y, 0), rotation=(0, 0, rot))
        bevel(ob, 0.08, 2)
        if kind == "R" and big:
            code = rng.choice(("103", "472", "220", "1001", "4R7", "331", "104", "682"))
            text(code, wd * 0.5, M @ Vector((0, 0, 0.05 + ht + 0.003)), rot, self.m["white print"])
        name = "%s%d" % (kind, rng.randint(1, 299))
        lx, ly = (x, y + hy + 0.8) if rot == 0 else (x + hx + 0.9, y)
        if rng.random() < 0.7:
            self.label(name, lx, ly, 0.7, 0.0 if rot == 0 else math.pi / 2)
        return True

    def can(self, x, y, d, h):
        """A radial electrolytic capacitor standing on its leads."""
        rng = self.rng
        r = d / 2
        if not self.claim(x - r - 0.3, y - r - 0.3, x + r + 0.3, y + r + 0.3, 0.8):
            return False
        lift = 0.3
        sleeve = bmesh.new()
        prof = [(r * 0.92, lift), (r, lift + 0.25), (r, lift + 1.0), (r * 0.94, lift + 1.25), (r * 0.94, lift + 1.6),
                (r, lift + 1.85), (r, lift + h - 0.35), (r * 0.97, lift + h - 0.1), (r * 0.86, lift + h),
                (r * 0.8, lift + h - 0.05)]
        lathe(sleeve, prof, 48, close=False)
        ob = bm_to_object(sleeve, "sleeve", [self.m["sleeve"]], smooth=True, location=(x, y, 0),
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
        # Leads through the board.
        for sx in (-1, 1):
            px = x + sx * r * 0.4
            cylinder(self.tin, 0.25, 0.25, lift + 0.3, 12, Matrix.Translation((px, y, (lift + 0.3) / 2 - 0.15)))
        self.outline_circle(x, y, r + 0.35)
        self.label("C%d" % rng.randint(1, 299), x + r + 0.6, y - r - 0.4, 0.8)
        self.label("+", x - r - 0.5, y + r * 0.3, 0.9)
        return True

    def outline_circle(self, x, y, r, w=0.15):
        lathe(self.silk, [(r, 0.0), (r, 0.024), (r - w, 0.024), (r - w, 0.0)], 48,
              Matrix.Translation((x, y, 0)), close=False)

    def axial(self, x, y, rot, bands, body):
        """A through-hole resistor on bent leads."""
        rng = self.rng
        ln, r = 6.2, 1.15
        span = ln / 2 + 2.3
        hx, hy = span + 0.6, r + 0.4
        if rot:
            hx, hy = hy, hx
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
        M = Matrix.Translation((x, y, 0)) @ Matrix.Rotation(rot, 4, "Z")
        for sx in (-1, 1):
            # Out along the axis, round the bend, straight down into the board.
            a = Vector((sx * ln / 2, 0, z))
            b = Vector((sx * (span - 0.5), 0, z))
            c = Vector((sx * span, 0, z - 0.5))
            dn = Vector((sx * span, 0, -0.2))
            for p, q in ((a, b), (c, dn)):
                mid, d = (p + q) / 2, (q - p)
                rot_m = d.to_track_quat("Z", "Y").to_matrix().to_4x4()
                cylinder(self.tin, 0.3, 0.3, d.length, 12, M @ Matrix.Translation(mid) @ rot_m)
            bend = [b + (Vector((sx * 0.5 * math.sin(t), 0, -0.5 * (1 - math.cos(t))))) for t in
                    (0, 0.4, 0.8, 1.2, math.pi / 2)]
            for p, q in zip(bend, bend[1:]):
                mid, d = (p + q) / 2, (q - p)
                rot_m = d.to_track_quat("Z", "Y").to_matrix().to_4x4()
                cylinder(self.tin, 0.3, 0.3, d.length + 0.06, 12, M @ Matrix.Translation(mid) @ rot_m)
            foot = M @ Vector((sx * span, 0, 0))
            lathe(self.tin, [(0.8, 0.0), (0.8, 0.04), (0.3, 0.05)], 24, Matrix.Translation(foot))
            lathe(self.solder, [(0.75, 0.03), (0.62, 0.18), (0.42, 0.45), (0.31, 0.75), (0.0, 0.8)], 24,
                  Matrix.Translation(foot))
        self.label("R%d" % rng.randint(1, 199), *(M @ Vector((0, -r - 1.0, 0))).xy, 0.8, rot)
        return True

    def heatsink(self, x, y, rot):
        """A TO-220 regulator bolted to a finned aluminium heat sink."""
        rng = self.rng
        w, dpt, h, fins = 13.0, 7.0, 11.0, 7
        hx, hy = w / 2 + 0.5, dpt / 2 + 3.5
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
        M = Matrix.Translation((x, y, 0)) @ Matrix.Rotation(rot, 4, "Z")
        box(self.epoxy, (0, -dpt / 2 - 1.1, 5.5), (10.0, 2.0, 8.5), M)
        tab = bmesh.new()
        box(tab, (0, -dpt / 2 - 0.2, 7.0), (10.0, 0.5, 13.0))
        cylinder(tab, 1.8, 1.8, 0.6, 24, Matrix.Translation((0, -dpt / 2 - 0.2, 11.0)) @ Matrix.Rotation(
            math.pi / 2, 4, "X"))
        bm_to_object(tab, "tab", [self.m["tin"]], location=(x, y, 0), rotation=(0, 0, rot))
        for k in (-1, 0, 1):
            cylinder(self.tin, 0.35, 0.35, 1.4, 10, M @ Matrix.Translation((k * 2.54, -dpt / 2 - 1.1, 0.6)))
            p = M @ Vector((k * 2.54, -dpt / 2 - 1.1, 0))
            lathe(self.solder, [(0.7, 0.03), (0.55, 0.2), (0.38, 0.5), (0.0, 0.55)], 20, Matrix.Translation(p))
        text("LM7805\nCT %d" % rng.randint(8700, 9999), 1.15, M @ Vector((0, -dpt / 2 - 2.12, 6.5)), rot,
             self.m["white print"], extrude=0.0).rotation_euler = (math.pi / 2, 0, rot)
        self.label("Q%d" % rng.randint(1, 20), x + hx + 0.8, y - hy, 0.8)
        return True

    def crystal(self, x, y, rot, freq):
        """An HC-49 crystal in its oval metal can."""
        w, d, h = 11.0, 4.6, 3.6
        hx, hy = (w / 2 + 0.4, d / 2 + 0.4) if rot == 0 else (d / 2 + 0.4, w / 2 + 0.4)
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
        n = len(outline)
        for r0, r1 in zip(rings, rings[1:]):
            for i in range(n):
                bm.faces.new((r0[i], r0[(i + 1) % n], r1[(i + 1) % n], r1[i]))
        bm.faces.new(list(reversed(rings[0])))
        bm.faces.new(rings[-1])
        ob = bm_to_object(bm, "crystal", [self.m["can"]], smooth=True, location=(x, y, 0), rotation=(0, 0, rot))
        text(freq, 1.0, (x, y, h + 0.31), rot, self.m["dark print"])
        return True

    def film(self, x, y, rot, marking):
        """A boxed film capacitor."""
        rng = self.rng
        w, d, h = rng.choice(((7.2, 3.5, 8.5), (10.0, 4.5, 9.5), (13.0, 5.0, 11.0)))
        hx, hy = (w / 2 + 0.4, d / 2 + 0.4) if rot == 0 else (d / 2 + 0.4, w / 2 + 0.4)
        if not self.claim(x - hx, y - hy, x + hx, y + hy, 0.8):
            return False
        bm = bmesh.new()
        box(bm, (0, 0, h / 2 + 0.2), (w, d, h))
        ob = bm_to_object(bm, "film cap", [self.m["film"]], location=(x, y, 0), rotation=(0, 0, rot))
        bevel(ob, 0.45, 3)
        t = text(marking, 1.0, (0, 0, 0), 0, self.m["dark print"])
        M = Matrix.Translation((x, y, 0)) @ Matrix.Rotation(rot, 4, "Z")
        t.location = M @ Vector((0, -d / 2 - 0.01, h * 0.6))
        t.rotation_euler = (math.pi / 2, 0, rot)
        text(marking.split("\n")[0], 0.8, M @ Vector((0, 0, h + 0.21)), rot, self.m["dark print"])
        return True

    def inductor(self, x, y, size):
        """A shielded power inductor: a grey ferrite block with its code."""
        rng = self.rng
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
        text(rng.choice(("101", "4R7", "220", "100", "3R3")), size * 0.3, (x, y, h + 0.06), 0.0, self.m["white print"])
        self.label("L%d" % rng.randint(1, 12), x, y - size / 2 - 1.1, 0.8)
        return True

    def finish(self):
        bm_to_object(self.tin, "tin", [self.m["tin"]], smooth=False)
        bm_to_object(self.solder, "solder", [self.m["solder"]], smooth=True)
        bevel(bm_to_object(self.epoxy, "epoxy", [self.m["epoxy"]]), 0.1, 2)
        bm_to_object(self.silk, "silkscreen", [self.m["silk"]])
        bm_to_object(self.holes, "pin-1 dimples", [self.m["dimple"]])


# --- The scene --------------------------------------------------------------

MARKINGS = ["74HC04\n9387", "NE555\n9762", "74HC04\n8874", "LM358\n9714", "27C256\n9387", "74HC04\n8917",
            "AT28C64\n9811", "74LS138\n9230", "MAX232\n9645", "74HC595\n0112", "LM324\n9503", "CD4011\n9418",
            "74HC245\n9734", "TL072\n9841", "62256\n9606", "ULN2803\n9552", "74HC14\n9907", "4N35\n9321"]

COLOURS = {"black": (0.005, 0.005, 0.005), "brown": (0.12, 0.04, 0.015), "red": (0.45, 0.02, 0.02),
           "orange": (0.7, 0.18, 0.02), "yellow": (0.75, 0.6, 0.02), "green": (0.03, 0.25, 0.04),
           "blue": (0.02, 0.06, 0.4), "violet": (0.2, 0.04, 0.3), "grey": (0.25, 0.25, 0.25),
           "white": (0.75, 0.75, 0.72), "gold": (0.55, 0.38, 0.1)}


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
    m["trace"] = mask_material("trace", (0.03, 0.2, 0.03), (0.06, 0.26, 0.04))
    m["tin"] = tin_material()
    m["solder"] = tin_material("solder", (0.75, 0.75, 0.73), 0.25)
    m["epoxy"] = epoxy_material()
    m["etch"] = ink_material("etched marking", (0.35, 0.35, 0.33), 0.7, 0.35)
    m["silk"] = ink_material("silkscreen", (0.78, 0.78, 0.74), 0.6, 0.3)
    m["white print"] = ink_material("white print", (0.72, 0.72, 0.7), 0.5, 0.25)
    m["dark print"] = ink_material("dark print", (0.03, 0.03, 0.03), 0.5, 0.1)
    m["sleeve"] = sleeve_material()
    m["aluminium"] = aluminium_material("aluminium", (0.8, 0.8, 0.82), 0.42)
    m["can"] = aluminium_material("crystal can", (0.85, 0.84, 0.8), 0.18, brushed=False)
    m["anodised"] = aluminium_material("anodised", (0.12, 0.12, 0.13), 0.4, brushed=True)
    m["vent"] = dark_material("vent", (0.12, 0.12, 0.12))
    m["ceramic"] = ceramic_material()
    m["resistor top"] = plastic_material("resistor top", [(0.015, 0.015, 0.015), (0.025, 0.022, 0.02)], 0.5)
    m["film"] = plastic_material("film", [(0.75, 0.55, 0.05), (0.55, 0.04, 0.03), (0.7, 0.7, 0.65),
                                          (0.05, 0.12, 0.5)], 0.35)
    m["ferrite"] = plastic_material("ferrite", [(0.08, 0.08, 0.085), (0.12, 0.115, 0.11)], 0.7, specks=0.15)
    m["hole"] = dark_material()
    m["dimple"] = dark_material("dimple", (0.03, 0.03, 0.035))
    return m


def build_board(m):
    bm = bmesh.new()
    box(bm, (0, 60, -0.8), (400, 420, 1.6))
    bm_to_object(bm, "board", [m["board"]])


def populate(rng, m):
    grid = Grid()
    router = Router(grid, rng)
    parts = Parts(rng, grid, router, m)
    marks = list(MARKINGS)
    rng.shuffle(marks)

    def mark():
        marks.append(marks.pop(0))
        return marks[-1]

    # The near rows, as in a street: hand placed.
    near = [
        lambda: parts.ic(-10.5, 4.0, 10.3, 7.5, 1.9, 8, 1.27, 0, "74HC04\n8925"),
        lambda: parts.can(4.0, 8.5, 5.0, 6.5),
        lambda: parts.ic(12.5, 5.5, 8.6, 6.0, 1.6, 7, 1.27, 0, "LM358\n9714"),
        lambda: parts.axial(2.5, -1.5, 0.0, resistor_bands(rng), (0.55, 0.45, 0.3)),
        lambda: parts.can(-19.0, 13.8, 6.3, 8.0),
        lambda: parts.ic(-3.5, 17.0, 8.0, 8.0, 1.8, 4, 1.27, math.pi / 2, "NE555\n9762"),
        lambda: parts.ic(9.5, 18.0, 9.9, 6.6, 1.8, 7, 1.27, math.pi / 2, "74HC04\n8874"),
        lambda: parts.ic(24.0, 19.0, 12.0, 12.0, 1.5, 11, 0.8, 0, "74HC04\n8917", quad=True),
        lambda: parts.ic(-25.0, 23.5, 15.0, 7.5, 2.0, 12, 1.27, 0, "27C256\n9387"),
        lambda: parts.axial(-14.0, 31.5, 0.0, resistor_bands(rng), (0.18, 0.32, 0.55)),
        lambda: parts.heatsink(-9.0, 60.0, 0.0),
        lambda: parts.film(15.0, 56.0, 0.0, "MKT 100n\n63V"),
        lambda: parts.ic(-1.0, 34.5, 10.3, 7.5, 1.9, 8, 1.27, 0, "62256\n9606"),
        lambda: parts.crystal(-3.0, 25.5, 0.0, "16.000"),
        lambda: parts.ic(30.0, 33.0, 12.0, 7.5, 2.0, 8, 1.27, 0, "AT28C64\n9811"),
        lambda: parts.inductor(-30.0, 9.0, 6.0),
    ]
    for i, place in enumerate(near):
        if not place():
            print("circuitboard: near part %d has no room" % i)
    # Further back, at random: a city of parts.
    kinds = ["ic"] * 8 + ["chip"] * 9 + ["can"] * 2 + ["axial"] * 3 + ["film", "inductor", "crystal"]
    tries = 0
    while tries < 2600:
        tries += 1
        y = rng.uniform(-4.0, 95.0)
        spread = 14.0 + max(0.0, y) * 0.75
        x = rng.uniform(-spread, spread)
        k = rng.choice(kinds)
        rot = rng.choice((0.0, math.pi / 2))
        if k == "ic":
            pins = rng.choice((4, 7, 8, 8, 10, 14))
            parts.ic(x, y, pins * 1.27 + 0.6, rng.choice((3.9, 5.3, 7.5)), rng.uniform(1.4, 2.1), pins, 1.27, rot,
                     mark(), fan=y < 70)
        elif k == "chip":
            parts.chip(x, y, rot, rng.choice("CCR"))
        elif k == "can":
            d = rng.choice((4.0, 5.0, 6.3, 8.0))
            parts.can(x, y, d, d * rng.uniform(1.0, 1.6))
        elif k == "axial":
            parts.axial(x, y, rot, resistor_bands(rng), rng.choice(((0.55, 0.45, 0.3), (0.18, 0.32, 0.55),
                                                                   (0.5, 0.35, 0.25))))
        elif k == "film":
            parts.film(x, y, rot, rng.choice(("MKT 100n\n63V", "MKS 47n\n100V", "WIMA 1u\n50V")))
        elif k == "inductor":
            parts.inductor(x, y, rng.choice((4.0, 5.0, 6.0)))
        else:
            parts.crystal(x, y, rot, rng.choice(("8.000", "4.9152", "12.000")))
    router.route_all()
    # Free streets of traces between the parts, ending in vias.
    for _ in range(500):
        y = rng.uniform(-4.0, 80.0)
        spread = 14.0 + max(0.0, y) * 0.75
        x = rng.uniform(-spread, spread)
        d = rng.randrange(8)
        n = rng.randint(2, 6)
        side = (d + 2) % 8
        dx, dy = DIRS[side]
        step = 3 if d % 2 == 0 else 2
        turn = rng.choice((-1, 1))
        l1, l2, l3 = rng.randint(10, 60), rng.randint(4, 30), rng.randint(10, 60)
        for k in range(n):
            sx, sy = x + dx * k * step * CELL, y + dy * k * step * CELL
            router.route(sx, sy, [(d, l1 + k * step * (turn if turn > 0 else 0)), (d + turn, l2),
                                  (d, l3)], width=rng.choice((0.22, 0.22, 0.3, 0.5)))
    # Stitching vias in the free spaces between the traces.
    for _ in range(900):
        y = rng.uniform(-4.0, 80.0)
        spread = 14.0 + max(0.0, y) * 0.75
        x = rng.uniform(-spread, spread)
        c = grid.cell(x, y)
        if grid.free(c, -5, 3):
            router.vias.append(grid.pos(c))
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
    for (vx, vy) in router.vias:
        r = rng.choice((0.3, 0.35, 0.35, 0.45))
        lathe(bm, [(r * 0.45, -0.1), (r * 0.45, 0.035), (r, 0.035), (r, 0.0)], 20, Matrix.Translation((vx, vy, 0)),
              close=False)
        cylinder(holes, r * 0.46, r * 0.46, 0.02, 12, Matrix.Translation((vx, vy, -0.09)))
    bm_to_object(bm, "vias", [m["tin"]], smooth=True)
    bm_to_object(holes, "via holes", [m["hole"]])


def build_lights(scene):
    # The warm light beyond the far end of the board: it glows yellow in
    # the gloss of the mask at the top of the picture and rakes across the
    # parts.
    light = bpy.data.lights.new("far light", "AREA")
    light.shape, light.size, light.size_y = "RECTANGLE", 420.0, 90.0
    light.energy, light.color = 2.8e6, (1.0, 0.7, 0.2)
    target = Vector((0, 40, 0))
    at = Vector((10, 230, 45))
    ob = add_object("far light", light, location=at)
    ob.rotation_euler = (target - at).to_track_quat("-Z", "Y").to_euler()
    # The key: a soft light high on the right, its shadows falling
    # towards the lower left.
    light = bpy.data.lights.new("key", "AREA")
    light.shape, light.size = "DISK", 60.0
    light.energy, light.color = 1.8e5, (1.0, 0.9, 0.72)
    target = Vector((0, 30, 0))
    at = Vector((45, 45, 120))
    ob = add_object("key", light, location=at)
    ob.rotation_euler = (target - at).to_track_quat("-Z", "Y").to_euler()
    # A soft box above and behind the camera.
    light = bpy.data.lights.new("fill", "AREA")
    light.shape, light.size, light.size_y = "RECTANGLE", 70.0, 50.0
    light.energy, light.color = 2.5e4, (0.92, 0.95, 1.0)
    target = Vector((0, 20, 0))
    at = Vector((-30, -45, 70))
    ob = add_object("fill", light, location=at)
    ob.rotation_euler = (target - at).to_track_quat("-Z", "Y").to_euler()
    ob.visible_camera = False
    bg = scene.world.node_tree.nodes["Background"]
    bg.inputs[0].default_value = (0.55, 0.45, 0.25, 1.0)
    bg.inputs[1].default_value = 0.08


def build_camera(scene):
    cam = bpy.data.cameras.new("camera")
    cam.lens = 35.0
    cam.sensor_fit, cam.sensor_width = "HORIZONTAL", 36.0
    cam.dof.use_dof = True
    cam.dof.focus_distance = 40.0
    cam.dof.aperture_fstop = 0.05  # f/50 at this scale (units are mm)
    cam.dof.aperture_blades = 6
    ob = add_object("camera", cam, location=(0.0, -22.0, 24.0), rotation=(math.radians(58.5), 0, 0))
    scene.camera = ob


def main():
    opts = common.options(samples=36)
    scene = common.empty_scene(SEED)
    rng = random.Random(SEED)
    m = materials()
    build_board(m)
    populate(rng, m)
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
