/*
 * Gathers parts into three shared arrays: positions, colours and triangle indices. The part
 * methods add vertices through Vertex, keep the indices it returns and join them through Triangle,
 * which drops collapsed triangles. Indices count from the start of the whole builder, so a part
 * must offset its own by the count before it began. Finish copies everything into a new Mesh.
 */
#include "engine/render/meshes/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/math/Mathf.h"
#include "engine/render/meshes/ProceduralMeshes.h"

namespace wl {

namespace {

Vector3 Apply(const Matrix4& m, const Vector3& p) { return Vector3(m * Vector4(p, 1.0f)); }

// A negative determinant means the transform turns the shape inside out; callers then swap two
// corners of each triangle to face outward again.
bool Mirrors(const Matrix4& m) { return glm::determinant(glm::mat3(m)) < 0.0f; }

}  // namespace

// Position and colour are pushed together, so one index serves both arrays.
std::uint32_t MeshBuilder::Vertex(const Vector3& position, const Color& color) {
    positions_.push_back(position);
    colors_.push_back(color);
    return static_cast<std::uint32_t>(positions_.size() - 1);
}

void MeshBuilder::Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // Compares indices, not positions: separate vertices at the same spot still form a triangle.
    if (a == b || b == c || a == c) return;
    indices_.insert(indices_.end(), {a, b, c});
}

// Split along a-c. With a == b the first triangle vanishes and (a, c, d) remains.
void MeshBuilder::Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
}

void MeshBuilder::AddMesh(const Mesh& mesh, const Matrix4& transform, const Color& color) {
    // Weld by position so the result stays a closed shell when the source was
    // unwelded into flat faces.
    std::vector<std::uint32_t> map(mesh.vertices().size());
    // Searched linearly for each source vertex, which suits small meshes. Distances are taken
    // before the transform, so the tolerance is in the source mesh's units whatever the scale.
    std::vector<std::pair<Vector3, std::uint32_t>> seen;
    for (std::size_t i = 0; i < mesh.vertices().size(); ++i) {
        const Vector3 p = mesh.vertices()[i];
        auto it = std::find_if(seen.begin(), seen.end(),
                               [&](const auto& s) { return glm::length(s.first - p) < 1e-5f; });
        if (it == seen.end()) {
            seen.emplace_back(p, Vertex(Apply(transform, p), color));
            map[i] = seen.back().second;
        } else {
            map[i] = it->second;
        }
    }
    const bool flip = Mirrors(transform);
    const auto& t = mesh.triangles();
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        if (flip) Triangle(map[t[i]], map[t[i + 2]], map[t[i + 1]]);
        else Triangle(map[t[i]], map[t[i + 1]], map[t[i + 2]]);
    }
}

void MeshBuilder::AddBox(const Matrix4& transform, const Vector3& size, const Color& color) {
    // Built on first use and shared by later calls.
    static const auto cube = ProceduralMeshes::Cube();
    // The size is applied before the transform, so it stretches along the box's own axes. Welding
    // reduces the cube's corners to 8 vertices.
    AddMesh(*cube, transform * glm::scale(Matrix4(1.0f), size), color);
}

void MeshBuilder::AddPrism(const Matrix4& transform, std::span<const Vector2> outline, float depth,
                           const Color& color) {
    const auto n = static_cast<std::uint32_t>(outline.size());
    if (n < 3) return;
    const bool flip = Mirrors(transform);
    // Corner i of the -Z outline is front + i, and its partner at +Z is front + n + i.
    const std::uint32_t front = vertexCount();
    for (const Vector2& p : outline) Vertex(Apply(transform, {p.x, p.y, -depth * 0.5f}), color);
    for (const Vector2& p : outline) Vertex(Apply(transform, {p.x, p.y, depth * 0.5f}), color);
    auto tri = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        if (flip) Triangle(a, c, b);
        else Triangle(a, b, c);
    };
    // Fans out from corner 0, which is why the outline must be convex; 4 corners give 2 triangles
    // per cap. The -Z cap is wound the other way round to face outward.
    for (std::uint32_t i = 1; i + 1 < n; ++i) {
        tri(front, front + i + 1, front + i);              // faces -Z
        tri(front + n, front + n + i, front + n + i + 1);  // faces +Z
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t j = (i + 1) % n;
        tri(front + i, front + j, front + n + j);
        tri(front + i, front + n + j, front + n + i);
    }
}

void MeshBuilder::AddLathe(const Matrix4& transform, std::span<const Vector2> profile, int segments,
                           const Color& color) {
    if (profile.size() < 3) return;
    segments = std::max(segments, 3);
    const bool flip = Mirrors(transform);
    auto tri = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        if (flip) Triangle(a, c, b);
        else Triangle(a, b, c);
    };
    // One row of vertices per profile point; a point on the axis is one pole.
    std::vector<std::vector<std::uint32_t>> rows;
    for (const Vector2& p : profile) {
        std::vector<std::uint32_t> row;
        if (p.x <= 1e-6f) {
            // A pole repeats one index around the whole row, so quads touching it lose a triangle
            // in Triangle and no gap is left.
            row.assign(static_cast<std::size_t>(segments), Vertex(Apply(transform, {0, p.y, 0}), color));
        } else {
            for (int s = 0; s < segments; ++s) {
                const float a = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
                // The negative sine, together with a profile running upwards, makes the quads
                // below face away from the axis.
                row.push_back(Vertex(Apply(transform, {p.x * std::cos(a), p.y, -p.x * std::sin(a)}), color));
            }
        }
        rows.push_back(std::move(row));
    }
    for (std::size_t r = 0; r + 1 < rows.size(); ++r)
        for (int s = 0; s < segments; ++s) {
            // The last segment wraps to vertex 0, closing the surface without a duplicate seam.
            const auto s0 = static_cast<std::size_t>(s), s1 = static_cast<std::size_t>((s + 1) % segments);
            const std::uint32_t a = rows[r][s0], b = rows[r][s1], c = rows[r + 1][s1], d = rows[r + 1][s0];
            tri(a, b, c);
            tri(a, c, d);
        }
}

std::shared_ptr<Mesh> MeshBuilder::Finish(std::string name) const {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::move(name);
    // Copies, so the builder keeps its parts and can be extended and finished again.
    mesh->SetVertices(positions_);
    mesh->SetColors(colors_);
    mesh->SetTriangles(indices_);
    mesh->RecalculateNormals();
    return mesh;
}

}  // namespace wl
