/*
 * Drives the alpha and touch blocking of one full-screen CanvasGroup, either by a stepped
 * coroutine or by unscaled tweens. Both paths consult loadUnderWay_, which FadeOutForLoad raises
 * so that fade-ins and BlockTouches give way until the load callback reports that no scene is
 * coming. The step routines switch blocking themselves, while the tweens change alpha only.
 */
#include "game/ui/ScreenFadeController.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"
#include "game/ui/LoadingSymbol.h"

namespace wl {

void ScreenFadeController::ResetStatics() { Instance = nullptr; }

void ScreenFadeController::OnCreate() {
    if (Instance && Instance != this) {
        Destroy(sceneObject());
        return;
    }
    Instance = this;
    group = GetComponent<CanvasGroup>();
    loadingSymbol = GetComponentInChildren<LoadingSymbol>(true);
}

void ScreenFadeController::OnDestroy() {
    // A duplicate destroyed by OnCreate also ends up here and must not clear the live instance.
    if (Instance == this) Instance = nullptr;
}

float ScreenFadeController::GetFadeTime() { return Instance ? Instance->fadeTime : 0.5f; }

void ScreenFadeController::SetAlpha(float a) {
    if (group) group->SetAlpha(a);
}

void ScreenFadeController::SetBlocking(bool blocks) {
    if (group) group->blocksRaycasts = blocks;
}

Routine ScreenFadeController::Steps(float overrideTime, bool toOpaque) {
    const float total = overrideTime > 0 ? overrideTime : fadeTime;
    const float step = timeBetweenSteps;
    if (loadUnderWay_ && !toOpaque) co_return;
    // A fade-in shows the scene from its first step: what is drawn under the
    // lifting overlay takes its taps at once, however slow the frames.
    if (!toOpaque) SetBlocking(false);
    if (!(total > 0)) {
        SetAlpha(toOpaque ? 1.0f : 0.0f);
        SetBlocking(toOpaque);
        co_return;
    }
    // The counter moves by whole steps, not by the time that passed.
    for (int n = 0;; ++n) {
        if (loadUnderWay_ && !toOpaque) co_return;
        const float i = static_cast<float>(n) * step;
        const float t = std::clamp(i / total, 0.0f, 1.0f);
        SetAlpha(toOpaque ? t : 1 - t);
        co_await WaitForSeconds{step};
        // With a total of 0.025 and a step of 0.01, a fade-out shows 0, 0.4 and 0.8; then 0.025 >
        // 0.03 fails and the alpha is set to 1 below.
        if (!(total > static_cast<float>(n + 1) * step)) break;
    }
    SetAlpha(toOpaque ? 1.0f : 0.0f);
    SetBlocking(toOpaque);
}

Routine ScreenFadeController::FadeIn(float overrideTime) {
    if (loadingSymbol) loadingSymbol->Hide();
    return Steps(overrideTime, false);
}

Routine ScreenFadeController::FadeOut(float overrideTime) {
    if (loadingSymbol) loadingSymbol->Animate();
    return Steps(overrideTime, true);
}

Tween ScreenFadeController::FadeInTween(float overrideTime) {
    if (loadUnderWay_) return {};
    if (group) Tweens::Kill(group.get());
    if (loadingSymbol) loadingSymbol->Hide();
    if (!group) return {};
    // Zero counts as an override here, whereas Steps takes zero as a request for fadeTime.
    return UiTweens::Fade(*group, 0, overrideTime >= 0 ? overrideTime : fadeTime).Unscaled();
}

Tween ScreenFadeController::FadeOutTween(float overrideTime) {
    if (loadUnderWay_) return {};
    if (loadingSymbol) loadingSymbol->Animate();
    if (group) Tweens::Kill(group.get());
    if (!group) return {};
    return UiTweens::Fade(*group, 1, overrideTime >= 0 ? overrideTime : fadeTime).Unscaled();
}

void ScreenFadeController::BlockTouches(bool blocks) {
    if (!loadUnderWay_) SetBlocking(blocks);
}

// The flag is lowered first because FadeOutTween returns an empty tween while it is set.
void ScreenFadeController::FadeOutForLoad(std::function<bool()> load) {
    // A load asked for while another fades replaces it: one scene comes next.
    loadUnderWay_ = false;
    Tween fade = FadeOutTween(-1);
    loadUnderWay_ = true;
    SetBlocking(true);
    Ref<ScreenFadeController> self = this;
    auto begin = [self, load = std::move(load)] {
        if (load && load()) return;
        // No scene is coming: the screen is the player's again.
        if (!self) return;
        // Must come before FadeInTween, which does nothing during a load. Blocking is then lifted
        // by hand, since the tween leaves it alone.
        self->loadUnderWay_ = false;
        self->FadeInTween(-1);
        self->SetBlocking(false);
    };
    // Without a group the tween is empty and would never complete, so the load starts right away.
    if (fade.IsActive())
        fade.OnComplete(std::move(begin));
    else
        begin();
}

}  // namespace wl
