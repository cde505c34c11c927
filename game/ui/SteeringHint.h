#pragma once
// One line at the foot of the screen on the player's first run, saying how
// to steer with whatever they have in hand. It fades in as the run starts,
// stays a few seconds and fades away; a settings key remembers that it was
// shown, so later runs start clean.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace wl {

class RectTransform;
class Text;

class SteeringHint : public Component {
public:
    static constexpr const char* SHOWN_KEY = "steeringHintShown";
    static constexpr const char* TEXT =
        "Hold to slow down, slide to steer: mouse, finger, arrow keys or a gamepad's stick";
    static constexpr float SHOW_SECONDS = 6.0f;
    static constexpr float FADE_SECONDS = 0.5f;

    // The line, hidden, on the run's canvas.
    static SteeringHint& Build(RectTransform& canvas);

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    bool showing() const { return shownFor_ >= 0; }

private:
    void OnRunStarted();
    Ref<Text> text_;
    float shownFor_ = -1;
};

}  // namespace wl
