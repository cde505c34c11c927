#pragma once
// One run of the program: sets up the engine and the backend from the
// command-line options, runs frames until told to stop, prints the summary.
#include <cstdint>
#include <optional>
#include <string>

namespace wl {

struct SessionOptions {
    bool headless = false;
    bool autoplay = false;
    std::optional<long> frames;
    std::optional<double> seconds;
    std::optional<std::uint32_t> seed;
    std::string dataDir;
    bool offline = false;
    bool dev = false;
    bool summary = false;
    std::string window;  // "WxH"; empty for the default portrait size
    bool fullscreen = false;
    bool touch = false;
    std::string screenshot;  // PNG of the last frame, when set
    bool demo = false;       // the renderer's demo scene instead of the game
    std::string devScenario;  // with --dev only: a DevScenarios name
    // Headless: print the resident memory every this many seconds of game
    // time (0: never), for the soak script's long session.
    double memorySampleSeconds = 0;
    // `--player NAME`: signed in at start without the dialog.
    std::string player;
    // `--cloud-dir DIR`: the cloud folder of this session.
    std::string cloudDir;
    // `--print-leaderboard BOARD`: print the board and exit.
    std::string printLeaderboard;
};

// "540x960" into width and height; false for anything else.
bool ParseWindowSize(const std::string& text, int& width, int& height);

// Returns the process exit status.
int RunSession(const SessionOptions& options);

// `--print-leaderboard`: the board's top 20 as "rank<TAB>player<TAB>value"
// lines, then the player's own line when not among them (the `--player`
// given, else the one remembered). Returns the exit status.
int PrintLeaderboard(const SessionOptions& options);

}  // namespace wl
