# SPDX-FileCopyrightText: The Wuppdix developers
#
# SPDX-License-Identifier: MIT

"""The Fisch playfield: a coral reef in blue water, tropical fish and a diver.

Seen from low over the reef through a 30 mm lens, looking a little upwards
into open water: boulders grown over with branching staghorn, brain and
table corals, tube sponges, sea fans and an anemone in the foreground; reef
fish of several kinds about the corals, a school of fusiliers far off, and a
scuba diver swimming across above, trailing bubbles.

The water is a volume that scatters and absorbs (red first), so distance
turns everything blue. The sun shines through a layer just under the surface
that passes light in patches, which draws the shafts through the water and
the caustics on the reef. A pair of strobes at the camera bring back the
colours of the near corals and fish, as an underwater photographer's would.

    blender -b --factory-startup -noaudio --python tools/scenes/reef.py -- \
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
from common import add_object, bm_to_object, lathe, remesh  # noqa: E402

SEED = 2323

SURFACE_Z = 9.0       # the water surface; the sea floor is about z = 0
CAM_LOC = Vector((0.0, -9.0, 1.25))
CAM_PITCH = math.radians(7.0)
LENS = 30.0
ASPECT = 4.0 / 3.0


# --- Node helpers -----------------------------------------------------------

class Shader(common.Shader):
    """The common node calls, and a smooth mapping."""

    def remap(self, value, a, b, c=0.0, d=1.0):
        """value mapped from [a, b] to [c, d], clamped, smoothly."""
        return self.node("MapRange", value, a, b, c, d, interpolation_type="SMOOTHSTEP").outputs[0]


def band(s, v, centre, half, soft):
    """1 where |v - centre| < half, falling to 0 over `soft`."""
    d = s.math("ABSOLUTE", s.math("SUBTRACT", v, centre))
    return s.remap(d, half + soft, half, 0.0, 1.0)


# --- Mesh helpers -----------------------------------------------------------

def frame_at(t, prev=None):
    """A normal perpendicular to the tangent t, carried along from prev."""
    ref = prev if prev is not None else (Vector((0, 0, 1)) if abs(t.z) < 0.9 else Vector((1, 0, 0)))
    n = ref - t * ref.dot(t)
    if n.length < 1e-6:
        n = Vector((1, 0, 0)) - t * t.x
    return n.normalized()


def tube(bm, pts, radii, segs=8, cap0=True, cap1=True, values=None, layer=None, mat=0):
    """A tube through the points; radii are numbers or (across, up) pairs.
    Returns its rings of vertices."""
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
            v = bm.verts.new(p + bi * (math.cos(a) * ra) + nrm * (math.sin(a) * rb))
            if layer is not None:
                v[layer] = values[i]
            ring.append(v)
        rings.append(ring)
    for r0, r1 in zip(rings, rings[1:]):
        for k in range(segs):
            f = bm.faces.new((r0[k], r0[(k + 1) % segs], r1[(k + 1) % segs], r1[k]))
            f.material_index = mat
    if cap0:
        bm.faces.new(list(reversed(rings[0]))).material_index = mat
    if cap1:
        bm.faces.new(rings[-1]).material_index = mat
    return rings


def sheet(bm, rows, mat=0):
    """A grid of quads through rows of points (each row the same length)."""
    vs = [[bm.verts.new(p) for p in row] for row in rows]
    for r0, r1 in zip(vs, vs[1:]):
        for k in range(len(r0) - 1):
            bm.faces.new((r0[k], r0[k + 1], r1[k + 1], r1[k])).material_index = mat
    return vs


def smoothstep(a, b, x):
    t = min(1.0, max(0.0, (x - a) / (b - a)))
    return t * t * (3 - 2 * t)


# --- The camera and places in its view --------------------------------------

def camera_matrix():
    return Matrix.Translation(CAM_LOC) @ Euler((math.pi / 2 + CAM_PITCH, 0.0, 0.0)).to_matrix().to_4x4()


def view_point(sx, sy, depth):
    """The point at depth metres in front of the camera that the picture
    shows at (sx, sy), each from -1 (left, bottom) to 1 (right, top)."""
    th = 18.0 / LENS
    tv = th / ASPECT
    return camera_matrix() @ Vector((sx * th * depth, sy * tv * depth, -depth))


def build_camera():
    cam = bpy.data.cameras.new("camera")
    cam.lens = LENS
    cam.sensor_fit, cam.sensor_width = "HORIZONTAL", 36.0
    cam.dof.use_dof = True
    cam.dof.focus_distance = 8.5
    cam.dof.aperture_fstop = 4.0
    cam.dof.aperture_blades = 6
    cam.clip_end = 300.0
    ob = add_object("camera", cam, location=CAM_LOC, rotation=(math.pi / 2 + CAM_PITCH, 0.0, 0.0))
    bpy.context.scene.camera = ob


# --- Water and light ---------------------------------------------------------

def build_water(scene):
    """The world above, the water's volume, the surface seen from below and
    the layer under it that breaks the sunlight into shafts."""
    # The sky over the water: light from above only, so that its
    # importance map sends the water's samples upwards.
    tree = scene.world.node_tree
    bg = tree.nodes["Background"]
    bg.inputs[0].default_value = (0.45, 0.7, 1.0, 1.0)
    up = tree.nodes.new("ShaderNodeSeparateXYZ")
    tree.links.new(tree.nodes.new("ShaderNodeTexCoord").outputs["Generated"], up.inputs[0])
    fall = tree.nodes.new("ShaderNodeMapRange")
    fall.interpolation_type = "SMOOTHSTEP"
    tree.links.new(up.outputs[2], fall.inputs[0])
    fall.inputs[1].default_value, fall.inputs[2].default_value = 0.1, 0.9
    fall.inputs[3].default_value, fall.inputs[4].default_value = 0.0, 0.6
    tree.links.new(fall.outputs[0], bg.inputs[1])
    scene.world.cycles.sampling_method = "MANUAL"
    scene.world.cycles.sample_map_resolution = 256
    # The water: scattering forwards, absorbing red most.
    w = Shader("water")
    scatter = w.node("VolumeScatter", (0.25, 0.56, 1.0), 0.045, Anisotropy=0.8)
    absorb = w.node("VolumeAbsorption", (0.85, 0.945, 0.975), 1.0)
    w.output(None, volume=w.node("AddShader", scatter, absorb))
    w.mat.cycles.volume_sampling = "DISTANCE"
    w.mat.cycles.homogeneous_volume = True
    bm = bmesh.new()
    bmesh.ops.create_cube(bm, size=1.0)
    box = bm_to_object(bm, "water", [w.mat], smooth=False, normals=True,
                       location=(0.0, 20.0, (SURFACE_Z - 3.0) / 2), scale=(160.0, 160.0, SURFACE_Z + 3.0))
    box.visible_shadow = True
    # The surface from below: bright, rippled, mostly mirroring the water.
    s = Shader("surface")
    obj = s.node("TexCoord").outputs["Object"]
    warp = s.node("TexNoise", obj, Scale=0.15, Detail=3).outputs["Color"]
    cells = s.node("TexVoronoi", s.mix(0.4, obj, warp, "LINEAR_LIGHT"), Scale=0.9,
                   feature="SMOOTH_F1", Smoothness=0.6).outputs["Distance"]
    ripple = s.node("TexNoise", s.node("Mapping", obj, Scale=(1.0, 2.5, 1.0)).outputs[0], Scale=0.6,
                    Detail=6).outputs["Fac"]
    glow = s.math("ADD", s.math("MULTIPLY", s.remap(cells, 0.1, 0.7, 1.0, 0.2), 0.7), ripple)
    col = s.ramp(glow, [(0.35, (0.08, 0.35, 0.6)), (0.75, (0.5, 0.85, 1.0)), (1.0, (0.85, 1.0, 1.0))])
    # Only the camera and reflections see it: the light it stands for
    # comes from the sun and the sky, which the renderer samples far better.
    # Far off, the surface is seen at a grazing angle and mirrors the deep
    # water below it, so it darkens with the distance.
    path = s.node("LightPath")
    near = s.remap(path.outputs["Ray Length"], 32.0, 16.0)
    em = s.node("Emission", col, s.math("MULTIPLY", near, 6.0))
    seen = s.math("MAXIMUM", path.outputs["Is Camera Ray"], path.outputs["Is Glossy Ray"])
    s.output(s.node("MixShader", seen, s.node("BsdfTransparent"), em))
    s.mat.cycles.sample_as_light = False
    bm = bmesh.new()
    bmesh.ops.create_grid(bm, x_segments=1, y_segments=1, size=150.0)
    ob = bm_to_object(bm, "surface", [s.mat], location=(0.0, 20.0, SURFACE_Z - 0.05))
    ob.visible_diffuse = ob.visible_glossy = ob.visible_transmission = False
    ob.visible_volume_scatter = ob.visible_shadow = False
    # Under the surface the waves focus the sunlight into patches: a layer
    # that lets light through in broad bands and a finer net of caustics.
    g = Shader("caustics")
    obj = g.node("TexCoord").outputs["Object"]
    stretch = g.node("Mapping", obj, Scale=(1.0, 0.45, 1.0), Rotation=(0.0, 0.0, 0.5)).outputs[0]
    broad = g.node("TexNoise", stretch, Scale=0.35, Detail=2, Roughness=0.4).outputs["Fac"]
    shafts = g.remap(broad, 0.56, 0.63, 0.16, 1.0)
    wobble = g.node("TexNoise", obj, Scale=0.6, Detail=2).outputs["Color"]
    net = g.node("TexVoronoi", g.mix(0.3, obj, wobble, "LINEAR_LIGHT"), Scale=1.6,
                 feature="DISTANCE_TO_EDGE").outputs["Distance"]
    fine = g.remap(net, 0.0, 0.12, 1.0, 0.45)
    through = g.math("MULTIPLY", shafts, fine)
    # Far from the camera the shafts would only add up to noise: there the
    # layer passes an even share of the light.
    ox, oy, _ = g.xyz(obj)
    dy = g.math("ADD", oy, 20.0 - CAM_LOC.y)
    far = g.remap(g.math("SQRT", g.math("ADD", g.math("MULTIPLY", ox, ox), g.math("MULTIPLY", dy, dy))), 35.0, 55.0)
    through = g.node("MapRange", far, 0.0, 1.0, through, 0.3).outputs[0]
    col = g.node("CombineXYZ", through, through, through)
    g.output(g.node("BsdfTransparent", col))
    bm = bmesh.new()
    bmesh.ops.create_grid(bm, x_segments=1, y_segments=1, size=150.0)
    ob = bm_to_object(bm, "caustic layer", [g.mat], location=(0.0, 20.0, SURFACE_Z - 0.4))
    ob.visible_camera = False
    ob.visible_diffuse = ob.visible_glossy = ob.visible_transmission = False
    ob.visible_volume_scatter = False


def build_lights():
    # The sun, high and beyond the reef, so its shafts slant towards the
    # camera and glow in the forward-scattering water.
    sun = bpy.data.lights.new("sun", "SUN")
    sun.energy, sun.angle, sun.color = 80.0, math.radians(1.5), (1.0, 0.97, 0.9)
    d = Vector((0.25, -0.65, -1.0)).normalized()
    add_object("sun", sun, rotation=d.to_track_quat("-Z", "Y").to_euler())
    # Two strobes beside the camera, aimed at the reef before it.
    # The one on the left is turned up towards the diver.
    for sx, target, power, spread in ((-1, view_point(-0.05, 0.42, 6.0), 500.0, 50.0),
                                      (1, view_point(0.0, -0.5, 5.5), 220.0, 180.0)):
        light = bpy.data.lights.new("strobe", "AREA")
        light.shape, light.size = "DISK", 0.25
        light.spread = math.radians(spread)
        light.energy, light.color = power, (1.0, 0.93, 0.85)
        at = CAM_LOC + Vector((sx * 0.7, 0.2, 0.35))
        ob = add_object("strobe", light, location=at,
                        rotation=(target - at).to_track_quat("-Z", "Y").to_euler())
        ob.visible_volume_scatter = False


# --- The sea floor and the rocks ---------------------------------------------

def sand_material():
    s = Shader("sand")
    obj = s.node("TexCoord").outputs["Object"]
    warp = s.node("TexNoise", obj, Scale=0.4, Detail=3).outputs["Fac"]
    ripples = s.node("TexWave", s.node("Mapping", s.mix(0.25, obj, warp, "LINEAR_LIGHT"),
                                       Rotation=(0, 0, 0.4)).outputs[0],
                     wave_type="BANDS", Scale=1.6, Distortion=3.0, Detail=2).outputs["Fac"]
    grains = s.node("TexNoise", obj, Scale=300.0, Detail=2).outputs["Fac"]
    patches = s.node("TexNoise", obj, Scale=0.6, Detail=4).outputs["Fac"]
    col = s.ramp(patches, [(0.3, (0.25, 0.23, 0.19)), (0.7, (0.5, 0.47, 0.4))])
    col = s.mix(s.math("MULTIPLY", grains, 0.3), col, (0.3, 0.27, 0.2))
    height = s.math("ADD", ripples, s.math("MULTIPLY", grains, 0.15))
    return s.output(s.node("BsdfPrincipled", **{"Base Color": col, "Roughness": 0.95,
                                                 "Normal": s.bump(height, 0.5, 0.02)}))


def build_floor():
    bm = bmesh.new()
    bmesh.ops.create_grid(bm, x_segments=90, y_segments=90, size=60.0)
    for v in bm.verts:
        x, y, _ = v.co
        z = 0.5 * noise.fractal(Vector((x * 0.06, y * 0.06, 0.5)), 0.8, 2.0, 4)
        z -= 0.06 * max(0.0, y - 10.0)  # the reef falls away into the deep
        v.co.z = z
    bm_to_object(bm, "floor", [sand_material()], location=(0.0, 40.0, 0.0))


def rock_material():
    """Reef rock: old coral limestone grown over with coralline algae and
    turf, per-rock colour from the object's random value."""
    s = Shader("rock")
    obj = s.node("TexCoord").outputs["Object"]
    rnd = s.node("ObjectInfo").outputs["Random"]
    n1 = s.node("TexNoise", obj, Scale=3.0, Detail=6, Roughness=0.65).outputs["Fac"]
    n2 = s.node("TexNoise", obj, Scale=18.0, Detail=4).outputs["Fac"]
    pits = s.node("TexVoronoi", obj, Scale=30.0).outputs["Distance"]
    algae = s.remap(s.math("ADD", n1, s.math("MULTIPLY", rnd, 0.3)), 0.58, 0.66)
    base = s.ramp(n2, [(0.2, (0.08, 0.07, 0.06)), (0.8, (0.25, 0.22, 0.18))])
    pink = s.mix(rnd, (0.4, 0.12, 0.2), (0.35, 0.18, 0.32))
    col = s.mix(algae, base, pink)
    turf = s.remap(s.node("TexNoise", obj, Scale=6.0, Detail=4).outputs["Fac"], 0.55, 0.7)
    col = s.mix(s.math("MULTIPLY", turf, 0.8), col, (0.1, 0.12, 0.04))
    col = s.mix(s.math("POWER", s.math("SUBTRACT", 1.0, pits), 8.0), col, (0.03, 0.03, 0.03))
    height = s.math("ADD", s.math("MULTIPLY", pits, 0.6), s.math("MULTIPLY", n2, 0.6))
    return s.output(s.node("BsdfPrincipled", **{"Base Color": col, "Roughness": 0.9,
                                                 "Normal": s.bump(height, 0.7, 0.02)}))


