#pragma once
// An axis-aligned box by centre and half-size: mesh and renderer extents, and
// what the physics broad phase sorts.
#include <glm/common.hpp>
#include <glm/vector_relational.hpp>

#include "engine/math/Vector.h"

namespace wl {

struct Bounds {
    Vector3 center{0.0f};
    Vector3 extents{0.0f};  // half the size

    Bounds() = default;
    Bounds(const Vector3& center, const Vector3& size) : center(center), extents(size * 0.5f) {}
    static Bounds FromMinMax(const Vector3& lo, const Vector3& hi) {
        Bounds b;
        b.center = (lo + hi) * 0.5f;
        b.extents = (hi - lo) * 0.5f;
        return b;
    }

    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }

    // Touching boxes intersect, so a coin resting exactly on the collector counts.
    bool Intersects(const Bounds& o) const {
        const Vector3 d = glm::abs(center - o.center);
        const Vector3 reach = extents + o.extents;
        return d.x <= reach.x && d.y <= reach.y && d.z <= reach.z;
    }
    bool Contains(const Vector3& p) const { return glm::all(glm::lessThanEqual(glm::abs(p - center), extents)); }
    void Encapsulate(const Vector3& p) { *this = FromMinMax(glm::min(min(), p), glm::max(max(), p)); }
    void Encapsulate(const Bounds& o) { *this = FromMinMax(glm::min(min(), o.min()), glm::max(max(), o.max())); }
    bool operator==(const Bounds&) const = default;
};

}  // namespace wl
