// SDL events as the game sees them: one input path per contact, positions in
// screen pixels from the bottom-left, keys by name, nothing left held when
// the focus goes.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "platform/sdl/SdlInputMapper.h"
#include "tests/support/HeadlessGame.h"

namespace wl {
namespace {

// Positions are in window units from the top-left, as SDL gives them. `which` names the device:
// SDL_TOUCH_MOUSEID marks a mouse event SDL made out of a finger.
SDL_Event MouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

// Unlike the mouse's, a finger's x and y are fractions of the window from 0 to 1, with y growing
// downwards. A `device` of SDL_MOUSE_TOUCHID marks a touch SDL made out of the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A `repeat` other than 0 is the keyboard's auto-repeat of a key still held down.
SDL_Event Key(bool down, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

// The event holds its text in a fixed array, so a longer string is cut to fit and still ends in a
// null.
SDL_Event TextInput(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, text, sizeof(e.text.text));
    return e;
}

class SdlInputMapperTest : public test::HeadlessGame {
protected:
    // A 100x200 window on a surface of twice the density.
    void Use(SdlInputMapper& m) { m.SetSurface(100, 200, 200, 400); }
    // What is sent is read back through Input after a StepFrames, since presses, lifts, scrolls
    // and typed text each belong to one frame.
    void Send(SdlInputMapper& m, const SDL_Event& e) { m.Handle(e); }
};

TEST_F(SdlInputMapperTest, MouseIsAMouseWithPixelsFromTheBottomLeft) {
    SdlInputMapper m;
    Use(m);
    Send(m, MouseMotion(10, 20));
    Send(m, MouseButton(true, 10, 20));
    StepFrames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 21.0f);   // (10 + 0.5) * 2
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 359.0f);  // (200 - 20 - 0.5) * 2
    Send(m, MouseButton(true, 10, 20, SDL_BUTTON_RIGHT));
    StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
}

// The wheel in notches, y up away from the player, whatever the system's
// "natural" setting; a touchpad's precise steps stay fractions.
TEST_F(SdlInputMapperTest, TheWheelIsAScrollInNotchesAwayFromThePlayer) {
    struct Case {
        float x, y;
        Uint32 direction;
        Vector2 seen;
    };
    // A flipped wheel reports the opposite sign, so its y of 1 must read the same as a normal
    // wheel's -1.
    for (const Case& c : {Case{0, -1, SDL_MOUSEWHEEL_NORMAL, {0, -1}}, Case{0, 1, SDL_MOUSEWHEEL_FLIPPED, {0, -1}},
                          Case{0.5f, 0.25f, SDL_MOUSEWHEEL_NORMAL, {0.5f, 0.25f}}}) {
        SdlInputMapper m;
        Use(m);
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.preciseX = c.x;
        e.wheel.preciseY = c.y;
        e.wheel.direction = c.direction;
        Send(m, e);
        StepFrames(1);
        EXPECT_EQ(Input::mouseScrollDelta(), c.seen) << c.x << "," << c.y;
        // A frame without wheel events has to read zero, or one notch would go on scrolling.
        StepFrames(1);
        EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0.0f)) << "one frame's scroll";
    }
}

TEST_F(SdlInputMapperTest, AFingerIsOneTouchAndItsSyntheticMouseEventsAreDropped) {
    SdlInputMapper m;
    Use(m);
    Send(m, Finger(SDL_FINGERDOWN, 77, 0.25f, 0.75f));
    // What SDL sends for the same finger on the mouse path.
    Send(m, MouseMotion(90, 10, SDL_TOUCH_MOUSEID));
    // Had these got through, the mouse would stand at x = (90 + 0.5) * 2 = 181 instead of the
    // finger's 50.
    Send(m, MouseButton(true, 90, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    StepFrames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    const Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 0) << "the first finger down is finger 0 whatever SDL calls it";
    EXPECT_EQ(t.phase, TouchPhase::Began);
    // A quarter of the 200 pixel width is 50; y turns over to count from the bottom, (1 - 0.75) *
    // 400 = 100. Fractions take no half-unit offset as the mouse's whole units do.
    EXPECT_FLOAT_EQ(t.position.x, 50.0f);
    EXPECT_FLOAT_EQ(t.position.y, 100.0f);
    // The engine's own mouse simulation follows the finger, not SDL's copy.
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 50.0f);

    // One finger lands and another lifts in the same frame: the lifted one is still listed for
    // that frame, which makes two touches.
    Send(m, Finger(SDL_FINGERDOWN, 78, 0.5f, 0.5f));
    Send(m, Finger(SDL_FINGERUP, 77, 0.25f, 0.75f));
    StepFrames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    // Finger 78 keeps id 1 and the new one takes the id 77 gave up, so ids stay small however SDL
    // numbers its contacts.
    Send(m, Finger(SDL_FINGERDOWN, 79, 0.1f, 0.1f));
    StepFrames(1);
    EXPECT_EQ(m.fingersDown(), 2);
    EXPECT_EQ(Input::GetTouch(Input::touchCount() - 1).fingerId, 0) << "a lifted finger's id is free again";
}

