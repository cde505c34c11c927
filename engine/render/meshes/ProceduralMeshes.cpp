/*
 * Generates a quad, cube, sphere, cylinder and grid plane, each in a fresh local Builder that
 * gathers positions, uvs and indices and then hands them to a Mesh. Unlike MeshBuilder it carries
 * uvs instead of colours and does not filter collapsed triangles, so the generators must avoid
 * emitting them. Counts are raised to a workable minimum before any division by them.
 */
#include "engine/render/meshes/ProceduralMeshes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Mathf.h"

namespace wl {

namespace {

// Indexed geometry, unwelded into flat faces at the end.
struct Builder {
    // Runs parallel to uvs: one index picks an entry from both.
    std::vector<Vector3> positions;
    std::vector<Vector2> uvs;
    std::vector<std::uint32_t> indices;

    std::uint32_t Vertex(const Vector3& p, const Vector2& uv) {
        positions.push_back(p);
        uvs.push_back(uv);
        return static_cast<std::uint32_t>(positions.size() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) { indices.insert(indices.end(), {a, b, c}); }

    // Moves the arrays into the mesh, so it must be the last call on a builder.
    std::shared_ptr<Mesh> Finish(std::string name) {
        auto mesh = std::make_shared<Mesh>();
        mesh->name = std::move(name);
        mesh->SetVertices(std::move(positions));
        mesh->SetUVs(std::move(uvs));
        mesh->SetTriangles(std::move(indices));
        mesh->RecalculateNormals();
        return mesh;
    }
};

// One square face of half-size 0.5 with normal n = u x v, at `centre`.
void Face(Builder& b, const Vector3& centre, const Vector3& u, const Vector3& v) {
    // The corners run counter-clockwise seen from the side n points to, provided u and v are
    // perpendicular unit vectors. The texture's first coordinate grows along u and the second
    // along v.
    const std::uint32_t i0 = b.Vertex(centre + (-u - v) * 0.5f, {0, 0});
    const std::uint32_t i1 = b.Vertex(centre + (u - v) * 0.5f, {1, 0});
    const std::uint32_t i2 = b.Vertex(centre + (u + v) * 0.5f, {1, 1});
    const std::uint32_t i3 = b.Vertex(centre + (-u + v) * 0.5f, {0, 1});
    b.Triangle(i0, i1, i2);
    b.Triangle(i0, i2, i3);
}

}  // namespace

std::shared_ptr<Mesh> ProceduralMeshes::Quad() {
    Builder b;
    // Y x X is -Z, which turns the face towards -Z; the texture's first coordinate therefore runs
    // up the quad.
    Face(b, Vector3(0.0f), {0, 1, 0}, {1, 0, 0});
    return b.Finish("Quad");
}

std::shared_ptr<Mesh> ProceduralMeshes::Cube() {
    const Vector3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    Builder b;
    // Opposite faces swap u and v, which reverses the cross product and so the normal. The faces
    // share no vertices: 24 in all, giving every face its full uv square.
    Face(b, x * 0.5f, y, z);
    Face(b, -x * 0.5f, z, y);
    Face(b, y * 0.5f, z, x);
    Face(b, -y * 0.5f, x, z);
    Face(b, z * 0.5f, x, y);
    Face(b, -z * 0.5f, y, x);
    return b.Finish("Cube");
}

std::shared_ptr<Mesh> ProceduralMeshes::Sphere(int rings, int segments) {
    rings = std::max(rings, 2);
    segments = std::max(segments, 3);
    Builder b;
    // One more vertex than segments: the seam column is stored twice, with u = 0 and u = 1, so the
    // texture does not run backwards across the last cell.
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r <= rings; ++r) {
        // Runs from the top pole (r = 0, y = 0.5, v = 1) down to the bottom one.
        const float theta = Mathf::PI * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
            const Vector3 p(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            b.Vertex(p * 0.5f, {static_cast<float>(s) / static_cast<float>(segments),
                                1.0f - static_cast<float>(r) / static_cast<float>(rings)});
        }
    }
    // The first and last bands give one triangle per cell and the others two: with 6 rings and 8
    // segments, 8 * (2 * 6 - 2) = 80.
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const std::uint32_t a = static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
            // The vertex directly below a, one ring further down.
            const std::uint32_t c = a + row;
            // The pole rows collapse to a point: one triangle per cell there.
            if (r > 0) b.Triangle(a, a + 1, c);
            if (r < rings - 1) b.Triangle(a + 1, c + 1, c);
        }
    return b.Finish("Sphere");
}

std::shared_ptr<Mesh> ProceduralMeshes::Cylinder(int segments) {
    segments = std::max(segments, 3);
    Builder b;
    auto ring = [&](int s, float y) {
        const float phi = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
        return Vector3(0.5f * std::cos(phi), y, 0.5f * std::sin(phi));
    };
    const std::uint32_t top = b.Vertex({0, 0.5f, 0}, {0.5f, 0.5f});
    const std::uint32_t bottom = b.Vertex({0, -0.5f, 0}, {0.5f, 0.5f});
    // Each segment adds its own four wall corners, so the last one ends at u = 1 rather than
    // wrapping to vertices with u = 0. Ten segments make 2 + 4 * 10 = 42 vertices.
    for (int s = 0; s < segments; ++s) {
        const float u0 = static_cast<float>(s) / static_cast<float>(segments);
        const float u1 = static_cast<float>(s + 1) / static_cast<float>(segments);
        const std::uint32_t a = b.Vertex(ring(s, -0.5f), {u0, 0});
        const std::uint32_t bb = b.Vertex(ring(s + 1, -0.5f), {u1, 0});
        const std::uint32_t c = b.Vertex(ring(s, 0.5f), {u0, 1});
        const std::uint32_t d = b.Vertex(ring(s + 1, 0.5f), {u1, 1});
        // The angle grows from +X towards +Z, so going up before going round makes the wall face
        // outward.
        b.Triangle(a, c, bb);
        b.Triangle(bb, c, d);
        b.Triangle(top, d, c);
        b.Triangle(bottom, a, bb);
    }
    return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> ProceduralMeshes::Plane(float sizeX, float sizeY, int cellsX, int cellsY) {
    cellsX = std::max(cellsX, 1);
    cellsY = std::max(cellsY, 1);
    Builder b;
    // A row has one more vertex than cells; 10 by 10 cells need 121 vertices and give 200
    // triangles.
    const auto row = static_cast<std::uint32_t>(cellsX + 1);
    for (int j = 0; j <= cellsY; ++j)
        for (int i = 0; i <= cellsX; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(cellsX);
            const float v = static_cast<float>(j) / static_cast<float>(cellsY);
            // Subtracting 0.5 centres the grid: a sizeX of 10 spans -5 to 5.
            b.Vertex({(u - 0.5f) * sizeX, 0.0f, (v - 0.5f) * sizeY}, {u, v});
        }
    for (int j = 0; j < cellsY; ++j)
        for (int i = 0; i < cellsX; ++i) {
            const std::uint32_t a = static_cast<std::uint32_t>(j) * row + static_cast<std::uint32_t>(i);
            const std::uint32_t c = a + row;
            // Stepping along +Z before +X gives a normal of +Y.
            b.Triangle(a, c, a + 1);
            b.Triangle(a + 1, c, c + 1);
        }
    return b.Finish("Plane");
}

}  // namespace wl
