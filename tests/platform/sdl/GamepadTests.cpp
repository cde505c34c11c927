// The whole game played with a game controller, through SDL's virtual
// joystick and the real window backend: the pad is found when plugged in,
// the d-pad moves the focus to the start button and the south button
// presses it, the stick and the d-pad steer the boat, and the east button
// takes the tally back to the menu. Unplugging lets go of what it held.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/storage/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "game/GameApp.h"
#include "game/player/Player.h"
#include "game/run/GameManager.h"
#include "game/ui/BackKey.h"
#include "game/ui/MainMenu.h"
#include "tests/platform/sdl/WindowTest.h"
#include "tests/support/TempFolder.h"

namespace wl {
namespace {

class GamepadGame : public test::WindowTest {
protected:
    void SetUp() override {
        options_.width = 540;
        options_.height = 960;
        options_.fixedStep = true;
        // The hidden test window never has the focus, and SDL drops a pad's
        // input for unfocused windows unless told otherwise.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        WindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Application::SetDataDir(data_.path());
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        device_ = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(device_, 0) << SDL_GetError();
        Frames(2);
        ASSERT_EQ(platform().gamepad().openCount(), 1) << "a pad plugged in while the game runs works at once";
        joystick_ = SDL_JoystickFromPlayerIndex(0);
        if (!joystick_) joystick_ = SDL_JoystickOpen(device_);
        ASSERT_NE(joystick_, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        if (joystick_) SDL_JoystickClose(joystick_);
        if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
        WindowTest::TearDown();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            SDL_JoystickUpdate();
            platform().RunFrame();
        }
    }
    template <class F>
    bool FramesUntil(F&& done, int max) {
        for (int i = 0; i < max && !done(); ++i) Frames(1);
        return done();
    }
    void Button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0); }
    void Tap(SDL_GameControllerButton b) {
        Button(b, true);
        Frames(2);
        Button(b, false);
        Frames(2);
    }
    // The next frame as a picture in the build tree, for people to look at.
    void Shot(const std::string& name) {
        platform().PumpEvents();
        engine().Step();
        std::string error;
        EXPECT_TRUE(platform().SaveScreenshot(test::TestOutputDir() / name, error)) << error;
        platform().Present();
    }
    void Stick(Sint16 x) { SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, x); }

    test::TempFolder data_;
    int device_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

TEST_F(GamepadGame, PlaysTheMenuARunAndTheTallyWithoutAMouse) {
    GameOptions options;
    const auto errors = RegisterGame(options);
    ASSERT_TRUE(errors.empty()) << errors.front();
    StartGame(options);
    ASSERT_TRUE(FramesUntil([] {
        MainMenu* m = FindObjectOfType<MainMenu>();
        return MainMenu::ready && m && !m->starting() && m->startButton;
    }, 600));
    Frames(30);
    MainMenu* menu = FindObjectOfType<MainMenu>();

    // The d-pad walks the focus round the menu until it reaches the start button.
    Tap(SDL_CONTROLLER_BUTTON_DPAD_UP);
    ASSERT_NE(FocusNavigator::focused(), nullptr) << "the first press shows the focus";
    const SDL_GameControllerButton walk[] = {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                                             SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT};
    for (int i = 0; i < 12 && FocusNavigator::focused() != menu->startButton.get(); ++i) Tap(walk[i % 4]);
    ASSERT_EQ(FocusNavigator::focused(), menu->startButton.get());
    Shot("pad-menu-focus.png");
    Tap(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(FramesUntil([] { return GameManager::Instance && GameManager::Instance->playing && Player::Instance; },
                            600));
    GameManager* gm = GameManager::Instance;
    Frames(60);
    Shot("pad-first-run-hint.png");

    // The stick held left, then the d-pad held right, steer the boat.
    const float start = Player::Instance->transform().position().x;
    Stick(-32000);
    Frames(20);
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftArrow));
    const float left = Player::Instance->transform().position().x;
    EXPECT_LT(left, start - 0.1f) << "the stick steers";
    Stick(0);
    Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    Frames(40);
    EXPECT_GT(Player::Instance->transform().position().x, left + 0.1f) << "the d-pad steers";
    Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    Frames(2);
    EXPECT_FALSE(Input::GetKey(KeyCode::RightArrow));

    // East pauses the run and east again carries on.
    Tap(SDL_CONTROLLER_BUTTON_B);
    ASSERT_TRUE(BackKey::paused());
    Frames(20);
    Shot("pad-pause.png");
    Tap(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(BackKey::paused());

    // The run ends (its continue first), and east leaves the tally.
    gm->Lose();
    ASSERT_TRUE(FramesUntil([&] { return gm->playing; }, 300));
    Frames(30);
    gm->Lose();
    ASSERT_TRUE(FramesUntil([&] { return gm->losePanel && gm->losePanel->activeInHierarchy(); }, 300));
    Frames(30);
    Ref<GameManager> old = gm;
    Tap(SDL_CONTROLLER_BUTTON_B);
    EXPECT_TRUE(FramesUntil([&] { return !old && GameManager::Instance && MainMenu::ready; }, 900))
        << "east on the tally goes to the menu";
}

TEST_F(GamepadGame, UnpluggingLetsGoOfWhatThePadHeld) {
    Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    Frames(2);
    ASSERT_TRUE(Input::GetKey(KeyCode::LeftArrow));
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    SDL_JoystickDetachVirtual(device_);
    device_ = -1;
    Frames(3);
    EXPECT_EQ(platform().gamepad().openCount(), 0);
    EXPECT_FALSE(Input::GetKey(KeyCode::LeftArrow));
}

}  // namespace
}  // namespace wl