def rock(rng, at, size, material, subdiv=4):
    bm = bmesh.new()
    bmesh.ops.create_icosphere(bm, subdivisions=subdiv, radius=1.0)
    off = Vector((rng.uniform(0, 50), rng.uniform(0, 50), rng.uniform(0, 50)))
    sx, sy, sz = size
    for v in bm.verts:
        p = v.co.copy()
        k = 1.0 + 0.35 * noise.fractal(p * 1.3 + off, 0.7, 2.1, 5)
        p *= k
        if p.z < -0.3:  # sunk into the sand
            p.z = -0.3 + (p.z + 0.3) * 0.3
        v.co = Vector((p.x * sx, p.y * sy, p.z * sz))
    ob = bm_to_object(bm, "rock", [material], location=at, rotation=(0, 0, rng.uniform(0, 6.3)))
    return ob


# --- Corals ------------------------------------------------------------------

def coral_material(name, base, tip, rough=0.6, pores=90.0):
    """A coral's living tissue: its colour runs from `base` to `tip` with the
    attribute "grow" (0 at the base, 1 at the growing tips), with polyps."""
    s = Shader(name)
    obj = s.node("TexCoord").outputs["Object"]
    rnd = s.node("ObjectInfo").outputs["Random"]
    grow = s.attr("grow", "Fac")
    polyps = s.node("TexVoronoi", obj, Scale=pores).outputs["Distance"]
    mottle = s.node("TexNoise", obj, Scale=12.0, Detail=4).outputs["Fac"]
    col = s.mix(s.remap(grow, 0.55, 1.0), base, tip)
    col = s.mix(s.math("MULTIPLY", s.math("SUBTRACT", mottle, 0.3), 0.6), col,
                tuple(c * 0.55 for c in base))
    col = s.node("HueSaturation", Hue=s.math("ADD", 0.47, s.math("MULTIPLY", rnd, 0.06)), Saturation=1.0,
                 Value=s.math("ADD", 0.85, s.math("MULTIPLY", rnd, 0.3)), Color=col).outputs[0]
    bsdf = s.node("BsdfPrincipled", **{"Base Color": col, "Roughness": rough, "Subsurface": 0.0,
                                        "Sheen": 0.4,
                                        "Normal": s.bump(s.math("SUBTRACT", 1.0, polyps), 0.6, 0.003)})
    glow = s.node("BsdfTranslucent", s.mix(0.5, col, (0.2, 0.2, 0.2), "MULTIPLY"))
    return s.output(s.node("MixShader", 0.12, bsdf, glow))


