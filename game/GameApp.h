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

// How the pilot answers the consent dialog: every purpose on, every purpose
// off, or not at all (it plays on under the dialog).
enum class PilotConsent { AllOn, AllOff, Unanswered };

struct GameOptions {
    bool autoplay = false;
    std::uint32_t seed = 1;
    // Development only: the DevScenarios driver's scenario, empty for none.
    std::string devScenario;
    // Empty: assets/tuning.json under the game's data folder.
    std::filesystem::path tuningPath;
    // Development only: start a run with the trailer rig of assets/movie.json.
    bool movie = false;
    // With autoplay: the pilot's answer to the consent dialog (`--no-consent`: all off).
    PilotConsent pilotConsent = PilotConsent::AllOn;
    // Start with the intro clip, which leads to "Main"; else "Main" at once.
    bool intro = false;
    // `--player NAME`: signed in as NAME at start, without the sign-in dialog.
    std::string player;
};

// After Statics::ResetAll. Returns the tuning file's and the economy
// catalog's problems, one "file: key: problem" line each; the game must not
// start when any exist.
std::vector<std::string> RegisterGame(const GameOptions& options);

// The game scene, where the game starts unless it shows the intro first.
const char* FirstScene();

// Loads the intro or the first scene and, with autoplay, puts the pilot in charge.
void StartGame(const GameOptions& options);

// Totals over the process: runs, continues, game overs, meters, best score, and
// the coins the wallet gained (counted from StartGame on).
const RunTotals& SummaryCounters();

// The session's summary line, newline included, as the desktop and the page
// print it: "summary: runs=N continues=N gameovers=N meters=N score=N coins=N
// frames=N ms_per_frame=N.N", the last the milliseconds per frame (0.0
// without frames).
std::string SummaryLine(const RunTotals& totals, long frames, double milliseconds);

// Why the latest save of the player's progress failed; empty when it worked.
const std::string& ProgressSaveProblem();

}  // namespace wl
