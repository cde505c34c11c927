// The window's life as the game meets it: pauses on minimise and focus
// loss, quits on close, survives tiny sizes, and turns F11 into full screen.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SceneScale.h"
#include "engine/render/Screen.h"
#include "tests/platform/sdl/WindowTest.h"

namespace wl {
namespace {

class PauseRecorder : public Component {
public:
    std::vector<bool> pauses;
    int quits = 0;
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
    void OnApplicationQuit() override { ++quits; }
};

SDL_Event WindowEvent(Uint8 what, int a = 0, int b = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = a;
    e.window.data2 = b;
    return e;
}

class SdlPlatformTest : public test::WindowTest {
protected:
    void SetUp() override {
        options_.pauseOnFocusLoss = true;
        WindowTest::SetUp();
    }
};

TEST_F(SdlPlatformTest, MinimisingAndLosingFocusPauseOnceAndComingBackResumes) {
    auto& rec = SceneObject::Create("Recorder").AddComponent<PauseRecorder>();
    platform().HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    platform().HandleEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));  // already paused: no second call
    EXPECT_TRUE(platform().paused());
    platform().HandleEvent(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_TRUE(platform().paused()) << "still without focus";
    // A minimised window still runs frames, drawing nothing.
    engine().Step();
    platform().HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(platform().paused());
    EXPECT_EQ(rec.pauses, (std::vector<bool>{true, false}));
}

TEST_F(SdlPlatformTest, FocusLossLetsGoOfHeldKeys) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_RIGHT;
    platform().HandleEvent(key);
    engine().Step();
    EXPECT_TRUE(Input::GetKey(KeyCode::RightArrow));
    platform().HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    engine().Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::RightArrow));
}

TEST_F(SdlPlatformTest, ClosingTheWindowStopsTheLoop) {
    EXPECT_TRUE(platform().RunFrame());
    platform().HandleEvent(WindowEvent(SDL_WINDOWEVENT_CLOSE));
    EXPECT_TRUE(platform().quitRequested());
    EXPECT_FALSE(platform().RunFrame());
}

TEST_F(SdlPlatformTest, ATinyWindowStillDraws) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 1, 1);
    platform().HandleEvent(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1, 1));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(platform().RunFrame());
    EXPECT_GE(Screen::width(), 1);
    EXPECT_GE(Screen::height(), 1);
    EXPECT_LE(Screen::width(), WIDTH);
}

SDL_Event Key(SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint32 type = SDL_KEYDOWN) {
    SDL_Event key{};
    key.type = type;
    key.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    key.key.keysym.sym = sym;
    key.key.keysym.mod = mod;
    return key;
}

// Full screen is the monitor's size however the window got there, and the
// way back is the window it was, with the drawing surface following both
// ways (a virtual display has no window manager to do the resizing).
TEST_F(SdlPlatformTest, FullScreenCoversTheMonitorAndComesBackToTheWindow) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    SceneObject::Create("Camera").AddComponent<Camera>().backgroundColor = {1, 0, 0, 1};
    SDL_Rect monitor{};
    ASSERT_EQ(SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &monitor), 0) << SDL_GetError();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        platform().HandleEvent(Key(SDLK_F11));
        for (int i = 0; i < 5; ++i) EXPECT_TRUE(platform().RunFrame());
        EXPECT_TRUE(platform().fullscreen());
        EXPECT_EQ(Screen::width(), monitor.w);
        EXPECT_EQ(Screen::height(), monitor.h);
        // What was drawn fills the monitor: no corner left blank.
        const test::PixelImage full = Run(1);
        ASSERT_EQ(full.width(), monitor.w);
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{monitor.w - 1, 0}, std::pair{monitor.w - 1, monitor.h - 1}}) {
            const Color c = full.At(x, y);
            EXPECT_TRUE(c.r > 0.9f && c.g < 0.1f && c.b < 0.1f) << "at " << x << "," << y;
        }
        platform().HandleEvent(Key(SDLK_RETURN, KMOD_LALT));
        for (int i = 0; i < 5; ++i) EXPECT_TRUE(platform().RunFrame());
        EXPECT_FALSE(platform().fullscreen());
        EXPECT_EQ(Screen::width(), WIDTH);
        EXPECT_EQ(Screen::height(), HEIGHT);
    }
}

