#pragma once
// Triangles to draw: positions with optional normals, colours and uvs, and an
// index list. The backend re-uploads when the version moves.
//
// Front faces wind so that (b - a) x (c - a) points out of the surface.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/math/Bounds.h"

namespace wl {

class Mesh {
public:
    std::string name;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Color>& colors() const { return colors_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<std::uint32_t>& triangles() const { return triangles_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    int triangleCount() const { return static_cast<int>(triangles_.size() / 3); }

    // Setting the vertices recalculates the bounds. Per-vertex arrays must be
    // empty or match the vertex count when the mesh is drawn; indices must be
    // in range and a multiple of three (SetTriangles drops a bad list and
    // returns false).
    void SetVertices(std::vector<Vector3> v);
    void SetNormals(std::vector<Vector3> n);
    void SetColors(std::vector<Color> c);
    void SetUVs(std::vector<Vector2> uv);
    bool SetTriangles(std::vector<std::uint32_t> indices);
    void Clear();

    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();
    // Flat shading: every triangle gets its own three vertices (colours and
    // uvs copied along) carrying the face normal, so the vertex count becomes
    // three per triangle.
    void RecalculateNormals();

    int version() const { return version_; }

private:
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Color> colors_;
    std::vector<Vector2> uv_;
    std::vector<std::uint32_t> triangles_;
    Bounds bounds_;
    int version_ = 0;
};

}  // namespace wl
