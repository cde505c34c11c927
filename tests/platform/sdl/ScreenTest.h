#pragma once
// Screen tests: the game binary run as a player runs it, in a window under a
// (virtual) display, driven by a development scenario with a fixed seed, its
// screenshot judged by the structure of its pixels. The pictures stay in the
// build tree under screens/ for people to look at. The game runs every frame
// of the way there but draws only the last few, which gives the same last
// frame in a fraction of the time; the picture is the last frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "engine/math/Color.h"
#include "tests/platform/sdl/PixelImage.h"
#include "tests/support/RunGame.h"
#include "tests/support/TempFolder.h"

namespace wl::test {

// The colours the screens are judged by: panels, their writing, the coin.
inline bool Light(const Color& c) { return c.grayscale() > 0.75f; }
inline bool Dark(const Color& c) { return c.grayscale() < 0.3f; }
inline bool White(const Color& c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; }
inline bool Gold(const Color& c) { return c.r > 0.8f && c.g > 0.6f && c.b < 0.4f; }

// How a screen test runs the game, e.g. ShotOptions().Named("quality-low").WithPrefs(low).
struct ShotOptions {
    // The picture's file name under screens/, without ".png", after the
    // suite's prefix: by default the scenario's, e.g. "menu-store".
    std::string name;
    // The window (none: the game's own choice, or --fullscreen in `args`).
    std::string window = "540x960";
    // The settings file the game starts with.
    std::string prefs;
    // More of the command line.
    std::string args;
    // Before the binary, e.g. a virtual display of its own.
    std::string env;
    // How many frames at the end are drawn (with --dev, which it needs); 0
    // draws every one, as a player's game does: for window changes, which
    // need each frame presented, the intro clip, which shows the frames its
    // decoder has got to by then, a run without --dev's frame-rate readout,
    // and scenarios that wait for background jobs, which take real time.
    int drawn = 1;

    ShotOptions& Named(std::string v) { return name = std::move(v), *this; }
    ShotOptions& InWindow(std::string v) { return window = std::move(v), *this; }
    ShotOptions& WithPrefs(std::string v) { return prefs = std::move(v), *this; }
    ShotOptions& WithArgs(std::string v) { return args = std::move(v), *this; }
    ShotOptions& WithEnv(std::string v) { return env = std::move(v), *this; }
    ShotOptions& Drawing(int frames) { return drawn = frames, *this; }
};

class ScreenTest : public ::testing::Test {
protected:
    // `prefix` starts the pictures' names (one per suite: the suites run side
    // by side); none for names of their own.
    explicit ScreenTest(std::string prefix) : prefix_(std::move(prefix)) {}
    void SetUp() override;

    // Runs the game for `frames` frames with `scenario` (none: the game as it
    // starts) and loads its last frame; empty when it could not be read.
    PixelImage Shot(const std::string& scenario, int frames, const ShotOptions& options = {});
    // What the last Shot's game printed and its exit status.
    const GameRun& lastRun() const { return lastRun_; }
    // The last Shot's data folder, kept until the next Shot.
    const std::filesystem::path& lastDataDir() const { return lastData_->path(); }

private:
    std::string prefix_;
    GameRun lastRun_;
    std::unique_ptr<TempFolder> lastData_;
};

}  // namespace wl::test