def staghorn(rng, at, size, material, depth=4):
    """A branching coral: antler-like branches forking from a base."""
    bm = bmesh.new()
    layer = bm.verts.layers.float.new("grow")
    starts = []
    for _ in range(rng.randint(3, 5)):
        a = rng.uniform(0, 2 * math.pi)
        d = Vector((math.cos(a) * 0.5, math.sin(a) * 0.5, 1.0)).normalized()
        starts.append((Vector((math.cos(a), math.sin(a), 0)) * size * 0.08, d, size * 0.055, 0))
    stack = starts
    while stack:
        pos, d, r, level = stack.pop()
        length = size * rng.uniform(0.22, 0.34) * (0.82 ** level)
        bend = Vector((rng.gauss(0, 0.25), rng.gauss(0, 0.25), rng.uniform(0.05, 0.2)))
        pts, radii, grows = [], [], []
        steps = 4
        tip_r = r * 0.78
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
        tube(bm, pts, radii, segs=8, cap0=True, cap1=True, values=grows, layer=layer)
        if not last:
            for _ in range(rng.choice((2, 2, 3))):
                axis = dd.orthogonal().normalized()
                q = Matrix.Rotation(rng.uniform(0, 2 * math.pi), 3, dd) @ axis
                nd = (dd + q * rng.uniform(0.45, 0.9)).normalized()
                nd = (nd + Vector((0, 0, 0.25))).normalized()
                stack.append((pts[-1] - dd * tip_r * 0.5, nd, tip_r * rng.uniform(0.8, 0.95), level + 1))
    return bm_to_object(bm, "staghorn", [material], location=at, rotation=(0, 0, rng.uniform(0, 6.3)))


