// The low-poly shape builders: every shape is a closed shell (each edge, by
// position, met once in each direction), faces outward (positive volume), has
// no sliver faces or non-finite values, and comes out the size it promises.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/meshes/CloudPuffMesh.h"
#include "engine/render/meshes/HullMesh.h"
#include "engine/render/meshes/Icosphere.h"
#include "engine/render/meshes/LatheShapes.h"
#include "engine/render/meshes/MeshBuilder.h"

using namespace wl;

namespace {

using Key = std::tuple<long, long, long>;

// Rounds to a grid of 0.0001 units, so separate vertices at one corner get the same key: x =
// 0.50001 and x = 0.5 both become 5000. Flat-shaded faces share no indices, which is why edges are
// matched by position.
Key Weld(const Vector3& p) {
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

// Directed edges by welded position that lack exactly one partner going the other way.
int OpenEdges(const Mesh& m) {
    // Counts how often each directed edge occurs. Neighbours with matching winding cross their
    // common edge in opposite directions, so a closed shell has every edge once each way.
    std::map<std::pair<Key, Key>, int> edges;
    const auto& v = m.vertices();
    const auto& t = m.triangles();
    for (std::size_t i = 0; i + 2 < t.size(); i += 3)
        for (int k = 0; k < 3; ++k) ++edges[{Weld(v[t[i + k]]), Weld(v[t[i + (k + 1) % 3]])}];
    int open = 0;
    for (const auto& [edge, count] : edges) {
        const auto back = edges.find({edge.second, edge.first});
        // A lone triangle gives 3, as no edge has a partner. Two neighbours wound against each
        // other run along the shared edge the same way, which shows up as a count of 2.
        if (count != 1 || back == edges.end() || back->second != 1) ++open;
    }
    return open;
}

// Adds up the signed volumes of tetrahedra between the origin and each face. Corners (1,0,0),
// (0,1,0), (0,0,1) contribute 1, and the division by 6 gives 1/6. For a closed mesh the position
// of the origin does not matter, and a shell wound inwards comes out negative.
float Volume(const Mesh& m) {
    const auto& v = m.vertices();
    const auto& t = m.triangles();
    float sum = 0;
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) sum += glm::dot(v[t[i]], glm::cross(v[t[i + 1]], v[t[i + 2]]));
    return sum / 6.0f;
}

float SmallestArea(const Mesh& m) {
    const auto& v = m.vertices();
    const auto& t = m.triangles();
    // Stays infinite for a mesh without triangles, so callers check the triangle count first.
    float smallest = INFINITY;
    for (std::size_t i = 0; i + 2 < t.size(); i += 3)
        smallest = std::min(smallest, 0.5f * glm::length(glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]])));
    return smallest;
}

// Needed beside the area check, because std::min there keeps the old value when the new one is
// NaN, and a broken vertex would slip past it.
bool AllFinite(const Mesh& m) {
    for (const Vector3& p : m.vertices())
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    for (const Vector3& n : m.normals())
        if (!std::isfinite(n.x) || !std::isfinite(n.y) || !std::isfinite(n.z)) return false;
    return true;
}

// The lumps have a radius of about 0.5, so a floor of -1 lies below them and cuts nothing, while
// -0.2 slices the bottom off.
std::shared_ptr<Mesh> RockLump(std::uint32_t seed, float roughness, float floor) {
    LumpShape s;
    s.subdivisions = 2;
    s.roughness = roughness;
    s.seed = seed;
    s.floor = floor;
    return Icosphere::Lump(s);
}

std::shared_ptr<Mesh> Boat() {
    // Parts of a model in one builder, one of them mirrored.
    MeshBuilder b;
    HullShape hull;
    HullMesh::Add(b, hull, Matrix4(1.0f), Color::white(), Color::red());
    b.AddBox(glm::translate(Matrix4(1.0f), Vector3(0, 0.3f, 0)), Vector3(0.4f, 0.6f, 0.5f), Color::blue());
    const std::array<Vector2, 3> sail{{{0, 0}, {0.8f, 0}, {0, 1.2f}}};
    b.AddPrism(glm::translate(Matrix4(1.0f), Vector3(0, 0.6f, 0)), sail, 0.05f, Color::white());
    // Scaling x by -1 turns the winding of the faces around, so the builder has to reverse them
    // for this sail to face outwards. The two sails reach 0.8 to either side, which makes the
    // model 1.6 wide.
    b.AddPrism(glm::scale(Matrix4(1.0f), Vector3(-1, 1, 1)), sail, 0.05f, Color::white());
    return b.Finish("Boat");
}

}  // namespace

