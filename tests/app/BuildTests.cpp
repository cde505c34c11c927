// The build as scripts/play runs it: building the game alone must bring what
// the game reads at start (its sounds, the intro clip, the window icon).
#include <gtest/gtest.h>

#include <string>

#include "tests/support/RunGame.h"

TEST(Build, BuildingTheGameGeneratesTheDataItReads) {
#ifndef WAKELINE_NINJA
    GTEST_SKIP() << "the build's steps are listed by Ninja only";
#else
    // Every command a build of the game target alone would run, however deep.
    const wl::test::GameRun r = wl::test::RunGame(
        WAKELINE_NINJA, std::string("-C '") + WAKELINE_BUILD_DIR + "' -t commands app/wakeline");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find(std::string("wakeline_assets ") + WAKELINE_GENERATED_DIR), std::string::npos)
        << "the sounds, the intro clip and the icons are not generated with the game";
#endif
}
