/*
 * Builds lists of timed events and plays them back through InputBackend. The builder calls append
 * entries, Play copies them along with the current frame and time, and QueueDue moves the due ones
 * into the backend's queue. For an event to land in its intended frame, QueueDue has to run before
 * that frame's DrainQueue.
 */
#include "engine/input/InputScript.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/InputBackend.h"

namespace wl {

namespace {
// Frame times are sums of float steps; without slack an event at 0.5 s could
// slip a frame at 60 Hz.
constexpr float TIME_SLACK = 1e-4f;
}  // namespace

void InputScript::ResetStatics() { playing_.clear(); }

InputScript& InputScript::AtFrame(long frame, const InputEvent& event) {
    // Offsets below 1 become 1, since the next frame is the earliest a script can reach.
    entries_.push_back({false, std::max(frame, 1L), 0.0f, event});
    return *this;
}

InputScript& InputScript::AtTime(float seconds, const InputEvent& event) {
    entries_.push_back({true, 0, seconds, event});
    return *this;
}

InputScript& InputScript::Tap(long frame, Vector2 position, int fingerId, long holdFrames) {
    AtFrame(frame, InputEvent::TouchBegan(fingerId, position));
    // The same clamp as in AtFrame comes before the hold is added; otherwise Tap(0, ...) would put
    // both down and up on frame 1.
    return AtFrame(std::max(frame, 1L) + std::max(holdFrames, 1L), InputEvent::TouchEnded(fingerId, position));
}

InputScript& InputScript::Swipe(long frame, Vector2 from, Vector2 to, long frames, int fingerId) {
    frame = std::max(frame, 1L);
    frames = std::max(frames, 1L);
    AtFrame(frame, InputEvent::TouchBegan(fingerId, from));
    for (long i = 1; i <= frames; ++i) {
        // Starts at 1/frames and ends at exactly 1: four frames from x = 0 to 100 give 25, 50, 75
        // and 100.
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        AtFrame(frame + i, InputEvent::TouchMoved(fingerId, from + (to - from) * t));
    }
    // The lift gets its own frame, so the last move is still seen as Moved.
    return AtFrame(frame + frames + 1, InputEvent::TouchEnded(fingerId, to));
}

InputScript& InputScript::Press(long frame, KeyCode key, long holdFrames) {
    AtFrame(frame, InputEvent::KeyEvent(key, true));
    return AtFrame(std::max(frame, 1L) + std::max(holdFrames, 1L), InputEvent::KeyEvent(key, false));
}

void InputScript::Play(const InputScript& script) {
    if (script.entries_.empty()) return;
    playing_.push_back({script.entries_, Time::frameCount, Time::unscaledTime});
}

void InputScript::StopAll() { playing_.clear(); }

std::size_t InputScript::pendingCount() {
    std::size_t n = 0;
    for (const auto& p : playing_) n += p.entries.size();
    return n;
}

void InputScript::ApplyNow(const InputEvent& event) { InputBackend::Apply(event); }

void InputScript::QueueDue() {
    // The Input phase runs before time advances: the frame about to run is
    // frameCount + 1 and it starts at the current unscaled time.
    const long frame = Time::frameCount + 1;
    const float now = Time::unscaledTime;
    for (Playing& p : playing_) {
        std::vector<Entry> waiting;
        for (const Entry& e : p.entries) {
            // Played at frameCount 10, an entry for frame 1 is due when frame 11 is about to run.
            // Comparing with >= also releases entries whose moment was passed over.
            const bool due = e.byTime ? now + TIME_SLACK >= p.startTime + e.seconds : frame >= p.startFrame + e.frame;
            if (due)
                InputBackend::Push(e.event);
            else
                waiting.push_back(e);
        }
        // What remains keeps its order, so later events still go out as they were added.
        p.entries.swap(waiting);
    }
    std::erase_if(playing_, [](const Playing& p) { return p.entries.empty(); });
}

}  // namespace wl