TEST(ShapeBuilders, ClosedOutwardFiniteAndOfTheirSize) {
    HullShape canoe;
    canoe.length = 3;
    canoe.beam = 0.7f;
    canoe.sternWidth = 0;
    canoe.flatness = 0;
    HullShape barge;
    barge.sternWidth = 1;
    barge.bowFullness = 3;
    barge.flatness = 1;
    barge.sections = 2;
    barge.sides = 1;
    struct Case {
        std::string name;
        std::shared_ptr<Mesh> mesh;
        Vector3 minSize, maxSize;
    };
    // Sizes are ranges because a coarse shape need not reach its full diameter along every axis:
    // an icosahedron of radius 0.5 can span as little as 0.85.
    const Case cases[] = {
        {"icosahedron", Icosphere::Sphere(0), Vector3(0.85f), Vector3(1.0f)},
        {"icosphere", Icosphere::Sphere(3), Vector3(0.98f), Vector3(1.0f)},
        {"rough rock", RockLump(7, 0.45f, -1), Vector3(0.6f), Vector3(1.45f)},
        {"rock cut at the waterline", RockLump(3, 0.25f, -0.2f), {0.7f, 0.3f, 0.7f}, {1.3f, 0.8f, 1.3f}},
        {"hull with a transom", HullMesh::Build(HullShape{}), {0.95f, 0.3f, 1.95f}, {1.0f, 0.4f, 2.0f}},
        {"double-ended hull", HullMesh::Build(canoe), {0.65f, 0.3f, 2.95f}, {0.7f, 0.4f, 3.0f}},
        {"box-shaped hull", HullMesh::Build(barge), {0.95f, 0.3f, 1.95f}, {1.0f, 0.4f, 2.0f}},
        {"gem", LatheShapes::Gem(), {0.95f, 0.85f, 0.95f}, {1.0f, 0.86f, 1.0f}},
        {"three-sided gem", LatheShapes::Gem(3), {0.7f, 0.85f, 0.7f}, {1.0f, 0.86f, 1.0f}},
        {"coin", LatheShapes::Coin(), {0.98f, 0.16f, 0.98f}, {1.0f, 0.16f, 1.0f}},
        {"cloud", CloudPuffMesh::Build(5, 2), {0.85f, 0.3f, 0.3f}, {1.2f, 0.6f, 0.6f}},
        {"one-puff cloud", CloudPuffMesh::Build(1, 9), {0.4f, 0.25f, 0.4f}, {0.65f, 0.6f, 0.65f}},
        {"parts with a mirrored one", Boat(), {1.55f, 2.15f, 1.95f}, {1.65f, 2.25f, 2.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh& m = *c.mesh;
        // Stops here on an empty mesh, which would otherwise pass the edge and area checks without
        // having been tested.
        ASSERT_GT(m.triangleCount(), 0);
        EXPECT_TRUE(AllFinite(m));
        EXPECT_EQ(OpenEdges(m), 0) << "a closed shell";
        EXPECT_GT(Volume(m), 0.0f) << "faces wind outwards";
        EXPECT_GT(SmallestArea(m), 1e-6f) << "no sliver faces";
        const Vector3 size = m.bounds().size();
        for (int k = 0; k < 3; ++k) {
            // The slack absorbs float rounding where both limits are equal, as with the coin's
            // thickness of 0.16.
            EXPECT_GE(size[k], c.minSize[k] - 1e-3f) << "axis " << k;
            EXPECT_LE(size[k], c.maxSize[k] + 1e-3f) << "axis " << k;
        }
    }
}

TEST(ShapeBuilders, LumpsFollowTheirSeed) {
    const auto a = RockLump(4, 0.3f, -1), again = RockLump(4, 0.3f, -1), other = RockLump(5, 0.3f, -1);
    EXPECT_EQ(a->vertices(), again->vertices());
    EXPECT_NE(a->vertices(), other->vertices()) << "another seed, another rock";
    // With no roughness the seed has nothing to displace, so every vertex stays on the sphere of
    // radius 0.5.
    const auto round = RockLump(4, 0.0f, -1);
    for (const Vector3& p : round->vertices()) EXPECT_NEAR(glm::length(p), 0.5f, 1e-4f);
}

TEST(ShapeBuilders, EachPartKeepsItsColour) {
    MeshBuilder b;
    b.AddBox(Matrix4(1.0f), Vector3(1), Color::red());
    b.AddBox(glm::translate(Matrix4(1.0f), Vector3(3, 0, 0)), Vector3(1), Color::blue());
    const auto m = b.Finish("Two");
    ASSERT_EQ(m->colors().size(), m->vertices().size());
    // The boxes cover x from -0.5 to 0.5 and from 2.5 to 3.5, so 1.5 lies midway between them and
    // tells which part a vertex came from.
    for (std::size_t i = 0; i < m->vertices().size(); ++i)
        EXPECT_EQ(m->colors()[i], m->vertices()[i].x > 1.5f ? Color::blue() : Color::red());
}
