// The leaderboards from the command line: a headless run signed in with
// --player, then --print-leaderboard on the same data and cloud folders, and
// a second computer sharing the cloud folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "tests/support/RunGame.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TextScan.h"

namespace {
using wl::test::GameRun;
using wl::test::TempFolder;

// Runs the game binary as a separate process for every step and judges it by exit status and
// printed text. What one run leaves for the next passes through the folders named in --data-dir
// and --cloud-dir, so the order of runs within a test matters. Board turns a printed board into a
// map by player, with BoardRow sifting out lines that are not rows, and SummaryField reads numbers
// from a session's summary. Where playing would be too slow or too vague, tests write the cloud
// folder's .scores files by hand.
GameRun Game(const std::string& args) { return wl::test::RunGame(WAKELINE_BINARY, args); }

// Gives -1 when the field is not printed, so a missing field fails the checks on its value instead
// of throwing.
std::int64_t SummaryField(const std::string& out, const std::string& field) {
    const auto value = wl::test::DigitsAfter(out, field + "=");
    return value ? std::stoll(*value) : -1;
}

// A row's numbers once converted; the player's name is the key of the map that holds them.
struct Line {
    int rank;
    std::int64_t value;
};

// A "rank<TAB>player<TAB>value" line of a printed board, as its three fields.
struct Row {
    std::string rank, player, value;
};
// Accepts a line with exactly two tabs, a player's name and digits on both sides, so log lines
// mixed into the output drop out. "1\tana\t250" has its tabs at 1 and 5, which gives "1", "ana"
// and "250".
std::optional<Row> BoardRow(const std::string& line) {
    // With no tab at all, first + 1 wraps round to 0 and the second search also finds nothing, so
    // the next check still refuses the line.
    const std::size_t first = line.find('\t'), second = line.find('\t', first + 1);
    if (first == std::string::npos || second == std::string::npos || line.find('\t', second + 1) != std::string::npos)
        return std::nullopt;
    Row r{line.substr(0, first), line.substr(first + 1, second - first - 1), line.substr(second + 1)};
    if (!wl::test::AllDigits(r.rank) || r.player.empty() || !wl::test::AllDigits(r.value)) return std::nullopt;
    return r;
}

// The rows of a printed board, by player.
std::map<std::string, Line> Board(const std::string& out) {
    // A player printed twice keeps just the later row here, so duplicates have to be looked for in
    // the printed text itself.
    std::map<std::string, Line> lines;
    std::istringstream in(out);
    // BoardRow has checked that both outer fields are digits before stoi and stoll see them; on
    // other text they would throw and end the test.
    for (std::string line; std::getline(in, line);)
        if (const auto r = BoardRow(line)) lines[r->player] = {std::stoi(r->rank), std::stoll(r->value)};
    return lines;
}

TEST(LeaderboardCommand, ARunSignedInWithPlayerIsListedWithItsDistanceAndScore) {
    TempFolder a, cloud;
    const std::string folders = " --data-dir " + a.path().string() + " --cloud-dir " + cloud.path().string();
    const GameRun run = Game("--headless --autoplay --seconds 300 --seed 3 --summary --player ana" + folders);
    ASSERT_EQ(run.status, 0) << run.out;
    // The board checks below need a finished run, so a session without a game over stops the test
    // here.
    ASSERT_GE(SummaryField(run.out, "gameovers"), 1) << run.out;

    const GameRun distance = Game("--print-leaderboard Distance" + folders);
    ASSERT_EQ(distance.status, 0) << distance.out;
    const auto d = Board(distance.out);
    ASSERT_TRUE(d.contains("ana")) << distance.out;
    EXPECT_EQ(d.at("ana").rank, 1);
    EXPECT_GT(d.at("ana").value, 0);
    // An upper bound, not an equality as for the score: the board's distance may be less than the
    // session's meters.
    EXPECT_LE(d.at("ana").value, SummaryField(run.out, "meters"));
    const GameRun score = Game("--print-leaderboard Score" + folders);
    ASSERT_EQ(score.status, 0) << score.out;
    ASSERT_TRUE(Board(score.out).contains("ana")) << score.out;
    EXPECT_EQ(Board(score.out).at("ana").value, SummaryField(run.out, "score")) << "the best game over's score";

    // A second computer on the same cloud folder: its boards have ana's
    // reports, and the first has bo's at its next look.
    TempFolder b;
    // Its own data folder but the same cloud folder, so whatever it knows of ana can come only
    // through the cloud.
    const std::string second = " --data-dir " + b.path().string() + " --cloud-dir " + cloud.path().string();
    const GameRun other = Game("--headless --autoplay --seconds 300 --seed 5 --summary --player bo" + second);
    ASSERT_EQ(other.status, 0) << other.out;
    ASSERT_GE(SummaryField(other.out, "gameovers"), 1) << other.out;
    const auto onB = Board(Game("--print-leaderboard Distance" + second).out);
    EXPECT_TRUE(onB.contains("ana"));
    EXPECT_TRUE(onB.contains("bo"));
    EXPECT_EQ(onB.at("ana").value, d.at("ana").value);
    // Has to come after bo's run: this is the first computer's first look at the cloud folder
    // since bo's reports were made.
    const std::string printedOnA = Game("--print-leaderboard Distance" + folders).out;
    const auto onA = Board(printedOnA);
    EXPECT_TRUE(onA.contains("bo"));
    EXPECT_EQ(onA.size(), 2u);
    // The player's own line comes once, in the top, not again under it.
    std::size_t lines = 0;
    // Counts in the raw text, because the map would fold two lines into one. The tabs on both
    // sides keep a longer name that contains "ana" from counting.
    for (std::size_t at = printedOnA.find("\tana\t"); at != std::string::npos; at = printedOnA.find("\tana\t", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << printedOnA;
}

TEST(LeaderboardCommand, ThePlayersOwnLineFollowsTheTopTwentyWhenOutsideIt) {
    TempFolder a, cloud;
    std::filesystem::create_directories(cloud.path() / "leaderboards");
    std::ofstream file(cloud.path() / "leaderboards" / "friends.scores");
    // friend0 gets 1000 and friend24 gets 1024, so a higher number in the name means a better
    // place.
    for (int i = 0; i < 25; ++i)
        file << "wl1\t00000000000000f0\tfriend" << i << "\twakeline.distance\t" << 1000 + i << "\t" << i + 1
             << "\t1700000000000\n";
    // Below every friend's value, which puts ana 26th, outside the top twenty.
    file << "wl1\t00000000000000f1\tana\twakeline.distance\t5\t1\t1700000000000\n";
    // The stream lives until the end of the test, so it is closed here; otherwise the game could
    // read a file whose last lines are still in the buffer.
    file.close();
    const GameRun r = Game("--print-leaderboard Distance --player ana --data-dir " + a.path().string() +
                           " --cloud-dir " + cloud.path().string());
    ASSERT_EQ(r.status, 0) << r.out;
    std::istringstream in(r.out);
    std::vector<std::string> rows;
    // Keeps the lines in printed order, which the checks below depend on and a map by player would
    // lose.
    for (std::string line; std::getline(in, line);)
        if (BoardRow(line)) rows.push_back(line);
    // Twenty rows of the top and ana's own.
    ASSERT_EQ(rows.size(), 21u) << r.out;
    EXPECT_EQ(rows.front(), "1\tfriend24\t1024");
    // Place 20 is 19 below the best: 1024 - 19 = 1005, which is friend5.
    EXPECT_EQ(rows[19], "20\tfriend5\t1005");
    // Shows the true place among all 26 players, not 21, the line's position in the print.
    EXPECT_EQ(rows.back(), "26\tana\t5");
}

TEST(LeaderboardCommand, AnUnknownBoardOrPlayerNameIsRefused) {
    TempFolder a;
    // The refusal has to name the boards that do exist, so the user can correct the command.
    const GameRun unknown = Game("--print-leaderboard Coins --data-dir " + a.path().string());
    EXPECT_EQ(unknown.status, 2) << unknown.out;
    EXPECT_NE(unknown.out.find("Score and Distance"), std::string::npos) << unknown.out;
    // A name with path characters is refused with the same status as an unknown board, and the
    // message names the option at fault.
    const GameRun badName = Game("--headless --seconds 1 --player ../x --data-dir " + a.path().string());
    EXPECT_EQ(badName.status, 2) << badName.out;
    EXPECT_NE(badName.out.find("--player"), std::string::npos) << badName.out;
    // An empty board prints no lines and is no failure.
    const GameRun empty = Game("--print-leaderboard Score --data-dir " + a.path().string());
    EXPECT_EQ(empty.status, 0) << empty.out;
    EXPECT_TRUE(Board(empty.out).empty()) << empty.out;
}

TEST(LeaderboardCommand, ANewDataFolderHasAnEmptyBoardAndOnlyTheBoardIsPrinted) {
    TempFolder root, cloud;
    // A folder inside root that does not exist yet, so the command also has to cope with a first
    // start.
    const std::string fresh = " --data-dir " + (root.path() / "new").string();
    const GameRun empty = Game("--print-leaderboard Distance" + fresh);
    EXPECT_EQ(empty.status, 0) << empty.out;
    EXPECT_EQ(empty.out, "");
    // The merge of another computer's reports is information, not for the board's reader.
    std::filesystem::create_directories(cloud.path() / "leaderboards");
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // game runs.
    std::ofstream(cloud.path() / "leaderboards" / "friend.scores")
        << "wl1\t00000000000000f0\tfriend\twakeline.distance\t10\t1\t1700000000000\n";
    // Appending "2" to the path gives ".../new2", another folder not used before, so the friend's
    // report has to be merged in this very run.
    const std::string shared = fresh + "2 --cloud-dir " + cloud.path().string();
    const GameRun merged = Game("--print-leaderboard Distance" + shared);
    EXPECT_EQ(merged.status, 0) << merged.out;
    // Compared whole, so any log line beside the row fails the test.
    EXPECT_EQ(merged.out, "1\tfriend\t10\n");
    // A third unused folder makes the merge happen again, this time with its messages let through.
    const GameRun verbose = Game("--print-leaderboard Distance --verbose" + fresh + "3 --cloud-dir " + cloud.path().string());
    EXPECT_NE(verbose.out.find("[info]"), std::string::npos) << verbose.out;
}

TEST(LeaderboardCommand, ADatabaseDamagedPastItsFirstPagesIsRebuiltFromTheCloudFolder) {
    TempFolder data, cloud;
    std::filesystem::create_directories(cloud.path() / "leaderboards");
    std::ofstream file(cloud.path() / "leaderboards" / "friend.scores");
    // One player's thousand reports make a single row with the best value, 1000, while their
    // number makes the database large enough to damage past its third page.
    for (int i = 1; i <= 1000; ++i)
        file << "wl1\t00000000000000f0\tfriend\twakeline.distance\t" << i << "\t" << i << "\t1700000000000\n";
    file.close();
    const std::string folders = " --data-dir " + data.path().string() + " --cloud-dir " + cloud.path().string();
    // This first print also creates the database that is damaged next.
    ASSERT_EQ(Game("--print-leaderboard Distance" + folders).out, "1\tfriend\t1000\n");
    // A disk or sync fault past the schema and the list of sources: the file
    // still opens as a database.
    const std::filesystem::path db = data.path() / "leaderboards.db";
    // An ASSERT in a lambda leaves only the lambda; the failure is recorded, but the test goes on.
    const auto damage = [&] {
        const auto size = std::filesystem::file_size(db);
        ASSERT_GT(size, 3u * 4096u);
        // Opening for both reading and writing keeps the existing content; a plain output stream
        // would empty the file.
        std::fstream f(db, std::ios::in | std::ios::out | std::ios::binary);
        // Overwrites from byte 12288 to the old end, so the file keeps its size and its first
        // three pages.
        f.seekp(3 * 4096);
        f << std::string(size - 3 * 4096, '\x5a');
    };
    damage();
    const GameRun rebuilt = Game("--print-leaderboard Distance" + folders);
    EXPECT_EQ(rebuilt.status, 0) << rebuilt.out;
    EXPECT_NE(rebuilt.out.find("[warning] game services: the leaderboards' database"), std::string::npos) << rebuilt.out;
    EXPECT_NE(rebuilt.out.find("damaged"), std::string::npos) << rebuilt.out;
    // Searched for rather than compared whole, since the warning is printed in the same output.
    EXPECT_NE(rebuilt.out.find("1\tfriend\t1000\n"), std::string::npos) << rebuilt.out;

    // Damaged again, under a session: its reports still reach the cloud folder.
    damage();
    const GameRun run = Game("--headless --autoplay --seconds 300 --seed 3 --summary --player ana" + folders);
    ASSERT_EQ(run.status, 0) << run.out;
    ASSERT_GE(SummaryField(run.out, "gameovers"), 1) << run.out;
    EXPECT_NE(run.out.find("damaged"), std::string::npos) << run.out;
    // friend must have come back from the cloud folder, and ana from the session that met the
    // damage.
    const auto board = Board(Game("--print-leaderboard Distance" + folders).out);
    EXPECT_TRUE(board.contains("friend"));
    EXPECT_TRUE(board.contains("ana"));
    // An unused data folder has no database to fall back on, so seeing ana there proves that the
    // reports reached the cloud folder.
    TempFolder other;
    EXPECT_TRUE(Board(Game("--print-leaderboard Distance --data-dir " + other.path().string() + " --cloud-dir " +
                           cloud.path().string()).out)
                    .contains("ana"))
        << "another computer sees ana's reports";
}

}  // namespace