def brain_material():
    s = Shader("brain coral")
    obj = s.node("TexCoord").outputs["Object"]
    rnd = s.node("ObjectInfo").outputs["Random"]
    ridge = s.attr("ridge", "Fac")
    mottle = s.node("TexNoise", obj, Scale=2.0, Detail=4).outputs["Fac"]
    valley_col = s.mix(rnd, (0.06, 0.08, 0.03), (0.1, 0.05, 0.03))
    ridge_col = s.mix(rnd, (0.7, 0.6, 0.3), (0.6, 0.45, 0.32))
    ridge_col = s.mix(s.math("MULTIPLY", mottle, 0.5), ridge_col, (0.4, 0.5, 0.3))
    col = s.mix(s.remap(ridge, 0.2, 0.7), valley_col, ridge_col)
    fine = s.node("TexNoise", obj, Scale=120.0, Detail=2).outputs["Fac"]
    bsdf = s.node("BsdfPrincipled", **{"Base Color": col, "Roughness": 0.55, "Sheen": 0.3,
                                        "Normal": s.bump(fine, 0.25, 0.002)})
    return s.output(bsdf)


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
        ridge = 0.5 + 0.5 * math.cos(2 * math.pi * 3.0 * g)
        ridge = smoothstep(0.15, 0.85, ridge)
        v[layer] = ridge
        r = radius * lobe * (1.0 + 0.045 * ridge)
        q = p * r
        q.z *= squash
        if q.z < -0.05 * radius:
            q.z = -0.05 * radius - (-(q.z) - 0.05 * radius) * 0.2
        v.co = q
    return bm_to_object(bm, "brain coral", [material], location=at, rotation=(0, 0, rng.uniform(0, 6.3)))


def table_coral(rng, at, radius, material):
    """A table coral: a flat ragged plate on a short stalk."""
    bm = bmesh.new()
    layer = bm.verts.layers.float.new("grow")
    h = radius * 0.45
    prof = [(radius * 0.12, 0.0), (radius * 0.1, h * 0.5), (radius * 0.16, h * 0.85), (radius * 0.5, h * 0.95),
            (radius * 0.85, h * 1.0), (radius * 1.0, h * 1.05), (radius * 1.02, h * 1.12), (radius * 0.8, h * 1.13),
            (radius * 0.4, h * 1.1), (0.0, h * 1.11)]
    off = rng.uniform(0, 50)
    rings = lathe(bm, prof, 64, wobble=lambda a, z: 1.0 + (0.18 * noise.noise(Vector((math.cos(a) * 2 + off,
                                                                                      math.sin(a) * 2, 0.3)))
                                                           if z > h * 0.9 else 0.0))
    for i, ring in enumerate(rings):
        for v in ring:
            v[layer] = 0.3 + 0.7 * (i / (len(rings) - 1))
            v.co.z += 0.06 * radius * noise.noise(v.co * 3.0 / radius + Vector((off, 0, 0)))
    return bm_to_object(bm, "table coral", [material], normals=True, location=at,
                        rotation=(rng.uniform(-0.1, 0.1), rng.uniform(-0.1, 0.1), 0))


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


def tube_sponges(rng, at, size, material):
    bm = bmesh.new()
    for i in range(rng.randint(3, 6)):
        r = size * rng.uniform(0.07, 0.12)
        h = size * rng.uniform(0.4, 1.0)
        lean = Vector((rng.uniform(-0.2, 0.2), rng.uniform(-0.2, 0.2)))
        base = Vector((rng.uniform(-1, 1), rng.uniform(-1, 1), 0)) * size * 0.12
        off = rng.uniform(0, 50)
        prof = [(r * 0.8, -0.05), (r * 0.9, h * 0.2), (r, h * 0.6), (r * 1.15, h * 0.97), (r * 1.12, h),
                (r * 0.8, h * 0.99), (r * 0.72, h * 0.7), (r * 0.1, h * 0.45)]
        m = Matrix.Translation(base) @ Matrix(((1, 0, lean.x), (0, 1, lean.y), (0, 0, 1))).to_4x4()
        lathe(bm, prof, 20, m, wobble=lambda a, z, o=off: 1.0 + 0.08 * noise.noise(Vector((math.cos(a), math.sin(a),
                                                                                             z * 6 + o))))
    return bm_to_object(bm, "tube sponges", [material], location=at, rotation=(0, 0, rng.uniform(0, 6.3)))


