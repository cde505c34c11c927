#pragma once
// A cloud from a few overlapping lumpy puffs along X, biggest in the middle,
// cut flat underneath. About 1 wide and 0.45 high, centred on the origin.
#include <cstdint>
#include <memory>

#include "engine/math/Color.h"
#include "engine/render/Mesh.h"
#include "engine/render/meshes/MeshBuilder.h"

namespace wl {

class CloudPuffMesh {
public:
    static void Add(MeshBuilder& builder, int puffs, std::uint32_t seed, const Matrix4& transform, const Color& color);
    static std::shared_ptr<Mesh> Build(int puffs = 4, std::uint32_t seed = 1);
};

}  // namespace wl
