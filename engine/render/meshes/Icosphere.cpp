/*
 * Grows a round shell by splitting the triangles of an icosahedron, pushes its points in and out
 * along their own directions with hashed lattice noise, and appends the result to a MeshBuilder.
 * Both mesh-returning functions go through AddLump, the plain sphere being a lump with no
 * roughness. Nothing is kept between calls and the noise depends only on position and seed, so
 * equal shapes give equal shells.
 */
#include "engine/render/meshes/Icosphere.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace wl {

namespace {

struct Shell {
    std::vector<Vector3> points;  // on the unit sphere
    std::vector<std::array<std::uint32_t, 3>> faces;
};

// Each level turns one face into four and adds one point per edge: 12 points and 20 faces at level
// 0, 42 and 80 at level 1, 162 and 320 at level 2. The clamp at 5 caps this at 10242 points and
// 20480 faces.
Shell Subdivided(int subdivisions) {
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    Shell s;
    for (const Vector3& p : {Vector3(-1, t, 0), Vector3(1, t, 0), Vector3(-1, -t, 0), Vector3(1, -t, 0),
                             Vector3(0, -1, t), Vector3(0, 1, t), Vector3(0, -1, -t), Vector3(0, 1, -t),
                             Vector3(t, 0, -1), Vector3(t, 0, 1), Vector3(-t, 0, -1), Vector3(-t, 0, 1)})
        s.points.push_back(glm::normalize(p));
    s.faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
               {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
               {3, 8, 9},  {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    for (int level = 0; level < std::clamp(subdivisions, 0, 5); ++level) {
        // Remembers the midpoint of each edge under its ordered pair of ends, so the two faces
        // meeting there share one vertex and the shell stays welded. Indices differ per level,
        // hence a fresh map.
        std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> middles;
        auto middle = [&](std::uint32_t a, std::uint32_t b) {
            const auto key = std::minmax(a, b);
            auto it = middles.find(key);
            if (it != middles.end()) return it->second;
            s.points.push_back(glm::normalize(s.points[a] + s.points[b]));
            const auto i = static_cast<std::uint32_t>(s.points.size() - 1);
            middles.emplace(key, i);
            return i;
        };
        std::vector<std::array<std::uint32_t, 3>> finer;
        for (const auto& f : s.faces) {
            const std::uint32_t ab = middle(f[0], f[1]), bc = middle(f[1], f[2]), ca = middle(f[2], f[0]);
            // Three corner triangles and the middle one, all wound like the parent so they keep
            // facing outward.
            finer.push_back({f[0], ab, ca});
            finer.push_back({f[1], bc, ab});
            finer.push_back({f[2], ca, bc});
            finer.push_back({ab, bc, ca});
        }
        s.faces = std::move(finer);
    }
    return s;
}

// Unsigned arithmetic wraps, so negative lattice coordinates and large seeds are fine.
float Hash(int x, int y, int z, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    h = (h ^ (h >> 13)) * 0xC2B2AE35u;
    h ^= static_cast<std::uint32_t>(y) * 0x27D4EB2Fu;
    h = (h ^ (h >> 15)) * 0x165667B1u;
    h ^= static_cast<std::uint32_t>(z) * 0x9E3779B1u;
    h = (h ^ (h >> 16)) * 0x85EBCA77u;
    h ^= h >> 13;
    // 24 bits fit a float exactly; 0 maps to -1 and 0xFFFFFF to 1.
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFF) * 2.0f - 1.0f;
}

}  // namespace

float Icosphere::Noise(const Vector3& p, std::uint32_t seed) {
    // Floor, not truncation, keeps cells continuous below zero: -0.3 lies in cell -1 at fraction
    // 0.7.
    const Vector3 base = glm::floor(p);
    const Vector3 f = p - base;
    // The weight has zero slope at both ends of a cell, which hides creases at cell borders; a
    // fraction of 0.25 becomes 0.15625.
    const Vector3 w = f * f * (3.0f - 2.0f * f);
    const int x = static_cast<int>(base.x), y = static_cast<int>(base.y), z = static_cast<int>(base.z);
    auto corner = [&](int dx, int dy, int dz) { return Hash(x + dx, y + dy, z + dz, seed); };
    auto lerp = [](float a, float b, float k) { return a + (b - a) * k; };
    const float x00 = lerp(corner(0, 0, 0), corner(1, 0, 0), w.x), x10 = lerp(corner(0, 1, 0), corner(1, 1, 0), w.x);
    const float x01 = lerp(corner(0, 0, 1), corner(1, 0, 1), w.x), x11 = lerp(corner(0, 1, 1), corner(1, 1, 1), w.x);
    return lerp(lerp(x00, x10, w.y), lerp(x01, x11, w.y), w.z);
}

void Icosphere::AddLump(MeshBuilder& builder, const LumpShape& shape, const Matrix4& transform, const Color& color) {
    const Shell s = Subdivided(shape.subdivisions);
    // The builder may already hold other parts, so face indices are offset by its count before the
    // first new vertex.
    const std::uint32_t first = builder.vertexCount();
    // A seed-dependent offset keeps two seeds from sampling the same lattice corner at the centre.
    const Vector3 shift(static_cast<float>(shape.seed % 97u) * 0.37f, static_cast<float>(shape.seed % 89u) * 0.53f, 0.0f);
    for (const Vector3& n : s.points) {
        // The weights add up to 1, so bump stays within [-1, 1] and roughness really is the
        // largest push.
        const float bump = Noise(n * shape.frequency + shift, shape.seed) * 0.7f +
                           Noise(n * shape.frequency * 2.3f + shift, shape.seed + 1) * 0.3f;
        // With roughness 0.2 the radius lies between 0.4 and 0.6.
        Vector3 p = n * (1.0f + bump * shape.roughness) * 0.5f;
        // Cutting only moves points vertically and removes no faces, so the shell stays closed.
        // std::clamp needs floor to be no higher than ceiling.
        p.y = std::clamp(p.y, shape.floor * 0.5f, shape.ceiling * 0.5f);
        builder.Vertex(Vector3(transform * Vector4(p, 1.0f)), color);
    }
    const bool flip = glm::determinant(glm::mat3(transform)) < 0.0f;
    for (const auto& f : s.faces) {
        if (flip) builder.Triangle(first + f[0], first + f[2], first + f[1]);
        else builder.Triangle(first + f[0], first + f[1], first + f[2]);
    }
}

std::shared_ptr<Mesh> Icosphere::Lump(const LumpShape& shape) {
    MeshBuilder b;
    AddLump(b, shape, Matrix4(1.0f), Color::white());
    return b.Finish("Lump");
}

std::shared_ptr<Mesh> Icosphere::Sphere(int subdivisions) {
    LumpShape round;
    round.subdivisions = subdivisions;
    round.roughness = 0.0f;
    MeshBuilder b;
    AddLump(b, round, Matrix4(1.0f), Color::white());
    return b.Finish("Icosphere");
}

}  // namespace wl
