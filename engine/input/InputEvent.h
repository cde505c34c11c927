#pragma once
// One raw input happening, as a backend or a script reports it. Events are
// queued between frames and applied together at the start of the next one.
#include <string>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector.h"

namespace wl {

struct InputEvent {
    enum class Type { MousePosition, MouseButton, Key, TouchBegan, TouchMoved, TouchEnded, TouchCanceled, Scroll, Text };

    Type type = Type::Key;
    KeyCode key = KeyCode::None;
    int button = 0;    // mouse button
    int fingerId = 0;  // touch
    bool down = false;
    Vector2 position{0.0f};  // mouse or touch position; the delta for Scroll
    std::string text{};      // Text: what was typed, UTF-8

    static InputEvent KeyEvent(KeyCode code, bool down) { return {Type::Key, code, 0, 0, down, {}}; }
    static InputEvent Mouse(Vector2 position) { return {Type::MousePosition, KeyCode::None, 0, 0, false, position}; }
    static InputEvent MouseButton(int button, bool down) { return {Type::MouseButton, KeyCode::None, button, 0, down, {}}; }
    static InputEvent Scroll(Vector2 delta) { return {Type::Scroll, KeyCode::None, 0, 0, false, delta}; }
    static InputEvent TouchBegan(int fingerId, Vector2 p) { return {Type::TouchBegan, KeyCode::None, 0, fingerId, true, p}; }
    static InputEvent TouchMoved(int fingerId, Vector2 p) { return {Type::TouchMoved, KeyCode::None, 0, fingerId, true, p}; }
    static InputEvent TouchEnded(int fingerId, Vector2 p) { return {Type::TouchEnded, KeyCode::None, 0, fingerId, false, p}; }
    static InputEvent Typed(std::string typed) {
        InputEvent e{Type::Text, KeyCode::None, 0, 0, false, {}};
        e.text = std::move(typed);
        return e;
    }
    static InputEvent TouchCanceled(int fingerId, Vector2 p) {
        return {Type::TouchCanceled, KeyCode::None, 0, fingerId, false, p};
    }
};

}  // namespace wl
