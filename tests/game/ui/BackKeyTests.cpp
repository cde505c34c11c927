// Esc (and a gamepad's east button, which the backend turns into Esc)
// through the shipped scenes: it pauses a run under "Resume" and "Menu",
// carries on when pressed again, answers the newest popup, closes the
// menu's open panel and takes the tally back to the menu; Return presses
// the focused control.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputBackend.h"
#include "engine/input/InputScript.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Text.h"
#include "game/GameApp.h"
#include "game/run/GameManager.h"
#include "game/ui/BackKey.h"
#include "game/ui/MainMenu.h"
#include "game/ui/OptionsMenu.h"
#include "game/ui/SteeringHint.h"
#include "game/ui/PopupComponents.h"
#include "game/ui/PopupManager.h"
#include "tests/support/HeadlessGame.h"

namespace wl {
namespace {

// Boots the registered game headless as far as its menu, feeds key, wheel and touch events into
// the input layer, and steps frames so that the game's own code answers them. What the game did is
// read back from shared state: GameManager::Instance, Time::timeScale, the top popup and the
// focused control. SetUp has to bring the menu up before StartRun can press its start button.
// Leaving a run replaces the GameManager, so a test that goes back to the menu holds the old one
// in a Ref and hands it to BackInTheMenu.
class KeysInTheShippedGame : public test::HeadlessGame {
protected:
    void SetUp() override {
        GameOptions options;
        const auto errors = RegisterGame(options);
        ASSERT_TRUE(errors.empty()) << errors.front();
        StartGame(options);
        // The menu object can exist before it takes a press, so the wait also asks for the ready
        // flag, no start under way and a live start button. The menu is looked up anew on every
        // poll. StartRun relies on all of this and dereferences the menu and the button without
        // asking. A failed ASSERT here keeps the test body from running.
        ASSERT_TRUE(StepUntil([] {
            MainMenu* menu = FindObjectOfType<MainMenu>();
            return MainMenu::ready && menu && !menu->starting() && menu->startButton;
        }));
    }
    // Press and release get a frame each, so the game sees the key held in one frame and up in the
    // next. Checks after a call therefore look at the game two frames after the press.
    void Key(KeyCode key) {
        InputBackend::Key(key, true);
        StepFrames(1);
        InputBackend::Key(key, false);
        StepFrames(1);
    }
    GameManager& StartRun() {
        FindObjectOfType<MainMenu>()->startButton->Press();
        // EXPECT rather than ASSERT, because a gtest ASSERT returns void and cannot stand in a
        // function with a result.
        EXPECT_TRUE(StepUntil([] { return GameManager::Instance && GameManager::Instance->playing; }));
        return *GameManager::Instance;
    }
    // Back in a fresh menu, ready for the next run.
    bool BackInTheMenu(const Ref<GameManager>& old) {
        // An empty `old` shows that the previous manager is gone. After a loss it already has
        // `playing` false, so without this test the wait could end on the old scene before the
        // menu was loaded again.
        return StepUntil([&] {
            MainMenu* menu = FindObjectOfType<MainMenu>();
            return !old && GameManager::Instance && !GameManager::Instance->playing && MainMenu::ready && menu;
        }, 900);
    }
    // A missing button or text gives an empty string, so the comparison with the expected caption
    // fails instead of the test crashing.
    static std::string Caption(const Ref<Button>& b) {
        Text* t = b ? b->sceneObject().GetComponentInChildren<Text>(true) : nullptr;
        return t ? t->text() : "";
    }
};

TEST_F(KeysInTheShippedGame, EscPausesARunUnderResumeAndMenuAndEscAgainCarriesOn) {
    GameManager& gm = StartRun();
    StepSeconds(3);
    Key(KeyCode::Escape);
    ASSERT_TRUE(BackKey::paused());
    EXPECT_EQ(Time::timeScale, 0.0f);
    SceneObject* popup = PopupManager::TopPopup();
    ASSERT_NE(popup, nullptr);
    auto* parts = popup->GetComponentInChildren<PopupComponents>(true);
    EXPECT_EQ(parts->title->text(), BackKey::PAUSE_TITLE);
    EXPECT_EQ(Caption(parts->confirm), "Resume");
    EXPECT_EQ(Caption(parts->decline), "Menu");
    // Serves as the baseline twice: equal after two seconds at time scale 0, and exceeded one
    // second after the pause ends.
    const float meters = GameManager::meters;
    StepSeconds(2);
    EXPECT_EQ(GameManager::meters, meters) << "nothing moves under the pause";
    // A paused run still counts as playing; the pause is a state of its own beside it.
    EXPECT_TRUE(gm.playing);

    Key(KeyCode::Escape);
    EXPECT_FALSE(BackKey::paused());
    EXPECT_EQ(Time::timeScale, 1.0f);
    StepSeconds(1);
    EXPECT_GT(GameManager::meters, meters) << "the run carries on";
    EXPECT_FALSE(PopupManager::IsOpen(BackKey::PAUSE_TITLE));
}

TEST_F(KeysInTheShippedGame, MenuOnThePausePopupChosenWithTheArrowsLeavesTheRun) {
    // A Ref, not a plain reference: choosing Menu destroys this manager, and BackInTheMenu waits
    // for exactly that.
    Ref<GameManager> gm = &StartRun();
    StepSeconds(2);
    Key(KeyCode::Escape);
    ASSERT_TRUE(BackKey::paused());
    StepSeconds(0.5f);  // the popup has bounced in
    auto* parts = PopupManager::TopPopup()->GetComponentInChildren<PopupComponents>(true);
    Key(KeyCode::LeftArrow);  // shows the focus
    Key(KeyCode::LeftArrow);
    ASSERT_EQ(FocusNavigator::focused(), parts->decline.get()) << "the arrows reach the popup's buttons";
    Key(KeyCode::Return);
    // Checked before the wait for the menu: the pause has to give the time scale back itself, or
    // the next scene would start frozen.
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_TRUE(BackInTheMenu(gm));
}

TEST_F(KeysInTheShippedGame, EscTakesTheTallyToTheMenu) {
    Ref<GameManager> gm = &StartRun();
    StepSeconds(2);
    gm->Lose();  // the one continue of the run
    ASSERT_TRUE(StepUntil([&] { return gm->playing; }, 300));
    StepSeconds(1);
    // With the continue spent, this loss brings up the lose panel, which is the screen Esc has to
    // leave.
    gm->Lose();
    ASSERT_TRUE(StepUntil([&] { return gm->losePanel && gm->losePanel->activeInHierarchy(); }, 300));
    StepSeconds(1);
    EXPECT_FALSE(gm->playing);
    Key(KeyCode::Escape);
    EXPECT_TRUE(BackInTheMenu(gm));
}

TEST_F(KeysInTheShippedGame, EscClosesThePopupFirstThenThePanelUnderIt) {
    MainMenu* menu = FindObjectOfType<MainMenu>();
    menu->OnClickOptions();
    ASSERT_TRUE(StepUntil([&] { return menu->options->activeSelf(); }, 60));
    StepSeconds(1);
    // Puts a popup over the open options panel, so the next Esc has two things it could close.
    PopupManager::ShowPopup("Credits", "Thanks");
    StepSeconds(0.5f);
    Key(KeyCode::Escape);
    EXPECT_FALSE(PopupManager::IsOpen("Credits"));
    EXPECT_TRUE(menu->options->activeSelf()) << "one press answers one thing";
    StepSeconds(0.5f);
    Key(KeyCode::Escape);
    // The panel may take some frames to close, so this polls for up to 120 steps instead of
    // checking at once.
    EXPECT_TRUE(StepUntil([&] { return !menu->options->activeSelf(); }, 120));
    StepSeconds(1);
    Key(KeyCode::Escape);
    EXPECT_FALSE(GameManager::Instance->playing) << "nothing to go back from in the bare menu";
}

TEST_F(KeysInTheShippedGame, TheOptionsHelpSaysHowToSteerAndWhatTheKeysDo) {
    MainMenu* menu = FindObjectOfType<MainMenu>();
    menu->OnClickOptions();
    StepSeconds(1.5f);
    Button* controls = nullptr;
    for (Button* b : FindObjectsOfType<Button>())
        if (b->sceneObject().name == "Controls") controls = b;
    ASSERT_NE(controls, nullptr);
    // Focus is asked for and then read back, because the request alone does not prove that the
    // navigator accepts the control.
    FocusNavigator::Focus(controls);
    ASSERT_EQ(FocusNavigator::focused(), controls) << "reachable on the open options panel";
    Key(KeyCode::Return);
    StepSeconds(0.5f);
    SceneObject* popup = PopupManager::TopPopup();
    ASSERT_NE(popup, nullptr);
    auto* parts = popup->GetComponentInChildren<PopupComponents>(true);
    EXPECT_EQ(parts->title->text(), OptionsMenu::CONTROLS_TITLE);
    // Only the presence of the hint and of "Esc" is required, so the rest of the help text can be
    // reworded freely.
    EXPECT_NE(parts->text->text().find(SteeringHint::TEXT), std::string::npos);
    EXPECT_NE(parts->text->text().find("Esc"), std::string::npos);
}

TEST_F(KeysInTheShippedGame, ReturnOnTheFocusedStartButtonStartsARun) {
    MainMenu* menu = FindObjectOfType<MainMenu>();
    FocusNavigator::Focus(menu->startButton.get());
    ASSERT_EQ(FocusNavigator::focused(), menu->startButton.get()) << "the start button is reachable";
    Key(KeyCode::Return);
    EXPECT_TRUE(StepUntil([] { return GameManager::Instance && GameManager::Instance->playing; }, 600));
    StepFrames(2);
    EXPECT_FALSE(FocusNavigator::enabled) << "the arrows steer the boat during the run";
}

// The run's corner button is easy to hit by accident: it pauses the run
// under the same popup as Esc, and only "Menu" there leaves the run.
TEST_F(KeysInTheShippedGame, TheRunsCornerButtonAsksBeforeLeavingTheRun) {
    Ref<GameManager> gm = &StartRun();
    StepSeconds(2);  // the button has bounced in
    ASSERT_TRUE(gm->backToMenuButton && gm->backToMenuButton->activeInHierarchy());
    // Sends a scripted touch to the target's position instead of calling Press, so the tap has to
    // find the button on screen. The position is read at the time of the call, which is why the
    // popup must have finished bouncing in first.
    const auto tap = [this](SceneObject& target) {
        InputScript script;
        InputScript::Play(script.Tap(1, RectTransform::Of(target).position()));
        StepFrames(4);
    };
    // Looks the popup up on each call, since the test opens the pause popup twice and must not
    // keep buttons of the first one.
    const auto popupButton = [](bool confirm) -> SceneObject& {
        auto* parts = PopupManager::TopPopup()->GetComponentInChildren<PopupComponents>(true);
        return (confirm ? parts->confirm : parts->decline)->sceneObject();
    };

    tap(*gm->backToMenuButton);
    ASSERT_TRUE(BackKey::paused()) << "a tap in the corner pauses, it does not leave";
    EXPECT_TRUE(gm->playing);
    EXPECT_EQ(Time::timeScale, 0.0f);
    ASSERT_TRUE(PopupManager::IsOpen(BackKey::PAUSE_TITLE));
    StepSeconds(0.5f);  // the popup has bounced in
    EXPECT_EQ(Caption(popupButton(true).GetComponent<Button>()), BackKey::RESUME_TEXT);
    tap(popupButton(true));
    EXPECT_FALSE(BackKey::paused());
    const float meters = GameManager::meters;
    StepSeconds(2);
    EXPECT_GT(GameManager::meters, meters) << "Resume carries on with the run";

    tap(*gm->backToMenuButton);
    ASSERT_TRUE(PopupManager::IsOpen(BackKey::PAUSE_TITLE));
    StepSeconds(0.5f);
    EXPECT_EQ(Caption(popupButton(false).GetComponent<Button>()), BackKey::MENU_TEXT);
    tap(popupButton(false));
    EXPECT_TRUE(BackInTheMenu(gm));
}

// A popup's text longer than its view (the credits) scrolls under the
// wheel and a drag, over the words as between them.
TEST_F(KeysInTheShippedGame, ALongPopupTextScrollsUnderTheWheelAndADrag) {
    MainMenu* menu = FindObjectOfType<MainMenu>();
    menu->OnClickOptions();
    StepSeconds(1);
    FindObjectOfType<OptionsMenu>()->OnCredits();
    StepSeconds(1);
    SceneObject* popup = PopupManager::TopPopup();
    ASSERT_NE(popup, nullptr);
    ScrollRect* body = popup->GetComponentInChildren<ScrollRect>();
    ASSERT_TRUE(body && body->content());
    RectTransform& text = *body->content();
    // Without text taller than its view there would be nothing to scroll, and the checks below
    // would fail for the wrong reason.
    ASSERT_GT(text.rect().height, RectTransform::Of(body->sceneObject()).rect().height) << "longer than its view";
    const Vector2 middle = RectTransform::Of(body->sceneObject()).position();
    const float top = text.anchoredPosition().y;

    InputScript wheel;
    // The mouse is placed over the view one frame before the wheel turns, since the scroll event
    // carries only a delta and no position.
    wheel.AtFrame(1, InputEvent::Mouse(middle)).AtFrame(2, InputEvent::Scroll({0, -2}));
    InputScript::Play(wheel);
    StepFrames(4);
    const float wheeled = text.anchoredPosition().y;
    EXPECT_GT(wheeled, top + 100) << "the wheel towards the player shows what lies below";

    InputScript drag;
    // The finger goes from 100 above the middle to 60 below it, 160 in all, and the text has to
    // follow by more than 100. The 12 frames stepped afterwards leave room for the swipe to
    // finish.
    InputScript::Play(drag.Swipe(1, middle + Vector2(0, 100), middle - Vector2(0, 60), 8));
    StepFrames(12);
    EXPECT_LT(text.anchoredPosition().y, wheeled - 100) << "a drag down takes it back up";
}

}  // namespace
}  // namespace wl
