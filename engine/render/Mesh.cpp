/*
 * Holds a mesh's vertex arrays and index list, and keeps the bounds and version in step as they
 * are replaced. Indices are checked against the vertices present at that moment, so vertices must
 * be set before triangles.
 */
#include "engine/render/Mesh.h"

#include <utility>

#include "engine/base/Log.h"

namespace wl {

void Mesh::SetVertices(std::vector<Vector3> v) {
    vertices_ = std::move(v);
    RecalculateBounds();
    ++version_;
}

void Mesh::SetNormals(std::vector<Vector3> n) {
    normals_ = std::move(n);
    ++version_;
}

void Mesh::SetColors(std::vector<Color> c) {
    colors_ = std::move(c);
    ++version_;
}

void Mesh::SetUVs(std::vector<Vector2> uv) {
    uv_ = std::move(uv);
    ++version_;
}

bool Mesh::SetTriangles(std::vector<std::uint32_t> indices) {
    bool ok = indices.size() % 3 == 0;
    // Without vertices no index can pass, but an empty list does, and clears the triangles.
    for (std::uint32_t i : indices) ok = ok && i < vertices_.size();
    if (!ok) {
        Log::Error("Mesh::SetTriangles: '" + name + "' needs in-range indices in threes");
        // The previous triangles and the version stay as they were.
        return false;
    }
    triangles_ = std::move(indices);
    ++version_;
    return true;
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    colors_.clear();
    uv_.clear();
    triangles_.clear();
    bounds_ = {};
    ++version_;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from a real vertex and not from zero keeps the origin out of the box of a mesh that
    // lies away from it.
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const Vector3& p : vertices_) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    // Colours or uvs whose count differs from the vertices cannot be looked up per vertex, so they
    // come out empty.
    const bool hasColors = colors_.size() == vertices_.size();
    const bool hasUv = uv_.size() == vertices_.size();
    std::vector<Vector3> v, n;
    std::vector<Color> c;
    std::vector<Vector2> t;
    std::vector<std::uint32_t> idx;
    v.reserve(triangles_.size());
    n.reserve(triangles_.size());
    idx.reserve(triangles_.size());
    for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        const std::uint32_t k[3] = {triangles_[i], triangles_[i + 1], triangles_[i + 2]};
        const Vector3 cross = glm::cross(vertices_[k[1]] - vertices_[k[0]], vertices_[k[2]] - vertices_[k[0]]);
        const float len = glm::length(cross);
        // A degenerate triangle has no facing; up keeps lighting defined.
        const Vector3 face = len > 0.0f ? cross / len : Vector3(0, 1, 0);
        for (std::uint32_t j : k) {
            // Corners are no longer shared: a quad with 4 vertices and 6 indices ends up with 6
            // vertices, indexed 0 to 5. Vertices that no triangle uses disappear.
            idx.push_back(static_cast<std::uint32_t>(v.size()));
            v.push_back(vertices_[j]);
            n.push_back(face);
            if (hasColors) c.push_back(colors_[j]);
            if (hasUv) t.push_back(uv_[j]);
        }
    }
    // Replaced only now, because the loop reads the old arrays through the old indices.
    vertices_ = std::move(v);
    normals_ = std::move(n);
    colors_ = std::move(c);
    uv_ = std::move(t);
    triangles_ = std::move(idx);
    RecalculateBounds();
    ++version_;
}

}  // namespace wl
