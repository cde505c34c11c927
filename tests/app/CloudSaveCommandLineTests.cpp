// Two computers as two data folders sharing one cloud folder, through the
// game binary as a player runs it: `--player ana` on the second takes the
// coins the first earned. (A headless session runs far faster than the disk,
// so the download may land at any frame; its quit finishes it.)
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/RunGame.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TextScan.h"

namespace {

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

long long Coins(const std::string& economy) {
    const auto coins = wl::test::DigitsAfter(economy, "\"coins\":");
    return coins ? std::stoll(*coins) : -1;
}

TEST(CloudSaveCommandLine, ASecondDataFolderOnTheSameCloudFolderStartsWithTheFirstsCoins) {
    wl::test::TempFolder a, b, cloud;
    const std::string shared = " --player ana --cloud-dir " + cloud.path().string();
    const auto first = wl::test::RunGame(WAKELINE_BINARY, "--headless --autoplay --seconds 90 --seed 2 --data-dir " +
                                                              a.path().string() + shared);
    ASSERT_EQ(first.status, 0) << first.out;
    const long long earned = Coins(ReadFile(a.path() / "economy-data"));
    ASSERT_GT(earned, 0) << "the pilot picks up coins";
    const auto second =
        wl::test::RunGame(WAKELINE_BINARY, "--verbose --headless --seconds 10 --data-dir " + b.path().string() + shared);
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_EQ(ReadFile(b.path() / "economy-data"), ReadFile(a.path() / "economy-data"));
    EXPECT_NE(second.out.find("The cloud save is newer than the local progress"), std::string::npos) << second.out;
}

// A → B → A → B, each session piloted to its end so its last pickups are
// still unsaved when it quits: each next session takes the one before's
// progress, and afterwards both computers start with the last one's.
TEST(CloudSaveCommandLine, TakingTurnsOnTwoComputersEveryOneEndsWithTheLatestProgress) {
    wl::test::TempFolder a, b, cloud;
    const std::string shared = " --headless --player ana --cloud-dir " + cloud.path().string() + " --data-dir ";
    const std::filesystem::path turns[] = {a.path(), b.path(), a.path(), b.path()};
    long long latest = 0;
    for (int turn = 0; turn < 4; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        const auto run = wl::test::RunGame(WAKELINE_BINARY, "--verbose --autoplay --seconds 30 --seed " +
                                                                std::to_string(turn + 3) + shared + turns[turn].string());
        ASSERT_EQ(run.status, 0) << run.out;
        if (turn > 0) {
            EXPECT_NE(run.out.find("The cloud save is newer than the local progress"), std::string::npos) << run.out;
        }
        EXPECT_EQ(run.out.find("The local progress is newer"), std::string::npos) << run.out;
        const long long coins = Coins(ReadFile(turns[turn] / "economy-data"));
        EXPECT_GT(coins, latest) << "the pilot picks up coins on top of the last session's";
        latest = coins;
    }
    for (const auto& computer : {a.path(), b.path()}) {
        const auto run = wl::test::RunGame(WAKELINE_BINARY, "--seconds 5" + shared + computer.string());
        ASSERT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(Coins(ReadFile(computer / "economy-data")), latest) << computer;
    }
}

}  // namespace
