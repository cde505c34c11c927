/*
 * Turns queued input events into the per-frame state that Input exposes. BeginFrame retires what
 * belonged to the previous frame, then DrainQueue replays the queued events through Apply, which
 * hands touches on to ApplyTouch. The order matters: flags raised by Apply would be wiped if
 * BeginFrame ran after it. Apply writes straight into Input's static members, so a direct call
 * takes effect at once.
 */
#include "engine/input/InputBackend.h"

#include <algorithm>

#include "engine/input/Input.h"

namespace wl {

void InputBackend::ResetStatics() { queue_.clear(); }

void InputBackend::BeginFrame() {
    // Still the previous frame's delta: time advances after the Input phase.
    Input::TakePendingAxisStep();

    // Only the edge flags are cleared; held survives, because ButtonState::Set raises an edge only
    // when the held state changes.
    for (auto& b : Input::mouse_) b.down = b.up = false;
    for (auto& k : Input::keys_) k.down = k.up = false;
    Input::scrollDelta_ = Vector2(0.0f);
    Input::inputString_.clear();

    auto& touches = Input::touches_;
    // Erasing comes before the loop below, which may turn a queued end into Ended or Canceled. The
    // other way round, that touch would vanish before the game saw its end.
    std::erase_if(touches, [](const Input::TouchSlot& s) {
        return s.touch.phase == TouchPhase::Ended || s.touch.phase == TouchPhase::Canceled;
    });
    for (auto& s : touches) {
        s.touch.deltaPosition = Vector2(0.0f);
        s.frameStart = s.touch.position;
        if (s.endQueued) {
            s.endQueued = false;
            Input::EndTouch(s, s.endPhase);
        } else {
            s.touch.phase = TouchPhase::Stationary;
        }
    }
}

void InputBackend::DrainQueue() {
    // Swap first: an event handler must not see the vector change under it.
    std::vector<InputEvent> events;
    // Anything pushed while the events are applied lands in the emptied queue and waits for the
    // next drain.
    events.swap(queue_);
    for (const InputEvent& e : events) Apply(e);
    // Targets are read once, after the last event, so a key pressed and released within one batch
    // leaves no pull on its axis.
    for (auto& a : Input::axes_) a.target = Input::RawOf(a);
    Input::axisStepPending_ = true;
}

void InputBackend::Apply(const InputEvent& e) {
    switch (e.type) {
        case InputEvent::Type::MousePosition:
            Input::mousePosition_ = e.position;
            break;
        case InputEvent::Type::MouseButton:
            if (e.button >= 0 && e.button < Input::MOUSE_BUTTONS)
                Input::mouse_[static_cast<std::size_t>(e.button)].Set(e.down);
            break;
        case InputEvent::Type::Key:
            if (e.key > KeyCode::None && e.key < KeyCode::Count) Input::keys_[static_cast<std::size_t>(e.key)].Set(e.down);
            // A text field erases as often as Backspace was pressed, in its
            // place among the typed characters, however many came in a frame.
            if (e.key == KeyCode::Backspace && e.down && Input::textEntryWanted()) Input::inputString_ += '\b';
            break;
        case InputEvent::Type::Scroll:
            Input::scrollDelta_ += e.position;
            break;
        case InputEvent::Type::Text:
            Input::inputString_ += e.text;
            break;
        case InputEvent::Type::TouchBegan:
        case InputEvent::Type::TouchMoved:
        case InputEvent::Type::TouchEnded:
        case InputEvent::Type::TouchCanceled:
            ApplyTouch(e);
            break;
    }
}

void InputBackend::ApplyTouch(const InputEvent& e) {
    auto& touches = Input::touches_;
    auto it = std::find_if(touches.begin(), touches.end(),
                           [&](const Input::TouchSlot& s) { return s.touch.fingerId == e.fingerId; });
    const bool mouse = Input::simulateMouseWithTouches;

    if (e.type == InputEvent::Type::TouchBegan) {
        // A finger id reused while still down is a fresh touch.
        if (it != touches.end()) touches.erase(it);
        Input::TouchSlot s;
        s.touch = {e.fingerId, e.position, Vector2(0.0f), TouchPhase::Began};
        s.frameStart = e.position;
        touches.push_back(s);
        // A negative id means no primary finger; later fingers do not take over the mouse while
        // one is set.
        if (Input::primaryFinger_ < 0) Input::primaryFinger_ = e.fingerId;
        if (mouse && Input::primaryFinger_ == e.fingerId) {
            Input::mousePosition_ = e.position;
            Input::mouse_[0].Set(true);
        }
        return;
    }
    // A move or lift for a finger we never saw down (or already lifted) is stale.
    if (it == touches.end()) return;
    Input::TouchSlot& s = *it;
    if (s.touch.phase == TouchPhase::Ended || s.touch.phase == TouchPhase::Canceled || s.endQueued) return;

    s.touch.position = e.position;
    // Measured from the frame's start, not the last event: from x = 10, moves to 14 and then 19 in
    // one frame give 9.
    s.touch.deltaPosition = e.position - s.frameStart;
    if (mouse && Input::primaryFinger_ == e.fingerId) Input::mousePosition_ = e.position;

    if (e.type == InputEvent::Type::TouchMoved) {
        if (s.touch.phase != TouchPhase::Began) s.touch.phase = TouchPhase::Moved;
        return;
    }
    const TouchPhase end = e.type == InputEvent::Type::TouchEnded ? TouchPhase::Ended : TouchPhase::Canceled;
    // A tap landing and lifting in frame 5 reads Began in 5, Ended in 6, and is gone in 7.
    if (s.touch.phase == TouchPhase::Began) {
        s.endQueued = true;
        s.endPhase = end;
    } else {
        Input::EndTouch(s, end);
    }
}

}  // namespace wl
