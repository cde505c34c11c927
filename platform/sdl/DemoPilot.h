#pragma once
// Keeps the window demo moving until the game's own scenes arrive: the sea
// scrolls, rocks and coins come down the screen and wrap round, the boat
// follows the keys, the mouse or a finger, and its wake trails behind it.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/RandomStream.h"

namespace wl {

class LineRenderer;
class RenderTexture;
class Transform;

class DemoPilot : public Component {
public:
    static constexpr float SPEED = 6.0f;           // world units per second up the screen
    static constexpr float WRAP_BEHIND = -12.0f;   // objects past this z go back ahead
    static constexpr float WRAP_LENGTH = 56.0f;
    static constexpr float HALF_WIDTH = 7.0f;      // of the stretch the boat steers in
    static constexpr int WAKE_POINTS = 24;
    static constexpr float WAKE_SPACING = 0.5f;

    Ref<Transform> boat;
    Ref<LineRenderer> wake;
    std::vector<Ref<Transform>> drifting;  // rocks and coins
    std::vector<Ref<Transform>> spinning;  // coins
    // The ripple camera's surface lives as long as the demo.
    std::shared_ptr<RenderTexture> rippleTexture;

    void OnStart() override;
    void OnUpdate() override;

private:
    float TargetX() const;

    RandomStream random_{7};
    float offset_ = 0.0f;
    float boatX_ = 0.0f;
    float travelled_ = 0.0f;
    std::vector<float> history_;
};

}  // namespace wl
