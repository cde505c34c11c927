#pragma once
// `wakeline --headless --replay FILE`: plays a run record again in a fresh headless game, as fast as it goes, and
// tells whether it comes to what the record claims. The caller has reset the
// statics and pointed the data folder at a scratch one: the replay changes no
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
// Reads, verifies and prints; exits 0 when the run comes to what the file
// claims, 3 when it does not, 2 when the file is refused.
int ReplayRecord(const SessionOptions& options);

}  // namespace wl
