/*
 * Geometry tests for spheres and oriented boxes: bounds, closest point, rays, overlap and swept
 * overlap. The overlap tests choose a helper by the kinds of the two shapes and swap roles when
 * the box comes first, so sphere against box is written once. Points are brought into a box's
 * frame with the transpose of its axes, which is the inverse only while those are orthonormal. Two
 * boxes are instead compared by their world-aligned bounds. A contact is optional and is filled in
 * only on a hit.
 */
#include "engine/physics/WorldShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace wl {
namespace {

float LengthSquared(const Vector3& v) { return glm::dot(v, v); }

// Closest point to `p` on the segment from `a` to `b`.
Vector3 ClosestOnSegment(const Vector3& a, const Vector3& b, const Vector3& p) {
    const Vector3 ab = b - a;
    const float len2 = LengthSquared(ab);
    // A segment without length is a single point; dividing by its length would fail.
    if (len2 <= 0) return a;
    return a + ab * std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
}

// Entry and exit parameters of the segment a + t*d, t in [0, 1], through the box.
bool SegmentHitsAabb(const Vector3& a, const Vector3& d, const Vector3& min, const Vector3& max) {
    // The interval t0 to t1 is where the segment lies between the planes of every axis handled so
    // far. Starting at -3 and moving 4 through the range -1 to 1 leaves 0.5 to 1.
    float t0 = 0, t1 = 1;
    for (int i = 0; i < 3; ++i) {
        // Parallel to these planes there is no crossing to compute, so the start must already lie
        // between them.
        if (std::abs(d[i]) < 1e-12f) {
            if (a[i] < min[i] || a[i] > max[i]) return false;
            continue;
        }
        const float inv = 1.0f / d[i];
        float ta = (min[i] - a[i]) * inv, tb = (max[i] - a[i]) * inv;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}

bool SphereSphere(const WorldShape& a, const WorldShape& b, ContactPoint* contact) {
    const Vector3 d = a.center - b.center;
    const float reach = a.radius + b.radius;
    const float dist2 = LengthSquared(d);
    if (dist2 > reach * reach) return false;
    if (contact) {
        const float dist = std::sqrt(dist2);
        // Coinciding centres give no direction, so up is used.
        const Vector3 n = dist > 1e-6f ? d / dist : Vector3(0, 1, 0);
        contact->normal = n;
        // Midway between the two surfaces: unit spheres at 1.5 and 0 have facing surfaces at 0.5
        // and 1, giving 0.75.
        contact->point = ((a.center - n * a.radius) + (b.center + n * b.radius)) * 0.5f;
    }
    return true;
}

// Sphere `s` against oriented box `box`; the normal points from the box to the sphere.
bool SphereBox(const WorldShape& s, const WorldShape& box, ContactPoint* contact) {
    const Vector3 local = glm::transpose(box.axes) * (s.center - box.center);
    // Clamping gives the box point nearest to the centre, which is the centre itself when it lies
    // inside.
    const Vector3 q = glm::clamp(local, -box.halfExtents, box.halfExtents);
    const Vector3 d = local - q;
    const float dist2 = LengthSquared(d);
    if (dist2 > s.radius * s.radius) return false;
    if (!contact) return true;
    if (dist2 > 1e-12f) {
        contact->normal = box.axes * (d / std::sqrt(dist2));
        contact->point = box.center + box.axes * q;
        return true;
    }
    // The centre is inside: leave through the nearest face.
    int axis = 0;
    // For half extents (2, 1, 1) and a centre at (1.5, 0, 0.2) the depths are 0.5, 1 and 0.8, so
    // the x face wins.
    float best = std::numeric_limits<float>::max();
    for (int i = 0; i < 3; ++i)
        if (const float depth = box.halfExtents[i] - std::abs(local[i]); depth < best) {
            best = depth;
            axis = i;
        }
    Vector3 n(0.0f), face = local;
    const float sign = local[axis] < 0 ? -1.0f : 1.0f;
    n[axis] = sign;
    face[axis] = sign * box.halfExtents[axis];
    contact->normal = box.axes * n;
    contact->point = box.center + box.axes * face;
    return true;
}

bool BoxBox(const WorldShape& a, const WorldShape& b, ContactPoint* contact) {
    const Bounds ba = a.Aabb(), bb = b.Aabb();
    if (!ba.Intersects(bb)) return false;
    if (!contact) return true;
    const Vector3 lo = glm::max(ba.min(), bb.min()), hi = glm::min(ba.max(), bb.max());
    const Vector3 overlap = hi - lo;
    // The axis of least overlap is the shortest way apart; the normal on it points from b towards
    // a.
    int axis = 0;
    for (int i = 1; i < 3; ++i)
        if (overlap[i] < overlap[axis]) axis = i;
    Vector3 n(0.0f);
    n[axis] = a.center[axis] < b.center[axis] ? -1.0f : 1.0f;
    contact->normal = n;
    contact->point = (lo + hi) * 0.5f;
    return true;
}

// Sphere `s` swept by `motion` (ending at its centre) against box `box`.
// The distance from a moving point to a convex box is convex in time, so a
// golden-section search finds the closest approach.
bool SweptSphereBox(const WorldShape& s, const WorldShape& box, const Vector3& motion) {
    // In the box's frame the box is centred on the origin and aligned with the axes, so clamping
    // finds its nearest point.
    const glm::mat3 toLocal = glm::transpose(box.axes);
    const Vector3 end = toLocal * (s.center - box.center);
    const Vector3 start = end - toLocal * motion;
    // The box grown by the radius holds every centre that could touch, plus some near the corners
    // that do not. A miss is therefore final, while a hit still needs the search.
    const Vector3 reach = box.halfExtents + Vector3(s.radius);
    if (!SegmentHitsAabb(start, end - start, -reach, reach)) return false;
    const float r2 = s.radius * s.radius;
    auto dist2 = [&](float t) {
        const Vector3 p = start + (end - start) * t;
        return LengthSquared(p - glm::clamp(p, -box.halfExtents, box.halfExtents));
    };
    // With this ratio one old probe lands where a new one is needed, so each pass costs one
    // distance evaluation.
    constexpr float GOLDEN = 0.618034f;
    float lo = 0, hi = 1;
    float m1 = hi - GOLDEN * (hi - lo), m2 = lo + GOLDEN * (hi - lo);
    float f1 = dist2(m1), f2 = dist2(m2);
    // Stops as soon as a probe touches. Forty passes shrink the interval to less than a
    // hundred-millionth of the motion.
    for (int i = 0; i < 40 && std::min(f1, f2) > r2; ++i) {
        // Convexity puts a minimum on the side of the lower probe, so the part beyond the higher
        // one can go.
        if (f1 < f2) {
            hi = m2;
            m2 = m1;
            f2 = f1;
            m1 = hi - GOLDEN * (hi - lo);
            f1 = dist2(m1);
        } else {
            lo = m1;
            m1 = m2;
            f1 = f2;
            m2 = lo + GOLDEN * (hi - lo);
            f2 = dist2(m2);
        }
    }
    return std::min(f1, f2) <= r2;
}

}  // namespace

WorldShape WorldShape::Sphere(const Vector3& center, float radius) {
    WorldShape s;
    s.kind = Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

WorldShape WorldShape::Box(const Vector3& center, const Vector3& halfExtents, const glm::mat3& axes) {
    WorldShape s;
    s.kind = Kind::Box;
    s.center = center;
    s.halfExtents = halfExtents;
    s.axes = axes;
    return s;
}

Bounds WorldShape::Aabb() const {
    Bounds b;
    b.center = center;
    if (kind == Kind::Sphere) {
        b.extents = Vector3(radius);
    } else {
        const glm::mat3 m = axes;
        // Each world axis sums what the three box axes contribute to it. A box with half extents
        // of 1 turned 45 degrees about z reaches about 1.414 in x and y.
        for (int i = 0; i < 3; ++i)
            b.extents[i] = std::abs(m[0][i]) * halfExtents.x + std::abs(m[1][i]) * halfExtents.y +
                           std::abs(m[2][i]) * halfExtents.z;
    }
    return b;
}

Vector3 WorldShape::ClosestPoint(const Vector3& p) const {
    if (kind == Kind::Sphere) {
        const Vector3 d = p - center;
        const float len2 = LengthSquared(d);
        // Points inside are returned unchanged, which also keeps a point at the centre of a sphere
        // out of the division below.
        if (len2 <= radius * radius) return p;
        return center + d * (radius / std::sqrt(len2));
    }
    const Vector3 local = glm::transpose(axes) * (p - center);
    return center + axes * glm::clamp(local, -halfExtents, halfExtents);
}

std::optional<WorldShape::RayHit> WorldShape::Raycast(const Vector3& origin, const Vector3& direction,
                                                      float maxDistance) const {
    if (kind == Kind::Sphere) {
        const Vector3 oc = origin - center;
        const float c = LengthSquared(oc) - radius * radius;
        // An origin on or inside the sphere counts as no hit.
        if (c <= 0) return std::nullopt;
        const float b = glm::dot(oc, direction);
        // The quadratic has no leading factor because the direction has unit length. From 5 away
        // towards a unit sphere, c is 24, b is -5 and disc is 1, so t is 4.
        const float disc = b * b - c;
        if (b > 0 || disc < 0) return std::nullopt;
        const float t = -b - std::sqrt(disc);
        if (t > maxDistance) return std::nullopt;
        return RayHit{t, glm::normalize(origin + direction * t - center)};
    }
    const glm::mat3 toLocal = glm::transpose(axes);
    const Vector3 o = toLocal * (origin - center);
    const Vector3 d = toLocal * direction;
    // The range starts unbounded on both sides, so that a box behind the origin or around it shows
    // up as a negative entry.
    float tEnter = -std::numeric_limits<float>::max(), tExit = std::numeric_limits<float>::max();
    int enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < -halfExtents[i] || o[i] > halfExtents[i]) return std::nullopt;
            continue;
        }
        float ta = (-halfExtents[i] - o[i]) / d[i], tb = (halfExtents[i] - o[i]) / d[i];
        if (ta > tb) std::swap(ta, tb);
        // The latest entry decides which face is hit and so which axis carries the normal. From -3
        // towards a box of half extent 1, entry is at 2 and exit at 4.
        if (ta > tEnter) {
            tEnter = ta;
            enterAxis = i;
        }
        tExit = std::min(tExit, tb);
    }
    if (enterAxis < 0 || tEnter > tExit || tEnter < 0 || tEnter > maxDistance) return std::nullopt;
    Vector3 n(0.0f);
    n[enterAxis] = d[enterAxis] > 0 ? -1.0f : 1.0f;
    return RayHit{tEnter, axes * n};
}

