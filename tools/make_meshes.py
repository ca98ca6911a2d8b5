#!/usr/bin/env python3
"""Writes the game's low-poly models as Wavefront OBJ files under content/meshes.

    python3 tools/make_meshes.py [OUT_DIR]

Every model is a few convex parts (bevelled boxes, prisms, jittered blobs),
each the convex hull of a handful of points, flat shaded: one normal per
face, pointing out of its part. Parts may overlap; the depth buffer sorts
them out. Models that stand in for the built-in shapes keep their frame (a
box model spans -0.5..0.5 on each axis like the unit box), so the scene's
scales and colliders stay as they were. Random shapes are seeded: the same
files come out on every run, and the committed files are this script's
output.
"""
import math
import os
import random
import sys

# ---------------------------------------------------------------- vectors


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def norm(a):
    n = math.sqrt(dot(a, a))
    return mul(a, 1.0 / n) if n > 1e-12 else (0.0, 1.0, 0.0)


def rot_x(p, deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return (p[0], p[1] * c - p[2] * s, p[1] * s + p[2] * c)


def rot_y(p, deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return (p[0] * c + p[2] * s, p[1], -p[0] * s + p[2] * c)


def rot_z(p, deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return (p[0] * c - p[1] * s, p[0] * s + p[1] * c, p[2])


# ---------------------------------------------------------------- convex hull


def hull(points):
    """Triangles (index triples, outward by the right-hand rule) of the convex hull."""
    pts = list(dict.fromkeys((round(p[0], 6), round(p[1], 6), round(p[2], 6)) for p in points))
    n = len(pts)
    if n < 4:
        raise ValueError("a part needs at least four points")
    # A first tetrahedron from points far apart.
    i0 = min(range(n), key=lambda i: pts[i])
    i1 = max(range(n), key=lambda i: dot(sub(pts[i], pts[i0]), sub(pts[i], pts[i0])))
    line = sub(pts[i1], pts[i0])
    i2 = max(range(n), key=lambda i: dot(cross(line, sub(pts[i], pts[i0])), cross(line, sub(pts[i], pts[i0]))))
    plane = cross(line, sub(pts[i2], pts[i0]))
    i3 = max(range(n), key=lambda i: abs(dot(plane, sub(pts[i], pts[i0]))))
    if abs(dot(plane, sub(pts[i3], pts[i0]))) < 1e-9:
        raise ValueError("a part's points are flat")
    centre = mul(add(add(pts[i0], pts[i1]), add(pts[i2], pts[i3])), 0.25)

    def oriented(a, b, c):
        nrm = cross(sub(pts[b], pts[a]), sub(pts[c], pts[a]))
        return (a, b, c) if dot(nrm, sub(pts[a], centre)) > 0 else (a, c, b)

    faces = [oriented(i0, i1, i2), oriented(i0, i1, i3), oriented(i0, i2, i3), oriented(i1, i2, i3)]
    eps = 1e-7
    for p in range(n):
        if p in (i0, i1, i2, i3):
            continue

        def sees(f):
            a, b, c = f
            nrm = cross(sub(pts[b], pts[a]), sub(pts[c], pts[a]))
            return dot(nrm, sub(pts[p], pts[a])) > eps * max(1.0, math.sqrt(dot(nrm, nrm)))

        visible = [f for f in faces if sees(f)]
        if not visible:
            continue
        edges = {}
        for a, b, c in visible:
            for e in ((a, b), (b, c), (c, a)):
                edges[e] = edges.get(e, 0) + 1
        horizon = [e for e in edges if (e[1], e[0]) not in edges]
        faces = [f for f in faces if f not in visible]
        faces += [(a, b, p) for a, b in horizon]
    return pts, faces


class Mesh:
    def __init__(self):
        self.parts = []  # (points, faces)

    def part(self, points, at=(0, 0, 0), rx=0.0, ry=0.0, rz=0.0):
        moved = []
        for p in points:
            p = rot_z(rot_x(rot_y(p, ry), rx), rz) if (rx or ry or rz) else p
            moved.append(add(p, at))
        self.parts.append(hull(moved))
        return self

    def merge(self, other, at=(0, 0, 0), ry=0.0, scale=(1.0, 1.0, 1.0)):
        """Adds another model's parts, scaled, turned about y and moved."""
        for pts, faces in other.parts:
            moved = [add(rot_y((p[0] * scale[0], p[1] * scale[1], p[2] * scale[2]), ry), at) for p in pts]
            self.parts.append((moved, faces))
        return self

    def write(self, path, comment):
        lines = ["# " + comment, "# made by tools/make_meshes.py: edit the script, not this file"]
        vcount = 0
        ncount = 0
        for pts, faces in self.parts:
            for p in pts:
                lines.append("v %.4f %.4f %.4f" % p)
            for a, b, c in faces:
                nrm = norm(cross(sub(pts[b], pts[a]), sub(pts[c], pts[a])))
                lines.append("vn %.4f %.4f %.4f" % nrm)
                ncount += 1
                lines.append("f %d//%d %d//%d %d//%d" % (a + 1 + vcount, ncount, b + 1 + vcount, ncount,
                                                          c + 1 + vcount, ncount))
            vcount += len(pts)
        with open(path, "w") as f:
            f.write("\n".join(lines) + "\n")


# ---------------------------------------------------------------- shapes (point sets)


def bevel_box(sx, sy, sz, b):
    """A box sx x sy x sz about the origin with every edge cut back by b."""
    hx, hy, hz = sx / 2, sy / 2, sz / 2
    b = min(b, hx * 0.9, hy * 0.9, hz * 0.9)
    pts = []
    for x in (-1, 1):
        for y in (-1, 1):
            for z in (-1, 1):
                pts.append((x * hx, y * (hy - b), z * (hz - b)))
                pts.append((x * (hx - b), y * hy, z * (hz - b)))
                pts.append((x * (hx - b), y * (hy - b), z * hz))
    return pts


def prism(sides, radius, height, top_radius=None, bevel=0.0, turn=0.0):
    """An upright prism (or frustum) of `sides` sides from y = -height/2 to +height/2."""
    top = radius if top_radius is None else top_radius
    pts = []
    for i in range(sides):
        a = math.radians(turn + 360.0 * i / sides)
        c, s = math.cos(a), math.sin(a)
        if bevel > 0:
            pts += [(c * (radius - bevel), -height / 2, s * (radius - bevel)),
                    (c * radius, -height / 2 + bevel, s * radius),
                    (c * top, height / 2 - bevel, s * top),
                    (c * (top - bevel), height / 2, s * (top - bevel))]
        else:
            pts += [(c * radius, -height / 2, s * radius), (c * top, height / 2, s * top)]
    return pts


def wheel(sides, radius, width, hub=0.8):
    """A prism lying along x (an axle along x), its rims bevelled."""
    return [rot_z(p, 90) for p in prism(sides, radius, width, bevel=radius * (1 - hub) * 0.5)]


def blob(rng, rx, ry, rz, count=14, jitter=0.22):
    """A rough lump: points near an ellipsoid, pushed in and out at random."""
    pts = []
    golden = math.pi * (3 - math.sqrt(5))
    for i in range(count):
        y = 1 - 2 * (i + 0.5) / count
        r = math.sqrt(max(0.0, 1 - y * y))
        a = golden * i + rng.uniform(0, 0.6)
        k = 1 + rng.uniform(-jitter, jitter)
        pts.append((math.cos(a) * r * rx * k, y * ry * k, math.sin(a) * r * rz * k))
    return pts


def ellipsoid(rx, ry, rz, rings=4, sides=8):
    pts = [(0, ry, 0), (0, -ry, 0)]
    for j in range(1, rings):
        phi = math.pi * j / rings
        for i in range(sides):
            a = 2 * math.pi * (i + 0.5 * (j % 2)) / sides
            pts.append((math.cos(a) * math.sin(phi) * rx, math.cos(phi) * ry, math.sin(a) * math.sin(phi) * rz))
    return pts


def gem_points(radius, crown, pavilion, sides=8, table=0.55):
    pts = []
    for i in range(sides):
        a = 2 * math.pi * i / sides
        pts.append((math.cos(a) * radius, 0, math.sin(a) * radius))
        b = a + math.pi / sides
        pts.append((math.cos(b) * radius * table, crown, math.sin(b) * radius * table))
    pts.append((0, -pavilion, 0))
    return pts


def segment(a, b, radius, sides=6):
    """A thick stick from a to b: the hull of a ring round each end."""
    d = norm(sub(b, a))
    side = norm(cross(d, (0, 1, 0) if abs(d[1]) < 0.9 else (1, 0, 0)))
    up = cross(side, d)
    pts = []
    for end in (a, b):
        for i in range(sides):
            t = 2 * math.pi * i / sides
            pts.append(add(end, add(mul(side, math.cos(t) * radius), mul(up, math.sin(t) * radius))))
    return pts


# ---------------------------------------------------------------- models


def tile_block():
    # Three stacked slabs, each bevelled: the cuts between them are the layer
    # stripes on the sides, the top slab's bevel the light edge.
    m = Mesh()
    h = [0.36, 0.32, 0.32]
    y = -0.5
    for i, t in enumerate(h):
        inset = 0.0 if i == 2 else 0.02 * (2 - i)
        m.part(bevel_box(1 - inset, t, 1 - inset, 0.06 if i == 2 else 0.04), at=(0, y + t / 2, 0))
        y += t
    return m


def chunk(seed):
    rng = random.Random(seed)
    return Mesh().part(blob(rng, 0.5, 0.5, 0.5, count=11, jitter=0.3))


def gold_nugget():
    rng = random.Random(7)
    m = Mesh().part(blob(rng, 0.5, 0.32, 0.42, count=13, jitter=0.2))
    m.part(blob(rng, 0.26, 0.2, 0.24, count=9), at=(0.28, 0.12, 0.1))
    return m


def coin():
    return Mesh().part(prism(12, 0.5, 0.16, bevel=0.05))


def gem():
    return Mesh().part(gem_points(0.5, 0.28, 0.55), at=(0, 0.12, 0))


def bone():
    # A bone along y, 1 long: a shaft with a double knob at each end.
    m = Mesh().part(segment((0, -0.36, 0), (0, 0.36, 0), 0.09, 6))
    for y in (-0.4, 0.4):
        for x in (-0.09, 0.09):
            m.part(ellipsoid(0.12, 0.1, 0.11, 3, 6), at=(x, y, 0))
    return m


def skull():
    # About 1 long, facing +z: a rounded cranium, a long snout, brow ridges,
    # a lower jaw and a row of teeth.
    m = Mesh().part(ellipsoid(0.36, 0.32, 0.42, 4, 8), at=(0, 0.12, -0.2))
    m.part([(-0.26, -0.05, 0.0), (0.26, -0.05, 0.0), (-0.26, 0.3, 0.0), (0.26, 0.3, 0.0), (-0.14, -0.02, 0.62),
            (0.14, -0.02, 0.62), (-0.12, 0.14, 0.6), (0.12, 0.14, 0.6)])    # snout
    for x in (-0.2, 0.2):
        m.part(ellipsoid(0.1, 0.07, 0.14, 3, 6), at=(x, 0.34, -0.02))    # brow ridges
    m.part([(-0.24, -0.1, -0.1), (0.24, -0.1, -0.1), (-0.22, -0.2, -0.1), (0.22, -0.2, -0.1), (-0.1, -0.08, 0.58),
            (0.1, -0.08, 0.58), (-0.08, -0.14, 0.56), (0.08, -0.14, 0.56)])  # jaw
    for i in range(4):
        z = 0.18 + 0.12 * i
        for x in (-0.1, 0.1):
            m.part(prism(4, 0.035, 0.1, top_radius=0.0), at=(x * (1 - 0.15 * i), -0.08, z), rx=180)  # teeth
    return m


def vertebra():
    m = Mesh().part(prism(8, 0.22, 0.3, bevel=0.04), rx=90)
    m.part(prism(4, 0.08, 0.4, top_radius=0.03), at=(0, 0.3, 0))
    m.part(bevel_box(0.7, 0.08, 0.12, 0.03), at=(0, 0.05, 0))
    return m


def spine():
    # A row of vertebrae along z, 2 long, arching up a little.
    m = Mesh()
    for i in range(5):
        z = -0.8 + 0.4 * i
        y = 0.08 * math.sin(math.pi * i / 4)
        m.part(prism(8, 0.16, 0.26, bevel=0.03), at=(0, y, z), rx=90)
        m.part(prism(4, 0.06, 0.3, top_radius=0.02), at=(0, y + 0.24, z))
    return m


def rib():
    # One rib curving down from the spine, 1 high.
    m = Mesh()
    pts = [(0.05 * 0, 0.5, 0), (0.22, 0.35, 0), (0.32, 0.1, 0), (0.3, -0.18, 0), (0.18, -0.45, 0)]
    for a, b in zip(pts, pts[1:]):
        m.part(segment(a, b, 0.05, 5))
    return m


def leg():
    # A hind leg, 1.2 high: thigh, shin and a three-toed foot.
    m = Mesh()
    m.part(segment((0, 0.6, 0), (0, 0.05, 0.15), 0.09, 6))
    m.part(ellipsoid(0.14, 0.12, 0.14, 3, 6), at=(0, 0.05, 0.15))
    m.part(segment((0, 0.05, 0.15), (0, -0.5, -0.05), 0.07, 6))
    for a in (-25, 0, 25):
        toe = rot_y((0, 0, 0.28), a)
        m.part(segment((0, -0.55, -0.05), add((0, -0.6, -0.05), toe), 0.04, 5))
    return m


def tail():
    m = Mesh()
    prev = (0, 0, 0)
    for i in range(1, 7):
        t = i / 6
        cur = (0, -0.15 * t * t, -1.6 * t)
        m.part(segment(prev, cur, 0.16 * (1 - t) + 0.03, 6))
        prev = cur
    return m


def plinth():
    m = Mesh().part(bevel_box(1, 0.3, 1, 0.06), at=(0, -0.35, 0))
    m.part(bevel_box(0.86, 0.4, 0.86, 0.05), at=(0, 0.0, 0))
    m.part(bevel_box(0.94, 0.12, 0.94, 0.04), at=(0, 0.26, 0))
    return m


def upgrade_shop():
    # A garage, 5 wide, 4 deep: a slanted roof, a wide door frame and a sign post.
    m = Mesh()
    m.part(bevel_box(5, 2.6, 4, 0.12), at=(0, 1.3, 0))
    m.part([(-2.7, 2.6, -2.2), (2.7, 2.6, -2.2), (-2.7, 2.6, 2.4), (2.7, 2.6, 2.4), (-2.7, 3.6, -2.2),
            (2.7, 3.6, -2.2), (-2.7, 2.9, 2.4), (2.7, 2.9, 2.4)])
    m.part(bevel_box(3.4, 2.0, 0.2, 0.05), at=(0, 1.0, 2.02))
    m.part(bevel_box(0.2, 3.6, 0.2, 0.04), at=(2.8, 1.8, 2.4))
    m.part(bevel_box(1.4, 0.9, 0.16, 0.05), at=(2.8, 3.6, 2.4))
    return m


def skill_store():
    # A round stall, 4 across: a drum, a counter and a pointed roof.
    m = Mesh()
    m.part(prism(10, 1.8, 2.2, bevel=0.08), at=(0, 1.1, 0))
    m.part(bevel_box(2.6, 1.0, 0.6, 0.08), at=(0, 0.5, 1.9))
    m.part(prism(10, 2.2, 0.25, bevel=0.05), at=(0, 2.3, 0))
    m.part(prism(10, 2.1, 1.6, top_radius=0.05), at=(0, 3.2, 0))
    m.part(ellipsoid(0.25, 0.25, 0.25, 3, 6), at=(0, 4.1, 0))
    return m


def charging_pad():
    # A flat octagon, 1 across and 0.1 high, with a raised ring and a bolt plate.
    m = Mesh().part(prism(8, 0.5, 0.06, bevel=0.015, turn=22.5), at=(0, -0.02, 0))
    m.part(prism(8, 0.42, 0.1, top_radius=0.4, turn=22.5), at=(0, 0.0, 0))
    m.part([(-0.06, 0.05, -0.24), (0.12, 0.05, -0.24), (-0.02, 0.05, 0.02), (0.1, 0.05, 0.02), (-0.12, 0.05, 0.24),
            (-0.06, 0.09, -0.2), (0.08, 0.09, -0.2), (-0.02, 0.09, 0.0)])
    return m


def station_pump():
    # The charging post, in the unit box's frame (-0.5..0.5): a cabinet, a screen band, a cable.
    m = Mesh().part(bevel_box(1, 0.86, 1, 0.1), at=(0, -0.07, 0))
    m.part(bevel_box(1.04, 0.12, 1.04, 0.04), at=(0, 0.44, 0))
    m.part(segment((0.52, 0.1, 0), (0.6, -0.3, 0), 0.06, 5))
    return m


def rock(seed, flat=0.7):
    rng = random.Random(seed)
    m = Mesh().part(blob(rng, 0.5, 0.5 * flat, 0.5, count=13, jitter=0.25))
    m.part(blob(rng, 0.28, 0.24 * flat, 0.28, count=9), at=(0.32, -0.08, 0.18))
    return m


def cactus():
    m = Mesh().part(prism(8, 0.14, 1.0, bevel=0.05), at=(0, 0.5, 0))
    m.part(prism(8, 0.1, 0.4, bevel=0.04), at=(0.26, 0.55, 0))
    m.part(segment((0.1, 0.38, 0), (0.26, 0.38, 0), 0.07, 6))
    m.part(prism(8, 0.09, 0.32, bevel=0.04), at=(-0.22, 0.7, 0))
    m.part(segment((-0.08, 0.56, 0), (-0.22, 0.56, 0), 0.06, 6))
    return m


def bush(seed):
    rng = random.Random(seed)
    m = Mesh()
    for _ in range(4):
        r = rng.uniform(0.2, 0.32)
        m.part(blob(rng, r, r * 0.85, r, count=10, jitter=0.15),
               at=(rng.uniform(-0.22, 0.22), r * 0.8, rng.uniform(-0.22, 0.22)))
    return m


def grass():
    m = Mesh()
    for i, a in enumerate((0, 72, 144, 216, 288)):
        base = rot_y((0.06, 0, 0), a)
        tip = rot_y((0.18, 0.5 + 0.1 * (i % 2), 0), a)
        m.part(segment(base, tip, 0.025, 4))
    return m


def fence():
    # A 2-long fence section along x: two posts, two rails.
    m = Mesh()
    for x in (-0.95, 0.95):
        m.part(bevel_box(0.14, 1.0, 0.14, 0.03), at=(x, 0.5, 0))
        m.part(prism(4, 0.1, 0.1, top_radius=0.0, turn=45), at=(x, 1.05, 0))
    for y in (0.35, 0.75):
        m.part(bevel_box(2.0, 0.1, 0.06, 0.02), at=(0, y, 0.08))
    return m


def bomb():
    m = Mesh().part(ellipsoid(0.4, 0.4, 0.4, 5, 10), at=(0, 0.4, 0))
    m.part(prism(8, 0.12, 0.14, bevel=0.02), at=(0, 0.84, 0))
    m.part(segment((0, 0.9, 0), (0.08, 1.05, 0.02), 0.025, 4))
    return m


def plank_wall():
    # The gate's boards in the unit box's frame: five upright planks and a cross brace.
    m = Mesh()
    for i in range(5):
        x = -0.4 + 0.2 * i
        top = 0.5 - 0.04 * (i % 2)
        m.part(bevel_box(0.18, 0.5 + top, 0.8, 0.04), at=(x, (top - 0.5) / 2, 0))
    m.part(bevel_box(0.96, 0.12, 0.4, 0.03), at=(0, 0.22, 0.5))
    m.part(bevel_box(0.96, 0.12, 0.4, 0.03), at=(0, -0.26, 0.5))
    return m


def post():
    # A post in the unit box's frame, with a pointed cap.
    m = Mesh().part(bevel_box(1, 0.92, 1, 0.12), at=(0, -0.04, 0))
    m.part(prism(4, 0.7, 0.08, top_radius=0.1, turn=45), at=(0, 0.46, 0))
    return m


def plank_piece(seed):
    # A splintered board, unit box frame: a slab with one end cut at a slant.
    rng = random.Random(seed)
    cut = rng.uniform(0.15, 0.35)
    pts = bevel_box(1, 1, 0.8, 0.08)
    return Mesh().part([(x, y - cut if (y > 0 and x > 0) else y, z) for x, y, z in pts])


# The machine. Its frame: forward +z, up +y, the body about the origin.

def machine_body():
    m = Mesh().part(bevel_box(1, 1, 1, 0.12))
    return m


def machine_cab():
    # The cab in the unit box's frame, its windscreen leaning back toward the front (+z).
    pts = bevel_box(1, 1, 1, 0.12)
    return Mesh().part([(x, y, z - 0.25 if (y > 0.3 and z > 0) else z) for x, y, z in pts])


def machine_arm():
    # The arm, unit box frame, along z: a beam with a hinge knuckle at each end.
    m = Mesh().part(bevel_box(0.7, 0.7, 1, 0.12))
    for z in (-0.5, 0.5):
        m.part(wheel(8, 0.45, 1.0), at=(0, 0, z))
    return m


def hammer(size):
    # A hammer head (0.6 * size across) on a short handle, the handle's end at
    # the origin, pointing down -y; bigger tiers get a thicker handle and a
    # second steel band.
    m = Mesh().part(segment((0, 0.0, 0), (0, -0.6, 0), 0.05 + 0.02 * size, 6))
    w = 0.6 * size
    y = -0.6 - 0.12 * size
    m.part(bevel_box(w, 0.34 * size, 0.34 * size, 0.05 * size), at=(0, y, 0))
    for x in ((0.0,) if size < 1.2 else (-w * 0.3, w * 0.3)):
        m.part(bevel_box(0.08 * size, 0.38 * size, 0.38 * size, 0.02), at=(x, y, 0))  # steel bands
    for s in (-1, 1):
        m.part(bevel_box(0.06 * size, 0.28 * size, 0.28 * size, 0.03), at=(s * (w / 2 + 0.02), y, 0))  # striking faces
    return m


def machine_wheel():
    # A wheel in the unit cylinder's frame turned on its side: 1 across, its axle along x.
    m = Mesh().part(wheel(12, 0.5, 0.5, hub=0.75))
    m.part(wheel(8, 0.26, 0.56))
    return m


def machine_tier(tier, part):
    # The machine of a tier (no wheels, no hammer: those move), about 1.6
    # wide and 2.2 long, in four meshes for its four materials: "body" (the
    # sunny paint: chassis, cab, fenders), "trim" (the dark parts: skirt,
    # bumpers, stacks, roll bar), "glass" (windows and lamps) and "accent"
    # (the orange stripes and beacons). The scene scales each tier a little
    # larger, and each adds parts that read from the camera behind and above:
    # tier 2 a hood, front fenders, a stack, headlights and a beacon; tier 3
    # fenders all round, side plates, a roll bar, two stacks, a spoiler and
    # two beacons.
    m = Mesh()
    if part == "body":
        m.part(bevel_box(1.5, 0.55, 2.1, 0.12), at=(0, 0.5, 0))       # chassis
        m.part(bevel_box(1.15, 0.8, 0.95, 0.14), at=(0, 1.15, -0.3))  # cab, oversized
        m.part(bevel_box(1.25, 0.12, 1.05, 0.05), at=(0, 1.6, -0.3))  # roof
        if tier >= 1:
            m.part(bevel_box(1.3, 0.3, 0.7, 0.08), at=(0, 0.9, 0.7))   # engine hood
        for z in ((0.7,) if tier == 1 else (0.7, -0.7) if tier == 2 else ()):
            for x in (-0.86, 0.86):
                m.part(bevel_box(0.42, 0.1, 0.82, 0.04), at=(x, 0.86, z))  # fenders over the wheels
        if tier >= 2:
            for x in (-0.8, 0.8):
                m.part(bevel_box(0.1, 0.4, 1.6, 0.04), at=(x, 0.55, 0))  # side plates
            m.part(bevel_box(1.4, 0.08, 0.34, 0.03), at=(0, 2.0, -0.9))  # spoiler
    elif part == "trim":
        m.part(bevel_box(1.6, 0.16, 2.2, 0.05), at=(0, 0.24, 0))       # skirt
        m.part(bevel_box(1.6, 0.14, 0.3, 0.04), at=(0, 0.36, 1.12))    # front bumper
        m.part(bevel_box(1.3, 0.12, 0.24, 0.04), at=(0, 0.32, -1.12))  # rear step
        for x in (-0.3, 0.3):
            m.part(bevel_box(0.08, 0.5, 0.04, 0.02), at=(x, 0.55, -1.06))  # rear grab handles
        if tier >= 1:
            m.part(prism(8, 0.08, 0.8, bevel=0.02), at=(0.56, 1.45, -0.85))  # exhaust stack
            m.part(prism(8, 0.1, 0.06), at=(0.56, 1.87, -0.85))
            for x in (-0.45, 0.45):
                m.part(bevel_box(0.3, 0.2, 0.12, 0.04), at=(x, 0.82, 1.06))  # headlight frames
        if tier >= 2:
            for x in (-0.62, 0.62):
                m.part(segment((x, 0.8, -0.85), (x, 1.95, -0.6), 0.05, 6))  # roll bar
            m.part(segment((-0.62, 1.95, -0.6), (0.62, 1.95, -0.6), 0.05, 6))
            m.part(prism(8, 0.08, 0.8, bevel=0.02), at=(-0.56, 1.45, -0.85))  # second stack
            m.part(prism(8, 0.1, 0.06), at=(-0.56, 1.87, -0.85))
            for x in (-0.5, 0.5):
                m.part(bevel_box(0.06, 0.3, 0.06, 0.02), at=(x, 1.8, -0.9))   # spoiler struts
    elif part == "glass":
        m.part(bevel_box(1.0, 0.45, 0.06, 0.02), at=(0, 1.2, 0.18))    # windscreen
        m.part(bevel_box(0.9, 0.36, 0.06, 0.02), at=(0, 1.24, -0.78))  # rear window
        for x in (-0.58, 0.58):
            m.part(bevel_box(0.06, 0.4, 0.6, 0.02), at=(x, 1.2, -0.3))  # side windows
        for x in (-0.55, 0.55):
            m.part(bevel_box(0.2, 0.1, 0.05, 0.02), at=(x, 0.6, -1.06))  # tail lights
        if tier >= 1:
            for x in (-0.45, 0.45):
                m.part(bevel_box(0.22, 0.13, 0.06, 0.02), at=(x, 0.82, 1.12))  # headlights
    elif part == "accent":
        for x in (-0.755, 0.755):
            m.part(bevel_box(0.03, 0.1, 1.9, 0.01), at=(x, 0.6, 0))     # side stripes
        m.part(bevel_box(1.2, 0.06, 0.04, 0.01), at=(0, 0.44, -1.06))   # rear stripe
        beacons = () if tier == 0 else (0.0,) if tier == 1 else (-0.4, 0.4)
        for x in beacons:
            m.part(prism(8, 0.09, 0.06), at=(x, 1.69, -0.3))
            m.part(prism(8, 0.08, 0.14, top_radius=0.05), at=(x, 1.79, -0.3))  # roof beacons
    return m


def battery(tier):
    # A battery pack for the machine's back, one more cell each tier: a case,
    # round cells lying across it, a terminal on each.
    w = 0.5 + 0.22 * tier
    m = Mesh().part(bevel_box(w, 0.3, 0.5, 0.06), at=(0, 0.15, 0))
    for i in range(tier + 1):
        x = (i - tier / 2) * 0.22
        m.part([rot_x(p, 90) for p in prism(8, 0.1, 0.46, bevel=0.02)], at=(x, 0.32, 0))
        m.part(prism(6, 0.045, 0.08), at=(x, 0.46, 0.12))
    if tier >= 1:
        m.part(bevel_box(w + 0.1, 0.06, 0.56, 0.02), at=(0, 0.05, 0))  # a base plate
    if tier >= 2:
        for x in (-w / 2 - 0.03, w / 2 + 0.03):
            m.part(bevel_box(0.06, 0.36, 0.36, 0.02), at=(x, 0.2, 0))   # cooling fins
    return m


def compass_arrow():
    # The guidance arrow, pointing along +z (the way the compass turns its
    # object), 1 long: a thick head and a shaft, bevelled.
    m = Mesh()
    m.part([(-0.4, -0.08, 0.0), (0.4, -0.08, 0.0), (0.0, -0.08, 0.5), (-0.4, 0.08, 0.0), (0.4, 0.08, 0.0),
            (0.0, 0.08, 0.5), (-0.34, 0.12, 0.04), (0.34, 0.12, 0.04), (0.0, 0.12, 0.42)])
    m.part(bevel_box(0.3, 0.16, 0.56, 0.04), at=(0, 0, -0.26))
    return m


def pickup_base():
    # The stand under a skill pick-up, in the unit cylinder's frame.
    m = Mesh().part(prism(10, 0.5, 1.2, top_radius=0.44, bevel=0.2), at=(0, 0.0, 0))
    return m


# ---------------------------------------------------------------- the museum pavilion
# The museum is an open pavilion in the museum's own frame: its open front
# faces +x (the field), the back wall stands at x = -3.5, the floor is 7.4 x
# 8.4 with its top at y = 0.2, four columns along the front at x = 3.2
# carry a gabled roof whose ridge runs along x. One mesh per material.

COLUMN_Z = (-3.8, -1.3, 1.3, 3.8)


def pavilion(part):
    m = Mesh()
    if part == "marble":
        m.part(bevel_box(7.4, 0.2, 8.4, 0.05), at=(0, 0.1, 0))                  # floor
        m.part(bevel_box(0.6, 0.1, 5.0, 0.03), at=(3.95, 0.05, 0))              # front step
        for z in COLUMN_Z:
            m.part(bevel_box(0.78, 0.14, 0.78, 0.04), at=(3.2, 0.27, z))        # column bases
            m.part(prism(10, 0.36, 0.1, top_radius=0.3), at=(3.2, 0.39, z))
            m.part(prism(10, 0.28, 0.12, top_radius=0.36), at=(3.2, 4.0, z))   # capitals
            m.part(bevel_box(0.84, 0.14, 0.84, 0.04), at=(3.2, 4.13, z))
        m.part(bevel_box(0.5, 0.16, 8.6, 0.04), at=(-3.5, 4.52, 0))             # back wall's cornice
    elif part == "walls":
        for z in COLUMN_Z:
            m.part(prism(10, 0.27, 3.6, top_radius=0.23), at=(3.2, 2.15, z))   # columns, tapering
        m.part(bevel_box(0.4, 4.24, 8.4, 0.06), at=(-3.5, 2.32, 0))             # back wall
        for z in (-2.6, 0.0, 2.6):
            m.part(bevel_box(0.16, 4.0, 0.5, 0.04), at=(-3.26, 2.2, z))         # pilasters
        for s in (-1, 1):
            m.part(bevel_box(2.8, 1.8, 0.4, 0.06), at=(-2.3, 1.1, 4.0 * s))     # low side walls
            m.part(bevel_box(2.9, 0.12, 0.5, 0.04), at=(-2.3, 2.06, 4.0 * s))   # their copings
        m.part(bevel_box(7.6, 0.36, 0.6, 0.05), at=(0, 4.38, 4.2))              # entablature round the top
        m.part(bevel_box(7.6, 0.36, 0.6, 0.05), at=(0, 4.38, -4.2))
        m.part(bevel_box(0.6, 0.36, 9.0, 0.05), at=(3.2, 4.38, 0))
        # The pediment's face, set a little in front of the roof's gable.
        m.part([(4.06, 4.85, -3.9), (4.06, 4.85, 3.9), (4.06, 5.85, 0.0), (4.14, 4.85, -3.9), (4.14, 4.85, 3.9),
                (4.14, 5.85, 0.0)])
    elif part == "roof":
        # Gabled: eaves 4.7 high at z = -4.7 and 4.7, the ridge 6.2 high.
        m.part([(-4.0, 4.7, -4.7), (-4.0, 4.7, 4.7), (4.0, 4.7, -4.7), (4.0, 4.7, 4.7), (-4.0, 4.9, -4.7),
                (-4.0, 4.9, 4.7), (4.0, 4.9, -4.7), (4.0, 4.9, 4.7), (-4.0, 6.2, 0), (4.0, 6.2, 0)])
        for i in range(7):
            x = -3.3 + 1.1 * i
            for s in (-1, 1):
                m.part(segment((x, 4.92, 4.6 * s), (x, 6.2, 0.15 * s), 0.06, 4))  # battens down the slopes
        m.part(bevel_box(0.06, 0.7, 7.9, 0.02), at=(-3.28, 3.4, 0))              # the frieze band inside
    elif part == "gold":
        for s in (-1, 1):
            m.part(bevel_box(8.1, 0.1, 0.14, 0.03), at=(0, 4.62, 4.55 * s))     # eave trims
        m.part(bevel_box(0.14, 0.1, 9.2, 0.03), at=(4.05, 4.62, 0))
        m.part(segment((4.16, 4.86, -3.95), (4.16, 5.95, 0), 0.06, 4))          # the gable's edges
        m.part(segment((4.16, 4.86, 3.95), (4.16, 5.95, 0), 0.06, 4))
        m.part(segment((-4.0, 6.22, 0), (4.1, 6.22, 0), 0.07, 4))               # ridge cap
        m.part(prism(4, 0.16, 0.4, top_radius=0.0, turn=45), at=(4.1, 6.42, 0))  # acroteria
        for s in (-1, 1):
            m.part(prism(4, 0.12, 0.3, top_radius=0.0, turn=45), at=(4.1, 5.0, 4.55 * s))
        for z in COLUMN_Z:
            m.part(prism(10, 0.25, 0.08), at=(3.2, 3.86, z))                    # rings under the capitals
        # A bone emblem on the pediment.
        m.part(segment((4.2, 5.2, -0.55), (4.2, 5.2, 0.55), 0.07, 6))
        for z in (-0.6, 0.6):
            for y in (5.12, 5.28):
                m.part(ellipsoid(0.05, 0.09, 0.09, 2, 6), at=(4.2, y, z))
    return m


def stanchion():
    # A rope post standing on y = 0, 0.55 high: a round foot, a post and a knob.
    m = Mesh().part(prism(10, 0.14, 0.05, top_radius=0.11, bevel=0.01), at=(0, 0.025, 0))
    m.part(prism(8, 0.045, 0.46), at=(0, 0.28, 0))
    m.part(ellipsoid(0.07, 0.07, 0.07, 3, 8), at=(0, 0.52, 0))
    return m


def rope():
    # A rope 1.25 long along z, its ends at y = 0, sagging 0.12 in the middle.
    m = Mesh()
    n = 6
    pts = [(0, -0.12 * math.sin(math.pi * i / n), -0.625 + 1.25 * i / n) for i in range(n + 1)]
    for a, b in zip(pts, pts[1:]):
        m.part(segment(a, b, 0.035, 6))
    return m


def rod(sides=6):
    # A post in the unit cylinder's frame (0.5 round, -1..1 high), flat faced.
    return Mesh().part(prism(sides, 0.5, 2.0))


def box_bevel():
    # A box in the unit box's frame with its edges cut back, for panels and
    # plates whose scale comes from the scene.
    return Mesh().part(bevel_box(1, 1, 1, 0.12))


def plaque():
    # A name plate in the unit box's frame, facing -x: a plate with a raised frame.
    m = Mesh().part(bevel_box(0.6, 1, 1, 0.1), at=(0.2, 0, 0))
    m.part(bevel_box(0.4, 0.7, 0.8, 0.08), at=(-0.3, 0, 0))
    return m


# ---------------------------------------------------------------- the hub's trees, pad and shops


def tree_trunk():
    # A trunk in the unit cylinder's frame, thinner at the top, with roots.
    m = Mesh().part(prism(7, 0.42, 2.0, top_radius=0.28))
    for a in (0, 120, 240):
        m.part(segment((0, -0.9, 0), rot_y((0.6, -1.0, 0), a), 0.16, 4))
    return m


def tree_crown(seed):
    # A leafy crown in the unit sphere's frame (about 1 across): a few lumps.
    rng = random.Random(seed)
    m = Mesh().part(blob(rng, 0.4, 0.36, 0.4, count=14, jitter=0.12), at=(0, -0.04, 0))
    for a in (20, 140, 260):
        r = rng.uniform(0.2, 0.26)
        m.part(blob(rng, r, r * 0.9, r, count=10, jitter=0.12), at=add(rot_y((0.22, 0, 0), a + rng.uniform(-20, 20)),
                                                                         (0, rng.uniform(0.02, 0.2), 0)))
    m.part(blob(rng, 0.22, 0.2, 0.22, count=10, jitter=0.1), at=(0, 0.28, 0))
    return m


def pad_post():
    # A bollard in the unit cylinder's frame: a post with a collar and a cap for the lamp.
    m = Mesh().part(prism(8, 0.46, 1.8, top_radius=0.4), at=(0, -0.1, 0))
    m.part(prism(8, 0.5, 0.24), at=(0, 0.4, 0))
    m.part(prism(8, 0.5, 0.2, top_radius=0.4), at=(0, 0.9, 0))
    return m


def lamp():
    # A faceted lamp globe in the unit sphere's frame.
    return Mesh().part(ellipsoid(0.5, 0.5, 0.5, 3, 6))


def sign_gem():
    # The skill store's sign: a big faceted gem, 1 across, its girdle at y = 0.
    return Mesh().part(gem_points(0.5, 0.3, 0.6, sides=10, table=0.6))


def sonar_screen():
    # A round sonar screen lying on the store's counter, 0.45 across: a rim and the sweep.
    m = Mesh().part(prism(12, 0.225, 0.05, bevel=0.012), at=(0, 0.025, 0))
    m.part(prism(12, 0.18, 0.02), at=(0, 0.06, 0))
    m.part(bevel_box(0.17, 0.02, 0.025, 0.008), at=(0.085, 0.075, 0), ry=30)
    return m


def upgrade_shop_trim():
    # The garage's dark parts, in the garage's frame: a roller door of slats
    # in the door frame, a gutter and a vent on the roof.
    m = Mesh()
    for i in range(6):
        m.part(bevel_box(3.1, 0.26, 0.08, 0.03), at=(0, 0.2 + 0.3 * i, 2.1))
    m.part(bevel_box(5.5, 0.12, 0.2, 0.04), at=(0, 2.9, 2.46))
    m.part(bevel_box(0.8, 0.3, 0.8, 0.06), at=(-1.4, 3.35, -0.8))
    for x in (-2.3, 2.3):
        m.part(bevel_box(0.5, 0.7, 0.06, 0.02), at=(x, 1.9, 2.03))              # windows
    return m


def skill_store_trim():
    # The stall's awning: alternating stripes in a second colour round its roof, and the counter's top.
    m = Mesh()
    for i in range(0, 10, 2):
        a0, a1 = 360.0 * i / 10, 360.0 * (i + 1) / 10
        pts = []
        for a in (a0, a1):
            c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
            pts += [(c * 2.12, 2.42, s * 2.12), (c * 1.55, 3.0, s * 1.55), (c * 2.18, 2.42, s * 2.18),
                    (c * 1.6, 3.02, s * 1.6)]
        m.part(pts)
    m.part(bevel_box(2.8, 0.12, 0.8, 0.04), at=(0, 1.05, 1.9))
    return m


def sign_hammer(part):
    # The upgrade shop's sign, a big hammer, its handle along y: the handle
    # (wood), the head (gold) and the head's band (dark).
    m = Mesh()
    if part == "handle":
        m.part(prism(6, 0.11, 1.5, top_radius=0.1), at=(0, -0.2, 0))
        m.part(prism(6, 0.13, 0.3), at=(0, -0.85, 0))
    elif part == "head":
        m.part(bevel_box(0.55, 0.5, 1.3, 0.08), at=(0, 0.6, 0))
        m.part(bevel_box(0.6, 0.56, 0.12, 0.04), at=(0, 0.6, 0.66))
        m.part(bevel_box(0.6, 0.56, 0.12, 0.04), at=(0, 0.6, -0.66))
    elif part == "band":
        m.part(bevel_box(0.6, 0.56, 0.22, 0.04), at=(0, 0.6, 0))
    return m


def fan_skin():
    # What the fan's shirt does not cover, in the fan's frame: head, hands and legs.
    m = Mesh()
    for x in (-0.08, 0.08):
        m.part(segment((x, 0.03, 0), (x, 0.38, 0), 0.06, 6))
        m.part(bevel_box(0.1, 0.06, 0.16, 0.02), at=(x, 0.03, 0.03))          # shoes
    for s in (-1, 1):
        m.part(ellipsoid(0.05, 0.05, 0.05, 2, 6), at=(0.31 * s, 0.98, 0.05))   # hands
    m.part(ellipsoid(0.14, 0.15, 0.14, 3, 8), at=(0, 0.9, 0))
    return m


def fan():
    # A visitor's shirt, 1 high in all, no face: a round body and the cheering
    # arms; fan_skin is the rest of the figure.
    m = Mesh()
    m.part(ellipsoid(0.2, 0.24, 0.16, 3, 8), at=(0, 0.56, 0))
    for s in (-1, 1):
        m.part(segment((0.16 * s, 0.7, 0), (0.3 * s, 0.94, 0.05), 0.055, 5))
    return m


# ---------------------------------------------------------------- site props


def drone(part):
    # The survey drone about its centre: "body" the painted hull and canopy,
    # "frame" the dark arms, motors, skids and camera.
    m = Mesh()
    if part == "body":
        m.part(bevel_box(0.62, 0.2, 0.8, 0.08))
        m.part(ellipsoid(0.22, 0.1, 0.3, 3, 8), at=(0, 0.1, -0.04))
    else:
        for a in (45, 135, 225, 315):
            tip = rot_y((0, 0.12, 0.64), a)
            m.part(segment((0, 0.08, 0), tip, 0.035, 4))
            m.part(prism(8, 0.06, 0.1), at=tip)
        for x in (-0.22, 0.22):
            m.part(segment((x, -0.2, -0.3), (x, -0.2, 0.3), 0.02, 4))
            m.part(segment((x, -0.1, 0.0), (x, -0.2, 0.1), 0.015, 4))
        m.part(ellipsoid(0.1, 0.1, 0.1, 3, 6), at=(0, -0.1, 0.4))
    return m


def rotor():
    # A two-blade propeller 0.5 across, its hub at the origin.
    m = Mesh().part(prism(6, 0.04, 0.04))
    for s in (-1, 1):
        m.part([(0.03 * s, -0.01, -0.03), (0.25 * s, 0.0, -0.04), (0.25 * s, 0.0, 0.02), (0.03 * s, 0.01, 0.03),
                (0.03 * s, 0.01, -0.03), (0.25 * s, 0.01, -0.04)])
    return m


def rail(part):
    # The cart's track in the rail's frame: two rails 5 long along x from -0.4, eight sleepers.
    m = Mesh()
    if part == "rails":
        for z in (-0.3, 0.3):
            m.part(bevel_box(5.0, 0.06, 0.07, 0.015), at=(2.1, 0.09, z))
            m.part(bevel_box(5.0, 0.02, 0.12, 0.005), at=(2.1, 0.065, z))
    else:
        for i in range(8):
            m.part(bevel_box(0.16, 0.07, 0.9, 0.02), at=(-0.3 + 0.7 * i, 0.035, 0), ry=(i % 3 - 1) * 3)
    return m


def cart_tub():
    # The ore cart's tub about its centre, 1 long along x, 0.8 across, 0.5 high: wider at the top, with a rim.
    m = Mesh().part([(x * w, y, z * d) for x in (-1, 1) for z in (-1, 1)
                     for (y, w, d) in ((-0.25, 0.4, 0.3), (0.2, 0.5, 0.4))])
    for x in (-0.52, 0.52):
        m.part(bevel_box(0.06, 0.08, 0.84, 0.02), at=(x, 0.22, 0))
    for z in (-0.42, 0.42):
        m.part(bevel_box(1.04, 0.08, 0.06, 0.02), at=(0, 0.22, z))
    m.part(bevel_box(0.9, 0.06, 0.7, 0.02), at=(0, -0.2, 0))
    return m


def ore_pile():
    # A heap of gold ore, about 0.6 x 0.3 x 0.75.
    rng = random.Random(51)
    m = Mesh()
    for _ in range(9):
        r = rng.uniform(0.14, 0.2)
        m.part(blob(rng, r, r * 0.8, r, count=9, jitter=0.25),
               at=(rng.uniform(-0.22, 0.22), rng.uniform(-0.02, 0.1), rng.uniform(-0.3, 0.3)))
    return m


def cart_wheel():
    # A small cart wheel in the unit cylinder's frame (axle along y): a rim, a hub, spokes.
    m = Mesh().part(prism(10, 0.5, 2.0, bevel=0.08))
    m.part(prism(6, 0.2, 3.2))
    return m


def billboard_board():
    # The billboard's board, 2.8 x 1.2 x 0.12 about its centre, with a frame and a top rail.
    m = Mesh().part(bevel_box(2.8, 1.2, 0.12, 0.04))
    m.part(bevel_box(2.96, 0.1, 0.2, 0.03), at=(0, 0.64, 0))
    return m


def radar_dish():
    # The survey radar's dish, 1.1 across, its axis along y: a shallow bowl and a rim.
    m = Mesh()
    rings = [(0.12, 0.0), (0.3, 0.03), (0.45, 0.08), (0.55, 0.15)]
    for (r0, y0), (r1, y1) in zip(rings, rings[1:]):
        m.part(prism(12, r0, 0.01, top_radius=r1) + [(0, y1 - 0.04, 0)], at=(0, (y0 + y1) / 2, 0))
    m.part(prism(8, 0.1, 0.06), at=(0, -0.02, 0))
    return m


def flag_cloth():
    # A survey flag's cloth in the unit box's frame, pole at x = -0.5: a
    # pennant cut at the fly end, with a gentle wave.
    m = Mesh()
    n = 4
    for i in range(n):
        x0, x1 = -0.5 + i / n, -0.5 + (i + 1) / n
        z0, z1 = 0.35 * math.sin(i * 1.6), 0.35 * math.sin((i + 1) * 1.6)
        h0, h1 = 0.5 - 0.12 * i / n, 0.5 - 0.12 * (i + 1) / n
        m.part([(x0, -h0, z0 - 0.5), (x0, h0, z0 - 0.5), (x1, -h1, z1 - 0.5), (x1, h1, z1 - 0.5),
                (x0, -h0, z0 + 0.5), (x0, h0, z0 + 0.5), (x1, -h1, z1 + 0.5), (x1, h1, z1 + 0.5)])
    return m


# ---------------------------------------------------------------- skills


def bomb_shell():
    # The bomb's round shell in the unit sphere's frame, faceted.
    return Mesh().part(ellipsoid(0.5, 0.5, 0.5, 5, 10))


def bomb_band():
    # The bomb's metal, in the bomb's frame (shell 0.72 across): a band round the middle and the fuse's cap.
    m = Mesh().part(prism(12, 0.375, 0.07))
    m.part(prism(8, 0.12, 0.08, bevel=0.015), at=(0, 0.37, 0))
    return m


def bomb_fuse():
    # The fuse, curling up from the cap at y = 0.41.
    m = Mesh()
    pts = [(0, 0.41, 0), (0.02, 0.5, 0), (0.07, 0.57, 0.02), (0.12, 0.6, 0.03)]
    for a, b in zip(pts, pts[1:]):
        m.part(segment(a, b, 0.022, 5))
    return m


def spark():
    # A spiky spark in the unit sphere's frame: a small star of points.
    m = Mesh().part(ellipsoid(0.22, 0.22, 0.22, 2, 6))
    for d in ((1, 0, 0), (-1, 0, 0), (0, 1, 0), (0, -1, 0), (0, 0, 1), (0, 0, -1)):
        m.part(segment((0, 0, 0), mul(d, 0.5), 0.09, 4) + [mul(d, 0.55)])
    return m


def sonar_ring():
    # The sonar's wave in the unit cylinder's frame: a ring, not a disc, so
    # the scan reads as a spreading front. Made of flat blocks round the rim.
    m = Mesh()
    n = 24
    for i in range(n):
        a0, a1 = 2 * math.pi * i / n, 2 * math.pi * (i + 1.05) / n
        pts = []
        for a in (a0, a1):
            for r in (0.4, 0.5):
                for y in (-1.0, 1.0):
                    pts.append((math.cos(a) * r, y, math.sin(a) * r))
        m.part(pts)
    return m


# ---------------------------------------------------------------- the levels' edges
# Each level's plateau is a box whose top is the ground (y = 0); round it
# stand the models below, one per material, in the level's own frame:
# a cliff of rough slabs under the rim with a band of another colour in it,
# rocks and plants on the rim, and a backdrop beyond the far (north) and
# east rims that suits the level. Nothing stands on the drivable ground:
# the rim props sit on the edge itself, where the machine never gets to
# (it stops a metre short of an edge), and the south rim, between the
# camera and the machine, stays low. The hub's plaza joins the plateau's
# west rim over `hub` (its z range), where nothing stands.

LEVELS = {
    # build index: plateau (x0, x1, z0, z1), hub z range, look
    1: {"rect": (-8, 8, -7, 17), "hub": (-8.5, 16.5), "look": "meadow", "seed": 61},
    2: {"rect": (-13, 13, -12, 28), "hub": (-8.5, 16.5), "look": "meadow", "seed": 62},
    3: {"rect": (-14, 14, -12, 32), "hub": (-4.5, 20.5), "look": "canyon", "seed": 63},
    4: {"rect": (-18, 18, -13, 39), "hub": (-6.5, 18.5), "look": "quarry", "seed": 64},
}


def rim_points(rect, hub, step, rng):
    """Points along the plateau's rim, a step apart, with the outward normal
    and the side ('n', 'e', 's', 'w'), skipping the hub's stretch."""
    x0, x1, z0, z1 = rect
    out = []
    for side, a, b, fixed, normal in (("s", x0, x1, z0, (0, 0, -1)), ("n", x0, x1, z1, (0, 0, 1)),
                                      ("e", z0, z1, x1, (1, 0, 0)), ("w", z0, z1, x0, (-1, 0, 0))):
        t = a + rng.uniform(0.2, 0.6) * step
        while t < b - 0.2:
            p = (t, 0, fixed) if side in "sn" else (fixed, 0, t)
            if not (side == "w" and hub[0] - 0.5 < t < hub[1] + 0.5):
                out.append((p, normal, side))
            t += step * rng.uniform(0.8, 1.25)
    return out


def edge_cliff(level):
    # Rough slabs under the rim, from the ground's edge down 3 m, each a little askew.
    site = LEVELS[level]
    rng = random.Random(site["seed"])
    m = Mesh()
    tall = site["look"] == "canyon"
    for p, n, side in rim_points(site["rect"], site["hub"], 1.6, rng):
        w = rng.uniform(1.7, 2.4)
        d = rng.uniform(0.7, 1.1)
        top = -rng.uniform(0.03, 0.12)
        h = 3.2 + (0.6 if tall else 0.0)
        along = 0 if side in "sn" else 90
        c = add(p, mul(n, d / 2 - 0.25 + rng.uniform(0, 0.15)))
        m.part(bevel_box(w, h, d, 0.12), at=(c[0], top - h / 2, c[2]), ry=along + rng.uniform(-6, 6))
    return m


def edge_band(level):
    # A band of another colour in the cliff: thinner slabs standing out a little, half way down.
    site = LEVELS[level]
    rng = random.Random(site["seed"] + 1)
    m = Mesh()
    for p, n, side in rim_points(site["rect"], site["hub"], 1.9, rng):
        w = rng.uniform(1.8, 2.6)
        h = rng.uniform(0.35, 0.55)
        along = 0 if side in "sn" else 90
        c = add(p, mul(n, 0.75 + rng.uniform(0, 0.12)))
        m.part(bevel_box(w, h, 0.5, 0.08), at=(c[0], -0.9 - rng.uniform(0, 0.3), c[2]), ry=along + rng.uniform(-4, 4))
    return m


def backdrop(level, rng):
    """The far scenery beyond the north and east rims: (kind, centre, size) entries."""
    site = LEVELS[level]
    x0, x1, z0, z1 = site["rect"]
    look = site["look"]
    items = []
    if look == "meadow":
        # Low rounded hills and big boulders.
        for i in range(int((x1 - x0) / 5)):
            items.append(("hill", (x0 + 2.5 + 5 * i + rng.uniform(-1, 1), 0, z1 + 4.5 + rng.uniform(0, 2)),
                          rng.uniform(2.5, 3.8)))
        for i in range(int((z1 - z0) / 7)):
            items.append(("hill", (x1 + 4.5 + rng.uniform(0, 2), 0, z0 + 3 + 7 * i + rng.uniform(-1, 1)),
                          rng.uniform(2.2, 3.2)))
    elif look == "canyon":
        # Tall layered mesas: the canyon's far walls.
        for i in range(int((x1 - x0) / 6) + 1):
            items.append(("mesa", (x0 + 6 * i + rng.uniform(-1, 1), 0, z1 + 5 + rng.uniform(0, 3)),
                          rng.uniform(3.0, 4.2)))
        for i in range(int((z1 - z0) / 7)):
            items.append(("mesa", (x1 + 5 + rng.uniform(0, 3), 0, z0 + 4 + 7 * i + rng.uniform(-1, 1)),
                          rng.uniform(2.6, 3.6)))
    else:
        # The quarry's cut walls: stepped terraces of stone.
        for i in range(int((x1 - x0) / 6) + 1):
            items.append(("terrace", (x0 + 6 * i, 0, z1 + 4.0), 3.0))
        for i in range(int((z1 - z0) / 6) + 1):
            items.append(("terrace_e", (x1 + 4.0, 0, z0 + 6 * i), 3.0))
    return items


def edge_rocks(level):
    site = LEVELS[level]
    rng = random.Random(site["seed"] + 2)
    m = Mesh()
    look = site["look"]
    shapes = [rock(21), rock(22, 0.5), rock(23, 0.9)]
    for p, n, side in rim_points(site["rect"], site["hub"], 3.2 if look != "quarry" else 2.6, rng):
        if rng.random() < 0.45:
            continue
        s = rng.uniform(0.5, 0.95) * (0.7 if side == "s" else 1.0)
        c = add(p, mul(n, rng.uniform(0.1, 0.4)))
        m.merge(rng.choice(shapes), at=(c[0], 0.1 * s, c[2]), ry=rng.uniform(0, 360), scale=(s, s, s))
    brng = random.Random(site["seed"] + 3)
    for kind, c, size in backdrop(level, brng):
        if kind == "hill":
            m.merge(rock(int(size * 100), 0.55), at=(c[0], -0.4, c[2]), ry=brng.uniform(0, 360),
                    scale=(size * 2.2, size * 1.3, size * 2.0))
        elif kind == "mesa":
            # A butte: a tall flat-topped block of a few courses, each set back a little.
            y = -3.0
            for k in range(3):
                h = size * (0.9 if k == 0 else 0.6)
                w = size * (2.4 - 0.35 * k)
                m.part(bevel_box(w, h, w * 0.8, 0.2), at=(c[0], y + h / 2, c[2]), ry=brng.uniform(-8, 8))
                y += h
        elif kind in ("terrace", "terrace_e"):
            along = 0 if kind == "terrace" else 90
            for k in range(3):
                out = 1.6 * k
                d = (0, 0, out) if kind == "terrace" else (out, 0, 0)
                h = 1.2 + 1.3 * k
                m.part(bevel_box(6.1, h, 1.7, 0.1), at=(c[0] + d[0], -0.3 + h / 2, c[2] + d[2]),
                       ry=along + brng.uniform(-1.5, 1.5))
    return m


def edge_plants(level):
    site = LEVELS[level]
    rng = random.Random(site["seed"] + 4)
    m = Mesh()
    look = site["look"]
    if look == "quarry":
        kinds = [bush(31), grass(), grass()]
        step = 3.4
    elif look == "canyon":
        kinds = [cactus(), cactus(), bush(32), grass()]
        step = 2.8
    else:
        kinds = [bush(31), bush(32), grass(), grass()]
        step = 2.2
    for p, n, side in rim_points(site["rect"], site["hub"], step, rng):
        k = rng.choice(kinds)
        if side == "s" and k is kinds[0] and look == "canyon":
            continue  # no tall cactus between the camera and the machine
        s = rng.uniform(0.7, 1.15)
        c = add(p, mul(n, rng.uniform(0.05, 0.35)))
        c = add(c, (rng.uniform(-0.3, 0.3), 0, rng.uniform(-0.3, 0.3)) if side in "ew" else (0, 0, 0))
        m.merge(k, at=(c[0], 0, c[2]), ry=rng.uniform(0, 360), scale=(s, s, s))
    return m


def edge_wood(level):
    # Fences on stretches of the rim (the meadow and the quarry), and in the
    # quarry stacks of cut planks by the far walls.
    site = LEVELS[level]
    rng = random.Random(site["seed"] + 5)
    m = Mesh()
    look = site["look"]
    x0, x1, z0, z1 = site["rect"]
    f = fence()
    if look == "canyon":
        # Only a few broken posts, leaning.
        for p, n, side in rim_points(site["rect"], site["hub"], 6.0, rng):
            if side == "s":
                continue
            c = add(p, mul(n, 0.3))
            m.part(bevel_box(0.14, 1.0, 0.14, 0.03), at=(c[0], 0.45, c[2]), rx=rng.uniform(-12, 12),
                   rz=rng.uniform(-12, 12))
        return m
    runs = []
    for x in range(int(x0) + 2, int(x1) - 2, 2):
        runs.append(((x + 1, 0, z1 + 0.35), 0))             # along the far rim
    for z in range(int(z0) + 2, int(z1) - 2, 2):
        runs.append(((x1 + 0.35, 0, z + 1), 90))            # along the east rim
    for (c, ry) in runs:
        if rng.random() < (0.25 if look == "meadow" else 0.1):
            continue  # gaps, as in an old fence
        m.merge(f, at=c, ry=ry + rng.uniform(-2, 2))
    if look == "quarry":
        for i in range(4):
            c = (x0 + 4 + (x1 - x0 - 8) * i / 3 + rng.uniform(-1, 1), 0, z1 + 1.6)
            for k in range(3):
                m.part(bevel_box(2.0, 0.18, 0.5, 0.04), at=(c[0], -0.1 + 0.2 * k, c[2] + 0.55 * (k % 2)),
                       ry=rng.uniform(-4, 4))
    return m


def hub_cliff():
    # The hub's plaza edge in the hub's frame (the plaza is 20 x 25 about
    # (-0.5, 0)): rough slabs on the three sides away from the field.
    rng = random.Random(71)
    m = Mesh()
    for side, a, b, fixed, n in (("w", -12.5, 12.5, -10.5, (-1, 0, 0)), ("n", -10.5, 9.5, 12.5, (0, 0, 1)),
                                 ("s", -10.5, 9.5, -12.5, (0, 0, -1))):
        t = a + 0.8
        while t < b - 0.3:
            w = rng.uniform(1.7, 2.4)
            p = (fixed, 0, t) if side == "w" else (t, 0, fixed)
            c = add(p, mul(n, 0.3 + rng.uniform(0, 0.15)))
            m.part(bevel_box(w, 3.2, 0.9, 0.12), at=(c[0], -1.7, c[2]),
                   ry=(90 if side == "w" else 0) + rng.uniform(-5, 5))
            t += 1.7
    return m


MODELS = {
    # dig site
    "tile_block": (tile_block, "a tile: three bevelled layers, unit box frame"),
    "tile_chunk_0": (lambda: chunk(11), "a broken piece of tile, unit box frame"),
    "tile_chunk_1": (lambda: chunk(12), "a broken piece of tile, unit box frame"),
    "tile_chunk_2": (lambda: chunk(13), "a broken piece of tile, unit box frame"),
    "gold_nugget": (gold_nugget, "a gold nugget, about 1 across"),
    "coin": (coin, "a coin, 1 across, lying flat"),
    "gem": (gem, "a faceted gem, 1 across"),
    "bone": (bone, "a bone along y, 1 long"),
    "rock_0": (lambda: rock(21), "a rock, about 1 across"),
    "rock_1": (lambda: rock(22, 0.5), "a flat rock, about 1 across"),
    "rock_2": (lambda: rock(23, 0.9), "a tall rock, about 1 across"),
    "cactus": (cactus, "a cactus, 1.2 high"),
    "bush_0": (lambda: bush(31), "a bush, about 1 across"),
    "bush_1": (lambda: bush(32), "a bush, about 1 across"),
    "grass": (grass, "a grass tuft, half a unit high"),
    "fence": (fence, "a fence section, 2 long along x, 1 high"),
    "gate_planks": (plank_wall, "a gate's planks, unit box frame"),
    "gate_post": (post, "a gate post, unit box frame"),
    "plank_piece_0": (lambda: plank_piece(41), "a broken plank, unit box frame"),
    "plank_piece_1": (lambda: plank_piece(42), "a broken plank, unit box frame"),
    "bomb": (bomb, "a bomb, 0.8 across, standing on y = 0"),
    # skeleton and museum
    "skull": (skull, "a dinosaur skull, about 1 long, facing +z"),
    "vertebra": (vertebra, "one vertebra, about 0.7 across"),
    "spine": (spine, "a row of vertebrae along z, 2 long"),
    "rib": (rib, "a rib, 1 high"),
    "leg": (leg, "a hind leg, 1.2 high"),
    "tail": (tail, "a tail along -z, 1.6 long"),
    "plinth": (plinth, "the statue's plinth, unit box frame"),
    # hub
    "museum": (lambda: pavilion("walls"), "the museum pavilion's walls and columns, in the museum's frame"),
    "museum_marble": (lambda: pavilion("marble"), "the museum pavilion's floor, steps, bases and capitals"),
    "museum_roof": (lambda: pavilion("roof"), "the museum pavilion's gabled roof"),
    "museum_gold": (lambda: pavilion("gold"), "the museum pavilion's gilded trims and emblem"),
    "stanchion": (stanchion, "a rope post, 0.55 high, standing on y = 0"),
    "rope": (rope, "a sagging rope, 1.25 long along z"),
    "rod": (rod, "a six-sided post, unit cylinder frame"),
    "box_bevel": (box_bevel, "a bevelled box, unit box frame"),
    "plaque": (plaque, "a name plate facing -x, unit box frame"),
    "fan_skin": (fan_skin, "a visitor's head, hands and legs, in the fan's frame"),
    "fan": (fan, "a visitor's shirt, the figure 1 high, standing on y = 0"),
    "hub_cliff": (hub_cliff, "the hub plaza's cliff, in the hub's frame"),
    "tree_trunk": (tree_trunk, "a tree trunk, unit cylinder frame"),
    "tree_crown_0": (lambda: tree_crown(81), "a tree's crown, unit sphere frame"),
    "tree_crown_1": (lambda: tree_crown(82), "a tree's crown, unit sphere frame"),
    "pad_post": (pad_post, "a charging pad's bollard, unit cylinder frame"),
    "lamp": (lamp, "a lamp globe, unit sphere frame"),
    "sign_gem": (sign_gem, "the skill store's gem sign, 1 across"),
    "sonar_screen": (sonar_screen, "a sonar screen, 0.45 across, lying on y = 0"),
    "upgrade_shop_trim": (upgrade_shop_trim, "the garage's door slats, gutter, vent and windows"),
    "skill_store_trim": (skill_store_trim, "the stall's awning stripes and counter top"),
    "sign_hammer_handle": (lambda: sign_hammer("handle"), "the hammer sign's handle"),
    "sign_hammer_head": (lambda: sign_hammer("head"), "the hammer sign's head"),
    "sign_hammer_band": (lambda: sign_hammer("band"), "the hammer sign's band"),
    "upgrade_shop": (upgrade_shop, "the upgrade shop, 5 x 4, standing on y = 0"),
    "skill_store": (skill_store, "the skill store, 4 across, standing on y = 0"),
    "charging_pad": (charging_pad, "a charging pad, 1 across, 0.1 high"),
    "station_pump": (station_pump, "the charging post, unit box frame"),
    "pickup_base": (pickup_base, "a pick-up's stand, unit cylinder frame"),
    "compass_arrow": (compass_arrow, "the guidance arrow, 1 long, pointing along +z"),
    # site props
    "drone_body": (lambda: drone("body"), "the survey drone's hull and canopy"),
    "drone_frame": (lambda: drone("frame"), "the survey drone's arms, motors, skids and camera"),
    "rotor": (rotor, "a two-blade propeller, 0.5 across"),
    "rail_track": (lambda: rail("rails"), "the cart's two rails, 5 long along x"),
    "rail_sleepers": (lambda: rail("sleepers"), "the cart track's sleepers"),
    "cart_tub": (cart_tub, "the ore cart's tub, 1 x 0.8 x 0.5"),
    "ore_pile": (ore_pile, "a heap of gold ore"),
    "cart_wheel": (cart_wheel, "a cart wheel, unit cylinder frame"),
    "billboard_board": (billboard_board, "the billboard's board, 2.8 x 1.2"),
    "radar_dish": (radar_dish, "the survey radar's dish, 1.1 across, axis along y"),
    "flag_cloth": (flag_cloth, "a survey flag's cloth, unit box frame, pole at x = -0.5"),
    # skills
    "bomb_shell": (bomb_shell, "the bomb's shell, unit sphere frame"),
    "bomb_band": (bomb_band, "the bomb's band and fuse cap"),
    "bomb_fuse": (bomb_fuse, "the bomb's fuse"),
    "spark": (spark, "a spark, unit sphere frame"),
    "sonar_ring": (sonar_ring, "the sonar's wave, a ring, unit cylinder frame"),
    # the machine
    "machine_body": (machine_body, "the machine's body, unit box frame"),
    "machine_cab": (machine_cab, "the machine's cab, unit box frame"),
    "machine_arm": (machine_arm, "the hammer arm, unit box frame, along z"),
    "machine_wheel": (machine_wheel, "a wheel, 1 across, axle along x"),
    "hammer_0": (lambda: hammer(1.0), "the tier 1 hammer, hanging from the origin"),
    "hammer_1": (lambda: hammer(1.25), "the tier 2 hammer, hanging from the origin"),
    "hammer_2": (lambda: hammer(1.5), "the tier 3 hammer, hanging from the origin"),
    "machine_tier_0": (lambda: machine_tier(0, "body"), "the tier 1 machine's paint (no wheels, no hammer)"),
    "machine_tier_0_trim": (lambda: machine_tier(0, "trim"), "the tier 1 machine's dark trim (no wheels, no hammer)"),
    "machine_tier_0_glass": (lambda: machine_tier(0, "glass"), "the tier 1 machine's glass (no wheels, no hammer)"),
    "machine_tier_1": (lambda: machine_tier(1, "body"), "the tier 2 machine's paint (no wheels, no hammer)"),
    "machine_tier_1_trim": (lambda: machine_tier(1, "trim"), "the tier 2 machine's dark trim (no wheels, no hammer)"),
    "machine_tier_1_glass": (lambda: machine_tier(1, "glass"), "the tier 2 machine's glass (no wheels, no hammer)"),
    "machine_tier_2": (lambda: machine_tier(2, "body"), "the tier 3 machine's paint (no wheels, no hammer)"),
    "machine_tier_2_trim": (lambda: machine_tier(2, "trim"), "the tier 3 machine's dark trim (no wheels, no hammer)"),
    "machine_tier_2_glass": (lambda: machine_tier(2, "glass"), "the tier 3 machine's glass (no wheels, no hammer)"),
    "machine_tier_0_accent": (lambda: machine_tier(0, "accent"), "the tier 1 machine's orange stripes and beacons"),
    "machine_tier_1_accent": (lambda: machine_tier(1, "accent"), "the tier 2 machine's orange stripes and beacons"),
    "machine_tier_2_accent": (lambda: machine_tier(2, "accent"), "the tier 3 machine's orange stripes and beacons"),
    "battery_0": (lambda: battery(0), "the tier 1 battery pack"),
    "battery_1": (lambda: battery(1), "the tier 2 battery pack"),
    "battery_2": (lambda: battery(2), "the tier 3 battery pack"),
    # the levels' edges
    "edge_1_cliff": (lambda: edge_cliff(1), "level 1's cliff under the rim, in the level's frame"),
    "edge_1_band": (lambda: edge_band(1), "level 1's band in the cliff, in the level's frame"),
    "edge_1_rocks": (lambda: edge_rocks(1), "level 1's rocks and far scenery, in the level's frame"),
    "edge_1_plants": (lambda: edge_plants(1), "level 1's plants on the rim, in the level's frame"),
    "edge_1_wood": (lambda: edge_wood(1), "level 1's fences and planks, in the level's frame"),
    "edge_2_cliff": (lambda: edge_cliff(2), "level 2's cliff under the rim, in the level's frame"),
    "edge_2_band": (lambda: edge_band(2), "level 2's band in the cliff, in the level's frame"),
    "edge_2_rocks": (lambda: edge_rocks(2), "level 2's rocks and far scenery, in the level's frame"),
    "edge_2_plants": (lambda: edge_plants(2), "level 2's plants on the rim, in the level's frame"),
    "edge_2_wood": (lambda: edge_wood(2), "level 2's fences and planks, in the level's frame"),
    "edge_3_cliff": (lambda: edge_cliff(3), "level 3's cliff under the rim, in the level's frame"),
    "edge_3_band": (lambda: edge_band(3), "level 3's band in the cliff, in the level's frame"),
    "edge_3_rocks": (lambda: edge_rocks(3), "level 3's rocks and far scenery, in the level's frame"),
    "edge_3_plants": (lambda: edge_plants(3), "level 3's plants on the rim, in the level's frame"),
    "edge_3_wood": (lambda: edge_wood(3), "level 3's fences and planks, in the level's frame"),
    "edge_4_cliff": (lambda: edge_cliff(4), "level 4's cliff under the rim, in the level's frame"),
    "edge_4_band": (lambda: edge_band(4), "level 4's band in the cliff, in the level's frame"),
    "edge_4_rocks": (lambda: edge_rocks(4), "level 4's rocks and far scenery, in the level's frame"),
    "edge_4_plants": (lambda: edge_plants(4), "level 4's plants on the rim, in the level's frame"),
    "edge_4_wood": (lambda: edge_wood(4), "level 4's fences and planks, in the level's frame"),
}


def main(argv):
    out = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content",
                                                     "meshes")
    os.makedirs(out, exist_ok=True)
    for name, (build, comment) in MODELS.items():
        build().write(os.path.join(out, name + ".obj"), comment)
    print("wrote %d meshes to %s" % (len(MODELS), os.path.normpath(out)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
