#pragma once
// Turns the page's touch, mouse, wheel and keyboard events (emscripten's HTML5
// callbacks on the canvas) into the engine's input events. The page is a
// phone's game: every finger is a touch, and the left mouse button acts as
// one more finger, so a desktop browser plays it the same way. Positions
// arrive in CSS pixels from the canvas's top-left and become drawable pixels
// from its bottom-left. Typed text comes from the page: while the game asks
// for text entry the page puts a hidden text field under the player's taps,
// so a phone shows its keyboard, and hands its text to the game. Keys are
// the game's only while the page's focus is on it and no Ctrl, Alt or
// command key is down; the F keys and Tab stay the browser's as well.
#include <emscripten/html5.h>

#include <array>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector.h"

namespace wl {

class WebInput {
public:
    // Where the canvas's top-left sits in the window and its size, in CSS
    // pixels, and its size in pixels.
    void SetSurface(double left, double top, double cssWidth, double cssHeight, int pixelWidth, int pixelHeight);
    // Starts listening on the canvas named by the CSS selector.
    void Listen(const char* canvas);
    // Lets go of everything held: the page was hidden, so the releases may never come.
    void ReleaseAll();
    // Tells the page when the game starts or stops asking for text entry.
    void FollowTextEntry();

    // KeyboardEvent.code ("KeyA", "ArrowUp") into the game's keys; None for the rest.
    static KeyCode MapKey(const char* code);
    int fingersDown() const { return static_cast<int>(fingers_.size()); }

private:
    struct Finger {
        long pageId;
        int id;
        Vector2 position;
    };
    // The mouse as a finger; touch identifiers from the browser are never negative.
    static constexpr long MOUSE_FINGER = -1;

    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self);
    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self);
    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* self);
    static EM_BOOL OnWheel(int type, const EmscriptenWheelEvent* e, void* self);

    // Whether the page's focus is on the game (its canvas or its text field).
    static bool GameHasFocus();
    Vector2 ToScreen(double x, double y) const;
    void FingerDown(long pageId, Vector2 position);
    void FingerMoved(long pageId, Vector2 position);
    void FingerUp(long pageId, Vector2 position, bool canceled);

    double left_ = 0, top_ = 0;
    double cssWidth_ = 1, cssHeight_ = 1;
    int pixelWidth_ = 1, pixelHeight_ = 1;
    std::vector<Finger> fingers_;
    std::array<bool, static_cast<int>(KeyCode::Count)> keysHeld_{};
    bool textEntry_ = false;
};

}  // namespace wl