def fan_material():
    """A sea fan's net: a lattice of fine branches, purple, glowing where
    the light comes through it; the holes are open water."""
    s = Shader("sea fan")
    uv = s.node("TexCoord").outputs["UV"]
    rnd = s.node("ObjectInfo").outputs["Random"]
    warp = s.node("TexNoise", uv, Scale=3.0, Detail=2).outputs["Color"]
    cells = s.node("TexVoronoi", s.mix(0.15, uv, warp, "LINEAR_LIGHT"), Scale=28.0,
                   feature="DISTANCE_TO_EDGE", Randomness=0.9).outputs["Distance"]
    net = s.remap(cells, 0.13, 0.08, 0.0, 1.0)
    col = s.mix(rnd, (0.5, 0.06, 0.4), (0.7, 0.1, 0.2))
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
    for i in range(9):
        a = -spread * 0.9 + 1.8 * spread * i / 8 + rng.uniform(-0.08, 0.08)
        pts, radii, g = [], [], []
        for k in range(7):
            t = k / 6
            edge = size * (0.85 + 0.15 * math.cos(a * 1.2)) * 0.97
            rr = 0.06 * size + (edge - 0.06 * size) * t
            aa = a * (0.3 + 0.7 * t)
            x, z = math.sin(aa) * rr, math.cos(aa) * rr
            y = 0.06 * size * math.sin(x * 4.0 / size + off) * t
            pts.append(Vector((x, y, z)))
            radii.append(size * (0.013 - 0.009 * t))
            g.append(t)
        tube(bm, pts, radii, 6, values=g, layer=layer)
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
    "idol": dict(depth=0.85, flat=0.22, peak=0.4, root=0.13, snout=1.6, dorsal=(0.25, 0.75, 0.9, 1.2, "filament"),
                 anal=(0.5, 0.8, 0.35, 0.5, "front"), tail=("lunate", 0.26, 0.24), pect=0.15, eye=0.055),
    "anthias": dict(depth=0.34, flat=0.38, peak=0.36, root=0.14, snout=0.9, dorsal=(0.25, 0.88, 0.1, 0.3, "even"),
                    anal=(0.6, 0.88, 0.08, 0.3, "even"), tail=("fork", 0.4, 0.22), pect=0.18, eye=0.07),
    "chromis": dict(depth=0.42, flat=0.36, peak=0.36, root=0.16, snout=0.8, dorsal=(0.25, 0.88, 0.1, 0.3, "even"),
                    anal=(0.6, 0.88, 0.09, 0.3, "even"), tail=("fork", 0.35, 0.22), pect=0.17, eye=0.07),
    "fusilier": dict(depth=0.27, flat=0.45, peak=0.36, root=0.1, snout=0.9, dorsal=(0.3, 0.8, 0.06, 0.3, "even"),
                     anal=(0.6, 0.85, 0.05, 0.3, "even"), tail=("fork", 0.35, 0.2), pect=0.14, eye=0.06),
}


def fin_height(shape, t):
    if shape == "even":
        return math.sin(math.pi * min(1.0, t * 0.8 + 0.2)) ** 0.5 * (0.8 + 0.2 * t)
    if shape == "notched":  # a spiny part in front, a soft part behind
        return 0.55 + 0.45 * math.sin(math.pi * t) if t > 0.4 else 0.7 * math.sin(math.pi * (t / 0.4) * 0.9 + 0.1)
    if shape == "round":
        return math.sin(math.pi * t) ** 0.6
    if shape == "filament":  # the long trailing spine at the front
        return max(0.12, (1.0 - t) ** 2.2) * (1.0 if t > 0.02 else 0.6)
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

    def fin(rows):
        vs = sheet(bm, rows, mat=1)
        return vs

    steps = 10 if fine else 4
    # Dorsal and anal fins along the back and the belly, rooted in the body.
    for which, sign in (("dorsal", 1), ("anal", -1)):
        u0, u1, h, sweep, form = sp[which]
        h *= rng.uniform(0.9, 1.1)
        base, tip = [], []
        for i in range(steps + 1):
            t = i / steps
            u = u0 + (u1 - u0) * t
            z0 = centre(u) + sign * half_depth(u) * 0.8
            fh = h * fin_height(form, t)
            base.append(Vector((u, 0.0, z0)))
            tip.append(Vector((u + sweep * fh, 0.0, z0 + sign * (half_depth(u) * 0.2 + fh))))
        mid = [b.lerp(t_, 0.5) for b, t_ in zip(base, tip)]
        fin([base, mid, tip])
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
    fin([base, [b.lerp(t_, 0.5) for b, t_ in zip(base, tip)], tip])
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
            ln = pl * (0.6 + 0.4 * math.sin(math.pi * (0.3 + 0.7 * t)))
            base.append(Vector((u, side * b * 0.9, z)))
            tip.append(Vector((u + ln, side * (b + ln * 0.45), z - ln * 0.25 + 0.1 * ln * t)))
        fin([base, [b_.lerp(t_, 0.5) for b_, t_ in zip(base, tip)], tip])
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


