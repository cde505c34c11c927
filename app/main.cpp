// Wakeline's entry point: reads the command line, picks the backend, runs the loop.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "app/Session.h"
#include "game/DevScenarios.h"
#include "game/services/LeaderboardManager.h"
#include "kit/gameservices/PlayerProfile.h"

int main(int argc, char** argv) {
    wl::SessionOptions options;
    CLI::App cli{"Wakeline: a casual endless boat game.", "wakeline"};
    cli.set_version_flag("--version", std::string("wakeline ") + WAKELINE_VERSION);
    cli.add_flag("--headless", options.headless, "Run without a window, on a fixed time step");
    cli.add_flag("--autoplay", options.autoplay, "Let the pilot play");
    cli.add_option("--frames", options.frames, "Stop after N frames")->check(CLI::PositiveNumber);
    cli.add_option("--seconds", options.seconds, "Stop after S seconds of game time")->check(CLI::PositiveNumber);
    cli.add_option("--seed", options.seed, "Seed of the random numbers");
    cli.add_option("--data-dir", options.dataDir, "Keep saves and settings in DIR");
    cli.add_flag("--offline", options.offline, "Behave as if there were no internet connection");
    cli.add_flag("--dev", options.dev, "Development build features");
    cli.add_flag("--summary", options.summary, "Print one summary line at the end");
    cli.add_option("--window", options.window, "Window size in WxH, e.g. 720x1280")
        ->check(CLI::Validator(
            [](std::string& s) {
                int w = 0, h = 0;
                return wl::ParseWindowSize(s, w, h) ? std::string() : "expected WIDTHxHEIGHT, e.g. 540x960";
            },
            "WxH"));
    cli.add_flag("--fullscreen", options.fullscreen, "Start full screen (F11 toggles)");
    cli.add_flag("--touch", options.touch, "Mobile input paths: a touch screen, or the mouse as one finger");
    cli.add_option("--screenshot", options.screenshot, "Write the last frame as a PNG file (with --frames)");
    cli.add_option("--sample-memory", options.memorySampleSeconds,
                   "Headless: print the resident memory every S seconds of game time")
        ->check(CLI::PositiveNumber);
    cli.add_flag("--demo", options.demo, "Show the renderer's demo scene instead of the game");
    std::string scenarios;
    for (const std::string& n : wl::DevScenarios::Names()) scenarios += (scenarios.empty() ? "" : ", ") + n;
    cli.add_option("--dev-scenario", options.devScenario,
                   "Development only, with --dev: drive the game into a fixed state (" + scenarios + ")")
        ->check(CLI::Validator(
            [](std::string& s) { return wl::DevScenarios::Known(s) ? std::string() : "unknown scenario " + s; },
            "NAME"));
    cli.add_option("--player", options.player, "Sign in to the game services as NAME at start, without the dialog")
        ->check(CLI::Validator(
            [](std::string& s) { return wl::gameservices::PlayerProfile::Problem(s); }, "NAME"));
    cli.add_option("--cloud-dir", options.cloudDir,
                   "The cloud folder (saved games, leaderboards shared between computers) for this session");
    cli.add_option("--print-leaderboard", options.printLeaderboard,
                   "Print the leaderboard BOARD (Score or Distance) as rank, player and value lines, and exit")
        ->check(CLI::Validator(
            [](std::string& s) {
                return s == wl::LeaderboardManager::SCORE_BOARD || s == wl::LeaderboardManager::DISTANCE_BOARD
                           ? std::string()
                           : "unknown leaderboard " + s + " (the boards are Score and Distance)";
            },
            "BOARD"));

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return cli.exit(e);
        std::cerr << "wakeline: " << e.what() << "\n" << "Run 'wakeline --help' for the options.\n";
        return 2;
    }
    if (options.headless && !options.screenshot.empty()) {
        std::cerr << "wakeline: --screenshot needs a window; it cannot be used with --headless.\n";
        return 2;
    }
    if (!options.devScenario.empty() && !options.dev) {
        std::cerr << "wakeline: --dev-scenario is a development feature; it needs --dev.\n";
        return 2;
    }
    if (!options.printLeaderboard.empty()) return wl::PrintLeaderboard(options);
    return wl::RunSession(options);
}
