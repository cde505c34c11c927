#pragma once
// A collider's shape placed in the world for one physics step (a sphere or an
// oriented box), with the geometric tests the contact search and the queries run.
//
// Boxes are oriented boxes against rays and spheres; box against box tests
// their world AABBs, which is exact for the game's unrotated rocks and
// slightly generous for turned ones.
#include <optional>

#include <glm/mat3x3.hpp>

#include "engine/math/Vector.h"
#include "engine/math/Bounds.h"
#include "engine/physics/Collision.h"

namespace wl {

struct WorldShape {
    enum class Kind { Sphere, Box };

    Kind kind = Kind::Sphere;
    Vector3 center{0.0f};
    float radius = 0;                // spheres
    Vector3 halfExtents{0.0f};       // boxes, along their own axes
    glm::mat3 axes{1.0f};            // boxes: columns are the world directions of local x, y, z

    static WorldShape Sphere(const Vector3& center, float radius);
    static WorldShape Box(const Vector3& center, const Vector3& halfExtents, const glm::mat3& axes);

    Bounds Aabb() const;
    Vector3 ClosestPoint(const Vector3& p) const;

    struct RayHit {
        float distance;
        Vector3 normal;
    };
    // `direction` is unit length. A ray starting inside the shape does not hit it.
    std::optional<RayHit> Raycast(const Vector3& origin, const Vector3& direction, float maxDistance) const;

    // Whether the shapes touch now. With `contact`, also where, with the normal
    // pointing from `other` towards this shape.
    bool Overlaps(const WorldShape& other, ContactPoint* contact = nullptr) const;
    // Whether the shapes touched at any moment of a step in which this shape
    // moved by `motion` relative to `other`, ending where both are now.
    bool SweptOverlaps(const WorldShape& other, const Vector3& motion) const;
};

}  // namespace wl
