#include "game/ui/ScreenFadeController.h"

#include "engine/tween/Tweens.h"

namespace wl {

void ScreenFadeController::ResetStatics() { Instance = nullptr; }

void ScreenFadeController::OnCreate() { Instance = this; }

void ScreenFadeController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

Tween ScreenFadeController::FadeTo(float target, float duration) {
    Tweens::Kill(this);
    return Tween::To([this] { return alpha; }, [this](float a) { alpha = a; }, target,
                     duration < 0 ? defaultDuration : duration)
        .SetTarget(this);
}

Tween ScreenFadeController::FadeInTween(float duration) { return FadeTo(0, duration); }
Tween ScreenFadeController::FadeOutTween(float duration) { return FadeTo(1, duration); }

Routine ScreenFadeController::FadeIn(float duration) {
    Tween t = FadeInTween(duration);
    co_await WaitWhile{[t] { return t.IsActive(); }};
}

Routine ScreenFadeController::FadeOut(float duration) {
    Tween t = FadeOutTween(duration);
    co_await WaitWhile{[t] { return t.IsActive(); }};
}

}  // namespace wl
