// Wakeline's entry point: reads the command line, picks the backend, runs the loop.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ReplayCommand.h"
#include "app/Session.h"
#include "engine/base/Log.h"
#include "game/DevScenarios.h"
#include "game/services/LeaderboardManager.h"
#include "kit/gameservices/PlayerProfile.h"

// Binds each command-line option to a field of one SessionOptions, parses, then hands the filled
// struct to the one function that does the requested work. Checks come in two layers: validators
// attached to an option judge its value alone while parsing, and the tests after the parse judge
// combinations, for which all fields must already be filled. Any refusal prints to standard error
// and returns 2 before work starts; otherwise the status of the called function becomes that of
// the process.
int main(int argc, char** argv) {
    wl::SessionOptions options;
    CLI::App cli{"Wakeline: a casual endless boat game.", "wakeline"};
    cli.set_version_flag("--version", std::string("wakeline ") + WAKELINE_VERSION);
    cli.add_flag("--headless", options.headless, "Run without a window, on a fixed time step");
    cli.add_flag("--autoplay", options.autoplay, "Let the pilot play");
    // The field is an optional, so leaving the option out stays distinct from any number given;
    // the length test for --record relies on that.
    cli.add_option("--frames", options.frames, "Stop after N frames")->check(wl::commandline::PositiveFrames());
    cli.add_option("--seconds", options.seconds, "Stop after S seconds of game time")
        ->check(wl::commandline::PositiveSeconds());
    // Without the option the seed stays unset, which is not the same as a seed of 0.
    cli.add_option("--seed", options.seed, "Seed of the random numbers: the same seed plays the same session")
        ->check(wl::commandline::Seed());
    cli.add_option("--data-dir", options.dataDir, "Keep saves and settings in DIR")
        ->check(wl::commandline::WritableFolder());
    cli.add_flag("--offline", options.offline, "Behave as if there were no internet connection");
    cli.add_flag("--dev", options.dev, "Development build features");
    cli.add_flag("--summary", options.summary, "Print one summary line at the end");
    cli.add_option("--window", options.window, "Window size in WxH, e.g. 720x1280")
        ->check(wl::commandline::WindowSize());
    cli.add_flag("--fullscreen", options.fullscreen, "Start full screen (F11 or Alt+Enter toggles)");
    cli.add_flag("--touch", options.touch, "Mobile input paths: a touch screen, or the mouse as one finger");
    cli.add_option("--screenshot", options.screenshot, "Write the last frame as a PNG file (with --frames)")
        ->check(wl::commandline::ScreenshotFile());
    cli.add_option("--sample-memory", options.memorySampleSeconds,
                   "Headless: print the resident memory every S seconds of game time")
        ->check(wl::commandline::PositiveSeconds());
    cli.add_flag("--demo", options.demo, "Show the renderer's demo scene instead of the game");
    std::string scenarios;
    // Joins the names with ", " and puts none before the first. The parentheses matter: without
    // them n would join only the ", " branch, so the first pass would append nothing and the list
    // would stay empty for good.
    for (const std::string& n : wl::DevScenarios::Names()) scenarios += (scenarios.empty() ? "" : ", ") + n;
    cli.add_option("--dev-scenario", options.devScenario,
                   "Development only, with --dev: drive the game into a fixed state (" + scenarios + ")")
        ->check(CLI::Validator(
            [scenarios](std::string& s) {
                // As in the other validators here, an empty string accepts the value and any other
                // text is the error message. The name list is captured by copy, so the validator
                // holds its own.
                return wl::DevScenarios::Known(s) ? std::string()
                                                  : "expected one of " + scenarios + ", got \"" + s + "\"";
            },
            "NAME"));
    cli.add_flag("--movie", options.movie, "Development only, with --dev: start a run with the trailer rig (Z, X)");
    cli.add_option("--record", options.record,
                   "Record the window to FILE (.mp4 H.264 or .webm VP9, with sound), with --frames or --seconds")
        ->type_name("FILE");
    cli.add_flag("--verbose", options.verbose,
                 "Print information lines too, not only warnings and errors (--dev does too)");
    cli.add_option("--open-notification", options.openNotification,
                   "Start as if the player had opened a notification: local (the reminder) or remote")
        ->check(CLI::Validator(
            [](std::string& s) {
                // The comparison is exact, so "Local" is refused.
                return s == "local" || s == "remote" ? std::string()
                                                     : "unknown notification kind \"" + s + "\" (local or remote)";
            },
            "KIND"));
    cli.add_option("--notification-data", options.notificationData,
                   "With --open-notification remote: a KEY=VALUE of its data, e.g. coins=250 (repeatable)")
        ->check(CLI::Validator(
            [](std::string& s) {
                // The key must have at least one character, the value may be empty: "coins=250"
                // finds '=' at 5 and passes, "coins=" passes too, while "=250" finds it at 0 and
                // is refused, as is text with no '='. Only the first '=' counts, so a value may
                // contain more of them.
                const auto eq = s.find('=');
                return eq != std::string::npos && eq > 0 ? std::string() : "expected KEY=VALUE, got \"" + s + "\"";
            },
            "KEY=VALUE"));
    cli.add_flag("--notification-foreground", options.notificationForeground,
                 "With --open-notification: the game was in the foreground when it was opened");
    cli.add_flag("--show-reminder", options.showReminder,
                 "What the reminder timer runs: show a due reminder as a desktop notification");
    cli.add_option("--player", options.player, "Sign in to the game services as NAME at start, without the dialog")
        ->check(CLI::Validator(
            [](std::string& s) { return wl::gameservices::PlayerProfile::Problem(s); }, "NAME"));
    cli.add_option("--cloud-dir", options.cloudDir,
                   "The cloud folder (saved games, leaderboards shared between computers) for this session")
        ->check(wl::commandline::WritableFolder());
    cli.add_option("--print-leaderboard", options.printLeaderboard,
                   "Print the leaderboard BOARD (Score or Distance) as rank, player and value lines, and exit")
        ->check(CLI::Validator(
            [](std::string& s) {
                return s == wl::LeaderboardManager::SCORE_BOARD || s == wl::LeaderboardManager::DISTANCE_BOARD
                           ? std::string()
                           : "unknown leaderboard " + s + " (the boards are Score and Distance)";
            },
            "BOARD"));

    cli.add_option("--dev-window", options.devWindow,
                   "Development only, with --dev: before frame N resize the window or press a key "
                   "(N:WxH, N:f11, N:alt+enter; may be repeated)")
        ->check(CLI::Validator(
            [](std::string& s) {
                // Parsed only to learn whether the text is well formed; the step is dropped and
                // options.devWindow keeps the text itself.
                wl::WindowStep step;
                return wl::ParseWindowStep(s, step) ? std::string() : "expected N:WxH, N:f11 or N:alt+enter";
            },
            "N:ACTION"));

    // Stays 0 when not given, so the test for --dev after the parse can take a value above 0 as a
    // sign that the option was used.
    cli.add_option("--dev-draw-last", options.devDrawLast,
                   "Development only, with --dev and --frames: draw only the last N frames (the game still runs "
                   "every frame), for quicker screenshots")
        ->check(wl::commandline::PositiveFrames());

    cli.add_flag("--no-consent", options.noConsent, "With --autoplay: the pilot switches every consent toggle off");
    // Collects the value apart from options because the number may be left out;
    // analyticsReportDays is set from it after the parse.
    std::vector<int> reportDays;
    // The option belongs to cli; the pointer is kept to ask later whether it was given, with or
    // without a number.
    CLI::Option* report = cli.add_option("--analytics-report", reportDays,
                                         "Print a summary of the analytics recorded in the last DAYS days (default 30)")
                              ->expected(0, 1)
                              ->check(wl::commandline::PositiveDays());
    cli.add_option("--replay", options.replay,
                   "Watch a run record (.wlreplay) in a window (Esc leaves, Space or P pauses, 1, 2, 4 set the "
                   "speed); with --headless, play it again as fast as it goes, exiting 0 when it comes to what it "
                   "claims, 3 when not, 2 for a damaged file");
    cli.add_flag("--skip-intro", options.skipIntro, "Start at the menu, without the intro clip");

    // Runs once every option is registered and before parsing; add new options above this call.
    wl::commandline::NameValues(cli);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 also reports --help and --version by throwing, with exit code 0, so only a nonzero
        // code is a real usage error. Those all end with status 2 here, not with the library's own
        // codes.
        if (e.get_exit_code() != 0) {
            std::cerr << wl::commandline::ErrorLine(e) << "\n";
            return 2;
        }
        // Has to come before cli.exit, which prints the help text and returns the status.
        wl::commandline::ArrangeHelp(cli, wl::commandline::AskedForDevelopment(argc, argv));
        return cli.exit(e);
    }
    // Placed after the parse, so --help, --version and usage errors are answered without this
    // check.
    if (const std::string problem = wl::commandline::CheckEnvironment(); !problem.empty()) {
        std::cerr << "wakeline: " << wl::Log::Printable(problem) << "\n";
        return 2;
    }
    if (options.headless && !options.screenshot.empty()) {
        std::cerr << "wakeline: --screenshot needs a window; it cannot be used with --headless.\n";
        return 2;
    }
    if ((!options.devWindow.empty() || options.devDrawLast > 0) && !options.dev) {
        std::cerr << "wakeline: --dev-window and --dev-draw-last are development features; they need --dev.\n";
        return 2;
    }
    if (!options.devScenario.empty() && !options.dev) {
        std::cerr << "wakeline: --dev-scenario is a development feature; it needs --dev.\n";
        return 2;
    }
    if (options.movie && !options.dev) {
        std::cerr << "wakeline: --movie is a development feature; it needs --dev.\n";
        return 2;
    }
    if (!options.record.empty() && options.headless) {
        std::cerr << "wakeline: --record needs a window; it cannot be used with --headless.\n";
        return 2;
    }
    // Tests whether a length was given, not its value; either of the two options is enough.
    if (!options.record.empty() && !options.frames && !options.seconds) {
        std::cerr << "wakeline: --record needs a length: add --frames N or --seconds S.\n";
        return 2;
    }
    // Given without a number, the option reads as one empty value.
    if (report->count() > 0) {
        // Looks at the raw text, since a bare option can still count as one result.
        // "--analytics-report" alone gives 30, "--analytics-report 7" gives 7, and without the
        // option the field stays unset. Testing reportDays.empty() first keeps front() from being
        // called on an empty vector.
        const bool bare = report->results().empty() || report->results().front().empty();
        options.analyticsReportDays = bare || reportDays.empty() ? 30 : reportDays.front();
    }
    if (const std::string problem = wl::CheckNotificationOptions(options); !problem.empty()) {
        std::cerr << "wakeline: " << wl::Log::Printable(problem) << "\n";
        return 2;
    }
    // The order sets the precedence: with both --print-leaderboard and --replay, only the board is
    // printed. An analytics report has no branch here and travels to RunSession inside options.
    if (!options.printLeaderboard.empty()) return wl::PrintLeaderboard(options);
    if (!options.replay.empty()) return wl::ReplayRecord(options);
    return wl::RunSession(options);
}
