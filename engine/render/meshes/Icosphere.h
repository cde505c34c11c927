#pragma once
// Round low-poly shells from a subdivided icosahedron: plain spheres, and
// lumpy ones pushed in and out by seeded noise (rocks, boulders, cloud puffs).
// Diameter about 1, centred on the origin.
#include <cstdint>
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Mesh.h"
#include "engine/render/meshes/MeshBuilder.h"

namespace wl {

struct LumpShape {
    int subdivisions = 1;   // 0 is the bare icosahedron (20 faces), each step quadruples
    float roughness = 0.2f; // largest push in or out, as a fraction of the radius
    float frequency = 1.6f; // noise features across the shell
    std::uint32_t seed = 1;
    // Heights (unit radius) the shell is cut flat at: a rock's waterline, a cloud's base.
    float floor = -1.0f;
    float ceiling = 1.0f;
};

class Icosphere {
public:
    static std::shared_ptr<Mesh> Sphere(int subdivisions = 1);
    static std::shared_ptr<Mesh> Lump(const LumpShape& shape);
    // The same shell added to a builder through `transform`, in one colour.
    static void AddLump(MeshBuilder& builder, const LumpShape& shape, const Matrix4& transform, const Color& color);
    // Smooth seeded value noise in [-1, 1].
    static float Noise(const Vector3& p, std::uint32_t seed);
};

}  // namespace wl