def fish_material(name, body, fins, belly=None, rough=0.3):
    """A fish's skin: body(s, x, z, rnd) gives the pattern over the body in
    the fish's own coordinates (one unit from the nose to the tail's root),
    fins(s, x, z, rnd) that of the fins, which let some light through."""
    s = Shader(name)
    obj = s.node("TexCoord").outputs["Object"]
    x, y, z = s.xyz(obj)
    rnd = s.node("ObjectInfo").outputs["Random"]
    col = body(s, x, z, rnd)
    if belly is not None:
        col = s.mix(s.remap(z, 0.0, -0.22), col, belly)
    scales = s.node("TexVoronoi", s.node("Mapping", obj, Scale=(1.0, 1.6, 1.6)).outputs[0], Scale=55.0,
                    feature="F1").outputs["Distance"]
    mottle = s.node("TexNoise", obj, Scale=9.0, Detail=3).outputs["Fac"]
    col = s.mix(s.math("MULTIPLY", s.math("SUBTRACT", mottle, 0.35), 0.35), col, s.mix(0.5, col, (0.2, 0.2, 0.2),
                                                                                     "MULTIPLY"))
    bsdf = s.node("BsdfPrincipled", **{"Base Color": col, "Roughness": rough, "Specular": 0.5, "Clearcoat": 0.4,
                                        "Clearcoat Roughness": 0.15, "Normal": s.bump(scales, 0.25, 0.002)})
    body_mat = s.output(bsdf)
    f = Shader(name + " fins")
    obj = f.node("TexCoord").outputs["Object"]
    x, y, z = f.xyz(obj)
    rnd = f.node("ObjectInfo").outputs["Random"]
    col = fins(f, x, z, rnd)
    rays = f.node("TexWave", f.node("Mapping", obj, Scale=(1.0, 1.0, 0.6)).outputs[0], wave_type="RINGS",
                  Scale=22.0, Distortion=1.5).outputs["Fac"]
    col = f.mix(f.math("MULTIPLY", rays, 0.3), col, f.mix(0.5, col, (0.3, 0.3, 0.3), "MULTIPLY"))
    fb = f.node("BsdfPrincipled", **{"Base Color": col, "Roughness": 0.35})
    ft = f.node("BsdfTranslucent", col)
    mixed = f.node("MixShader", 0.45, fb, ft)
    fins_mat = f.output(f.node("MixShader", 0.82, f.node("BsdfTransparent"), mixed))
    return body_mat, fins_mat


def fish_materials():
    def solid(colour, var=(0.0, 0.0, 0.0)):
        return lambda s, x, z, rnd: s.mix(rnd, colour, tuple(c + d for c, d in zip(colour, var)))

    mats = {}
    # Yellow tang: bright yellow all over.
    mats["tang"] = fish_material("yellow tang", solid((0.95, 0.68, 0.02), (0.03, 0.08, 0.0)),
                                 solid((0.9, 0.62, 0.02)), belly=(1.0, 0.82, 0.25))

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

    mats["fusilier"] = fish_material("fusilier", fusilier_body, solid((0.7, 0.72, 0.6)), rough=0.25)
    iris = Shader("iris")
    iris.output(iris.node("BsdfPrincipled", **{"Base Color": (0.75, 0.6, 0.2), "Roughness": 0.3}))
    pupil = Shader("pupil")
    pupil.output(pupil.node("BsdfPrincipled", **{"Base Color": (0.005, 0.005, 0.005), "Roughness": 0.05,
                                                  "Clearcoat": 1.0}))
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
                                                 "Specular": 0.4, "Normal": s.bump(n, 0.3, 0.002)}))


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
    silver = s.node("AddShader", glossy, s.node("Emission", (0.7, 0.9, 1.0), 1.6))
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


def build_diver(rng, where, heading, roll):
    """A scuba diver swimming with a flutter kick, head first along -x, back
    up: wetsuit, hood, mask, regulator, a jacket with the tank on it and
    long fins. Returns the point of the regulator's exhaust."""
    V = Vector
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
    # Arms: the near one reaching forward, the far one bent under the chest.
    for sh, el, wr, hd in (((-0.42, -0.19, 0.02), (-0.62, -0.3, -0.16), (-0.86, -0.26, -0.27),
                            (-0.95, -0.24, -0.3)),
                           ((-0.42, 0.19, 0.02), (-0.48, 0.32, -0.2), (-0.7, 0.24, -0.3), (-0.79, 0.2, -0.32))):
        p, r = limb([V(sh), V(el), V(wr)], [0.07, 0.055, 0.042])
        tube(bm, p, r, 12)
        bmesh.ops.create_icosphere(bm, subdivisions=2, radius=1.0,
                                   matrix=Matrix.Translation(V(hd)) @ Matrix.Diagonal((0.07, 0.04, 0.05, 1)))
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

    # The jacket over the torso, the tank on the back with its valve, and
    # the hose to the regulator.
    bm = bmesh.new()
    tube(bm, [V((0.12, 0, 0.02)), V((-0.05, 0, 0.03)), V((-0.3, 0, 0.04)), V((-0.42, 0, 0.04))],
         [(0.18, 0.145), (0.175, 0.145), (0.215, 0.165), (0.2, 0.15)], 20)
    for sy in (-1, 1):  # shoulder straps
        tube(bm, [V((-0.3, sy * 0.12, 0.17)), V((-0.44, sy * 0.14, 0.14)), V((-0.5, sy * 0.15, 0.02)),
                  V((-0.42, sy * 0.14, -0.12))], [0.025] * 4, 6)
    jk = bm_to_object(bm, "jacket", [jacket])
    parts.append(jk)
    bm = bmesh.new()
    tank_r = 0.095
    lathe(bm, [(0.0, 0.0), (0.05, 0.005), (0.085, 0.025), (tank_r, 0.06), (tank_r, 0.56), (0.085, 0.6),
               (0.05, 0.625), (0.025, 0.635), (0.0, 0.64)], 32,
          Matrix.Translation(V((0.2, 0, 0.3))) @ Matrix.Rotation(-math.pi / 2, 4, "Y"))
    tank = bm_to_object(bm, "tank", [tank_paint])
    parts.append(tank)
    bm = bmesh.new()
    lathe(bm, [(0.025, 0.0), (0.025, 0.05), (0.035, 0.05), (0.035, 0.09), (0.0, 0.09)], 12,
          Matrix.Translation(V((-0.43, 0, 0.3))) @ Matrix.Rotation(-math.pi / 2, 4, "Y"))
    lathe(bm, [(0.03, 0.0), (0.03, 0.02), (0.0, 0.02)], 12,
          Matrix.Translation(V((-0.5, 0, 0.3))) @ Matrix.Rotation(math.pi / 2, 4, "X"))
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
    hose = [reg + V((0.02, 0.04, -0.02)), reg + V((0.1, 0.12, -0.04)), V((-0.55, 0.2, 0.0)), V((-0.52, 0.16, 0.22)),
            V((-0.5, 0.05, 0.3))]
    pts = []
    for i in range(len(hose) - 1):
        for k in range(5):
            pts.append(hose[i].lerp(hose[i + 1], k / 5))
    pts.append(hose[-1])
    tube(bm, pts, [0.014] * len(pts), 8)
    parts.append(bm_to_object(bm, "regulator", [black]))

    # Put the diver in place.
    rot = Euler((roll, math.radians(-6), heading))
    m = Matrix.Translation(where) @ rot.to_matrix().to_4x4()
    for p in parts:
        p.matrix_world = m @ p.matrix_world
    return m @ (reg + face * 0.04 + V((0.0, 0.04, 0.0)))


