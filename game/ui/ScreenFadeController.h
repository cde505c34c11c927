#pragma once
// The full-screen fade overlay. Fading in shows the scene (the overlay goes
// transparent), fading out hides it. FadeIn and FadeOut are step routines a
// caller can wait on; FadeInTween and FadeOutTween are tweens a caller can
// attach a completion to. -1 means the default duration.
//
// A scene load's fade-out belongs to the load: once FadeOutForLoad has begun,
// no other fade (an offer's cover or uncover, a panel's dip) touches the
// overlay, which stays dark and catches every touch until the scene goes.
#include <functional>

#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace wl {

class CanvasGroup;
class LoadingSymbol;

class ScreenFadeController : public Component {
public:
    static inline ScreenFadeController* Instance = nullptr;

    Ref<CanvasGroup> group;
    float fadeTime = 0.5f;
    float timeBetweenSteps = 0.01f;
    Ref<LoadingSymbol> loadingSymbol;

    void OnCreate() override;
    void OnDestroy() override;

    static float GetFadeTime();
    float GetFadeTimeInternal() const { return fadeTime; }

    // Steps of timeBetweenSteps (at least a frame each): T / step steps in all.
    // An override above 0 replaces fadeTime.
    Routine FadeIn(float overrideTime);
    Routine FadeOut(float overrideTime);
    // Real-time alpha tweens; an override of 0 or more replaces fadeTime.
    Tween FadeInTween(float overrideTime);
    Tween FadeOutTween(float overrideTime);

    // Fades out with the default time and calls `load` when dark; at once
    // when there is no overlay to fade. `load` tells whether a scene load
    // began; when none did, the overlay lifts again.
    void FadeOutForLoad(std::function<bool()> load);
    bool loadUnderWay() const { return loadUnderWay_; }
    // Whether the overlay catches touches, so nothing under it is pressed.
    void BlockTouches(bool blocks);

    WL_STATICS_RESET(ScreenFadeController);

private:
    Routine Steps(float overrideTime, bool toOpaque);
    void SetAlpha(float a);
    void SetBlocking(bool blocks);
    bool loadUnderWay_ = false;
};

}  // namespace wl
