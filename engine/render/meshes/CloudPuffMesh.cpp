/*
 * Builds a cloud as a row of overlapping lumps along x, large in the middle and small at the ends,
 * all cut flat at one height. The same seed and puff count give each lump the same parameters.
 */
#include "engine/render/meshes/CloudPuffMesh.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/meshes/Icosphere.h"

namespace wl {

void CloudPuffMesh::Add(MeshBuilder& builder, int puffs, std::uint32_t seed, const Matrix4& transform,
                        const Color& color) {
    // At least one puff is made; a single one sits at k = 0, which avoids dividing by zero below.
    puffs = std::max(puffs, 1);
    for (int i = 0; i < puffs; ++i) {
        // -1 .. 1 across the cloud; the middle puffs are the tallest.
        const float k = puffs == 1 ? 0.0f : 2.0f * static_cast<float>(i) / static_cast<float>(puffs - 1) - 1.0f;
        // Gives 0.5 in the middle and 0.275 at either end.
        const float size = 0.5f * (1.0f - 0.45f * k * k);
        // Pulls the end puffs inwards by half their size: 0.3625 + 0.1375 = 0.5, whatever the
        // number of puffs.
        const float x = k * (0.5f - size * 0.5f);
        LumpShape shape;
        shape.subdivisions = 1;
        shape.roughness = 0.12f;
        shape.frequency = 1.3f;
        // Gives each puff of a cloud its own seed; unsigned arithmetic simply wraps for large
        // seeds.
        shape.seed = seed * 31u + static_cast<std::uint32_t>(i);
        // Every puff is cut at the cloud's common base.
        const float base = -0.12f;
        // Converts the base height into the puff's own units, relative to its centre and half
        // size. The middle puff is centred at 0.03, giving (-0.12 - 0.03) / 0.25 = -0.6; an end
        // puff gives about -0.27.
        shape.floor = std::clamp((base - (size * 0.5f - 0.22f)) / (size * 0.5f), -1.0f, 1.0f);
        // Scaling applies first and the shift second, so the offset is not scaled; the caller's
        // transform comes last.
        const Matrix4 at = glm::translate(Matrix4(1.0f), Vector3(x, size * 0.5f - 0.22f, 0.0f)) *
                           glm::scale(Matrix4(1.0f), Vector3(size));
        Icosphere::AddLump(builder, shape, transform * at, color);
    }
}

std::shared_ptr<Mesh> CloudPuffMesh::Build(int puffs, std::uint32_t seed) {
    MeshBuilder b;
    Add(b, puffs, seed, Matrix4(1.0f), Color::white());
    return b.Finish("Cloud");
}

}  // namespace wl