bool WorldShape::Overlaps(const WorldShape& other, ContactPoint* contact) const {
    if (kind == Kind::Sphere && other.kind == Kind::Sphere) return SphereSphere(*this, other, contact);
    if (kind == Kind::Box && other.kind == Kind::Box) return BoxBox(*this, other, contact);
    if (kind == Kind::Sphere) return SphereBox(*this, other, contact);
    // The helper's normal points from the box to the sphere, but here the box is this shape, so it
    // is reversed to point from the other shape to this one.
    if (!SphereBox(other, *this, contact)) return false;
    if (contact) contact->normal = -contact->normal;
    return true;
}

bool WorldShape::SweptOverlaps(const WorldShape& other, const Vector3& motion) const {
    // The shapes stand at the end of the motion, so this settles the end position before the path
    // is tried.
    if (Overlaps(other)) return true;
    if (LengthSquared(motion) <= 0) return false;
    if (kind == Kind::Sphere && other.kind == Kind::Sphere) {
        const Vector3 p = ClosestOnSegment(center - motion, center, other.center);
        const float reach = radius + other.radius;
        return LengthSquared(p - other.center) <= reach * reach;
    }
    if (kind == Kind::Box && other.kind == Kind::Box) {
        // Adding both extents shrinks the moving box to a point, leaving a segment against one
        // larger box.
        const Bounds mine = Aabb(), theirs = other.Aabb();
        const Vector3 reach = mine.extents + theirs.extents;
        return SegmentHitsAabb(center - motion, motion, theirs.center - reach, theirs.center + reach);
    }
    if (kind == Kind::Sphere) return SweptSphereBox(*this, other, motion);
    // Seen from the moving box, the other sphere travels the opposite way.
    return SweptSphereBox(other, *this, -motion);
}

}  // namespace wl
