/*
 * Checks mesh and texture data without drawing anything. The shape tests recompute face normals
 * from the triangle indices and hold them against the stored normals, the bounds and the expected
 * facing. The data tests cover splitting shared vertices, rejecting bad index lists and reading or
 * writing pixels at and beyond the edge.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <glm/gtc/epsilon.hpp>

#include "engine/base/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/render/meshes/ProceduralMeshes.h"

using namespace wl;

namespace {

// Takes the normal from the winding order alone: corners (0,0,0), (1,0,0), (0,1,0) give (0,0,1),
// and swapping two corners flips it. A triangle without area would give NaN.
Vector3 FaceNormal(const Mesh& m, int tri) {
    const auto& v = m.vertices();
    const auto& t = m.triangles();
    const auto i = static_cast<std::size_t>(tri) * 3;
    return glm::normalize(glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]));
}

}  // namespace

TEST(ProceduralMeshes, ClosedShapesFaceOutwardsAndAreFlatShaded) {
    struct Case {
        std::string name;
        std::shared_ptr<Mesh> mesh;
        Vector3 size;
    };
    const Case cases[] = {
        {"cube", ProceduralMeshes::Cube(), Vector3(1)},
        {"sphere", ProceduralMeshes::Sphere(4, 8), Vector3(1)},
        {"cylinder", ProceduralMeshes::Cylinder(8), Vector3(1)},
    };
    for (const Case& c : cases) {
        const Mesh& m = *c.mesh;
        SCOPED_TRACE(c.name);
        ASSERT_GT(m.triangleCount(), 0);
        // Flat shading needs three vertices of its own for each triangle. The loop below relies on
        // this, reading triangle t's corners straight from vertices 3t to 3t + 2.
        ASSERT_EQ(m.vertexCount(), m.triangleCount() * 3);
        ASSERT_EQ(m.normals().size(), m.vertices().size());
        ASSERT_EQ(m.uv().size(), m.vertices().size());
        EXPECT_TRUE(glm::all(glm::epsilonEqual(m.bounds().size(), c.size, 1e-4f)));
        for (int t = 0; t < m.triangleCount(); ++t) {
            const auto i = static_cast<std::size_t>(t) * 3;
            const Vector3 centroid = (m.vertices()[i] + m.vertices()[i + 1] + m.vertices()[i + 2]) / 3.0f;
            const Vector3 n = FaceNormal(m, t);
            // These shapes surround the origin, so a face points outwards when its normal agrees
            // with the direction from the origin to its centroid.
            EXPECT_GT(glm::dot(n, centroid), 0.0f) << "triangle " << t;
            for (std::size_t k = 0; k < 3; ++k) EXPECT_TRUE(glm::all(glm::epsilonEqual(m.normals()[i + k], n, 1e-5f)));
        }
    }
}

TEST(ProceduralMeshes, QuadAndPlaneFaceTheirDocumentedWays) {
    const auto quad = ProceduralMeshes::Quad();
    EXPECT_EQ(quad->triangleCount(), 2);
    for (const Vector3& n : quad->normals()) EXPECT_EQ(n, Vector3(0, 0, -1));

    const auto plane = ProceduralMeshes::Plane(20, 10, 4, 2);
    EXPECT_EQ(plane->triangleCount(), 4 * 2 * 2);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(plane->bounds().size(), Vector3(20, 0, 10), 1e-4f)));
    for (int t = 0; t < plane->triangleCount(); ++t)
        EXPECT_TRUE(glm::all(glm::epsilonEqual(FaceNormal(*plane, t), Vector3(0, 1, 0), 1e-5f)));
}

TEST(MeshData, RecalculateNormalsUnweldsSharedVerticesAndKeepsAttributes) {
    Mesh m;
    // Two triangles folded along the shared edge (0, 1).
    m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    m.SetColors({Color::red(), Color::green(), Color::blue(), Color::white()});
    ASSERT_TRUE(m.SetTriangles({0, 1, 2, 1, 0, 3}));
    const int version = m.version();
    m.RecalculateNormals();
    EXPECT_GT(m.version(), version);
    // Two faces of three corners make 6 vertices out of 4. The second face is (1, 0, 3), so new
    // vertex 3 is a copy of old vertex 1 and takes that face's normal, +Y.
    ASSERT_EQ(m.vertexCount(), 6);
    EXPECT_EQ(m.normals()[0], Vector3(0, 0, 1));
    EXPECT_EQ(m.normals()[3], Vector3(0, 1, 0));
    EXPECT_EQ(m.colors()[3], Color::green());  // vertex 1 copied into the second face
    EXPECT_EQ(m.bounds(), Bounds::FromMinMax({0, 0, 0}, {1, 1, 1}));

    const int errors = Log::Count(LogType::Error);
    EXPECT_FALSE(m.SetTriangles({0, 1}));
    // Valid indices now end at 5. A rejected list logs one error and leaves the two existing
    // triangles in place.
    EXPECT_FALSE(m.SetTriangles({0, 1, 6}));
    EXPECT_EQ(Log::Count(LogType::Error), errors + 2);
    EXPECT_EQ(m.triangleCount(), 2);
}

TEST(TextureData, PixelsRoundTripAndStayInside) {
    Texture t(4, 2, "foam");
    EXPECT_FALSE(t.hasPixels());
    t.SetPixel(3, 1, Color(1, 0.5f, 0, 1));
    t.SetPixel(4, 0, Color::white());  // outside: ignored
    EXPECT_EQ(t.pixels().size(), 4u * 2u * 4u);
    const Color c = t.GetPixel(3, 1);
    // A channel is stored in 8 bits, and 0.5 * 255 = 127.5 has no exact step.
    EXPECT_NEAR(c.g, 0.5f, 1.0f / 255.0f);
    EXPECT_EQ(t.GetPixel(0, 0), Color::clear());
    EXPECT_EQ(t.GetPixel(-1, 0), Color::clear());
}
