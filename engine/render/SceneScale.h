#pragma once
// The share of the window's width and height the 3D scene is drawn at, set
// from how long the frames take: a step down while they run long, a step up
// while they are quick, never below FLOOR, so the scene stays crisp. The
// interface is always drawn at the window's full size. A backend that times
// its frames turns it on; headless sessions never do, and nothing but the
// drawing reads it, so it never changes what happens in the game.
//
// Blowing a small scene up onto the window costs about one more layer of
// pixels, so a scale just below the whole window spares nothing: from the
// whole window it goes straight to SMALL_TOP, and back only while frames are
// quick enough to take the whole window's pixels (about twice as many).
//
// Frames are judged WINDOW at a time by their median, so one long frame (a
// scene load) moves nothing; after a step a new window starts.
#include <array>

#include "engine/base/Statics.h"

namespace wl {

class SceneScale {
public:
    static constexpr int STEPS = 20;       // the scale moves in twentieths
    static constexpr int FLOOR_STEPS = 12;  // 0.6 of the window's size
    static constexpr int SMALL_TOP_STEPS = 14;
    static constexpr int WINDOW = 15;
    // A window's median above this share of the frame budget lowers the
    // scale; below QUICK it raises it a twentieth, below QUICK_TO_WHOLE from
    // SMALL_TOP back to the whole window.
    static constexpr double LONG = 0.9;
    static constexpr double QUICK = 0.6;
    static constexpr double QUICK_TO_WHOLE = 0.4;

    static float scale() { return static_cast<float>(steps_) / STEPS; }
    static bool active() { return active_; }
    // Off puts the scale back to the whole window.
    static void SetActive(bool on);
    // One frame's work in milliseconds against the frame budget (the period
    // the frames are paced to). Ignored while off.
    static void AddFrame(double workMs, double budgetMs);
    // Whether the scale can still spare long frames: on and above its floor.
    // The frame-rate watchdog lowers the quality only once it cannot.
    static bool CanLower() { return active_ && steps_ > FLOOR_STEPS; }

    WL_STATICS_RESET(SceneScale);

private:
    static inline bool active_ = false;
    static inline int steps_ = STEPS;
    static inline std::array<double, WINDOW> frames_{};
    static inline int count_ = 0;
};

}  // namespace wl
