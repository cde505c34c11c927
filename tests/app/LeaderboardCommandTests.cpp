// The leaderboards from the command line: a headless run signed in with
// --player, then --print-leaderboard on the same data and cloud folders, and
// a second computer sharing the cloud folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "tests/support/RunGame.h"
#include "tests/support/TempFolder.h"

namespace {
using wl::test::GameRun;
using wl::test::TempFolder;

GameRun Game(const std::string& args) { return wl::test::RunGame(WAKELINE_BINARY, args); }

std::int64_t SummaryField(const std::string& out, const std::string& field) {
    std::smatch m;
    if (!std::regex_search(out, m, std::regex(field + "=(\\d+)"))) return -1;
    return std::stoll(m[1]);
}

struct Line {
    int rank;
    std::int64_t value;
};

// The "rank<TAB>player<TAB>value" lines of a printed board, by player.
std::map<std::string, Line> Board(const std::string& out) {
    std::map<std::string, Line> lines;
    std::istringstream in(out);
    std::string line;
    static const std::regex row(R"((\d+)\t([^\t]+)\t(\d+))");
    std::smatch m;
    while (std::getline(in, line))
        if (std::regex_match(line, m, row)) lines[m[2]] = {std::stoi(m[1]), std::stoll(m[3])};
    return lines;
}

TEST(LeaderboardCommand, ARunSignedInWithPlayerIsListedWithItsDistanceAndScore) {
    TempFolder a, cloud;
    const std::string folders = " --data-dir " + a.path().string() + " --cloud-dir " + cloud.path().string();
    const GameRun run = Game("--headless --autoplay --seconds 300 --seed 3 --summary --player ana" + folders);
    ASSERT_EQ(run.status, 0) << run.out;
    ASSERT_GE(SummaryField(run.out, "gameovers"), 1) << run.out;

    const GameRun distance = Game("--print-leaderboard Distance" + folders);
    ASSERT_EQ(distance.status, 0) << distance.out;
    const auto d = Board(distance.out);
    ASSERT_TRUE(d.contains("ana")) << distance.out;
    EXPECT_EQ(d.at("ana").rank, 1);
    EXPECT_GT(d.at("ana").value, 0);
    EXPECT_LE(d.at("ana").value, SummaryField(run.out, "meters"));
    const GameRun score = Game("--print-leaderboard Score" + folders);
    ASSERT_EQ(score.status, 0) << score.out;
    ASSERT_TRUE(Board(score.out).contains("ana")) << score.out;
    EXPECT_EQ(Board(score.out).at("ana").value, SummaryField(run.out, "score")) << "the best game over's score";

    // A second computer on the same cloud folder: its boards have ana's
    // reports, and the first has bo's at its next look.
    TempFolder b;
    const std::string second = " --data-dir " + b.path().string() + " --cloud-dir " + cloud.path().string();
    const GameRun other = Game("--headless --autoplay --seconds 300 --seed 5 --summary --player bo" + second);
    ASSERT_EQ(other.status, 0) << other.out;
    ASSERT_GE(SummaryField(other.out, "gameovers"), 1) << other.out;
    const auto onB = Board(Game("--print-leaderboard Distance" + second).out);
    EXPECT_TRUE(onB.contains("ana"));
    EXPECT_TRUE(onB.contains("bo"));
    EXPECT_EQ(onB.at("ana").value, d.at("ana").value);
    const auto onA = Board(Game("--print-leaderboard Distance" + folders).out);
    EXPECT_TRUE(onA.contains("bo"));
    EXPECT_EQ(onA.size(), 2u);
}

TEST(LeaderboardCommand, AnUnknownBoardOrPlayerNameIsRefused) {
    TempFolder a;
    const GameRun unknown = Game("--print-leaderboard Coins --data-dir " + a.path().string());
    EXPECT_EQ(unknown.status, 2) << unknown.out;
    EXPECT_NE(unknown.out.find("Score and Distance"), std::string::npos) << unknown.out;
    const GameRun badName = Game("--headless --seconds 1 --player ../x --data-dir " + a.path().string());
    EXPECT_EQ(badName.status, 2) << badName.out;
    EXPECT_NE(badName.out.find("--player"), std::string::npos) << badName.out;
    // An empty board prints no lines and is no failure.
    const GameRun empty = Game("--print-leaderboard Score --data-dir " + a.path().string());
    EXPECT_EQ(empty.status, 0) << empty.out;
    EXPECT_TRUE(Board(empty.out).empty()) << empty.out;
}

}  // namespace
