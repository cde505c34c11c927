#pragma once
// The wake line behind the boat, drawn through a chain of trailing points,
// with a sprite-sheet animation of its texture.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace wl {

class LineRenderer;

class PlayerLine : public Component {
public:
    std::vector<Ref<Transform>> tail;
    Ref<LineRenderer> lr;
    int uvAnimationTileX = 2;
    int uvAnimationTileY = 4;
    float framesPerSecond = 30;

    void OnEnable() override;
    void OnUpdate() override;
    void Animate();
    // The texture offset and scale of the sprite-sheet frame at `time`.
    void FrameAt(float time, Vector2& offset, Vector2& size) const;

private:
    std::vector<Vector3> points_;
};

}  // namespace wl
