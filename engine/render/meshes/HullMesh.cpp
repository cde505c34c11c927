#include "engine/render/meshes/HullMesh.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/Mathf.h"

namespace wl {

void HullMesh::Add(MeshBuilder& b, const HullShape& shape, const Matrix4& transform, const Color& hull,
                   const Color& deck) {
    const int sections = std::max(shape.sections, 2);
    const int sides = std::max(shape.sides, 1);
    const int across = 2 * sides + 1;  // port gunwale, down to the keel, up to the starboard gunwale
    auto put = [&](const Vector3& p, const Color& c) { return b.Vertex(Vector3(transform * Vector4(p, 1.0f)), c); };
    const bool flip = glm::determinant(glm::mat3(transform)) < 0.0f;
    auto tri = [&](std::uint32_t x, std::uint32_t y, std::uint32_t z) {
        if (flip) b.Triangle(x, z, y);
        else b.Triangle(x, y, z);
    };
    auto quad = [&](std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint32_t w) {
        tri(x, y, z);
        tri(x, z, w);
    };

    // Half-width along the length, t = 0 at the stern and 1 at the bow.
    auto width = [&](float t) {
        const float bow = std::pow(std::max(0.0f, 1.0f - std::pow(std::max(0.0f, 2.0f * t - 1.0f), 2.0f)),
                                   1.0f / std::max(shape.bowFullness, 0.1f));
        const float stern = std::sqrt(std::max(0.0f, 1.0f - std::pow(1.0f - 2.0f * t, 2.0f) * (1.0f - shape.sternWidth * shape.sternWidth)));
        return 0.5f * shape.beam * (t >= 0.5f ? bow : stern);
    };
    // Each section's points; a pinched end shares one point per height for both sides.
    std::vector<std::vector<std::uint32_t>> sideRows, deckRows;
    for (int s = 0; s <= sections; ++s) {
        const float t = static_cast<float>(s) / static_cast<float>(sections);
        const float z = (t - 0.5f) * shape.length;
        const float w = width(t);
        // The keel rises towards the ends.
        const float keel = shape.depth * (1.0f - 0.35f * std::pow(2.0f * t - 1.0f, 2.0f));
        std::vector<std::uint32_t> row(static_cast<std::size_t>(across));
        for (int i = 0; i < across; ++i) {
            const int mirror = across - 1 - i;
            if (w <= 1e-4f && i > sides) {
                row[static_cast<std::size_t>(i)] = row[static_cast<std::size_t>(mirror)];
                continue;
            }
            const float a = Mathf::PI * static_cast<float>(i) / static_cast<float>(across - 1);
            const float down = std::max(0.0f, std::sin(a));
            const float x = -w * std::cos(a);
            const float y = -keel * std::pow(down, 1.0f - 0.8f * shape.flatness);
            row[static_cast<std::size_t>(i)] = put({x, y, z}, hull);
        }
        sideRows.push_back(row);
        // The deck has its own corners so it takes its own colour.
        const std::uint32_t port = put({-w, 0, z}, deck);
        deckRows.push_back({port, w <= 1e-4f ? port : put({w, 0, z}, deck)});
    }
    for (int s = 0; s < sections; ++s) {
        const auto& r0 = sideRows[static_cast<std::size_t>(s)];
        const auto& r1 = sideRows[static_cast<std::size_t>(s + 1)];
        for (int i = 0; i + 1 < across; ++i) {
            const auto i0 = static_cast<std::size_t>(i), i1 = static_cast<std::size_t>(i + 1);
            quad(r0[i0], r0[i1], r1[i1], r1[i0]);
        }
        const auto& d0 = deckRows[static_cast<std::size_t>(s)];
        const auto& d1 = deckRows[static_cast<std::size_t>(s + 1)];
        quad(d0[0], d1[0], d1[1], d0[1]);
    }
    // Transom and bow faces, where a section keeps a width.
    auto cap = [&](std::size_t s, bool stern) {
        const auto& r = sideRows[s];
        const auto& d = deckRows[s];
        if (d[0] == d[1]) return;
        const std::uint32_t centre = put(Vector3(0, -0.4f * shape.depth, (stern ? -0.5f : 0.5f) * shape.length), hull);
        // The ring closes along the deck's edge, which the deck shares by position.
        const std::vector<std::uint32_t>& ring = r;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const std::uint32_t a = ring[i], c = ring[(i + 1) % ring.size()];
            if (stern) tri(centre, c, a);
            else tri(centre, a, c);
        }
    };
    cap(0, true);
    cap(static_cast<std::size_t>(sections), false);
}

std::shared_ptr<Mesh> HullMesh::Build(const HullShape& shape) {
    MeshBuilder b;
    Add(b, shape, Matrix4(1.0f), Color::white(), Color::white());
    return b.Finish("Hull");
}

}  // namespace wl
