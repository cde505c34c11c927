/*
 * Rebuilds the line each frame from the boat's position followed by the tail points. The texture
 * frame is a separate step, taken only when Animate is called.
 */
#include "game/player/PlayerLine.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"

namespace wl {

void PlayerLine::OnEnable() { lr = GetComponent<LineRenderer>(); }

void PlayerLine::OnUpdate() {
    if (!lr) return;
    points_.clear();
    points_.push_back(transform().position());
    for (auto& t : tail)
        if (t) points_.push_back(t->position());
    lr->SetPositionCount(static_cast<int>(points_.size()));
    lr->SetPositions(points_);
}

void PlayerLine::FrameAt(float time, Vector2& offset, Vector2& size) const {
    size = {1.0f / static_cast<float>(uvAnimationTileX), 1.0f / static_cast<float>(uvAnimationTileY)};
    // With 2 by 4 tiles at 30 frames a second, time 0.11 gives index 3: column 1, row 1, offset
    // (0.5, 0.5).
    const int index = static_cast<int>(time * framesPerSecond) % (uvAnimationTileX * uvAnimationTileY);
    const int column = index % uvAnimationTileX;
    const int row = index / uvAnimationTileX;
    // Rows count down from the top while v counts up, so row 0 sits at 0.75.
    offset = {size.x * static_cast<float>(column), 1 - size.y - size.y * static_cast<float>(row)};
}

void PlayerLine::Animate() {
    if (!lr || !lr->material) return;
    Vector2 offset, size;
    FrameAt(Time::time, offset, size);
    lr->material->mainTextureOffset = offset;
    lr->material->mainTextureScale = size;
}

}  // namespace wl