// The mouse already arrives as mouse events, so counting its touch copy too would make one click
// two contacts.
TEST_F(SdlInputMapperTest, SyntheticTouchesFromTheMouseAreDropped) {
    SdlInputMapper m;
    Use(m);
    Send(m, Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
    StepFrames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(m.fingersDown(), 0);
}

// The mapper's `true` turns the left button into a finger: press, drag and release become Began,
// Moved and Ended.
TEST_F(SdlInputMapperTest, InTouchModeTheMouseIsOneFingerAndNotAMouse) {
    SdlInputMapper m(true);
    Use(m);
    Send(m, MouseMotion(5, 5));  // hovering is not touching
    StepFrames(1);
    EXPECT_EQ(Input::touchCount(), 0);

    Send(m, MouseButton(true, 50, 100));
    StepFrames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Send(m, MouseMotion(60, 100));
    StepFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // Ten window units to the right at twice the density are 20 pixels.
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.x, 20.0f);
    // Mouse button 0 is held once, through the engine's touch simulation only.
    EXPECT_TRUE(Input::GetMouseButton(0));
    Send(m, MouseButton(false, 60, 100));
    StepFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(SdlInputMapperTest, KeysMapByNameAndRepeatsAreOnePress) {
    struct Case {
        SDL_Keycode sdl;
        KeyCode key;
    };
    // Keys that mean the same share a code: the keypad's Enter is Return, and the back key is
    // Escape. One without a counterpart gives None.
    const Case cases[] = {
        {SDLK_a, KeyCode::A},          {SDLK_z, KeyCode::Z},         {SDLK_0, KeyCode::Alpha0},
        {SDLK_9, KeyCode::Alpha9},     {SDLK_F1, KeyCode::F1},       {SDLK_F12, KeyCode::F12},
        {SDLK_LEFT, KeyCode::LeftArrow}, {SDLK_KP_ENTER, KeyCode::Return}, {SDLK_ESCAPE, KeyCode::Escape},
        {SDLK_AC_BACK, KeyCode::Escape}, {SDLK_CAPSLOCK, KeyCode::None},
    };
    for (const Case& c : cases) EXPECT_EQ(SdlInputMapper::MapKey(c.sdl), c.key) << SDL_GetKeyName(c.sdl);

    // No surface is set here, as keys carry no position to scale.
    SdlInputMapper m;
    Send(m, Key(true, SDLK_d));
    StepFrames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::D));
    // The repeat must not read as a new press, yet the key stays held and keeps driving the axis.
    Send(m, Key(true, SDLK_d, 1));
    StepFrames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::D));
    EXPECT_TRUE(Input::GetKey(KeyCode::D));
    EXPECT_GT(Input::GetAxisRaw("Horizontal"), 0.0f);
}

TEST_F(SdlInputMapperTest, TextInputIsTypedTextBesideTheKeys) {
    SdlInputMapper m;
    // A French keyboard's A key: SDL names it by its letter, the text is the typed one.
    Send(m, Key(true, SDLK_q));
    EXPECT_TRUE(m.Handle(TextInput("Q")));
    // Texts arriving within one frame are joined in order, and the accented letter stays as its
    // two UTF-8 bytes.
    Send(m, TextInput("_\xc3\xa9"));  // "_é"
    StepFrames(1);
    EXPECT_EQ(Input::inputString(), "Q_\xc3\xa9");
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Q)) << "the key still reads as a key";
    StepFrames(1);
    EXPECT_EQ(Input::inputString(), "");
}

// While a widget takes typed text, each Backspace of the frame is a '\b'
// among the typed characters, where it was pressed.
TEST_F(SdlInputMapperTest, EveryBackspaceOfAFrameIsInTheTypedTextInOrder) {
    SdlInputMapper m;
    Input::BeginTextEntry();
    Send(m, TextInput("a"));
    // Five presses and releases inside one frame show as a single GetKeyDown, so only the typed
    // text can tell how many characters to delete.
    for (int i = 0; i < 5; ++i) {
        Send(m, Key(true, SDLK_BACKSPACE));
        Send(m, Key(false, SDLK_BACKSPACE));
    }
    Send(m, TextInput("b"));
    StepFrames(1);
    EXPECT_EQ(Input::inputString(), "a\b\b\b\b\bb");
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Backspace));
    // Outside text entry Backspace is only a key and leaves nothing in the typed text.
    Input::EndTextEntry();
    Send(m, Key(true, SDLK_BACKSPACE));
    StepFrames(1);
    EXPECT_EQ(Input::inputString(), "") << "no text without a widget asking for it";
}

TEST_F(SdlInputMapperTest, ReleaseAllLetsGoOfKeysButtonsAndFingers) {
    SdlInputMapper m;
    Use(m);
    Send(m, Key(true, SDLK_LEFT));
    Send(m, MouseButton(true, 1, 1));
    Send(m, Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    // Two frames take all three past their first press, so the release acts on things being held.
    StepFrames(2);
    m.ReleaseAll();
    StepFrames(1);
    EXPECT_FALSE(Input::GetKey(KeyCode::LeftArrow));
    EXPECT_FALSE(Input::GetMouseButton(0));
    ASSERT_EQ(Input::touchCount(), 1);
    // Canceled rather than Ended lets the game tell a contact taken away from a finger really
    // lifted. The touch is listed for this one frame, while the mapper has already forgotten it.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(m.fingersDown(), 0);
    // The real lift arriving later changes nothing.
    Send(m, Finger(SDL_FINGERUP, 5, 0.5f, 0.5f));
    StepFrames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

// A size of zero gives no ratio to scale by, so the 100x200 window at twice the density stays in
// force: x is (0 + 0.5) * 2 = 1 and y is (200 - 199 - 0.5) * 2 = 1.
TEST_F(SdlInputMapperTest, AZeroSizedSurfaceKeepsTheLastScale) {
    SdlInputMapper m;
    Use(m);
    m.SetSurface(0, 0, 0, 0);
    Send(m, MouseMotion(0, 199));
    StepFrames(1);
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 1.0f);
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 1.0f);
}

}  // namespace
}  // namespace wl
