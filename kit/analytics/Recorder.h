#pragma once
// The analytics recorder: events become JSON lines in
// <folder>/events-YYYY-MM-DD.jsonl, one file per calendar day (UTC).
//
// The frame only appends a line to a preallocated buffer (no allocation, no
// file call); a worker thread writes the buffer out in batches, at most once a
// second, and at once when asked to flush (pause) or stop (quit). The worker
// also keeps the folder small: files older than KEEP_DAYS days, and the
// oldest files while all of them together are over MAX_FOLDER_BYTES, are
// removed. Nothing is written, not even the session id, before Start: the
// game starts the recorder only with the player's analytics consent.
//
// The worker's file calls do not go through DiskCalls, whose counters and
// armed faults belong to the main thread; a failing write loses only
// telemetry, and the worker reports it for the main thread to log.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/base/Statics.h"
#include "kit/analytics/EventLine.h"

namespace wl::analytics {

class Recorder {
public:
    static constexpr std::size_t BUFFER_BYTES = 256 * 1024;
    static constexpr double WRITE_INTERVAL_SECONDS = 1.0;
    static constexpr int KEEP_DAYS = 30;
    static constexpr std::uintmax_t MAX_FOLDER_BYTES = 20u * 1024u * 1024u;

    // Starts the worker for `folder` with a new random session id; does
    // nothing while already running.
    static void Start(const std::filesystem::path& folder);
    static bool running();
    // Asks the worker to write what is buffered now, without waiting.
    static void Flush();
    // Writes what is buffered and ends the worker; waits for it.
    static void Stop();

    // Appends one event: `fill(EventLine&)` adds its fields after the time,
    // the session id and the kind. False (and counted as dropped) when the
    // recorder is not running or the buffer is full.
    template <class Fill>
    static bool Record(std::string_view kind, double unixSeconds, Fill&& fill) {
        Slot slot = Open();
        if (!slot.line) return false;
        slot.line->Begin(kind, unixSeconds, slot.session);
        fill(*slot.line);
        return Close(slot);
    }

    // Batches written since the program started (or the last reset).
    static long writes() { return writes_.load(); }
    static long dropped() { return dropped_.load(); }
    static std::string sessionId();
    // What the worker could not do, once, for the main thread to log; empty if nothing.
    static std::string TakeProblem();

    // "events-YYYY-MM-DD.jsonl"
    static std::string FileName(std::string_view date);
    // Days since 1970-01-01 of "YYYY-MM-DD"; -1 when it is no such date.
    static long DayNumber(std::string_view date);
    // Removes what the folder may not keep, given the newest day written
    // (a day number); returns the bytes left. Used by the worker.
    static std::uintmax_t Prune(const std::filesystem::path& folder, long today);

    WL_STATICS_RESET(Recorder);

private:
    struct State;
    struct Slot {
        EventLine* line = nullptr;
        std::string_view session;
    };
    static Slot Open();
    static bool Close(const Slot& slot);

    // Owned; deleted by Stop.
    static inline State* state_ = nullptr;
    static inline std::atomic<long> writes_{0};
    static inline std::atomic<long> dropped_{0};
};

}  // namespace wl::analytics