def build_bubbles(rng, start, material):
    bm = bmesh.new()
    p = start.copy()
    for i in range(22):
        p = p + Vector((rng.gauss(0.03, 0.05), rng.gauss(0.0, 0.04), rng.uniform(0.1, 0.25) * (1 + i * 0.03)))
        for _ in range(rng.randint(1, 4)):
            r = rng.uniform(0.012, 0.04) * (1 + i * 0.03)
            c = p + Vector((rng.gauss(0, 0.03), rng.gauss(0, 0.03), rng.gauss(0, 0.03)))
            bmesh.ops.create_icosphere(bm, subdivisions=2, radius=1.0,
                                       matrix=Matrix.Translation(c) @ Matrix.Diagonal((r, r, r * 0.7, 1)))
    ob = bm_to_object(bm, "bubbles", [material])
    ob.visible_shadow = False


# --- The reef ----------------------------------------------------------------

def build_reef(rng):
    rock_mat = rock_material()
    stag = [coral_material("staghorn brown", (0.38, 0.2, 0.07), (0.85, 0.7, 0.45)),
            coral_material("staghorn purple", (0.3, 0.12, 0.3), (0.75, 0.35, 0.85)),
            coral_material("staghorn green", (0.2, 0.28, 0.08), (0.45, 0.8, 0.35)),
            coral_material("staghorn pink", (0.45, 0.15, 0.15), (0.95, 0.55, 0.6))]
    table_mats = [coral_material("table coral", (0.4, 0.36, 0.22), (0.55, 0.55, 0.35), pores=140.0),
                  coral_material("table coral blue", (0.3, 0.35, 0.38), (0.45, 0.55, 0.65), pores=140.0)]
    brain = brain_material()
    sponges = [sponge_material("sponge purple", (0.4, 0.08, 0.45)),
               sponge_material("sponge orange", (0.85, 0.38, 0.06)),
               sponge_material("sponge yellow", (0.75, 0.62, 0.12))]
    fan_net = fan_material()
    fan_branch = coral_material("sea fan branches", (0.45, 0.05, 0.35), (0.6, 0.1, 0.45), rough=0.7)
    column = sponge_material("anemone column", (0.7, 0.25, 0.12))
    tentacles = coral_material("anemone tentacles", (0.75, 0.55, 0.45), (0.9, 0.75, 0.85), rough=0.45,
                               pores=300.0)

    # Boulders: a ridge across the foreground, higher at the sides; smaller
    # heads further off, fading into the blue.
    heads = []
    for sx, sy, d, w, h in ((-0.95, -0.55, 5.5, 1.5, 1.0), (-0.55, -0.8, 4.8, 1.1, 0.45), (-0.15, -0.95, 4.6, 1.0, 0.3),
                            (0.3, -0.9, 4.9, 1.1, 0.4), (0.75, -0.7, 5.2, 1.3, 0.7), (1.05, -0.45, 6.0, 1.4, 1.2),
                            (-0.75, -0.35, 8.5, 1.8, 1.1), (0.05, -0.45, 9.0, 1.6, 0.8), (0.55, -0.35, 9.5, 2.0, 1.0),
                            (-0.35, -0.2, 13.0, 2.2, 1.0), (0.4, -0.15, 15.0, 2.6, 1.2), (-1.1, -0.05, 14.0, 2.5, 1.6),
                            (1.2, 0.0, 16.0, 3.0, 1.8), (-0.1, 0.0, 22.0, 3.5, 1.5), (0.8, 0.05, 26.0, 4.0, 2.0),
                            (-0.8, 0.05, 28.0, 4.0, 2.2)):
        p = view_point(sx, sy, d)
        p.z = 0.0
        rock(rng, p, (w * rng.uniform(0.9, 1.1), w * 0.7, h), rock_mat, 4 if d < 12 else 3)
        heads.append((p, w, h, d))

    def top_of(p, w, h, fx, fy):
        """A point on the upper surface of a boulder, roughly."""
        q = p + Vector((fx * w * 0.6, fy * w * 0.4, 0.0))
        rr = min(1.0, math.hypot(fx * 0.6, fy * 0.6))
        q.z = h * math.sqrt(max(0.0, 1.0 - rr * rr)) * 0.85 - 0.05
        return q

    # Corals on the boulders.
    for i, (p, w, h, d) in enumerate(heads):
        far = d > 12
        n = 2 if far else 8
        for k in range(n):
            fx, fy = rng.uniform(-0.9, 0.9), rng.uniform(-0.6, 0.5)
            q = top_of(p, w, h, fx, fy)
            kind = rng.random()
            scale = 1.0 if not far else 1.8
            if kind < 0.3:
                staghorn(rng, q, rng.uniform(0.8, 1.3) * scale, rng.choice(stag), depth=4 if not far else 3)
            elif kind < 0.55:
                brain_coral(rng, q, rng.uniform(0.25, 0.42) * scale, brain, 6 if not far else 4)
            elif kind < 0.75:
                table_coral(rng, q, rng.uniform(0.35, 0.6) * scale, rng.choice(table_mats))
            else:
                tube_sponges(rng, q, rng.uniform(0.5, 0.9) * scale, rng.choice(sponges))
    # Smaller corals on the rubble between the boulders in front.
    for _ in range(14):
        q = view_point(rng.uniform(-1.1, 1.1), rng.uniform(-1.0, -0.75), rng.uniform(4.3, 6.5))
        q.z = -0.05
        kind = rng.random()
        if kind < 0.45:
            staghorn(rng, q, rng.uniform(0.6, 1.0), rng.choice(stag), depth=3)
        elif kind < 0.7:
            brain_coral(rng, q, rng.uniform(0.2, 0.35), brain, 5)
        else:
            tube_sponges(rng, q, rng.uniform(0.4, 0.7), rng.choice(sponges))
    # Sea fans at both sides, standing up into the water.
    for sx, d, size, face, z in ((-0.88, 6.6, 1.7, 0.2, 0.8), (0.92, 7.6, 1.9, -0.35, 0.9), (-0.3, 9.5, 1.2, 0.1, 0.4),
                                 (0.38, 12.0, 1.6, -0.1, 0.3)):
        p = view_point(sx, -0.5, d)
        p.z = z
        sea_fan(rng, p, size, fan_net, fan_branch, face)
    # A large brain coral and a bright tube sponge in the foreground.
    p = view_point(-0.32, -0.92, 5.0)
    p.z = 0.25
    brain_coral(rng, p, 0.55, brain, 7)
    p = view_point(0.55, -0.85, 5.4)
    p.z = 0.35
    tube_sponges(rng, p, 1.0, sponges[0])
    # The anemone with its clownfish, in front on the right.
    p = view_point(0.25, -0.86, 4.7)
    p.z = 0.35
    anemone(rng, p, 0.28, column, tentacles)
    return p


