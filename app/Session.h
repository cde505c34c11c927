#pragma once
// One run of the program: sets up the engine and the backend from the
// command-line options, runs frames until told to stop, prints the summary.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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
    bool movie = false;   // with --dev: a run with the trailer rig
    std::string record;   // a video file of the window, when set
    // With --dev, in a window: "FRAME:WxH" resizes the window and "FRAME:f11"
    // or "FRAME:alt+enter" presses that key, before the frame of that number,
    // so tests can follow the layout through the window's changes.
    std::vector<std::string> devWindow;
    // With --dev and --frames, in a window: draw only the last this many
    // frames (0: all), so screenshot tests get to their picture sooner.
    long devDrawLast = 0;
    // With autoplay: the pilot answers the consent dialog with every toggle off.
    bool noConsent = false;
    // Set: print the summary of the recorded analytics of this many days and
    // play nothing.
    std::optional<int> analyticsReportDays;
    // Windowed sessions start with the intro clip unless this is set. Headless
    // sessions, which show nothing, and development scenarios always start at "Main".
    bool skipIntro = false;
    bool verbose = false;  // information lines on the console too
    // `--open-notification local|remote`: the game starts as if the player
    // had opened such a notification, with its data (KEY=VALUE), in the
    // background (the notification started the game) or the foreground.
    // With a game already open on the data folder, that game is handed it.
    std::string openNotification;
    std::vector<std::string> notificationData;
    bool notificationForeground = false;
    // `--show-reminder`: what the reminder timer runs; shows a due reminder
    // as a desktop notification and starts no game of its own.
    bool showReminder = false;
    // `--player NAME`: signed in at start without the dialog.
    std::string player;
    // `--cloud-dir DIR`: the cloud folder of this session.
    std::string cloudDir;
    // `--print-leaderboard BOARD`: print the board and exit.
    std::string printLeaderboard;
    // `--replay FILE`: a run record to play again.
    std::filesystem::path replay;
};

// One "FRAME:ACTION" of --dev-window; false for anything else.
struct WindowStep {
    long frame = 0;
    enum class Action { Resize, F11, AltEnter } action = Action::Resize;
    int width = 0, height = 0;
};
bool ParseWindowStep(const std::string& text, WindowStep& step);

// The checks of the notification options; empty when they are sound, else
// the message to print.
std::string CheckNotificationOptions(const SessionOptions& options);

// "540x960" into width and height; false for anything else.
bool ParseWindowSize(const std::string& text, int& width, int& height);

// Returns the process exit status.
int RunSession(const SessionOptions& options);

// `--print-leaderboard`: the board's top 20 as "rank<TAB>player<TAB>value"
// lines, then the player's own line when not among them (the `--player`
// given, else the one remembered). Returns the exit status.
int PrintLeaderboard(const SessionOptions& options);

}  // namespace wl
