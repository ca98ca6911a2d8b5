#include "platform/physics/ShapeGeometry.h"

#include <cmath>

namespace hd {
namespace {

// A capsule (or sphere, when a == b) of radius r: where the ray first meets it, or -1.
float RayCapsule(const Vec3& o, const Vec3& d, const Vec3& a, const Vec3& b, float r) {
  auto sphere = [&](const Vec3& c) {
    const Vec3 oc = o - c;
    const float half = Vec3::Dot(oc, d);
    const float h = half * half - (oc.SqrLength() - r * r);
    return h < 0 ? -1.0f : -half - std::sqrt(h);
  };
  float best = -1;
  auto take = [&best](float t) {
    if (t >= 0 && (best < 0 || t < best)) best = t;
  };
  const Vec3 ba = b - a;
  const float baba = ba.SqrLength();
  if (baba > 1e-12f) {
    // The side of the cylinder, in terms scaled by |ba|^2 to avoid roots.
    const Vec3 oa = o - a;
    const float bard = Vec3::Dot(ba, d), baoa = Vec3::Dot(ba, oa);
    const float qa = baba - bard * bard;
    const float qb = baba * Vec3::Dot(d, oa) - baoa * bard;
    const float qc = baba * oa.SqrLength() - baoa * baoa - r * r * baba;
    const float h = qb * qb - qa * qc;
    if (qa > 1e-12f && h >= 0) {
      const float t = (-qb - std::sqrt(h)) / qa;
      const float y = baoa + t * bard;
      if (y > 0 && y < baba) take(t);
    }
    take(sphere(b));
  }
  take(sphere(a));
  return best;
}

// An axis-aligned box of half size h: where the ray enters it, or -1.
float RayBox(const Vec3& o, const Vec3& d, const Vec3& h) {
  float near = -Mathf::Infinity, far = Mathf::Infinity;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0) {
      if (std::fabs(o[i]) > h[i]) return -1;
      continue;
    }
    float t0 = (-h[i] - o[i]) / d[i], t1 = (h[i] - o[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    near = Mathf::Max(near, t0);
    far = Mathf::Min(far, t1);
    if (near > far) return -1;
  }
  return far < 0 ? -1 : Mathf::Max(near, 0);
}

// A box of half size h grown by r (rounded edges): the three boxes grown
// along one axis each, and a capsule along every edge.
float RayRoundedBox(const Vec3& o, const Vec3& d, const Vec3& h, float r) {
  float best = -1;
  auto take = [&best](float t) {
    if (t >= 0 && (best < 0 || t < best)) best = t;
  };
  if (r <= 0) return RayBox(o, d, h);
  for (int k = 0; k < 3; ++k) {
    Vec3 grown = h;
    grown[k] += r;
    take(RayBox(o, d, grown));
  }
  for (int k = 0; k < 3; ++k) {
    const int u = (k + 1) % 3, v = (k + 2) % 3;
    for (int su = -1; su <= 1; su += 2)
      for (int sv = -1; sv <= 1; sv += 2) {
        Vec3 a, b;
        a[u] = b[u] = h[u] * static_cast<float>(su);
        a[v] = b[v] = h[v] * static_cast<float>(sv);
        a[k] = -h[k];
        b[k] = h[k];
        take(RayCapsule(o, d, a, b, r));
      }
  }
  return best;
}

Vec3 ClosestOnSegment(const ShapeGeometry& g, const Vec3& p) {
  Vec3 q;
  q[g.axis] = Mathf::Clamp(p[g.axis], -g.halfSegment, g.halfSegment);
  return q;
}

// The segment core of a sphere or capsule, in world space.
void WorldSegment(const PlacedShape& s, Vec3& p0, Vec3& p1) {
  Vec3 half;
  half[s.geometry->axis] = s.geometry->halfSegment;
  p0 = s.position - s.rotation * half;
  p1 = s.position + s.rotation * half;
}

// Squared distance between segments p1-q1 and p2-q2.
float SegmentSegmentSqr(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2) {
  const Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const float a = d1.SqrLength(), e = d2.SqrLength(), f = Vec3::Dot(d2, r);
  float s = 0, t = 0;
  if (a <= 1e-12f && e <= 1e-12f) return r.SqrLength();
  if (a <= 1e-12f) {
    t = Mathf::Clamp01(f / e);
  } else {
    const float c = Vec3::Dot(d1, r);
    if (e <= 1e-12f) {
      s = Mathf::Clamp01(-c / a);
    } else {
      const float b = Vec3::Dot(d1, d2), denom = a * e - b * b;
      s = denom > 1e-12f ? Mathf::Clamp01((b * f - c * e) / denom) : 0;
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = Mathf::Clamp01(-c / a);
      } else if (t > 1) {
        t = 1;
        s = Mathf::Clamp01((b - c) / a);
      }
    }
  }
  return ((p1 + d1 * s) - (p2 + d2 * t)).SqrLength();
}

// Whether a segment (in the box's space) comes within `limit` of the box.
// The signed distance to a convex shape is convex along a line, so a
// golden-section search finds its least value.
bool SegmentNearBox(const ShapeGeometry& box, const Vec3& a, const Vec3& b, float limit) {
  auto f = [&](float t) { return SignedDistance(box, a + (b - a) * t); };
  if (f(0) <= limit || f(1) <= limit) return true;
  if ((b - a).SqrLength() <= 1e-12f) return false;
  constexpr float kRatio = 0.61803398875f;
  float lo = 0, hi = 1;
  float x1 = hi - kRatio * (hi - lo), x2 = lo + kRatio * (hi - lo);
  float f1 = f(x1), f2 = f(x2);
  for (int i = 0; i < 32 && f1 > limit && f2 > limit; ++i) {
    if (f1 < f2) {
      hi = x2, x2 = x1, f2 = f1;
      x1 = hi - kRatio * (hi - lo), f1 = f(x1);
    } else {
      lo = x1, x1 = x2, f1 = f2;
      x2 = lo + kRatio * (hi - lo), f2 = f(x2);
    }
  }
  return f1 <= limit || f2 <= limit;
}

// Separating-axis test of two boxes; touching counts as overlapping.
bool BoxesTouch(const PlacedShape& a, const PlacedShape& b) {
  Vec3 ax[3], bx[3];
  for (int i = 0; i < 3; ++i) {
    Vec3 e;
    e[i] = 1;
    ax[i] = a.rotation * e;
    bx[i] = b.rotation * e;
  }
  const Vec3& ha = a.geometry->halfExtents;
  const Vec3& hb = b.geometry->halfExtents;
  const Vec3 d = b.position - a.position;
  auto separated = [&](const Vec3& axis) {
    if (axis.SqrLength() < 1e-10f) return false;  // parallel edges: covered by the face axes
    float ra = 0, rb = 0;
    for (int i = 0; i < 3; ++i) {
      ra += ha[i] * std::fabs(Vec3::Dot(ax[i], axis));
      rb += hb[i] * std::fabs(Vec3::Dot(bx[i], axis));
    }
    return std::fabs(Vec3::Dot(d, axis)) > ra + rb;
  };
  for (int i = 0; i < 3; ++i)
    if (separated(ax[i]) || separated(bx[i])) return false;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (separated(Vec3::Cross(ax[i], bx[j]))) return false;
  return true;
}

}  // namespace

