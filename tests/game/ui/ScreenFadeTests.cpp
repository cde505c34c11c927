/*
 * Checks the dark overlay's two kinds of fade, frame-stepped routines and timed tweens, and the
 * panels that hide their appearance behind it. All of them act on the alpha of one CanvasGroup,
 * where 1 is dark and 0 is clear. The routines also switch touch blocking, the tweens do not. A
 * negative time asks for the default in both, but zero means the default for a routine and no time
 * at all for a tween.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/run/GameManager.h"
#include "game/ui/FadeOnActive.h"
#include "game/ui/RunPanels.h"
#include "game/ui/ScreenFadeController.h"
#include "tests/engine/ui/UiFixture.h"

namespace wl::test {
namespace {

class ScreenFade : public UiGame {
protected:
    ScreenFade() {
        holder = &SceneObject::Create("Holder");
        RunPanels::BuildScreenFade(holder->transform());
        // Building the overlay is what provides the instance, so it is read afterwards.
        fade = ScreenFadeController::Instance;
        group = fade->group.get();
    }
    // Frames until the routine's overlay settles at `alpha`.
    int FramesUntil(float alpha) {
        // At least one frame is stepped, so the smallest answer is 1. The comparison is exact: the
        // fade has to land on the value itself. If it never does, -1 comes back and fails the
        // callers' lower bound.
        for (int frames = 1; frames < 500; ++frames) {
            StepFrames(1);
            if (group->alpha() == alpha) return frames;
        }
        return -1;
    }
    SceneObject* holder = nullptr;
    ScreenFadeController* fade = nullptr;
    CanvasGroup* group = nullptr;
};

TEST_F(ScreenFade, StepRoutinesTakeFiftyStepsOfAFrameEachAndSetTheTouchBlocking) {
    ASSERT_TRUE(fade->loadingSymbol);
    EXPECT_EQ(ScreenFadeController::GetFadeTime(), 0.5f);
    group->SetAlpha(1);
    fade->StartRoutine(fade->FadeIn(-1));
    EXPECT_EQ(group->alpha(), 1) << "the first step is fully dark";
    // Fifty steps in 0.5 s would be 0.01 s each, shorter than a frame at 60 a second. Each step
    // therefore costs a whole frame, and the fade lasts about 0.83 s.
    const int in = FramesUntil(0);
    EXPECT_GE(in, 49);
    EXPECT_LE(in, 51);
    EXPECT_FALSE(group->blocksRaycasts);

    fade->StartRoutine(fade->FadeOut(0));  // 0 means the default for a routine
    const int out = FramesUntil(1);
    EXPECT_GE(out, 49);
    EXPECT_LE(out, 51);
    EXPECT_TRUE(group->blocksRaycasts);
}

TEST_F(ScreenFade, TweensUseZeroAsNoTimeAndANewOneStopsTheRunningOne) {
    group->SetAlpha(0);
    group->blocksRaycasts = false;
    fade->FadeOutTween(0);
    StepFrames(1);
    EXPECT_EQ(group->alpha(), 1);
    EXPECT_FALSE(group->blocksRaycasts) << "tweens leave the touch blocking alone";

    group->SetAlpha(0);
    fade->FadeOutTween(-1);
    StepSeconds(0.25f);
    const float halfway = group->alpha();
    // Half of the default 0.5 s has passed. The wide bounds leave room for any easing curve.
    EXPECT_GT(halfway, 0.1f);
    EXPECT_LT(halfway, 0.9f);
    fade->FadeInTween(-1);
    StepFrames(1);
    EXPECT_LT(group->alpha(), halfway) << "fades back from where it was";
    StepSeconds(0.6f);
    EXPECT_EQ(group->alpha(), 0);
}

TEST_F(ScreenFade, APanelWithFadeOnActiveAppearsBehindADipToDark) {
    holder->AddComponent<GameManager>();
    group->SetAlpha(0);
    RectTransform& panelRect = RectTransform::Create("Panel");
    // The object is inactive while its components are added, so that switching it on happens with
    // the group and the fade both in place.
    panelRect.sceneObject().SetActive(false);
    auto& panelGroup = panelRect.sceneObject().AddComponent<CanvasGroup>();
    auto& panel = panelRect.sceneObject().AddComponent<FadeOnActive>();
    panelRect.sceneObject().SetActive(true);
    EXPECT_EQ(panelGroup.alpha(), 0);
    int frames = 0;
    while (panelGroup.alpha() < 1 && frames < 100) StepFrames(1), ++frames;
    // Half the default fade is 0.25 s or 15 frames; the tolerance admits 13 to 17.
    EXPECT_NEAR(frames / 60.0f, 0.25f, 0.04f);
    EXPECT_EQ(group->alpha(), 1) << "shown once the screen is dark";
    StepSeconds(0.28f);
    EXPECT_EQ(group->alpha(), 0);

    panel.OnClose(-1);
    // Closing takes the same way, dark and clear again, which fits into 0.5 s. The panel is
    // switched off behind the dark.
    StepSeconds(0.6f);
    EXPECT_FALSE(panelRect.sceneObject().activeSelf());
    EXPECT_EQ(panelGroup.alpha(), 0);
    EXPECT_EQ(group->alpha(), 0);
}

TEST_F(ScreenFade, WithoutARunControllerFadeOnActiveOnlySetsItsAlpha) {
    auto& panelGroup = SceneObject::Create("Panel").AddComponent<CanvasGroup>();
    auto& panel = panelGroup.sceneObject().AddComponent<FadeOnActive>();
    EXPECT_EQ(panelGroup.alpha(), 0);
    panel.OnClose(-1);
    StepSeconds(1);
    // With no GameManager there is no dip: the alpha goes to 1 on closing and the panel stays
    // active.
    EXPECT_EQ(panelGroup.alpha(), 1);
    EXPECT_TRUE(panelGroup.sceneObject().activeSelf());
}

}  // namespace
}  // namespace wl::test
