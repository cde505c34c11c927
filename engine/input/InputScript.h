#pragma once
// Timed input for headless runs, tests and autopilots: a list of events at
// frame or time offsets, applied by the Input phase as if a player did them.
//
// Offsets count from the frame in which the script is played: AtFrame(1) is
// the next frame (0 means the next frame too), AtTime(t) is the first frame
// that starts at least t unscaled seconds later. Events due at the same frame
// apply after the backend's queued events, in the order they were added.
#include <cstddef>
#include <vector>

#include "engine/base/Statics.h"
#include "engine/input/InputEvent.h"

namespace wl {

class InputScript {
public:
    InputScript& AtFrame(long frame, const InputEvent& event);
    InputScript& AtTime(float seconds, const InputEvent& event);

    // Finger down at `frame`, up `holdFrames` later at the same spot.
    InputScript& Tap(long frame, Vector2 position, int fingerId = 0, long holdFrames = 1);
    // Finger down at `frame` on `from`, moving evenly to `to` over `frames`
    // frames, lifted the frame after.
    InputScript& Swipe(long frame, Vector2 from, Vector2 to, long frames, int fingerId = 0);
    // Key down at `frame`, up `holdFrames` later.
    InputScript& Press(long frame, KeyCode key, long holdFrames = 1);

    std::size_t size() const { return entries_.size(); }

    // Starts a copy of the script; several can run at once.
    static void Play(const InputScript& script);
    static void StopAll();
    // Events still waiting across all playing scripts.
    static std::size_t pendingCount();
    // The direct path: applies an event now, without waiting for a frame start.
    static void ApplyNow(const InputEvent& event);

    // Called by the Input phase: queues every event due at the frame starting now.
    static void QueueDue();

    WL_STATICS_RESET(InputScript);

private:
    struct Entry {
        bool byTime = false;
        long frame = 0;
        float seconds = 0.0f;
        InputEvent event;
    };
    struct Playing {
        std::vector<Entry> entries;
        long startFrame = 0;
        float startTime = 0.0f;
    };

    std::vector<Entry> entries_;
    static inline std::vector<Playing> playing_;
};

}  // namespace wl
