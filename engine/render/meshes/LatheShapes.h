#pragma once
// Small turned shapes built on MeshBuilder::AddLathe: a cut gem and a coin
// with a raised rim. Both stand on the Y axis, about 1 across.
#include <memory>

#include "engine/math/Color.h"
#include "engine/render/Mesh.h"
#include "engine/render/meshes/MeshBuilder.h"

namespace wl {

class LatheShapes {
public:
    // A brilliant: a flat table, a short crown and a deep pointed pavilion,
    // `facets` around (at least 3).
    static void AddGem(MeshBuilder& builder, const Matrix4& transform, const Color& color, int facets = 8);
    static std::shared_ptr<Mesh> Gem(int facets = 8);
    // A disc `thickness` thick with a bevelled rim and a sunken face inside it.
    static void AddCoin(MeshBuilder& builder, const Matrix4& transform, const Color& color, float thickness = 0.16f,
                        int segments = 18);
    static std::shared_ptr<Mesh> Coin(float thickness = 0.16f, int segments = 18);
};

}  // namespace wl
