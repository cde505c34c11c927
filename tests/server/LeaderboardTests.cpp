// The shared boards: best per player, ranks, the rows around the player, and
// the all-time, weekly and daily periods in UTC.
#include "ServerFixture.h"

namespace wl::test {
namespace {

using nlohmann::json;

class Leaderboards : public ServerFixture {
protected:
    // Sends the same number as value and meters. The assertion leaves only this helper, so a test
    // goes on after a failed report.
    void Report(const Device& d, long long meters, const std::string& id, const std::string& board = "Distance") {
        const long long value = meters;
        const Reply r = Send("POST", "/v1/leaderboards/" + board + "/reports",
                             json{{"reportId", id}, {"value", value}, {"meters", meters}, {"pickups", 0},
                                  {"runSeconds", 600}}
                                 .dump(),
                             d.token);
        ASSERT_EQ(r.status, 201) << r.body;
    }
    // Reads the Distance board as the given player, whose token decides what "me" and "around"
    // refer to.
    json Board(const Device& d, const std::string& query) {
        const Reply r = Send("GET", "/v1/leaderboards/Distance?" + query, "", d.token);
        EXPECT_EQ(r.status, 200) << r.body;
        return r.Json();
    }
    // Turns rows into "name:rank" texts, such as "P7:1", so that order and rank are compared in
    // one go.
    static std::vector<std::string> Names(const json& rows) {
        std::vector<std::string> names;
        for (const auto& row : rows) names.push_back(row["name"].get<std::string>() + ":" + std::to_string(row["rank"].get<int>()));
        return names;
    }
};

TEST_F(Leaderboards, TopRowsAndTheRowsAroundThePlayer) {
    std::vector<Device> players;
    for (int i = 0; i < 8; ++i) players.push_back(NewPlayer("P" + std::to_string(i)));
    // P0 gets 100 and so on up to P7 with 800. They all use the report id "r", so an id need not
    // be unique across players.
    for (int i = 0; i < 8; ++i) Report(players[i], 100 * (i + 1), "r");
    Report(players[0], 50, "worse");  // a player's best counts, not their last
    Report(players[4], 500, "tie");

    // P2 has 300 and five players are above it, hence rank 6. Two rows on each side plus its own
    // make five.
    const json board = Board(players[2], "top=3&around=2");
    EXPECT_EQ(Names(board["top"]), (std::vector<std::string>{"P7:1", "P6:2", "P5:3"}));
    EXPECT_EQ(board["me"]["rank"], 6);
    EXPECT_EQ(board["me"]["value"], 300);
    EXPECT_EQ(Names(board["around"]), (std::vector<std::string>{"P4:4", "P3:5", "P2:6", "P1:7", "P0:8"}));
    // Nobody is above P7, so its own row and two below remain.
    EXPECT_EQ(Board(players[7], "around=2")["around"].size(), 3u) << "the leader has only rows below";

    const Device newcomer = NewPlayer("New");
    // A player without a report has no row of their own, yet still sees the top rows.
    const json empty = Board(newcomer, "");
    EXPECT_TRUE(empty["me"].is_null());
    EXPECT_EQ(empty["top"].size(), 8u);
}

// The two reports are two minutes apart but fall on both sides of a day and a week boundary. Early
// has the higher value, so it would lead any period that wrongly included Sunday.
TEST_F(Leaderboards, TodayAndThisWeekStartAtMidnightAndMondayUtc) {
    const Device early = NewPlayer("Early");
    const Device later = NewPlayer("Later");
    SetClock("2027-01-03 23:59:00");  // a Sunday
    Report(early, 900, "sunday");
    SetClock("2027-01-04 00:01:00");  // the Monday after
    Report(later, 100, "monday");

    // The period is worked out from the clock at the time of the request, so the same call gives
    // other rows after SetClock.
    auto names = [&](const std::string& period) { return Names(Board(later, "period=" + period)["top"]); };
    EXPECT_EQ(names("all"), (std::vector<std::string>{"Early:1", "Later:2"}));
    EXPECT_EQ(names("week"), (std::vector<std::string>{"Later:1"}));
    EXPECT_EQ(names("day"), (std::vector<std::string>{"Later:1"}));
    // On Tuesday, Monday's report still counts for the week but no longer for the day.
    SetClock("2027-01-05 12:00:00");
    EXPECT_EQ(names("week"), (std::vector<std::string>{"Later:1"}));
    EXPECT_TRUE(Board(later, "period=day")["top"].empty());
    EXPECT_EQ(Board(later, "period=day")["periodStart"], "2027-01-05T00:00:00Z");
}

// Both reports carry the id "run" and both are accepted, so an id may be used once on each board.
// The values differ, so a mix-up would show 340 on Distance, where the best value counts.
TEST_F(Leaderboards, TheTwoBoardsAreSeparate) {
    const Device player = NewPlayer();
    Report(player, 300, "run", "Distance");
    const Reply score = Send("POST", "/v1/leaderboards/Score/reports",
                             json{{"reportId", "run"}, {"value", 340}, {"meters", 300.9}, {"pickups", 20}, {"runSeconds", 600}}.dump(),
                             player.token);
    ASSERT_EQ(score.status, 201) << score.body;
    EXPECT_EQ(Board(player, "")["me"]["value"], 300);
    EXPECT_EQ(Send("GET", "/v1/leaderboards/Score", "", player.token).Json()["me"]["value"], 340);
}

}  // namespace
}  // namespace wl::test
