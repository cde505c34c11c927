/*
 * Builds the run's interface in code: Build makes the run canvas with its panels and buttons, then
 * the popup canvas with its manager, and BuildScreenFade makes the overlay with the loading
 * symbol. BuildLosePanel also hands ScorePanel the texts and rects its tally animates. Button
 * handlers capture nothing and look up the live manager at each press, so they do nothing when it
 * is absent.
 */
#include "game/ui/RunPanels.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/storage/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InterfaceSprites.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/SetFXSourceVolume.h"
#include "game/audio/SoundBank.h"
#include "game/economy/CurrencyText.h"
#include "game/offers/DoubleCoinsReward.h"
#include "game/replay/RunReplay.h"
#include "game/run/GameManager.h"
#include "game/ui/BackKey.h"
#include "game/ui/FocusFrame.h"
#include "game/ui/GroupAlpha.h"
#include "game/ui/LoadingSymbol.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupTemplate.h"
#include "game/ui/PreventMultipleClicks.h"
#include "game/ui/ScorePanel.h"
#include "game/ui/ScreenFadeController.h"
#include "game/ui/SteeringHint.h"
#include "game/ui/UiBuild.h"

namespace wl {
namespace {
// The three orders layer the canvases: popups over the run's panels, and the fade over both. A new
// canvas needs a number that keeps this ranking.
constexpr int RUN_CANVAS_ORDER = 10;
constexpr int POPUP_CANVAS_ORDER = 500;
constexpr int FADE_CANVAS_ORDER = 1000;
constexpr float DOUBLE_COINS_HIDE_Y = 1500;
const Color INK{0.1f, 0.2f, 0.35f, 1};
const Color GOLD{1.0f, 0.8f, 0.25f, 1};

// Takes a plain function pointer, so a lambda passed here cannot capture. That keeps handlers from
// holding references to objects that may be destroyed before the press.
void OnPress(Button& b, void (*action)()) { b.onClick.Add(Delegate<>::FromCallable([action] { action(); })); }

// Returns the object it tagged, so a component can be added in the same expression.
SceneObject& Tag(SceneObject& o, const char* tag) {
    o.tag = tag;
    return o;
}

// A run result's number, counted by its own counter that no wallet change moves.
void ResultCounter(Text& text) {
    // ScorePanel's Count looks for this component on the text; without it the number would stay at
    // "0". Both flags are off because the tally decides the value and the moment to start.
    auto& counter = text.sceneObject().AddComponent<CurrencyText>();
    counter.isCurrency = false;
    counter.beginOnStart = false;
}

// The tally uses the texts and rects stored in `score` without null checks, so each of them must
// be set here before DoAnimation runs.
void BuildLosePanel(RectTransform& canvas) {
    Image& dim = ui::Picture("Lose Panel", canvas, {0, 0}, {0, 0}, nullptr, {0.02f, 0.08f, 0.15f, 0.55f});
    RectTransform& panel = dim.rectTransform();
    panel.StretchToParent();
    SceneObject& lose = Tag(panel.sceneObject(), "LosePanel");
    lose.AddComponent<CanvasGroup>();
    lose.AddComponent<GroupAlpha>();
    auto& score = lose.AddComponent<ScorePanel>();

    // The parts below are placed from the card's middle. Half of its 1240 height is 620, so the
    // title at y 500 has its centre 120 below the top edge.
    Image& card = ui::Picture("Card", panel, {0, 80}, {960, 1240}, InterfaceSprites::PANEL, {0.96f, 0.98f, 1, 1});
    RectTransform& c = card.rectTransform();
    // The x here is just where the title is built; the tally starts it at 356 and slides it to
    // 217.
    RectTransform& title = ui::Rect("Title", c, {200, 500}, {480, 150});
    // Left of the middle of its rect, where the tally sets it, so the words keep clear of the card's edge.
    ui::Label("Text", title, {-20, 0}, {440, 150}, "Game Over", 72, INK);
    score.titlePanel = &title;
    Button& board = ui::MakeButton("Leaderboard", c, {-152, 500}, {200, 200}, "", GOLD, InterfaceSprites::TROPHY);
    score.leaderboardRT = &RectTransform::Of(board.sceneObject());
    PreventMultipleClicks::AddTo(board);
    // The run just played, watched again; the tally waits meanwhile.
    Button& watch = ui::MakeButton("Watch", c, {-364, 500}, {200, 200}, "", {0.35f, 0.6f, 0.95f, 1}, InterfaceSprites::PLAY);
    OnPress(watch, [] {
        // watchKept may be unset, so it is tested before the call. It receives the path of the
        // last run's recording under the persistent data folder.
        if (RunReplay::watchKept)
            RunReplay::watchKept(Application::persistentDataPath() / RunReplay::FOLDER / RunReplay::LAST_RUN);
    });
    PreventMultipleClicks::AddTo(watch);
    // Decided once, while the panel is built: a watchKept set later does not bring the button
    // back.
    watch.sceneObject().SetActive(static_cast<bool>(RunReplay::watchKept));

    ui::Picture("Coin Icon", c, {-360, 270}, {110, 110}, InterfaceSprites::COIN).raycastTarget = false;
    Text& coins = ui::Label("Coins", c, {-160, 270}, {280, 130}, "0", 100, INK);
    // This source also plays the star sound at the end of the tally, so the coin text needs it
    // even if the ticks change.
    coins.sceneObject().AddComponent<AudioSource>();
    coins.sceneObject().AddComponent<SetFXSourceVolume>();
    ResultCounter(coins);
    score.coinText = &coins;
    // "x2" is a placeholder; each tally writes the current multiplier over it.
    score.coinScoreMultiplierText = &ui::Label("Multiplier", c, {60, 270}, {160, 100}, "x2", 70, GOLD);
    score.plusRT = &ui::Label("Plus", c, {300, 270}, {120, 120}, "+", 110, INK).rectTransform();
    Text& meters = ui::Label("Meters", c, {-60, 90}, {460, 130}, "0", 100, INK);
    meters.sceneObject().AddComponent<AudioSource>();
    meters.sceneObject().AddComponent<SetFXSourceVolume>();
    ResultCounter(meters);
    score.meterText = &meters;
    score.equalsRT = &ui::Label("Equals", c, {300, 90}, {120, 120}, "=", 110, INK).rectTransform();
    Text& total = ui::Label("Score", c, {-40, -110}, {480, 160}, "0", 130, INK);
    total.sceneObject().AddComponent<AudioSource>();
    total.sceneObject().AddComponent<SetFXSourceVolume>();
    ResultCounter(total);
    score.scoreText = &total;
    Image& star = ui::Picture("Star", c, {300, -110}, {140, 140}, InterfaceSprites::STAR, GOLD);
    star.raycastTarget = false;
    score.starRT = &star.rectTransform();
    // All three counts share one tick clip, while the star has its own, played once.
    score.coinClip = score.metersClip = score.scoreClip = SoundBank::Tick();
    score.starClip = SoundBank::Star();

    // The double-coins offer: the run's coins counting up beside a video button.
    // Hidden, it waits above the screen's top edge.
    RectTransform& offer = ui::Rect("Double Coins", c, {0, -330}, {860, 170});
    ui::Picture("Coin Icon", offer, {-360, 0}, {100, 100}, InterfaceSprites::COIN).raycastTarget = false;
    Text& amount = ui::Label("Amount", offer, {-190, 0}, {220, 120}, "+0", 80, INK);
    // Gets the same kind of counter as the results above, so a wallet change does not move the
    // offered amount.
    ResultCounter(amount);
    Button& twice = ui::MakeButton("Watch Video", offer, {170, 0}, {480, 150}, "Double coins", {0.35f, 0.6f, 0.95f, 1});
    OnPress(twice, [] {
        if (DoubleCoinsReward::Instance) DoubleCoinsReward::Instance->OnClick();
    });
    PreventMultipleClicks::AddTo(twice);
    offer.sceneObject().AddComponent<DoubleCoinsReward>().hideYPos = DOUBLE_COINS_HIDE_Y;

    Button& again = ui::MakeButton("Play Again", c, {-220, -520}, {380, 160}, "Play again", {0.3f, 0.75f, 0.45f, 1});
    OnPress(again, [] {
        if (GameManager::Instance) GameManager::Instance->ResetGame();
    });
    // A second tap within the guard's default two seconds cannot ask for another reset while the
    // first is under way.
    PreventMultipleClicks::AddTo(again);
    Button& menu = ui::MakeButton("Menu", c, {220, -520}, {380, 160}, "Menu", {0.9f, 0.55f, 0.3f, 1});
    // Goes through ScorePanel instead of straight to GameManager, because OnClickReturnToMenu logs
    // the press and saves the economy before the menu loads.
    OnPress(menu, [] {
        if (ScorePanel::Instance) ScorePanel::Instance->OnClickReturnToMenu();
    });
    PreventMultipleClicks::AddTo(menu);
}

}  // namespace

void RunPanels::Build() {
    Canvas& run = Canvas::Create("Run Canvas");
    run.scaleMode = CanvasScaleMode::Expand;
    run.sortingOrder = RUN_CANVAS_ORDER;
    RectTransform& root = run.rectTransform();

    Image& cont = ui::Picture("Continue Panel", root, {0, 0}, {0, 0}, nullptr, {0.05f, 0.1f, 0.2f, 0.3f});
    cont.rectTransform().StretchToParent();
    // The backdrop covers the whole screen, so both its image and its group let presses through to
    // whatever lies beneath.
    cont.raycastTarget = false;
    Tag(cont.sceneObject(), "ContinuePanel").AddComponent<CanvasGroup>().blocksRaycasts = false;
    cont.sceneObject().AddComponent<GroupAlpha>();
    ui::Label("Text", cont.rectTransform(), {0, 300}, {900, 200}, "Continue!", 110);

    Button& back = ui::MakeButton("Back To Menu Button", root, {430, 840}, {150, 150}, "", {1, 1, 1, 0.9f},
                                  InterfaceSprites::ARROW);
    Tag(back.sceneObject(), "BackToMenuButton");
    // Held by the top-right corner whatever the screen's shape.
    RectTransform& backRect = RectTransform::Of(back.sceneObject());
    // Anchors first, then the position: with both anchors at (1, 1) the offset counts from the
    // top-right corner, 110 to the left and 120 down. The centre-based place given to MakeButton
    // no longer applies.
    backRect.SetAnchors({1, 1}, {1, 1});
    backRect.SetAnchoredPosition({-110, -120});
    // A stray tap in the corner must not end a run: it asks first, as Esc does.
    OnPress(back, [] {
        GameManager* gm = GameManager::Instance;
        if (!gm) return;
        // During a run the press pauses, and does nothing if the game is paused already. With no
        // run in progress there is nothing to lose, so it returns to the menu directly.
        if (gm->playing) {
            if (!BackKey::paused()) BackKey::Pause();
        } else {
            gm->ReturnToMenu();
        }
    });
    PreventMultipleClicks::AddTo(back);

    BuildLosePanel(root);
    SteeringHint::Build(root);
    // Esc and the gamepad's buttons work wherever the game is.
    run.sceneObject().AddComponent<BackKey>();
    FocusFrame::Build();

    Canvas& popups = Canvas::Create("Popup Canvas");
    popups.scaleMode = CanvasScaleMode::Expand;
    popups.sortingOrder = POPUP_CANVAS_ORDER;
    auto& manager = popups.sceneObject().AddComponent<PopupManager>();
    // Must be set before the first popup is requested, since the manager makes each popup from
    // this template.
    manager.popupTemplate = &PopupTemplate::Get();
}

SceneObject& RunPanels::BuildScreenFade(Transform& parent) {
    SceneObject& o = SceneObject::Create("Screen Fade", &parent);
    RectTransform& rt = RectTransform::Of(o);
    Canvas& fade = o.AddComponent<Canvas>();
    fade.sortingOrder = FADE_CANVAS_ORDER;
    fade.scaleMode = CanvasScaleMode::Expand;
    // Fully opaque by itself; the CanvasGroup added next gives the overlay and the ring one shared
    // alpha.
    o.AddComponent<Image>().SetColor({0.03f, 0.09f, 0.16f, 1});
    o.AddComponent<CanvasGroup>();
    // In the bottom-right corner of the window, whatever its shape.
    Image& ring = ui::Picture("Loading Symbol", rt, {-140, 140}, {120, 120}, InterfaceSprites::RING);
    // Anchored at (1, 0), the offset counts from the bottom-right corner: 140 to the left and 140
    // up.
    ring.rectTransform().SetAnchors({1, 0}, {1, 0});
    // A radial fill allows the ring to be drawn as a partial arc around the plain circle in its
    // middle.
    ring.type = ImageType::Filled;
    ring.fillMethod = FillMethod::Radial360;
    ring.raycastTarget = false;
    ui::Picture("Circle", ring.rectTransform(), {0, 0}, {60, 60}, InterfaceSprites::CIRCLE).raycastTarget = false;
    ring.sceneObject().AddComponent<LoadingSymbol>();
    // Added last, so the image, the group and the loading symbol already exist when the controller
    // is created.
    o.AddComponent<ScreenFadeController>();
    return o;
}

}  // namespace wl
