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


def fan():
    # A visitor, 1 high, no face: legs, a round body (the shirt), arms, a head.
    m = Mesh()
    for x in (-0.08, 0.08):
        m.part(segment((x, 0.0, 0), (x, 0.38, 0), 0.06, 6))
    m.part(ellipsoid(0.2, 0.24, 0.16, 3, 8), at=(0, 0.56, 0))
    for s in (-1, 1):
        m.part(segment((0.18 * s, 0.7, 0), (0.3 * s, 0.95, 0.05), 0.05, 5))  # cheering arms
    m.part(ellipsoid(0.14, 0.15, 0.14, 3, 8), at=(0, 0.9, 0))
    return m


def museum():
    # 8 wide, 6 deep, about 5 high: steps, a hall, columns and a pediment.
    m = Mesh()
    m.part(bevel_box(8.4, 0.3, 6.4, 0.06), at=(0, 0.15, 0))
    m.part(bevel_box(7.8, 0.3, 5.8, 0.06), at=(0, 0.45, 0))
    m.part(bevel_box(6.6, 3.2, 4.2, 0.12), at=(0, 2.2, -0.5))
    for i in range(6):
        x = -3.1 + i * 1.24
        m.part(prism(8, 0.26, 3.2, bevel=0.04), at=(x, 2.2, 2.2))
    m.part(bevel_box(7.6, 0.4, 5.6, 0.08), at=(0, 4.0, 0))
    m.part([(-3.9, 4.2, -2.9), (3.9, 4.2, -2.9), (-3.9, 4.2, 2.9), (3.9, 4.2, 2.9), (-3.7, 5.4, -2.9), (3.7, 5.4, -2.9),
            (-3.7, 5.4, 2.9), (3.7, 5.4, 2.9), (0, 5.9, -2.9), (0, 5.9, 2.9)])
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
    # A hammer head (0.6 * size across) on a short handle, the handle's end at the origin, pointing down -y.
    m = Mesh().part(segment((0, 0.0, 0), (0, -0.6, 0), 0.06, 6))
    w = 0.6 * size
    m.part(bevel_box(w, 0.34 * size, 0.34 * size, 0.05 * size), at=(0, -0.6 - 0.12 * size, 0))
    m.part(bevel_box(w * 1.1, 0.08 * size, 0.38 * size, 0.02), at=(0, -0.6 - 0.12 * size, 0))  # steel band
    return m


def machine_wheel():
    # A wheel in the unit cylinder's frame turned on its side: 1 across, its axle along x.
    m = Mesh().part(wheel(12, 0.5, 0.5, hub=0.75))
    m.part(wheel(8, 0.26, 0.56))
    return m


def machine_tier(tier, part):
    # The machine of a tier (no wheels, no hammer: those move), about 1.6
    # wide and 2.2 long, in three meshes for its three materials: "body"
    # (the sunny paint: chassis and cab), "trim" (the dark parts: skirt,
    # bumper, stacks, roll bar) and "glass" (the windscreen and windows).
    # Each tier adds parts: headlights and a stack, then a roll bar, a
    # second stack and side plates.
    m = Mesh()
    if part == "body":
        m.part(bevel_box(1.5, 0.55, 2.1, 0.12), at=(0, 0.5, 0))       # chassis
        m.part(bevel_box(1.15, 0.8, 0.95, 0.14), at=(0, 1.15, -0.3))  # cab, oversized
        m.part(bevel_box(1.25, 0.12, 1.05, 0.05), at=(0, 1.6, -0.3))  # roof
        if tier >= 1:
            m.part(bevel_box(1.3, 0.3, 0.7, 0.08), at=(0, 0.9, 0.7))   # engine hood
        if tier >= 2:
            for x in (-0.8, 0.8):
                m.part(bevel_box(0.1, 0.4, 1.6, 0.04), at=(x, 0.55, 0))  # side plates
    elif part == "trim":
        m.part(bevel_box(1.6, 0.16, 2.2, 0.05), at=(0, 0.24, 0))       # skirt
        m.part(bevel_box(1.6, 0.14, 0.3, 0.04), at=(0, 0.36, 1.12))    # front bumper
        if tier >= 1:
            m.part(prism(8, 0.08, 0.8, bevel=0.02), at=(0.56, 1.45, -0.85))  # exhaust stack
            for x in (-0.45, 0.45):
                m.part(bevel_box(0.3, 0.2, 0.12, 0.04), at=(x, 0.82, 1.06))  # headlight frames
        if tier >= 2:
            for x in (-0.62, 0.62):
                m.part(segment((x, 0.8, -0.85), (x, 1.95, -0.6), 0.05, 6))  # roll bar
            m.part(segment((-0.62, 1.95, -0.6), (0.62, 1.95, -0.6), 0.05, 6))
            m.part(prism(8, 0.08, 0.8, bevel=0.02), at=(-0.56, 1.45, -0.85))  # second stack
    elif part == "glass":
        m.part(bevel_box(1.0, 0.45, 0.06, 0.02), at=(0, 1.2, 0.18))    # windscreen
        for x in (-0.58, 0.58):
            m.part(bevel_box(0.06, 0.4, 0.6, 0.02), at=(x, 1.2, -0.3))  # side windows
        if tier >= 1:
            for x in (-0.45, 0.45):
                m.part(bevel_box(0.22, 0.13, 0.06, 0.02), at=(x, 0.82, 1.12))  # headlights
    return m


def battery(tier):
    # A battery pack for the machine's back, one more cell each tier.
    m = Mesh().part(bevel_box(0.5 + 0.22 * tier, 0.4, 0.5, 0.06), at=(0, 0.2, 0))
    for i in range(tier + 1):
        x = (i - tier / 2) * 0.22
        m.part(prism(6, 0.06, 0.1), at=(x, 0.45, 0.1))
    if tier >= 1:
        m.part(bevel_box(0.6 + 0.22 * tier, 0.08, 0.56, 0.02), at=(0, 0.3, 0))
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
    "fan": (fan, "a visitor, 1 high, standing on y = 0"),
    # hub
    "museum": (museum, "the museum, 8 x 6, standing on y = 0"),
    "upgrade_shop": (upgrade_shop, "the upgrade shop, 5 x 4, standing on y = 0"),
    "skill_store": (skill_store, "the skill store, 4 across, standing on y = 0"),
    "charging_pad": (charging_pad, "a charging pad, 1 across, 0.1 high"),
    "station_pump": (station_pump, "the charging post, unit box frame"),
    "pickup_base": (pickup_base, "a pick-up's stand, unit cylinder frame"),
    "compass_arrow": (compass_arrow, "the guidance arrow, 1 long, pointing along +z"),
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
    "battery_0": (lambda: battery(0), "the tier 1 battery pack"),
    "battery_1": (lambda: battery(1), "the tier 2 battery pack"),
    "battery_2": (lambda: battery(2), "the tier 3 battery pack"),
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
