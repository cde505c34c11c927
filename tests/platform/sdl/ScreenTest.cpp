/*
 * Turns a scenario and its options into one command line, runs the game binary with it and hands
 * back the picture it wrote. A bad exit status or an unreadable picture fails the test without
 * ending it, so callers check for an empty image before measuring it.
 */
#include "tests/platform/sdl/ScreenTest.h"

#include <fstream>

#include "tests/platform/sdl/WindowTest.h"

namespace wl::test {

void ScreenTest::SetUp() {
    if (!HasDisplay()) GTEST_SKIP() << "no display: scripts/test runs the screen tests under xvfb-run";
}

PixelImage ScreenTest::Shot(const std::string& scenario, int frames, const ShotOptions& options) {
    lastData_ = std::make_unique<TempFolder>();
    if (!options.prefs.empty()) std::ofstream(lastData_->path() / "prefs.json") << options.prefs;
    const std::string name = options.name.empty() ? scenario : options.name;
    const std::filesystem::path shot = TestOutputDir() / ((prefix_.empty() ? name : prefix_ + "-" + name) + ".png");
    // The picture's path is the same from run to run, so an old file left here would load as this
    // run's when the game stops before writing one.
    std::filesystem::remove(shot);
    std::string args;
    if (options.drawn > 0 || !scenario.empty()) args += "--dev ";
    if (options.drawn > 0) args += "--dev-draw-last " + std::to_string(options.drawn) + " ";
    if (!scenario.empty()) args += "--dev-scenario " + scenario + " ";
    if (!options.window.empty()) args += "--window " + options.window + " ";
    args += "--seed 1 --frames " + std::to_string(frames) + " --screenshot " + shot.string() + " --data-dir " +
            lastData_->path().string() + " " + options.args;
    lastRun_ = RunGame(WAKELINE_BINARY, args, options.env);
    EXPECT_EQ(lastRun_.status, 0) << args << "\n" << lastRun_.out;
    PixelImage img = PixelImage::Load(shot);
    EXPECT_FALSE(img.empty()) << shot << "\n" << lastRun_.out;
    return img;
}

}  // namespace wl::test
