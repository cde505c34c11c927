#pragma once
// The vertex and instance formats every renderer VAO shares: mesh vertices
// (position, colour, uv) in one buffer and per-instance placement and colours
// in another, so many objects with the same mesh draw in one call.
#include "platform/sdl/GlApi.h"

#include <cstdint>

#include "engine/math/Vector.h"

namespace wl {

struct GlVertex {
    Vector3 position;
    std::uint8_t color[4];
    Vector2 uv;
};

// A facet vertex's view of its triangle: the next corner and the one after.
struct GlCorners {
    Vector3 next;
    Vector3 after;
};

struct GlInstance {
    Matrix4 model;
    Vector4 tint;
    Vector4 emission;
};

class GlVertexLayout {
public:
    // With the VAO and the vertex buffer bound: points attributes 0, 2, 3 at
    // GlVertex data and enables the instance attributes.
    static void DescribeVertices(bool hasColors);
    // With the VAO and a GlCorners buffer bound: points attributes 1 and 10 at it.
    static void DescribeCorners();
    // With the VAO bound: takes instance data from `buffer` starting at
    // `byteOffset` (one GlInstance per instance).
    static void BindInstances(GLuint buffer, std::size_t byteOffset);
};

}  // namespace wl
