// Which game a session plays: its own each time, unless told which; and the
// seed it logs plays the same session again.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/TempFolder.h"
#include "tests/support/RunGame.h"
#include "tests/support/TextScan.h"

namespace {

// Plays short piloted sessions, each in a new data folder, and compares them by the seed they log
// and by their summary line. Play runs the game and fills a Session from its output; a part it
// cannot find stays empty, so tests check for that before comparing.
struct Session {
    int status = -1;
    std::string seed;     // as logged
    std::string summary;  // the summary line without its timing
    std::string out;
};

Session Play(const std::string& args) {
    wl::test::TempFolder dir;
    const wl::test::GameRun r = wl::test::RunGame(
        WAKELINE_BINARY, "--headless --autoplay --seconds 40 --summary --verbose --data-dir " + dir.path().string() + " " + args);
    Session s;
    s.status = r.status;
    s.out = r.out;
    // The seed counts only when the log also gives the full hint for replaying it, with the same
    // number in both places.
    if (const auto seed = wl::test::DigitsAfter(r.out, "seed: ");
        seed && r.out.find("seed: " + *seed + " (play this session again with --seed " + *seed + ")") != std::string::npos)
        s.seed = *seed;
    if (const std::size_t start = r.out.find("summary: "); start != std::string::npos) {
        const std::string line = r.out.substr(start, r.out.find('\n', start) - start);
        // Time per frame differs between runs of the same game, so the line is cut there.
        if (const std::size_t timing = line.rfind(" ms_per_frame="); timing != std::string::npos)
            s.summary = line.substr(0, timing);
    }
    return s;
}

TEST(SessionSeed, EachSessionPlaysItsOwnGameAndItsLoggedSeedPlaysItAgain) {
    const Session first = Play("");
    const Session second = Play("");
    ASSERT_EQ(first.status, 0) << first.out;
    ASSERT_FALSE(first.seed.empty()) << "the seed is logged\n" << first.out;
    ASSERT_FALSE(second.seed.empty()) << second.out;
    EXPECT_NE(first.seed, second.seed) << "seeded from the system";

    const Session replay = Play("--seed " + first.seed);
    EXPECT_EQ(replay.seed, first.seed);
    // Two empty summaries would compare equal and prove nothing.
    ASSERT_FALSE(first.summary.empty()) << first.out;
    EXPECT_EQ(replay.summary, first.summary) << "the same seed plays the same session";

    const Session given = Play("--seed 7");
    EXPECT_EQ(given.seed, "7");
}

}  // namespace
