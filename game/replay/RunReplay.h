#pragma once
// Every run is recorded as it is played, and a record can be played again:
// the run draws from a random stream of its own, starts from the clock and
// field its record names, and reads its steering from here, live or from the
// record. Frames with no time (a paused game) are not part of the run.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>

#include "engine/base/Statics.h"
#include "engine/core/Engine.h"
#include "engine/math/RandomStream.h"
#include "game/replay/RunRecord.h"

namespace wl {

class Player;

// The run's own random numbers (hazard layouts, pickups, hazard moves): seeded
// per run, so menus, clouds and sounds never shift them.
class RunRandom {
public:
    static inline RandomStream stream{RandomStream::DEFAULT_SEED};
    WL_STATICS_RESET(RunRandom);
};

class RunReplay {
public:
    // A hash of tuning.json and catalog.json as the game read them (RegisterGame).
    static inline std::uint64_t tuningHash = 0;
    // Set while a record plays back; its frames give the run its steps and input.
    static inline const RunRecord* source = nullptr;
    // Whether live runs are recorded.
    static inline bool recording = true;
    // Watches a kept record away from the game under way (the desktop opens
    // `wakeline --replay` on it); none where records cannot be watched, and
    // the tally offers no "Watch" then.
    static inline std::function<bool(const std::filesystem::path& record)> watchKept;
    // A finished record: the file and the setup with its result.
    static inline std::function<void(const std::string& file, const RunRecord& setup)> onRecorded;

    // The run begins now: records the setup, or takes the source's.
    static void Begin(Engine& engine);
    static bool running() { return running_; }
    // Frames of the run so far (the current one included once it ended).
    static std::uint32_t frame() { return frame_; }
    // The input of the current frame, live or from the source.
    static RunInput FrameInput(const Player& player);
    // Whether the source's current frame grants the continue.
    static bool ResumesNow();
    // Marks the frame on which a continue was granted (live).
    static void MarkResumed() { resumedNow_ = true; }
    // The run's world x of a position in field units, and back.
    static float FieldToWorldX(std::int32_t units);
    static std::int32_t WorldToField(float x);
    // After each frame's updates: records it, hashes it, and ends the run
    // with `result` when `ended`.
    static void EndFrame(bool ended, const RunResult& result);
    // The run was left (the menu, a quit): its record ends here.
    static void Leave(const RunResult& result);
    // FNV-1a over the bytes of each file (a missing file counts as empty).
    static std::uint64_t HashFiles(std::initializer_list<std::filesystem::path> files);
    // Keeps each finished record under <data>/replays/: the last run, and the
    // best run of each board (score, distance), written atomically.
    static void KeepOnDisk();
    static constexpr const char* FOLDER = "replays";
    static constexpr const char* LAST_RUN = "last-run.wlreplay";
    static constexpr const char* BEST_SCORE = "best-score.wlreplay";
    static constexpr const char* BEST_DISTANCE = "best-distance.wlreplay";

    // The state a replay must match, hashed (order of hazards ignored).
    static std::uint32_t StateHash();
    // The record's setup of the run under way.
    static const RunRecord& setup() { return setup_; }

    WL_STATICS_RESET(RunReplay);

private:
    static void Finish(const RunResult& result);
    static inline RunRecordWriter writer_;
    static inline RunRecord setup_;
    static inline bool running_ = false;
    static inline bool resumedNow_ = false;
    static inline std::uint32_t frame_ = 0;
    static inline RunInput input_;
    static inline long inputFrame_ = -1;
};

}  // namespace wl
