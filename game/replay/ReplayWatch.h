#pragma once
// Plays a run record in the game scene that is on: the game is brought to
// the run's start, then each frame of the record steps the engine with the
// record's own time step while the boat reads the record's steering. A
// watcher can pause (frames of no time, which are no part of the run) and
// speed it up: at ×2 and ×4 each frame on the screen plays two or four
// frames of the record.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/input/KeyCode.h"
#include "game/replay/RunRecord.h"

namespace wl {

class Text;

class ReplayWatch {
public:
    static constexpr int MAX_FRAMES_TO_GAME_SCENE = 600;
    static constexpr int SPEEDS[] = {1, 2, 4};
    // The step of the frames after the record's end.
    static constexpr double AFTER_STEP = 1.0 / 60.0;

    // The record must outlive the watch.
    explicit ReplayWatch(const RunRecord& record) : record_(record) {}
    ~ReplayWatch();
    ReplayWatch(const ReplayWatch&) = delete;
    ReplayWatch& operator=(const ReplayWatch&) = delete;

    // Steps the started game until its scene is up, then sets the record's
    // run to begin and puts the watcher's badge at the foot of the screen;
    // false when the scene never came.
    bool Begin(Engine& engine);
    // Plays the record's next frame; false when none is left.
    bool PlayFrame(Engine& engine, FixedStepClock& clock);
    // One frame on the screen: a frame of no time while paused, else as many
    // frames of the record as the speed (fewer at its end); once the record
    // is over, the game goes on at its own pace. `drawing(false)`
    // comes before each of them but the last, `drawing(true)` before that one.
    // Returns the seconds of the run it showed.
    double ShowFrame(Engine& engine, FixedStepClock& clock, const std::function<void(bool)>& drawing = {});

    // The watcher's keys: Esc leaves, Space or P pauses and goes on, 1, 2 and 4 set the speed.
    void Press(KeyCode key);
    void SetPaused(bool paused) { paused_ = paused; }
    void SetSpeed(int speed);

    bool paused() const { return paused_; }
    int speed() const { return speed_; }
    bool left() const { return left_; }
    // The record's frames played so far.
    std::uint32_t played() const { return next_; }
    bool finished() const { return next_ >= record_.frames.size(); }
    // What the badge says: watching, at which speed or paused, and the keys.
    std::string Label() const;

private:
    const RunRecord& record_;
    std::uint32_t next_ = 0;
    int speed_ = 1;
    bool paused_ = false;
    bool left_ = false;
    Ref<Text> badge_;
};

}  // namespace wl
