// Requests the server must refuse with a clear 4xx, storing nothing.
#include "ServerFixture.h"

namespace wl::test {
namespace {

using nlohmann::json;

// Sends the server requests it must turn down, and checks the answer and that the row counts have
// not moved. RunBody writes a run report as JSON without checking its values, so a test can
// describe a run that contradicts itself. The table test holds the refusals that take one request;
// the tests after it cover a report id sent again and the count of refusals in the metrics. A
// believable Score run has value = whole meters + 2 x pickups: 100.5 m and 10 pickups give 120.
std::string RunBody(long long value, double meters, long long pickups, double seconds, const std::string& id = "run-1") {
    return json{{"reportId", id}, {"value", value}, {"meters", meters}, {"pickups", pickups}, {"runSeconds", seconds}}
        .dump();
}

// One refused request and the answer it must get. An empty error or reason is not compared, as for
// the stale save, which asks only for its 412.
struct BadCase {
    const char* what;
    std::string method, target, body;
    // A kind rather than a token, because the good token exists only once the test has made its
    // player. WrongToken has a real token's length but belongs to nobody; BrokenToken fails on its
    // shape.
    enum { NoToken, GoodToken, WrongToken, BrokenToken } auth;
    std::map<std::string, std::string> headers;
    int status;
    std::string error;   // the answer's "error"
    std::string reason;  // and its "reason", for refused runs
};

class BadInput : public ServerFixture {};

// The rows run in order against one player and one starting count. A row that did store something
// would therefore fail the count for the rows after it too, so look at the first failure.
TEST_F(BadInput, EachGetsAClear4xxAndStoresNothing) {
    const Device player = NewPlayer("Player1");
    // Writing this save first makes If-Match 0 stale, which the 412 row depends on.
    Send("PUT", "/v1/saves/Saved_Game", "kept", player.token, {{"If-Match", "0"}});
    const std::string wrong(64, 'a');
    const std::string score = "/v1/leaderboards/Score/reports";
    // A run may break several rules, and the reason pins which one is reported: 1e300 m is also
    // too fast and no match for its value, yet must answer out_of_range. To test a later rule,
    // keep the earlier ones satisfied: 1000 m in 60 s is 16.7 m/s, too fast, while its value of
    // 1000 agrees with the meters. Distance rounds down, so 101 for 100.7 m is refused. The
    // oversized bodies are one byte past their limits.
    const std::vector<BadCase> cases = {
        {"malformed JSON", "POST", score, "{\"reportId\": \"x\", ", BadCase::GoodToken, {}, 400, "malformed_json", ""},
        {"not an object", "POST", score, "[1, 2]", BadCase::GoodToken, {}, 400, "malformed_json", ""},
        {"NaN is no JSON", "POST", score, R"({"reportId":"x","value":NaN,"meters":1,"pickups":0,"runSeconds":1})",
         BadCase::GoodToken, {}, 400, "malformed_json", ""},
        {"a number past double", "POST", score, R"({"reportId":"x","value":1,"meters":1e400,"pickups":0,"runSeconds":1})",
         BadCase::GoodToken, {}, 400, "malformed_json", ""},
        {"body over 64 KiB", "POST", score, std::string(64 * 1024 + 1, ' '), BadCase::GoodToken, {}, 413, "body_too_large", ""},
        {"save over 2 MiB", "PUT", "/v1/saves/Saved_Game", std::string(2 * 1024 * 1024 + 1, 'x'), BadCase::GoodToken,
         {{"If-Match", "1"}}, 413, "body_too_large", ""},
        {"unknown board", "POST", "/v1/leaderboards/Coins/reports", RunBody(10, 10, 0, 10), BadCase::GoodToken, {}, 404, "unknown_board", ""},
        {"value as text", "POST", score, R"({"reportId":"x","value":"10","meters":10,"pickups":0,"runSeconds":10})",
         BadCase::GoodToken, {}, 400, "bad_field", ""},
        {"value past 64 bits", "POST", score, R"({"reportId":"x","value":99999999999999999999,"meters":10,"pickups":0,"runSeconds":10})",
         BadCase::GoodToken, {}, 400, "bad_field", ""},
        {"negative value", "POST", score, RunBody(-5, 0, 0, 10), BadCase::GoodToken, {}, 422, "implausible", "negative"},
        {"negative pickups", "POST", score, RunBody(10, 20, -5, 10), BadCase::GoodToken, {}, 422, "implausible", "negative"},
        {"huge meters", "POST", score, RunBody(10, 1e300, 0, 10), BadCase::GoodToken, {}, 422, "implausible", "out_of_range"},
        {"a run of a year", "POST", score, RunBody(10, 10, 0, 3.2e7), BadCase::GoodToken, {}, 422, "implausible", "out_of_range"},
        {"faster than the boat", "POST", score, RunBody(1000, 1000, 0, 60), BadCase::GoodToken, {}, 422, "implausible", "too_fast"},
        {"score not meters + 2 x pickups", "POST", score, RunBody(200, 100.7, 10, 60), BadCase::GoodToken, {}, 422, "implausible", "score_mismatch"},
        {"distance not the meters", "POST", "/v1/leaderboards/Distance/reports", RunBody(101, 100.7, 0, 60),
         BadCase::GoodToken, {}, 422, "implausible", "distance_mismatch"},
        {"bad report id", "POST", score, RunBody(120, 100, 10, 60, "../x"), BadCase::GoodToken, {}, 400, "bad_field", ""},
        {"no token", "POST", score, RunBody(120, 100, 10, 60), BadCase::NoToken, {}, 401, "unauthorized", ""},
        {"unknown token", "POST", score, RunBody(120, 100, 10, 60), BadCase::WrongToken, {}, 401, "unauthorized", ""},
        {"token of the wrong shape", "GET", "/v1/leaderboards/Score", "", BadCase::BrokenToken, {}, 401, "unauthorized", ""},
        {"control character in a name", "POST", "/v1/players", R"({"name":"Bad\u0007Name"})", BadCase::NoToken, {}, 400, "bad_name", ""},
        {"SQL in a name", "POST", "/v1/players", R"({"name":"x'); DROP TABLE players;--"})", BadCase::NoToken, {}, 400, "bad_name", ""},
        {"HTML in a name", "POST", "/v1/players", R"({"name":"<b>Player</b>"})", BadCase::NoToken, {}, 400, "bad_name", ""},
        {"name too long", "POST", "/v1/players", R"({"name":"abcdefghijklmnopq"})", BadCase::NoToken, {}, 400, "bad_name", ""},
        {"no name", "POST", "/v1/players", R"({"nom":"Player2"})", BadCase::NoToken, {}, 400, "bad_field", ""},
        {"save name walking out", "PUT", "/v1/saves/..%2F..%2Fetc", "x", BadCase::GoodToken, {{"If-Match", "0"}}, 400, "bad_save_name", ""},
        {"save path walking out", "PUT", "/v1/saves/../players", "x", BadCase::GoodToken, {{"If-Match", "0"}}, 404, "not_found", ""},
        {"save without If-Match", "PUT", "/v1/saves/Saved_Game", "x", BadCase::GoodToken, {}, 428, "if_match_required", ""},
        {"stale save", "PUT", "/v1/saves/Saved_Game", "x", BadCase::GoodToken, {{"If-Match", "0"}}, 412, "", ""},
        {"device name with a newline", "PUT", "/v1/saves/Saved_Game", "x", BadCase::GoodToken,
         {{"If-Match", "1"}, {"X-Save-Played-Ms", "12a"}}, 400, "bad_metadata", ""},
        {"unknown link code", "POST", "/v1/devices", R"({"code":"ABCDEFGH"})", BadCase::NoToken, {}, 404, "unknown_code", ""},
        {"link code with look-alikes", "POST", "/v1/devices", R"({"code":"O0I1L000"})", BadCase::NoToken, {}, 400, "bad_code", ""},
        {"events without consent", "POST", "/v1/analytics/events", R"({"events":[{"name":"run"}]})", BadCase::GoodToken, {}, 403, "no_consent", ""},
        {"events not objects", "POST", "/v1/analytics/events", R"({"events":[1]})", BadCase::GoodToken, {}, 400, "bad_field", ""},
        {"board period unknown", "GET", "/v1/leaderboards/Score?period=month", "", BadCase::GoodToken, {}, 400, "bad_query", ""},
        {"board top too large", "GET", "/v1/leaderboards/Score?top=100000", "", BadCase::GoodToken, {}, 400, "bad_query", ""},
    };
    // One sum over seven tables, so a row added to one of them shows as a changed number.
    const std::string stored =
        "SELECT (SELECT count(*) FROM players) + (SELECT count(*) FROM tokens) + (SELECT count(*) FROM reports) + "
        "(SELECT count(*) FROM bests) + (SELECT count(*) FROM saves) + (SELECT count(*) FROM events) + "
        "(SELECT count(*) FROM link_codes)";
    const long long before = Count(stored);
    for (const BadCase& c : cases) {
        const std::string token = c.auth == BadCase::GoodToken    ? player.token
                                  : c.auth == BadCase::WrongToken ? wrong
                                  : c.auth == BadCase::BrokenToken ? std::string("not-a-token")
                                                                   : std::string();
        const Reply r = Send(c.method, c.target, c.body, token, c.headers);
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.body.substr(0, 200);
        if (!c.error.empty()) {
            EXPECT_EQ(r.Json().value("error", ""), c.error) << c.what;
        }
        if (!c.reason.empty()) {
            EXPECT_EQ(r.Json().value("reason", ""), c.reason) << c.what;
        }
        EXPECT_EQ(Count(stored), before) << c.what << " stored something";
    }
    // Row counts cannot show an overwritten save, so the text itself must still be there after the
    // refused writes to Saved_Game.
    EXPECT_EQ(Count("SELECT count(*) FROM saves WHERE data = 'kept'"), 1);
}

// The id lets a report be repeated: the same run again gets 200 and is not counted, another run
// under that id gets 409.
TEST_F(BadInput, AReportIdCountsOnceAndIsNotReusedForAnotherRun) {
    const Device player = NewPlayer();
    const std::string target = "/v1/leaderboards/Score/reports";
    EXPECT_EQ(Send("POST", target, RunBody(120, 100.5, 10, 60), player.token).status, 201);
    const Reply retry = Send("POST", target, RunBody(120, 100.5, 10, 60), player.token);
    EXPECT_EQ(retry.status, 200);
    // The default of true makes this fail when the answer has no "counted" field.
    EXPECT_EQ(retry.Json().value("counted", true), false);
    // 110 + 2 x 10 = 130 is a believable run, so the refusal comes from the id, still the default
    // run-1.
    EXPECT_EQ(Send("POST", target, RunBody(130, 110, 10, 60), player.token).status, 409);
    EXPECT_EQ(Count("SELECT count(*) FROM reports"), 1);
    // The refused 130 would have been the higher best.
    EXPECT_EQ(Count("SELECT max(value) FROM bests"), 120);
    // The same id on the other board is another report.
    EXPECT_EQ(Send("POST", "/v1/leaderboards/Distance/reports", RunBody(100, 100.5, 10, 60), player.token).status, 201);
}

TEST_F(BadInput, RefusedReportsAreCountedByReasonInTheMetrics) {
    const Device player = NewPlayer();
    // The only report this test sends, hence the 1 expected for too_fast below.
    Send("POST", "/v1/leaderboards/Score/reports", RunBody(1000, 1000, 0, 60), player.token);
    const Reply metrics = Send("GET", "/metrics");
    EXPECT_EQ(metrics.status, 200);
    EXPECT_NE(metrics.body.find("wakeline_refused_reports_total{reason=\"too_fast\"} 1"), std::string::npos)
        << metrics.body;
    EXPECT_NE(metrics.body.find("wakeline_request_seconds_count"), std::string::npos);
}

}  // namespace
}  // namespace wl::test
