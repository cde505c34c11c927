// The development hooks of the screen tests on the command line: the window
// steps and the drawing of a run's last frames, refused with a reason when
// malformed or given without --dev.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/HeadlessGame.h"
#include "tests/support/RunGame.h"

namespace {

TEST(DevWindowOptions, MalformedStepsAndMissingDevAreRefusedWellFormedOnesRun) {
    struct Case {
        std::string args;
        int status;
        std::string says;
    };
    const Case cases[] = {
        {"--dev --dev-window 30:nope", 2, "--dev-window"},
        {"--dev --dev-window f11", 2, "--dev-window"},
        {"--dev --dev-window 30:0x720", 2, "--dev-window"},
        {"--dev --dev-draw-last 0", 2, "--dev-draw-last"},
        {"--dev-window 30:f11", 2, "--dev"},
        {"--dev-draw-last 3", 2, "--dev"},
        // Headless has no window to change: the steps are accepted and change nothing.
        {"--dev --headless --frames 5 --dev-window 1:1280x720 --dev-window 2:f11 --dev-window 3:alt+enter "
         "--dev-draw-last 2",
         0, ""},
    };
    for (const Case& c : cases) {
        wl::test::TempFolder dir;
        const wl::test::GameRun r = wl::test::RunGame(WAKELINE_BINARY, c.args + " --data-dir " + dir.path().string());
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
    }
}

}  // namespace