def build_fish(rng, mats, anemone_at):
    # Big, bright reef fish in the middle distance.
    for shape, sx, sy, d, ln, hd in (("tang", -0.72, -0.12, 4.8, 0.42, math.radians(18)),
                                     ("tang", 0.62, -0.42, 6.5, 0.36, math.radians(160)),
                                     ("bluetang", 0.6, 0.1, 5.0, 0.42, math.radians(195)),
                                     ("bluetang", -0.12, -0.28, 7.0, 0.38, math.radians(-15)),
                                     ("idol", 0.12, -0.05, 4.6, 0.36, math.radians(170)),
                                     ("idol", -0.45, -0.5, 6.5, 0.32, math.radians(-20))):
        place_fish(rng, shape, mats, view_point(sx, sy, d), ln, hd, pitch=rng.uniform(-0.1, 0.1))
    # A few more yellow tangs in a loose group on the right.
    for sx, sy, d in ((0.85, -0.1, 7.5), (0.75, -0.2, 8.5), (0.95, -0.25, 9.0)):
        place_fish(rng, "tang", mats, view_point(sx, sy, d), rng.uniform(0.3, 0.36),
                   math.radians(rng.uniform(150, 200)),
                   pitch=rng.uniform(-0.1, 0.1))
    # Two clownfish above their anemone.
    for dx, dz, hd in ((-0.18, 0.35, math.radians(200)), (0.15, 0.5, math.radians(-25))):
        place_fish(rng, "clown", mats, anemone_at + Vector((dx, -0.25, dz)), rng.uniform(0.11, 0.13), hd)
    # Anthias and chromis hovering over the corals in loose groups.
    for shape, n, sx0, sx1, d0, d1, ln in (("anthias", 22, -1.0, 0.1, 4.5, 9.0, 0.17),
                                           ("chromis", 18, 0.0, 1.0, 5.0, 10.0, 0.15)):
        for _ in range(n):
            d = rng.uniform(d0, d1)
            c = view_point(rng.uniform(sx0, sx1), rng.uniform(-0.5, 0.05), d)
            hd = rng.gauss(0.0 if rng.random() < 0.5 else math.pi, 0.4)
            place_fish(rng, shape, mats, c, ln * rng.uniform(0.8, 1.2), hd, pitch=rng.uniform(-0.2, 0.2))
    # A school of fusiliers far off, swimming together to the left.
    centre = view_point(0.45, 0.12, 20.0)
    for _ in range(110):
        off = Vector((rng.gauss(0, 2.2), rng.gauss(0, 1.4), rng.gauss(0, 0.6)))
        off.z *= 1.0 - min(0.6, abs(off.x) / 6)
        place_fish(rng, "fusilier", mats, centre + off, rng.uniform(0.22, 0.28),
                   rng.gauss(math.radians(-12), 0.12), fine=False, pitch=rng.gauss(0, 0.08))


def main():
    opts = common.options(samples=16)
    scene = common.empty_scene(SEED)
    rng = random.Random(SEED)
    noise.seed_set(SEED)
    build_camera()
    build_water(scene)
    build_lights()
    build_floor()
    anemone_at = build_reef(rng)
    mats = fish_materials()
    build_fish(rng, mats, anemone_at)
    exhaust = build_diver(rng, view_point(-0.05, 0.42, 6.0), math.radians(-12), math.radians(38))
    build_bubbles(rng, exhaust, bubble_material())
    # Light paths: direct light and one diffuse bounce carry the scene; the
    # water scatters each ray once.
    common.light_paths(
        scene,
        max_bounces=4,
        diffuse_bounces=1,
        glossy_bounces=1,
        transmission_bounces=1,
        volume_bounces=0,
        transparent_max_bounces=16,
        sample_clamp_indirect=3.0,
        adaptive_threshold=0.02,
    )
    common.render(opts)


main()
