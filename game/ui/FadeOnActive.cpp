/*
 * Swaps a panel's alpha at the moment the screen fade has finished going out, so the change itself
 * is not seen. OnEnable and OnClose chain the two halves of the dip through tween callbacks, while
 * FadeInEnum and FadeOutEnum do it as routines that wait for each half. The canvas group is
 * optional: without it the fade still plays.
 */
#include "game/ui/FadeOnActive.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/run/GameManager.h"
#include "game/ui/ScreenFadeController.h"

namespace wl {
namespace {
bool CanFade() { return GameManager::Instance && ScreenFadeController::Instance; }
}  // namespace

void FadeOnActive::OnCreate() { group = GetComponent<CanvasGroup>(); }

void FadeOnActive::OnEnable() {
    if (!group) group = GetComponent<CanvasGroup>();
    if (group) group->SetAlpha(0);
    if (!CanFade()) return;
    Ref<FadeOnActive> self = this;
    // Copied so that both halves of the dip last equally long even if fadeTime changes in between.
    const float t = fadeTime;
    ScreenFadeController::Instance->FadeOutTween(t).OnComplete([self, t] {
        if (!self) return;
        if (self->group) self->group->SetAlpha(1);
        if (ScreenFadeController::Instance) ScreenFadeController::Instance->FadeInTween(t);
    });
}

void FadeOnActive::OnClose(float /*overrideV*/) {
    if (group) group->SetAlpha(1);
    if (!CanFade()) return;
    Ref<FadeOnActive> self = this;
    const float t = fadeTime;
    ScreenFadeController::Instance->FadeOutTween(t).OnComplete([self, t] {
        if (!self) return;
        if (self->group) self->group->SetAlpha(0);
        if (ScreenFadeController::Instance) ScreenFadeController::Instance->FadeInTween(t);
        self->sceneObject().SetActive(false);
    });
}

// A negative overrideV means fadeTime: -1 gives 0.25 by default, while 0.5 or 0 is taken as it is.
Routine FadeOnActive::FadeInEnum(float overrideV) {
    const float t = overrideV < 0 ? fadeTime : overrideV;
    if (group) group->SetAlpha(0);
    Ref<ScreenFadeController> fade = GameManager::Instance ? GameManager::Instance->screenFadeController : nullptr;
    if (!fade) co_return;
    co_await fade->FadeOut(t);
    if (group) group->SetAlpha(1);
    // Tested again because the controller may have gone away during the wait.
    if (fade) co_await fade->FadeIn(t);
}

Routine FadeOnActive::FadeOutEnum(float overrideV) {
    const float t = overrideV < 0 ? fadeTime : overrideV;
    if (group) group->SetAlpha(1);
    Ref<ScreenFadeController> fade = GameManager::Instance ? GameManager::Instance->screenFadeController : nullptr;
    if (!fade) co_return;
    co_await fade->FadeOut(t);
    if (group) group->SetAlpha(0);
    if (fade) co_await fade->FadeIn(t);
    // Waits for the fade-in to end, unlike OnClose, which deactivates the panel as its fade-in
    // starts.
    sceneObject().SetActive(false);
}

}  // namespace wl
