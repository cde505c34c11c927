#pragma once
// The full-screen fade: FadeIn and FadeOut as routines a caller can wait on,
// FadeInTween and FadeOutTween as tweens a caller can attach a completion to.
// A duration of -1 means the default one.
#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace wl {

class ScreenFadeController : public Component {
public:
    static inline ScreenFadeController* Instance = nullptr;

    float defaultDuration = 0.5f;
    // 1 covers the screen, 0 shows it.
    float alpha = 1;

    void OnCreate() override;
    void OnDestroy() override;

    Routine FadeIn(float duration);
    Routine FadeOut(float duration);
    Tween FadeInTween(float duration);
    Tween FadeOutTween(float duration);

    WL_STATICS_RESET(ScreenFadeController);

private:
    Tween FadeTo(float target, float duration);
};

}  // namespace wl
