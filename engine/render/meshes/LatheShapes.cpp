/*
 * Describes a gem and a coin as outlines of (radius, height) points, which MeshBuilder::AddLathe
 * spins about Y. Gem and Coin wrap a single white, untransformed copy as a mesh.
 */
#include "engine/render/meshes/LatheShapes.h"

#include <algorithm>
#include <array>

namespace wl {

void LatheShapes::AddGem(MeshBuilder& builder, const Matrix4& transform, const Color& color, int facets) {
    // Listed from bottom to top, as AddLathe needs for outward faces, and starting and ending on
    // the axis so the shell closes.
    const std::array<Vector2, 4> profile{{{0.0f, -0.6f}, {0.5f, 0.0f}, {0.32f, 0.26f}, {0.0f, 0.26f}}};
    builder.AddLathe(transform, profile, std::max(facets, 3), color);
}

std::shared_ptr<Mesh> LatheShapes::Gem(int facets) {
    MeshBuilder b;
    AddGem(b, Matrix4(1.0f), Color::white(), facets);
    return b.Finish("Gem");
}

void LatheShapes::AddCoin(MeshBuilder& builder, const Matrix4& transform, const Color& color, float thickness,
                          int segments) {
    // The minimum keeps the two faces apart even for a zero or negative thickness. The default
    // 0.16 gives h = 0.08 and sunk = 0.032, so the faces lie at -0.048 and 0.048.
    const float h = std::max(thickness, 0.02f) * 0.5f;
    const float sunk = h * 0.4f;
    // Bottom face, rim and top face, each face sunken inside its rim.
    const std::array<Vector2, 10> profile{{{0.0f, -h + sunk},
                                           {0.36f, -h + sunk},
                                           {0.4f, -h},
                                           {0.47f, -h},
                                           {0.5f, -h * 0.4f},
                                           {0.5f, h * 0.4f},
                                           {0.47f, h},
                                           {0.4f, h},
                                           {0.36f, h - sunk},
                                           {0.0f, h - sunk}}};
    builder.AddLathe(transform, profile, std::max(segments, 3), color);
}

std::shared_ptr<Mesh> LatheShapes::Coin(float thickness, int segments) {
    MeshBuilder b;
    AddCoin(b, Matrix4(1.0f), Color::white(), thickness, segments);
    return b.Finish("Coin");
}

}  // namespace wl
