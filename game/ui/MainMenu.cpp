/*
 * Runs the menu's animations, its panels and the hand-over to the game. Creation hides the panels,
 * then the opening animation plays and ends in OnMenuReady(). A start press launches separate
 * tweens whose completions, in turn, hand over to the run, hide the menu and unload its scene.
 * Menu readiness and the hand-over can come in either order, and ready and startWaiting_ hold the
 * first run back until both have happened. Opening and closing panels also slides the shared
 * upgrade bar, tracked by barTargetX_ and barMoving_.
 */
#include "game/ui/MainMenu.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/audio/UIAudioManager.h"
#include "game/economy/TemporaryUpgrade.h"
#include "game/economy/UpgradeManager.h"
#include "game/run/GameManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/LeaderboardManager.h"
#include "game/ui/OptionsMenu.h"
#include "game/ui/ScreenFadeController.h"

namespace wl {
namespace {

// How far past the window's edge the hidden upgrade bar waits, clear of its offer's pulse.
constexpr float BAR_CLEARANCE = 40;

// Adds the group on first use, so callers can fade an object that was built without one.
CanvasGroup& GroupOf(SceneObject& o) {
    auto* g = o.GetComponent<CanvasGroup>();
    return g ? *g : o.AddComponent<CanvasGroup>();
}

// Looks at the first direct child alone, so the title's shadow text has to stay first in the child
// order. Null when there is no child or it carries no Text.
Text* FirstChildText(RectTransform& rt) {
    const auto& children = rt.transform().children();
    return children.empty() ? nullptr : children.front()->sceneObject().GetComponent<Text>();
}

// A tween of a text's face dilation from `from` (set at once) to `to`.
Tween Dilate(Text& text, float from, float to, float duration) {
    text.SetFaceDilation(from);
    return UiTweens::FaceDilation(text, to, duration);
}

}  // namespace

void MainMenu::ResetStatics() {
    ready = false;
    OnClose.Clear();
}

void MainMenu::OnCreate() {
    animator = GetComponent<Animator>();
    // The flag is static and outlives a menu, so a new one must not inherit the old value.
    ready = false;
    for (Ref<SceneObject>* panel : {&store, &inventory, &options, &upgrades})
        if (*panel) (*panel)->SetActive(false);
    if (SceneObject* bar = SceneObject::FindWithTag("UpgradesBar")) upgradeBar = &RectTransform::Of(*bar);
}

void MainMenu::DoOpenAnimation() {
    // The opening starts at 85% of the fade time, shortly before a full fade would end: a fade of
    // 1 second gives a delay of 0.85.
    const float d = 0.85f * ScreenFadeController::GetFadeTime();
    if (animator) animator->SetBool(IDLE_PARAMETER, true);
    Ref<MainMenu> self = this;
    CanvasGroup& own = GroupOf(sceneObject());
    // Serves as a timer: the alpha ends at 1, and the completion reports the menu ready d + 1
    // seconds from now.
    Tweens::Float([&own] { return own.alpha(); }, [&own](float a) { own.SetAlpha(a); }, 1, 1, 1)
        .SetTarget(&own)
        .Delay(d)
        .OnComplete([self] {
            if (self) self->OnMenuReady();
        });

    if (title) {
        // The resting height has to be read before the title is thrown up to 1000, as it is the
        // target of the slide back.
        const float y = title->anchoredPosition().y;
        title->SetAnchoredPositionY(1000);
        UiTweens::AnchorPosY(*title, y, 1).Delay(d);
        if (auto* text = title->sceneObject().GetComponent<Text>()) Dilate(*text, -1, 1, 1).Delay(d);
        if (Text* shadow = FirstChildText(*title)) Dilate(*shadow, -1, 0.005f, 1).Delay(d);
    }
    if (!buttons) return;
    CanvasGroup& group = GroupOf(*buttons);
    Tweens::Float([&group] { return group.alpha(); }, [&group](float a) { group.SetAlpha(a); }, 0, 1, 0)
        .SetTarget(&group);
    for (Transform* child : buttons->transform().children()) {
        RectTransform& rt = RectTransform::Of(child->sceneObject());
        rt.transform().SetLocalScale(Vector3(0.2f));
        // Growing ends at d + 0.8 + 0.8 = d + 1.6, exactly when the pulse on the next line begins,
        // so the two do not pull at the scale together.
        UiTweens::Scale(rt, 1.0f, 0.8f).Ease(Ease::OutSine).Delay(d + 0.8f);
        UiTweens::Scale(rt, 1.15f, 1.1f).Loops(2, LoopType::Yoyo).Ease(Ease::InOutSine).Delay(d + 1.6f);
        for (Transform* part : child->children())
            Tweens::PunchScale(*part, {0, 0, Random::Range(0.9f, 1.2f)}, 0.8f).Delay(d + 0.8f);
    }
}

void MainMenu::OnMenuReady() {
    // Set before the waiting start is released; otherwise OnOutAnimDone() would find the menu not
    // ready and put the start back to waiting.
    ready = true;
    if (startWaiting_) {
        startWaiting_ = false;
        OnOutAnimDone();
    }
}

void MainMenu::OnClickStart() {
    // starting_ is set in DoStartGameAnimation() and not cleared here, so a second press cannot
    // start the tweens or the hand-over twice.
    if (starting_) return;
    if (buttons)
        for (Transform* child : buttons->transform().children())
            if (auto* b = child->sceneObject().GetComponent<Button>()) b->SetEnabled(false);
    AnalyticsManager::LogUI("mainMenuStart", DesignEventType::Clicked);
    UIAudioManager::PlayClickSound();
    DoStartGameAnimation();
}

void MainMenu::DoStartGameAnimation() {
    starting_ = true;
    if (animator) {
        animator->SetBool(IDLE_PARAMETER, false);
        animator->SetEnabled(false);
    }
    if (OnClose.HasSubscribers()) OnClose.Raise(0.3f);
    Ref<MainMenu> self = this;
    if (title) {
        // Stops the opening slide, which may still be running and would compete with the tweens
        // below for the same position.
        UiTweens::Kill(*title);
        // Three passes of 3.6 seconds after the 0.3 delay last until 11.1 seconds, so the drift is
        // still going when the unload comes.
        UiTweens::AnchorPosY(*title, -200, 3.6f).Relative().Loops(3, LoopType::Yoyo).Ease(Ease::InSine).Delay(0.3f);
        UiTweens::Scale(*title, 0.8f, 0.3f).Ease(Ease::OutBack);
        UiTweens::Scale(*title, 0.73f, 1.7f).Loops(Tween::ENDLESS, LoopType::Yoyo).Ease(Ease::InOutSine).Delay(0.3f);
        // The delay of 0.6 plus 4 seconds hides the menu at 4.6. HIDE_AT in the header states that
        // moment separately, so change both together.
        if (auto* text = title->sceneObject().GetComponent<Text>())
            UiTweens::FaceDilation(*text, -1, 4).Delay(0.6f).OnComplete([self] {
                if (self) self->sceneObject().SetActive(false);
            });
        // Here 1.2 + 5.7 = 6.9 seconds, matching UNLOAD_AT. The callback needs nothing from the
        // menu, which is already hidden by then.
        if (Text* shadow = FirstChildText(*title))
            UiTweens::FaceDilation(*shadow, -1, 5.7f).Delay(1.2f).OnComplete([] {
                if (GameManager::Instance) GameManager::Instance->UnloadMenu();
            });
    }
    if (buttons) {
        CanvasGroup& group = GroupOf(*buttons);
        // The hand-over timer: a tween of the buttons' alpha that changes nothing.
        UiTweens::Fade(group, 1, 2).Delay(0.3f).OnComplete([self] {
            if (self) self->OnOutAnimDone();
        });
        for (Transform* child : buttons->transform().children()) {
            RectTransform& rt = RectTransform::Of(child->sceneObject());
            // Ends the opening's growing and pulsing, so an early press does not leave them
            // working against the scales below.
            UiTweens::Kill(rt);
            UiTweens::PunchRotation(rt, Random::Range(-10.0f, 10.0f), 0.2f);
            UiTweens::Scale(rt, 0.9f, 0.6f).Ease(Ease::InOutSine).Delay(1.0f / 7.0f);
            // Each button gets its own random drop, so they fall apart from each other: one at
            // -100 ends somewhere between -1500 and -1900.
            UiTweens::AnchorPosY(rt, rt.anchoredPosition().y - Random::Range(1400.0f, 1800.0f), 2.4f)
                .Ease(Ease::InSine)
                .Delay(0.15f);
            UiTweens::Scale(rt, 0.87f, 1.1f).Loops(Tween::ENDLESS, LoopType::Yoyo).Ease(Ease::InOutSine).Delay(0.3f);
            for (Transform* part : child->children()) {
                // Ripples only have their emission lowered; the continue keeps them out of the
                // punches and the lift given to the other parts.
                if (part->sceneObject().tag == "Ripples") {
                    if (auto* ripples = part->sceneObject().GetComponent<ParticleSystem>()) {
                        ripples->emission.rateOverTimeMultiplier = RIPPLES_START_EMISSION;
                        ripples->emission.rateOverDistanceMultiplier = RIPPLES_START_EMISSION;
                    }
                    continue;
                }
                RectTransform& p = RectTransform::Of(part->sceneObject());
                UiTweens::PunchRotation(p, Random::Range(-10.0f, 10.0f), 0.15f);
                UiTweens::PunchScale(p, {0, 0, Random::Range(0.9f, 1.2f)}, 0.3f).Delay(1.0f / 7.0f);
                // Parts rise by 70 within their falling button, so they seem to trail behind it.
                UiTweens::AnchorPosY(p, 70, 2).Relative().Ease(Ease::InSine).Delay(0.15f);
            }
        }
    } else {
        // Without buttons to carry the timer, a tween with an empty setter counts the same 0.3 + 2
        // seconds, so the run still starts.
        Tweens::Float([](float) {}, 0, 1, 2).SetTarget(this).Delay(0.3f).OnComplete([self] {
            if (self) self->OnOutAnimDone();
        });
    }
    for (TemporaryUpgrade* offer : FindObjectsOfType<TemporaryUpgrade>())
        if (!offer->isActive) offer->Hide();
    // The delay puts the bar's move at the moment of the hand-over.
    if (upgradeBar) UiTweens::AnchorPosY(*upgradeBar, -100, 1).Relative().Ease(Ease::OutBack).Delay(2.3f);
}

void MainMenu::OnOutAnimDone() {
    // Happens when start is pressed early behind a long fade: with a fade time of 2, the menu is
    // ready at 1.7 + 1 = 2.7 seconds, so a press at 0.2 is due at 2.5 and waits for OnMenuReady().
    if (!ready) {
        startWaiting_ = true;
        return;
    }
    if (GameManager::Instance) GameManager::Instance->FirstStart();
}

void MainMenu::TogglePanel(Ref<SceneObject>& panel, const char* event, bool resetUpgrades) {
    UIAudioManager::PlayClickSound();
    if (!panel) return;
    // activeSelf is the open state, and CloseUI() clears it only when its closing tween ends, 0.65
    // seconds later.
    if (panel->activeSelf()) {
        CloseUI(RectTransform::Of(*panel));
        AnalyticsManager::LogUI(event, DesignEventType::Closed);
    } else {
        OpenUI(RectTransform::Of(*panel));
        AnalyticsManager::LogUI(event, DesignEventType::Clicked);
        if (resetUpgrades) UpgradeManager::ResetUpgrades();
    }
}

void MainMenu::OnClickInventory() { TogglePanel(inventory, "mainMenuInventory", false); }
void MainMenu::OnClickStore() { TogglePanel(store, "mainMenuStore", false); }
void MainMenu::OnClickUpgrades() { TogglePanel(upgrades, "mainMenuUpgrades", true); }

void MainMenu::OnClickOptions() {
    UIAudioManager::PlayClickSound();
    if (!options) return;
    auto* panel = options->GetComponent<OptionsMenu>();
    if (options->activeSelf()) {
        // Closing is left to the OptionsMenu component instead of CloseUI(), so the bar has to be
        // brought back separately here.
        if (panel) panel->OnClose();
        ShowUpgradeBar();
        AnalyticsManager::LogUI("mainMenuOptions", DesignEventType::Closed);
    } else {
        OpenUI(RectTransform::Of(*options));
        if (panel) panel->OnOpen();
        AnalyticsManager::LogUI("mainMenuOptions", DesignEventType::Clicked);
    }
}

void MainMenu::OnClickLeaderboard() {
    UIAudioManager::PlayClickSound();
    if (LeaderboardManager::current) LeaderboardManager::current->ShowLeaderboard();
    AnalyticsManager::LogUI("mainMenuLeaderboard", DesignEventType::Clicked);
}

void MainMenu::OnClickGallery() {
    UIAudioManager::PlayClickSound();
    if (GameManager::Instance) GameManager::Instance->LoadLevel(std::string("Gallery"));
    AnalyticsManager::LogUI("mainMenuGallery", DesignEventType::Clicked);
}

void MainMenu::OpenUI(RectTransform& panel) {
    panel.sceneObject().SetActive(true);
    // Stops a closing tween still under way; its completion would deactivate the panel just
    // opened.
    UiTweens::Kill(panel);
    // Resets both axes, because CloseUI() flattens only the y scale.
    panel.transform().SetLocalScale(Vector3(0.0f));
    UiTweens::Scale(panel, 1.0f, 0.65f).Ease(Ease::OutCubic);
    HideUpgradeBar();
}

void MainMenu::CloseUI(RectTransform& panel) {
    Ref<SceneObject> obj = &panel.sceneObject();
    UiTweens::ScaleY(panel, 0, 0.65f).OnComplete([obj] {
        if (obj) obj->SetActive(false);
    });
    if (!panel.sceneObject().GetComponent<CanvasGroup>()) panel.sceneObject().AddComponent<CanvasGroup>();
    ShowUpgradeBar();
}

// Moves add up: a second open while the bar still slides sends it 500 further
// than where the first was taking it.
void MainMenu::HideUpgradeBar() {
    if (!upgradeBar) return;
    // Counts from the target while a slide is running, not from wherever the bar happens to be:
    // halfway to 480, a second open aims for 980.
    barTargetX_ = (barMoving_ ? barTargetX_ : upgradeBar->anchoredPosition().x) + 500;
    // However wide the window, no part of the bar stays in view beside the panel.
    if (RectTransform* root = upgradeBar->parentRect()) {
        const float anchorX = (upgradeBar->anchorMin().x - 0.5f) * root->rect().width;
        // The x at which the bar's left edge meets the window's right edge. In a root 1080 wide, a
        // bar 200 wide with centred anchor and pivot gives 540 - 0 + 100 = 640; with the clearance
        // that is 680, which overrides a target of 480.
        const float clear = root->rect().width * 0.5f - anchorX + upgradeBar->rect().width * upgradeBar->pivot().x;
        barTargetX_ = std::max(barTargetX_, clear + BAR_CLEARANCE);
    }
    MoveUpgradeBar();
}

void MainMenu::ShowUpgradeBar() {
    if (!upgradeBar) return;
    // An absolute resting place, not a step back, so one close undoes however many opens have
    // added up.
    barTargetX_ = -20;
    MoveUpgradeBar();
}

// Callers must have checked upgradeBar and set barTargetX_. The old slide is killed first, so the
// newest target wins.
void MainMenu::MoveUpgradeBar() {
    UiTweens::Kill(*upgradeBar);
    barMoving_ = true;
    Ref<MainMenu> self = this;
    UiTweens::AnchorPosX(*upgradeBar, barTargetX_, 1).OnComplete([self] {
        if (self) self->barMoving_ = false;
    });
}

}  // namespace wl
