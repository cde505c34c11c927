#pragma once
// The feeding side of Input, for the window backend, the headless platform and
// scripts. The named calls queue an event (they may come at any time between
// frames); the queue is applied at the next frame start, so what a frame sees
// never depends on when during the previous frame the OS delivered it.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Statics.h"
#include "engine/input/InputEvent.h"

namespace wl {

class InputBackend {
public:
    // Queued.
    static void SetMousePosition(Vector2 position) { Push(InputEvent::Mouse(position)); }
    static void MouseButton(int button, bool down) { Push(InputEvent::MouseButton(button, down)); }
    static void Key(KeyCode code, bool down) { Push(InputEvent::KeyEvent(code, down)); }
    static void TouchBegan(int fingerId, Vector2 position) { Push(InputEvent::TouchBegan(fingerId, position)); }
    static void TouchMoved(int fingerId, Vector2 position) { Push(InputEvent::TouchMoved(fingerId, position)); }
    static void TouchEnded(int fingerId, Vector2 position) { Push(InputEvent::TouchEnded(fingerId, position)); }
    static void TouchCanceled(int fingerId, Vector2 position) { Push(InputEvent::TouchCanceled(fingerId, position)); }
    static void Scroll(Vector2 delta) { Push(InputEvent::Scroll(delta)); }
    // Text as the OS's text input delivers it (the keyboard's layout, Shift,
    // a phone's keyboard), UTF-8; it adds to Input::inputString.
    static void Text(std::string_view typed) { Push(InputEvent::Typed(std::string(typed))); }
    static void Push(const InputEvent& event) { queue_.push_back(event); }
    static std::size_t queuedCount() { return queue_.size(); }

    // Frame start, in this order (Input::Install does both each frame):
    // finishes the previous frame's axis step, clears the pressed/released
    // flags and the scroll, turns Began/Moved touches Stationary and drops
    // touches that ended in the previous frame.
    static void BeginFrame();
    // Applies the queued events in arrival order, then fixes the axis targets
    // for this frame.
    static void DrainQueue();

    // Applies one event at once, bypassing the queue (tests, debug tools).
    static void Apply(const InputEvent& event);

    WL_STATICS_RESET(InputBackend);

private:
    static void ApplyTouch(const InputEvent& event);

    static inline std::vector<InputEvent> queue_;
};

}  // namespace wl
