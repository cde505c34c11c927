#pragma once
// `wakeline --replay FILE`: watches a run record in a window, in the real
// game scene. `wakeline --headless --replay FILE`: plays it again in a fresh
// headless game, as fast as it goes, and tells whether it comes to what the
// record claims. Both play in a scratch data folder: a replay changes no
// economy, board or analytics of the player's.
#include <string>
#include <string_view>

#include "game/replay/RunRecord.h"

namespace wl {

struct RunVerdict {
    enum class Kind { Same, Differs, Refused };
    Kind kind = Kind::Refused;
    std::string message;  // one line: what it came to, or why not
    RunResult result;     // what the replay came to
};

RunVerdict VerifyRunRecord(std::string_view file);

struct SessionOptions;
// Watches (0 once watched), or with --headless reads, verifies and prints:
// 0 when the run comes to what the file claims, 3 when it does not. 2 when
// the file is refused or cannot be played.
int ReplayRecord(const SessionOptions& options);

}  // namespace wl