bool ShapesTouch(const PlacedShape& a, const PlacedShape& b) {
  const bool aBox = a.geometry->kind == ColliderShape::Box, bBox = b.geometry->kind == ColliderShape::Box;
  if (aBox && bBox) return BoxesTouch(a, b);
  if (aBox) return ShapesTouch(b, a);
  Vec3 a0, a1;
  WorldSegment(a, a0, a1);
  if (!bBox) {
    Vec3 b0, b1;
    WorldSegment(b, b0, b1);
    const float reach = a.geometry->radius + b.geometry->radius;
    return SegmentSegmentSqr(a0, a1, b0, b1) <= reach * reach;
  }
  const Quat inv = b.rotation.Inverse();
  return SegmentNearBox(*b.geometry, inv * (a0 - b.position), inv * (a1 - b.position), a.geometry->radius);
}

float SignedDistance(const ShapeGeometry& g, const Vec3& p) {
  switch (g.kind) {
    case ColliderShape::Box: {
      const Vec3 q{std::fabs(p.x) - g.halfExtents.x, std::fabs(p.y) - g.halfExtents.y,
                   std::fabs(p.z) - g.halfExtents.z};
      const Vec3 outside{Mathf::Max(q.x, 0), Mathf::Max(q.y, 0), Mathf::Max(q.z, 0)};
      const float inside = Mathf::Min(Mathf::Max(q.x, Mathf::Max(q.y, q.z)), 0);
      return outside.Length() + inside;
    }
    case ColliderShape::Sphere:
    case ColliderShape::Capsule:
      return (p - ClosestOnSegment(g, p)).Length() - g.radius;
  }
  return 0;
}

bool CastShape(const ShapeGeometry& g, float inflate, const Vec3& o, const Vec3& d, float reach, ShapeCastHit& hit) {
  if (SignedDistance(g, o) <= inflate) return false;  // starts inside or touching
  float t;
  if (g.kind == ColliderShape::Box) {
    t = RayRoundedBox(o, d, g.halfExtents, inflate);
  } else {
    Vec3 a, b;
    a[g.axis] = -g.halfSegment;
    b[g.axis] = g.halfSegment;
    t = RayCapsule(o, d, a, b, g.radius + inflate);
  }
  if (t < 0 || t > reach) return false;
  hit.distance = t;
  const Vec3 c = o + d * t;  // the ray's point, or the swept sphere's centre, at contact
  if (g.kind == ColliderShape::Box) {
    const Vec3& h = g.halfExtents;
    hit.point = {Mathf::Clamp(c.x, -h.x, h.x), Mathf::Clamp(c.y, -h.y, h.y), Mathf::Clamp(c.z, -h.z, h.z)};
    const Vec3 out = c - hit.point;
    if (out.SqrLength() > 1e-12f) {
      hit.normal = out.Normalized();
    } else {
      // On a face: the axis the point lies furthest out along.
      int axis = 0;
      for (int i = 1; i < 3; ++i)
        if (std::fabs(c[i]) - h[i] > std::fabs(c[axis]) - h[axis]) axis = i;
      hit.normal = {};
      hit.normal[axis] = c[axis] < 0 ? -1.0f : 1.0f;
    }
  } else {
    const Vec3 core = ClosestOnSegment(g, c);
    hit.normal = (c - core).Normalized();
    hit.point = core + hit.normal * g.radius;
  }
  return true;
}

}  // namespace hd
