#pragma once
// What the app needs from the game, in one place: register the game (tuning,
// layers, templates, scenes), load the first scene, let the pilot play, and
// read the totals for the summary line.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/run/RunStats.h"

namespace wl {

struct GameOptions {
    bool autoplay = false;
    std::uint32_t seed = 1;
    // Development only: the DevScenarios driver's scenario, empty for none.
    std::string devScenario;
    // Empty: assets/tuning.json under the game's data folder.
    std::filesystem::path tuningPath;
    // `--player NAME`: signed in as NAME at start, without the sign-in dialog.
    std::string player;
};

// After Statics::ResetAll. Returns the tuning file's and the economy
// catalog's problems, one "file: key: problem" line each; the game must not
// start when any exist.
std::vector<std::string> RegisterGame(const GameOptions& options);

// The scene the game starts in.
const char* FirstScene();

// Loads the first scene and, with autoplay, puts the pilot in charge.
void StartGame(const GameOptions& options);

// Totals over the process: runs, continues, game overs, meters, best score, and
// the coins the wallet gained (counted from StartGame on).
const RunTotals& SummaryCounters();

// Why the latest save of the player's progress failed; empty when it worked.
const std::string& ProgressSaveProblem();

}  // namespace wl