// Alt+Enter switches the window and stays the window's: the game sees no Enter.
TEST_F(SdlPlatformTest, AltEnterTogglesFullScreenWithoutReachingTheGame) {
    platform().HandleEvent(Key(SDLK_RETURN, KMOD_RALT));
    engine().Step();
    EXPECT_TRUE(platform().fullscreen());
    EXPECT_FALSE(Input::GetKey(KeyCode::Return));
    platform().HandleEvent(Key(SDLK_RETURN, KMOD_RALT, SDL_KEYUP));
    platform().HandleEvent(Key(SDLK_KP_ENTER, KMOD_LALT));
    engine().Step();
    EXPECT_FALSE(platform().fullscreen());
    EXPECT_FALSE(Input::GetKey(KeyCode::Return));
    // Enter alone is the game's.
    platform().HandleEvent(Key(SDLK_RETURN));
    engine().Step();
    EXPECT_FALSE(platform().fullscreen());
    EXPECT_TRUE(Input::GetKey(KeyCode::Return));
}

TEST_F(SdlPlatformTest, F11TogglesFullScreen) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F11;
    platform().HandleEvent(key);
    EXPECT_TRUE(platform().fullscreen());
    key.key.repeat = 1;  // holding the key does not flicker
    platform().HandleEvent(key);
    EXPECT_TRUE(platform().fullscreen());
    key.key.repeat = 0;
    platform().HandleEvent(key);
    EXPECT_FALSE(platform().fullscreen());
}

// Only a player's window lowers the scene's drawing scale under load: a
// screenshot run and a recording draw every frame whole, so their pictures
// never depend on how busy the machine is.
struct ScaleCase {
    const char* name;
    bool fixedStep;
    double stepSeconds;
    bool scales;
};

class SceneScaleInWindows : public test::WindowTest, public ::testing::WithParamInterface<ScaleCase> {
protected:
    void SetUp() override {
        options_.fixedStep = GetParam().fixedStep;
        options_.stepSeconds = GetParam().stepSeconds;
        WindowTest::SetUp();
    }
};

TEST_P(SceneScaleInWindows, FollowsTheLoadOnlyInAPlayersWindow) {
    EXPECT_EQ(SceneScale::active(), GetParam().scales);
}

INSTANTIATE_TEST_SUITE_P(Windows, SceneScaleInWindows,
                         ::testing::Values(ScaleCase{"player", false, 0, true}, ScaleCase{"screenshot", true, 0, false},
                                           ScaleCase{"recording", false, 1.0 / 30, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Watching a record: the keys reach their listener, each press once, while
// the game, deaf to the devices, hears none of them.
class KeyListenerTest : public test::WindowTest {
protected:
    void SetUp() override {
        options_.deviceInput = false;
        options_.onKeyDown = [this](KeyCode key) { heard_.push_back(key); };
        WindowTest::SetUp();
    }
    std::vector<KeyCode> heard_;
};

TEST_F(KeyListenerTest, PressesReachTheListenerOnceAndTheGameNever) {
    SDL_Event held = Key(SDLK_SPACE);
    platform().HandleEvent(held);
    held.key.repeat = 1;
    platform().HandleEvent(held);
    platform().HandleEvent(Key(SDLK_ESCAPE));
    platform().HandleEvent(Key(SDLK_4));
    engine().Step();
    EXPECT_EQ(heard_, (std::vector<KeyCode>{KeyCode::Space, KeyCode::Escape, KeyCode::Alpha4}));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space) || Input::GetKey(KeyCode::Escape) || Input::GetKey(KeyCode::Alpha4));
}

}  // namespace
}  // namespace wl
