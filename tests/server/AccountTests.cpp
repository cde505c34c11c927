// Players, their devices and their data: the link-code move, signing out
// and deleting an account.
#include "ServerFixture.h"

namespace wl::test {
namespace {

using nlohmann::json;

// Drives the account routes through Send, then looks in the database for what they left there. A
// device's token stands for its player; a link code, asked for with that token, buys a second
// token for the same player. Sign-out ends one token, deletion clears the player's rows, and
// revoked consent clears the events. Advance takes the place of waiting when a code has to expire.
class Accounts : public ServerFixture {
protected:
    // EXPECT, not ASSERT: a gtest ASSERT returns without a value, so it does not compile in a
    // function that returns one.
    std::string NewCode(const Device& device) {
        const Reply r = Send("POST", "/v1/players/me/link-codes", "", device.token);
        EXPECT_EQ(r.status, 201) << r.body;
        return r.Json().value("code", "");
    }
    // Sent without a token: the new device has none yet, so the code alone says which player it
    // joins.
    Reply Redeem(const std::string& code) { return Send("POST", "/v1/devices", json{{"code", code}}.dump()); }
};

TEST_F(Accounts, OnlyTheTokensHashIsStored) {
    const Device player = NewPlayer("Sam");
    ASSERT_EQ(player.token.size(), 64u);
    // The hash covers the token's text as UTF-8 bytes. The next query looks for those same bytes
    // inside the column, which would mean a token kept in clear.
    EXPECT_EQ(Count("SELECT count(*) FROM tokens WHERE hash = sha256(convert_to('" + player.token + "', 'UTF8'))"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM tokens WHERE position(convert_to('" + player.token + "', 'UTF8') in hash) > 0"), 0);
    const Reply me = Send("GET", "/v1/players/me", "", player.token);
    EXPECT_EQ(me.Json().value("name", ""), "Sam");
    EXPECT_EQ(me.Json().value("playerId", ""), player.playerId);
}

TEST_F(Accounts, ALinkCodeMovesThePlayerToASecondDeviceOnce) {
    const Device first = NewPlayer("Mover");
    ASSERT_EQ(Send("PUT", "/v1/saves/Saved_Game", "coins=250", first.token, {{"If-Match", "0"}}).status, 200);
    const std::string code = NewCode(first);
    ASSERT_EQ(code.size(), 8u);
    // The alphabet has no I, L, O, 0 or 1, which are easily mistaken for one another when a code
    // is typed by hand.
    EXPECT_EQ(code.find_first_not_of("ABCDEFGHJKMNPQRSTUVWXYZ23456789"), std::string::npos) << code;

    const Reply second = Redeem(code);
    ASSERT_EQ(second.status, 201) << second.body;
    const std::string token = second.Json().value("token", "");
    EXPECT_EQ(second.Json().value("playerId", ""), first.playerId);
    EXPECT_EQ(second.Json().value("name", ""), "Mover");
    EXPECT_NE(token, first.token);
    EXPECT_EQ(Send("GET", "/v1/saves/Saved_Game", "", token).body, "coins=250");

    const long long tokens = Count("SELECT count(*) FROM tokens");
    EXPECT_EQ(Redeem(code).status, 410) << "a code is used once";
    EXPECT_EQ(Count("SELECT count(*) FROM tokens"), tokens);

    // Signing one device out leaves the other signed in.
    EXPECT_EQ(Send("DELETE", "/v1/devices/current", "", first.token).status, 204);
    EXPECT_EQ(Send("GET", "/v1/players/me", "", first.token).status, 401);
    EXPECT_EQ(Send("GET", "/v1/players/me", "", token).status, 200);
}

TEST_F(Accounts, ALinkCodeLastsTenMinutes) {
    const Device player = NewPlayer();
    // Two codes, because redeeming one uses it up and it could not be tried again past the limit.
    const std::string late = NewCode(player);
    const std::string inTime = NewCode(player);
    // 9 min 50 s is 590 s, inside the 600; the 11 s added below make 601, just past it.
    Advance(std::chrono::seconds(9 * 60 + 50));
    EXPECT_EQ(Redeem(inTime).status, 201);
    Advance(std::chrono::seconds(11));
    EXPECT_EQ(Redeem(late).status, 410);
    EXPECT_EQ(Count("SELECT count(*) FROM tokens"), 2);
}

TEST_F(Accounts, DeletingAnAccountRemovesAllItsDataAndNoOneElses) {
    const Device gone = NewPlayer("Gone");
    const Device stays = NewPlayer("Stays");
    const std::string report = json{{"reportId", "a"}, {"value", 120}, {"meters", 100}, {"pickups", 10}, {"runSeconds", 60}}.dump();
    // The replies go unchecked here. The EXPECT_GT on the staying player below fails if a step
    // stored no row, which gives the zero counts of the deleted player their meaning.
    for (const Device& d : {gone, stays}) {
        Send("POST", "/v1/leaderboards/Score/reports", report, d.token);
        Send("PUT", "/v1/saves/Saved_Game", "data", d.token, {{"If-Match", "0"}});
        Send("PUT", "/v1/analytics/consent", R"({"granted":true})", d.token);
        Send("POST", "/v1/analytics/events", R"({"events":[{"name":"run"}]})", d.token);
        NewCode(d);
    }
    EXPECT_EQ(Send("DELETE", "/v1/players/me", "", gone.token).status, 204);
    EXPECT_EQ(Send("GET", "/v1/players/me", "", gone.token).status, 401);
    for (const char* table : {"tokens", "link_codes", "reports", "bests", "saves", "events"}) {
        EXPECT_EQ(Count(std::string("SELECT count(*) FROM ") + table + " WHERE player_id = '" + gone.playerId + "'"), 0)
            << table;
        EXPECT_GT(Count(std::string("SELECT count(*) FROM ") + table + " WHERE player_id = '" + stays.playerId + "'"), 0)
            << table;
    }
}

TEST_F(Accounts, EventsAreKeptOnlyWithConsentAndARevocationDeletesThem) {
    const Device player = NewPlayer();
    const std::string batch = R"({"events":[{"name":"run_started"},{"name":"run_ended","meters":120}]})";
    // The same batch is sent three times with only the consent changed between, so consent alone
    // explains 403, 200 and 403.
    EXPECT_EQ(Send("POST", "/v1/analytics/events", batch, player.token).status, 403);
    EXPECT_EQ(Send("PUT", "/v1/analytics/consent", R"({"granted":true})", player.token).status, 200);
    EXPECT_EQ(Send("POST", "/v1/analytics/events", batch, player.token).status, 200);
    EXPECT_EQ(Count("SELECT count(*) FROM events WHERE body->>'name' = 'run_ended' AND body->>'meters' = '120'"), 1);
    EXPECT_EQ(Send("PUT", "/v1/analytics/consent", R"({"granted":false})", player.token).status, 200);
    EXPECT_EQ(Count("SELECT count(*) FROM events"), 0);
    EXPECT_EQ(Send("POST", "/v1/analytics/events", batch, player.token).status, 403);
    EXPECT_EQ(Count("SELECT count(*) FROM events"), 0);
}

}  // namespace
}  // namespace wl::test
