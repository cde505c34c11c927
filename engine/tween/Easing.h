#pragma once
// The easing curves tweens play along: a normalised time in [0, 1] maps to the
// fraction of the way travelled (back and elastic curves overshoot on purpose).
namespace wl {

enum class Ease {
    Default,  // whatever Easing::DEFAULT is; tweens use it when no ease is set
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    InExpo,
    OutExpo,
    InOutExpo,
};

class Easing {
public:
    // The one place the default ease is decided.
    static constexpr Ease DEFAULT = Ease::OutQuad;

    static constexpr Ease Resolve(Ease ease) { return ease == Ease::Default ? DEFAULT : ease; }
    // Exactly 0 at t <= 0 and exactly 1 at t >= 1, so a finished tween lands on its end value.
    static float Evaluate(Ease ease, float t);
};

}  // namespace wl
