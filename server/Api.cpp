/*
 * Answers a game's HTTP requests for players, device tokens, leaderboards, saved games and
 * analytics, keeping the data in PostgreSQL. Handle splits the target into a Context, takes from
 * the address's rate limit and calls Dispatch, which finds the route, checks the input, signs the
 * player in where the route needs it and runs statements by the names listed in Statements().
 * Refusals and database errors are thrown from any depth and become JSON answers in Handle. A
 * request's database work shares one transaction, which Tx opens on first use and Handle commits
 * after a status below 400, so a route must not commit by itself.
 */
#include "server/Api.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/storage/JsonText.h"
#include "kit/gameservices/PlayerProfile.h"
#include "server/Secrets.h"

namespace wl::server {
namespace http = boost::beast::http;
using json = nlohmann::json;
using TimePoint = std::chrono::system_clock::time_point;

namespace {

// An answer that ends the request early: its status, error code and message.
struct Refusal {
    // Thrown rather than returned, so lambdas and helpers deep inside a route can end the request;
    // Handle catches it and builds the answer.
    http::status status;
    std::string error;
    std::string message;
    // Merged into the top level of the JSON body beside "error" and "message". A too_many_requests
    // refusal has to put an integer "retryAfter" here, because Handle reads it for the Retry-After
    // header.
    json extra = json::object();
};

// Timestamps go to the database as text in UTC (the connections' time zone is UTC).
std::string SqlTime(TimePoint t) {
    using namespace std::chrono;
    // Rounds down, not toward zero, so the time of day left over is never negative, even before
    // 1970.
    const auto day = floor<days>(t);
    const year_month_day ymd{day};
    const auto micros = duration_cast<microseconds>(t - day).count();
    char text[48];
    // The time of day is cut out of one microsecond count: 5025000007 gives 5025000007 /
    // 3600000000 = 1 hour, then 23 minutes, 45 seconds and 7 microseconds, printed as
    // 01:23:45.000007+00.
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02lld:%02lld:%02lld.%06lld+00", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), micros / 3600000000LL,
                  micros / 60000000LL % 60, micros / 1000000LL % 60, micros % 1000000LL);
    return text;
}

std::string IsoTime(TimePoint t) {
    // Relies on SqlTime's fixed layout: the space between date and time is at index 10, and the
    // first 19 characters end with the seconds, which drops the fraction and the +00.
    std::string text = SqlTime(std::chrono::floor<std::chrono::seconds>(t));
    text[10] = 'T';
    return text.substr(0, 19) + "Z";
}

// SQL that turns a timestamptz column into the answers' ISO form.
#define ISO(column) "to_char(" column " AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"')"

// The first instant of the period `t` falls in: today (UTC) or this week (from Monday, UTC).
std::optional<TimePoint> PeriodStart(const std::string& period, TimePoint t) {
    using namespace std::chrono;
    const sys_days day = floor<days>(t);
    if (period == "all") return TimePoint{};
    if (period == "day") return TimePoint{day};
    // iso_encoding() counts Monday as 1 and Sunday as 7, so a Wednesday goes back 3 - 1 = 2 days
    // and a Sunday 6, both to their week's Monday.
    if (period == "week") return TimePoint{day - days{weekday{day}.iso_encoding() - 1}};
    return std::nullopt;
}
// The order is the one report_count expects for its parameters $9, $10 and $11. PeriodStart has to
// know each of these names, since the report route dereferences its result without a test.
constexpr const char* PERIODS[] = {"all", "week", "day"};

json Error(const std::string& code, const std::string& message) { return {{"error", code}, {"message", message}}; }

Response Answer(http::status status, const json& body) {
    // 11 stands for HTTP/1.1; Handle replaces it with the version of the request before sending
    // the answer back.
    Response r{status, 11};
    r.set(http::field::content_type, "application/json");
    r.body() = body.dump();
    return r;
}

// Keeps empty parts: "/v1/players" gives "", "v1", "players", and a slash at the end adds one more
// empty part, so "/v1/players/" has a different count and does not match that route. Nothing is
// percent-decoded.
std::vector<std::string> Split(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (at <= path.size()) {
        const std::size_t end = std::min(path.find('/', at), path.size());
        parts.emplace_back(path.substr(at, end - at));
        at = end + 1;
    }
    return parts;
}

// Finds the first item with that key; later duplicates are ignored. A key without '=' yields an
// empty text, which differs from nullopt for an absent key. Values come back as sent, without
// percent-decoding.
std::optional<std::string> QueryValue(std::string_view query, std::string_view key) {
    std::size_t at = 0;
    while (at < query.size()) {
        const std::size_t end = std::min(query.find('&', at), query.size());
        const std::string_view item = query.substr(at, end - at);
        const std::size_t eq = item.find('=');
        if (item.substr(0, eq) == key) return std::string(eq == std::string_view::npos ? "" : item.substr(eq + 1));
        at = end + 1;
    }
    return std::nullopt;
}

// A whole number in [low, high] from a query value, or the fallback when absent.
long long QueryNumber(std::string_view query, std::string_view key, long long fallback, long long low, long long high) {
    const auto text = QueryValue(query, key);
    if (!text) return fallback;
    long long n = 0;
    // The tests run in this order on purpose: at most nine digits and nothing else means
    // std::stoll can neither throw nor overflow. A sign is refused as a non-digit, while "007"
    // reads as 7.
    if (text->empty() || text->size() > 9 || !std::all_of(text->begin(), text->end(), ::isdigit) ||
        (n = std::stoll(*text)) < low || n > high)
        throw Refusal{http::status::bad_request, "bad_query",
                      std::string(key) + " is a whole number from " + std::to_string(low) + " to " +
                          std::to_string(high)};
    return n;
}

// Accepts the ASCII bytes from space to '~'. An empty text passes; control characters and the
// bytes of non-ASCII UTF-8 do not.
bool Printable(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

// Has no room for '/', which lets save_lock join player id and save name with a slash without two
// different pairs giving the same text.
bool IdText(std::string_view text, std::size_t maxLength) {
    return !text.empty() && text.size() <= maxLength && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    });
}

json ParseBody(const Request& request) {
    std::string error;
    // The parser's own message goes into the refusal, so the client learns what was wrong with its
    // text. A valid document that is a list or a bare value is refused just below, because the
    // routes look fields up by name.
    auto doc = JsonText::Parse(request.body(), &error, 16, 5000);
    if (!doc) throw Refusal{http::status::bad_request, "malformed_json", "The body is no JSON document: " + error};
    if (!doc->is_object()) throw Refusal{http::status::bad_request, "malformed_json", "The body is no JSON object."};
    return *doc;
}

// Returns a reference into `body`, so the caller must keep the document alive while it uses the
// field.
const json& Field(const json& body, const char* name, json::value_t type) {
    const auto it = body.find(name);
    // The JSON library gives non-negative whole numbers a type of their own, unsigned, so
    // comparing types alone would refuse 12 where an integer is wanted. A number_float field takes
    // 12 as well as 12.5; a number_integer field refuses 12.5.
    const bool ok = it != body.end() && (it->type() == type || (type == json::value_t::number_float && it->is_number()) ||
                                         (type == json::value_t::number_integer && it->is_number_integer()));
    if (!ok) {
        const char* what = type == json::value_t::string            ? "a text"
                           : type == json::value_t::boolean         ? "true or false"
                           : type == json::value_t::number_integer  ? "a whole number"
                           : type == json::value_t::number_float    ? "a number"
                           : type == json::value_t::array           ? "a list"
                                                                    : "a value";
        throw Refusal{http::status::bad_request, "bad_field", std::string("\"") + name + "\" must be " + what + "."};
    }
    return *it;
}

long long WholeNumber(const json& value) {
    // An unsigned value above LLONG_MAX would turn negative in the conversion:
    // 18446744073709551615 would become -1. It is held at LLONG_MAX, so a huge score still looks
    // huge to the checks that follow.
    if (value.is_number_unsigned() && value.get<unsigned long long>() > static_cast<unsigned long long>(LLONG_MAX))
        return LLONG_MAX;
    return value.get<long long>();
}

}  // namespace

// ---- Statements ---------------------------------------------------------------

std::vector<Statement> Api::Statements() {
    // Each entry pairs the name given to Run with its SQL; callers pass the parameters in the
    // order of $1, $2 and so on. In report_count a conflict leaves r empty, so b writes nothing
    // and the count is 0; a best changes only for a strictly greater value, so an equal score
    // keeps its earlier reached_at and its place. board_rank, board_above and board_below take the
    // same first six parameters, and the last two add a limit as $7. link_take marks and reads the
    // code in one statement, so it cannot be used between a check and an update.
    return {
        {"health", "SELECT 1"},
        {"player_insert", "INSERT INTO players(id, name, created_at) VALUES ($1, $2, $3)"},
        {"player_delete", "DELETE FROM players WHERE id = $1"},
        {"token_insert", "INSERT INTO tokens(hash, player_id, created_at) VALUES ($1, $2, $3)"},
        {"token_player",
         "SELECT p.id, p.name, p.analytics_consent FROM tokens t JOIN players p ON p.id = t.player_id WHERE t.hash = $1"},
        {"token_delete", "DELETE FROM tokens WHERE hash = $1"},
        {"link_sweep", "DELETE FROM link_codes WHERE expires_at < $1"},
        {"link_insert", "INSERT INTO link_codes(code, player_id, expires_at) VALUES ($1, $2, $3)"},
        {"link_take",
         "UPDATE link_codes SET used = true WHERE code = $1 AND NOT used AND expires_at > $2 "
         "RETURNING player_id, (SELECT name FROM players WHERE id = player_id)"},
        {"link_known", "SELECT 1 FROM link_codes WHERE code = $1"},
        {"report_find", "SELECT value, meters, pickups, run_seconds FROM reports WHERE player_id = $1 AND board = $2 AND report_id = $3"},
        // The report and the player's three bests in one round trip; no row when
        // the report id was counted already.
        {"report_count",
         "WITH r AS (INSERT INTO reports(player_id, board, report_id, value, meters, pickups, run_seconds, reported_at) "
         "VALUES ($1, $2, $3, $4, $5, $6, $7, $8) ON CONFLICT DO NOTHING RETURNING player_id), "
         "b AS (INSERT INTO bests(board, period, period_start, player_id, value, reached_at) "
         "SELECT $2, p.period, p.start, r.player_id, $4, $8 FROM r CROSS JOIN "
         "(VALUES ('all', $9::timestamptz), ('week', $10::timestamptz), ('day', $11::timestamptz)) p(period, start) "
         "ON CONFLICT (board, period, period_start, player_id) DO UPDATE SET value = EXCLUDED.value, "
         "reached_at = EXCLUDED.reached_at WHERE bests.value < EXCLUDED.value) "
         "SELECT count(*) FROM r"},
        // A board's order is the key (-value, reached_at, player_id) of the bests_rank index.
        {"board_top",
         "SELECT b.player_id, p.name, b.value FROM bests b JOIN players p ON p.id = b.player_id "
         "WHERE b.board = $1 AND b.period = $2 AND b.period_start = $3 "
         "ORDER BY -b.value, b.reached_at, b.player_id LIMIT $4"},
        {"board_mine",
         "SELECT value, reached_at FROM bests WHERE board = $1 AND period = $2 AND period_start = $3 AND player_id = $4"},
        {"board_rank",
         "SELECT count(*) FROM bests WHERE board = $1 AND period = $2 AND period_start = $3 "
         "AND (-value, reached_at, player_id) < (-$4::bigint, $5::timestamptz, $6::text)"},
        {"board_above",
         "SELECT b.player_id, p.name, b.value FROM bests b JOIN players p ON p.id = b.player_id "
         "WHERE b.board = $1 AND b.period = $2 AND b.period_start = $3 "
         "AND (-b.value, b.reached_at, b.player_id) < (-$4::bigint, $5::timestamptz, $6::text) "
         "ORDER BY -b.value DESC, b.reached_at DESC, b.player_id DESC LIMIT $7"},
        {"board_below",
         "SELECT b.player_id, p.name, b.value FROM bests b JOIN players p ON p.id = b.player_id "
         "WHERE b.board = $1 AND b.period = $2 AND b.period_start = $3 "
         "AND (-b.value, b.reached_at, b.player_id) > (-$4::bigint, $5::timestamptz, $6::text) "
         "ORDER BY -b.value, b.reached_at, b.player_id LIMIT $7"},
        {"save_lock", "SELECT pg_advisory_xact_lock(hashtextextended($1 || '/' || $2, 0))"},
        {"save_latest",
         "SELECT version, data, played_ms, device, " ISO("saved_at") " FROM saves "
         "WHERE player_id = $1 AND name = $2 ORDER BY version DESC LIMIT 1"},
        {"save_insert",
         "INSERT INTO saves(player_id, name, version, data, played_ms, device, saved_at) "
         "VALUES ($1, $2, $3, $4, $5, $6, $7)"},
        {"save_prune", "DELETE FROM saves WHERE player_id = $1 AND name = $2 AND version <= $3"},
        {"save_versions",
         "SELECT version, played_ms, device, " ISO("saved_at") ", length(data) FROM saves "
         "WHERE player_id = $1 AND name = $2 ORDER BY version DESC"},
        {"consent_set", "UPDATE players SET analytics_consent = $2 WHERE id = $1"},
        {"events_delete", "DELETE FROM events WHERE player_id = $1"},
        {"events_insert",
         "INSERT INTO events(player_id, received_at, body) SELECT $1, $2, e FROM jsonb_array_elements($3::jsonb) e"},
    };
}

// Decides from the method and the raw target alone, so it needs no parsed request. rfind with
// position 0 is a test for the prefix; a GET on a save keeps the ordinary limit.
std::size_t Api::BodyLimit(http::verb method, std::string_view target) {
    if (method == http::verb::put && target.rfind("/v1/saves/", 0) == 0) return SAVE_LIMIT;
    return BODY_LIMIT;
}

// ---- Requests -----------------------------------------------------------------

struct Api::Context {
    // The references borrow Handle's arguments, so a Context must not outlive that call. `route`
    // is written through, which is how Dispatch reports the matched route to Handle's caller.
    const Request& request;
    const std::string& address;
    std::string& route;
    std::vector<std::string> path;
    std::string query;
    TimePoint now;
    // Declared before `tx`, because members are destroyed in reverse order and the transaction
    // runs on the leased connection: it has to end before the lease does.
    std::optional<Pool::Lease> lease;
    std::optional<Transaction> tx;
    // The signed-in player, once Authenticate() ran.
    std::string playerId, playerName, tokenHash;
    // Read from the player's row by authenticate(); until then it is false, which counts as not
    // agreed.
    bool consent = false;
};

Api::Api(Pool& pool, RunCheck check, Metrics& metrics, Limits limits, Clock clock)
    : pool_(pool),
      check_(check),
      metrics_(metrics),
      perAddress_(limits.addressPerSecond, limits.addressBurst),
      perToken_(limits.tokenPerSecond, limits.tokenBurst),
      clock_(std::move(clock)) {}

Response Api::Handle(const Request& request, const std::string& address, std::string& route) {
    const std::string_view target(request.target().data(), request.target().size());
    const std::size_t question = target.find('?');
    // Without a '?' the position is npos and substr takes the whole target as the path. The clock
    // is read once here, so all times stored by one request agree, and a report near midnight
    // cannot land in two different days.
    Context c{request, address, route, Split(target.substr(0, question)), {}, clock_(), {}, {}, {}, {}, {}, false};
    if (question != std::string_view::npos) c.query = std::string(target.substr(question + 1));
    // A default for requests that match nothing. Dispatch overwrites it with a route's pattern,
    // such as "/v1/saves/{name}", so names from the path do not get into it.
    route = std::string(request.method_string()) + " (unknown)";
    const auto originField = request[http::field::origin];
    const std::string origin(originField.data(), originField.size());
    // An unlisted origin is refused only on a preflight. Other requests are still served, but
    // without the access-control headers a browser needs before it lets the page read the answer.
    const bool allowedOrigin = std::find(origins_.begin(), origins_.end(), origin) != origins_.end();
    Response response;
    try {
        if (request.method() == http::verb::options) {
            route = "OPTIONS (preflight)";
            if (!allowedOrigin)
                throw Refusal{http::status::forbidden, "origin_not_allowed", "This page may not call the server."};
            response = Response{http::status::no_content, 11};
            response.set(http::field::access_control_allow_methods, "GET, POST, PUT, DELETE");
            // A browser page may send only the headers named here beyond the simple ones, so a new
            // request header for the routes has to be added to this list. The response headers a
            // page may read are listed separately further down.
            response.set(http::field::access_control_allow_headers,
                         "Authorization, Content-Type, If-Match, X-Save-Played-Ms, X-Save-Device");
            response.set(http::field::access_control_max_age, "600");
        } else {
            // Take gives 0 when the request may go on and otherwise the wait that is passed on as
            // retryAfter. Preflights are answered before this and use up nothing.
            if (const int wait = perAddress_.Take("a:" + address)) {
                route = std::string(request.method_string()) + " (rate limited)";
                throw Refusal{http::status::too_many_requests, "rate_limited", "Too many requests from this address.",
                              {{"retryAfter", wait}}};
            }
            response = Dispatch(c);
            // The status has to be checked because a stale save write returns its 412 as an
            // ordinary answer instead of throwing. The commit stays inside the try, so a database
            // error from it replaces the success answer.
            if (c.tx && response.result_int() < 400) c.tx->Commit();
        }
    } catch (const Refusal& r) {
        // The extras join the same object: a limited request gets "error", "message" and
        // "retryAfter" side by side.
        json body = Error(r.error, r.message);
        body.update(r.extra);
        response = Answer(r.status, body);
        if (r.status == http::status::too_many_requests)
            response.set(http::field::retry_after, std::to_string(body["retryAfter"].get<int>()));
        if (r.status == http::status::unauthorized) response.set(http::field::www_authenticate, "Bearer");
    } catch (const DatabaseUnavailable&) {
        response = Answer(http::status::service_unavailable,
                          Error("unavailable", "The online services cannot reach their database; try again soon."));
        response.set(http::field::retry_after, "1");
    } catch (const DatabaseError& e) {
        // The database's error state goes to the log with the route; the client gets a general
        // message without it.
        std::fprintf(stderr, "server: database error %s on %s\n", e.state.c_str(), route.c_str());
        response = Answer(http::status::internal_server_error, Error("internal", "The request failed on the server."));
    }
    // Ends the transaction before its connection goes back, whichever way the request went. The
    // order of these two lines matters.
    c.tx.reset();
    c.lease.reset();
    response.version(request.version());
    response.set(http::field::server, "wakeline-server");
    if (allowedOrigin) {
        // Names the one origin that asked; Vary tells caches that the answer differs by origin.
        response.set(http::field::access_control_allow_origin, origin);
        response.set(http::field::vary, "Origin");
        response.set(http::field::access_control_expose_headers,
                     "ETag, Retry-After, X-Save-Version, X-Save-Played-Ms, X-Save-Device, X-Save-Saved-At");
    }
    response.set(http::field::cache_control, "no-store");
    return response;
}

namespace {

// The pieces below run inside Dispatch with its context.
template <class C>
Transaction& Tx(C& c, Pool& pool) {
    // A connection idle while the database restarted looks fine until used:
    // its BEGIN fails, it is dropped, and the next one (or a new one) is tried.
    for (std::size_t attempt = 0; !c.tx; ++attempt) {
        // Acquire stands outside the try, so when the pool itself reports the database
        // unavailable, that leaves at once without another round.
        c.lease.emplace(pool.Acquire());
        try {
            c.tx.emplace(**c.lease);
        } catch (const DatabaseUnavailable&) {
            // Gives the failed connection up before the next Acquire, so a request never holds
            // two.
            c.lease.reset();
            // Allows one try more than the pool's size, enough to get past a pool full of dead
            // connections: with a size of 4, the fifth failure is passed on to Handle, which
            // answers 503.
            if (attempt >= pool.Size()) throw;
        }
    }
    return *c.tx;
}

json PlayerAnswer(const std::string& id, const std::string& name, const std::string& token) {
    json j{{"playerId", id}, {"name", name}};
    // Left out for GET /v1/players/me, which has no new token to hand over.
    if (!token.empty()) j["token"] = token;
    return j;
}

// Issues a new device token for `playerId`; only its hash is kept.
std::string NewToken(Transaction& tx, const std::string& playerId, TimePoint now) {
    // Has to come out as 64 hex digits, since authenticate refuses any other length. The caller
    // must put the returned text into its answer, because it cannot be recovered from the stored
    // hash.
    const std::string token = Secrets::RandomHex(32);
    tx.Run("token_insert", {Param::Binary(Secrets::TokenHash(token)), playerId, SqlTime(now)});
    return token;
}

// Needs at least one row in the column order of save_latest: version, data, played_ms, device,
// saved_at. It serves both a normal read and a refused write, which differ only in status.
Response SaveCopy(const Rows& rows, http::status status) {
    Response r{status, 11};
    r.set(http::field::content_type, "application/octet-stream");
    // The version in quotes is the ETag, and a client can send it back unchanged as If-Match,
    // where the quotes are taken off again.
    r.set(http::field::etag, "\"" + rows.Text(0, 0) + "\"");
    r.set("X-Save-Version", rows.Text(0, 0));
    r.set("X-Save-Played-Ms", rows.Text(0, 2));
    r.set("X-Save-Device", rows.Text(0, 3));
    r.set("X-Save-Saved-At", rows.Text(0, 4));
    r.body() = rows.Bytes(0, 1);
    return r;
}

// Expects the columns player_id, name, value. `step` is -1 for rows that come nearest first going
// up the board: from firstRank 4 they get ranks 4, 3, 2.
json BoardRows(const Rows& rows, long long firstRank, int step) {
    json list = json::array();
    for (int i = 0; i < rows.Count(); ++i)
        list.push_back({{"rank", firstRank + step * i}, {"playerId", rows.Text(i, 0)}, {"name", rows.Text(i, 1)},
                        {"value", rows.Int(i, 2)}});
    return list;
}

}  // namespace

// Tries the routes in turn; a matched route ends in a return or a throw, so none falls through to
// the next. Input that needs no database is mostly checked before Tx is first called, so a bad
// request costs no connection.
Response Api::Dispatch(Context& c) {
    using http::verb;
    const verb method = c.request.method();
    const auto& p = c.path;  // p[0] is the empty text before the first '/'
    auto is = [&](std::initializer_list<const char*> parts) {
        // One part more than the pattern, for the empty text before the first slash:
        // "/v1/leaderboards/x" splits into 4 parts for a pattern of 3.
        if (p.size() != parts.size() + 1) return false;
        std::size_t i = 1;
        for (const char* part : parts) {
            // A pattern part starting with '{' matches anything, even an empty text, so the route
            // has to check that part itself, as board() and saveName() do.
            if (part[0] != '{' && p[i] != part) return false;
            ++i;
        }
        return true;
    };
    auto on = [&](verb m, std::initializer_list<const char*> parts, const char* name) {
        if (method != m || !is(parts)) return false;
        c.route = std::string(http::to_string(m)) + " " + name;
        return true;
    };
    auto authenticate = [&] {
        const auto field = c.request[http::field::authorization];
        const std::string_view header(field.data(), field.size());
        const std::string_view prefix = "Bearer ";
        // The min keeps substr from throwing when the header is missing or shorter than the
        // prefix; the token is then empty and refused below.
        const std::string_view token = header.substr(std::min(header.size(), prefix.size()));
        if (header.substr(0, prefix.size()) != prefix || token.size() != 64 ||
            !std::all_of(token.begin(), token.end(), [](char ch) { return std::isxdigit(static_cast<unsigned char>(ch)); }))
            throw Refusal{http::status::unauthorized, "unauthorized", "Sign in first (Authorization: Bearer <token>)."};
        c.tokenHash = Secrets::TokenHash(std::string(token));
        // Taken before the query, so a client over its limit costs no database work. Unknown
        // tokens are limited too, since the key is the hash of whatever was sent.
        if (const int wait = perToken_.Take("t:" + c.tokenHash))
            throw Refusal{http::status::too_many_requests, "rate_limited", "Too many requests from this player.",
                          {{"retryAfter", wait}}};
        // Usually the first statement of the request, so it opens the transaction the rest of the
        // route goes on using.
        Rows rows = Tx(c, pool_).Run("token_player", {Param::Binary(c.tokenHash)});
        if (rows.Count() == 0)
            throw Refusal{http::status::unauthorized, "unauthorized", "This device is not signed in (unknown token)."};
        c.playerId = rows.Text(0, 0);
        c.playerName = rows.Text(0, 1);
        c.consent = rows.Bool(0, 2);
    };
    auto board = [&]() -> const std::string& {
        // Index 3 exists only once a pattern with at least three parts has matched, so call this
        // after on(). The returned reference points into the Context's path.
        const std::string& name = p[3];
        if (std::find(std::begin(BOARDS), std::end(BOARDS), name) == std::end(BOARDS))
            throw Refusal{http::status::not_found, "unknown_board", "There is no leaderboard of that name."};
        return name;
    };
    auto saveName = [&]() -> const std::string& {
        if (!IdText(p[3], 64))
            throw Refusal{http::status::bad_request, "bad_save_name",
                          "A saved game's name is 1 to 64 letters, digits, '-' or '_'."};
        return p[3];
    };

    // -- Service ------------------------------------------------------------
    if (on(verb::get, {"healthz"}, "/healthz")) {
        // Goes through the same pool and transaction as the other routes, so an unreachable
        // database shows up here as Handle's 503.
        Tx(c, pool_).Run("health");
        return Answer(http::status::ok, {{"status", "ok"}});
    }
    if (on(verb::get, {"metrics"}, "/metrics")) {
        Response r{http::status::ok, 11};
        r.set(http::field::content_type, "text/plain; version=0.0.4");
        // Touches no database, so the figures can still be read while the database is down.
        r.body() = metrics_.Text(pool_.Size(), pool_.InUse());
        return r;
    }

    // -- Players and devices -------------------------------------------------
    if (on(verb::post, {"v1", "players"}, "/v1/players")) {
        const json body = ParseBody(c.request);
        const std::string name = Field(body, "name", json::value_t::string).get<std::string>();
        // An empty text from Problem means the name is acceptable; otherwise the text itself is
        // the message sent to the client.
        if (const std::string problem = gameservices::PlayerProfile::Problem(name); !problem.empty())
            throw Refusal{http::status::bad_request, "bad_name", problem};
        const std::string id = Secrets::RandomHex(12);
        Transaction& tx = Tx(c, pool_);
        tx.Run("player_insert", {id, name, SqlTime(c.now)});
        // The token row refers to the player, so the player goes in first. Both are in one
        // transaction, so no player is left without a token if the second insert fails.
        return Answer(http::status::created, PlayerAnswer(id, name, NewToken(tx, id, c.now)));
    }
    if (on(verb::post, {"v1", "devices"}, "/v1/devices")) {
        const json body = ParseBody(c.request);
        const std::string code = Field(body, "code", json::value_t::string).get<std::string>();
        if (code.size() != 8 || code.find_first_not_of(Secrets::LINK_ALPHABET) != std::string::npos)
            throw Refusal{http::status::bad_request, "bad_code", "A link code is 8 letters and digits."};
        Transaction& tx = Tx(c, pool_);
        Rows taken = tx.Run("link_take", {code, SqlTime(c.now)});
        if (taken.Count() == 0) {
            // Looks again only to choose the answer: a code that is known but not takeable gives
            // 410, an unknown one 404. An expired code that link_sweep has already deleted gives
            // 404 as well.
            if (tx.Run("link_known", {code}).Count() > 0)
                throw Refusal{http::status::gone, "code_used_or_expired",
                              "This link code was used already or is older than 10 minutes."};
            throw Refusal{http::status::not_found, "unknown_code", "There is no such link code."};
        }
        const std::string id = taken.Text(0, 0);
        return Answer(http::status::created, PlayerAnswer(id, taken.Text(0, 1), NewToken(tx, id, c.now)));
    }
    if (on(verb::delete_, {"v1", "devices", "current"}, "/v1/devices/current")) {
        authenticate();
        Tx(c, pool_).Run("token_delete", {Param::Binary(c.tokenHash)});
        return Response{http::status::no_content, 11};
    }
    if (on(verb::get, {"v1", "players", "me"}, "/v1/players/me")) {
        authenticate();
        json answer = PlayerAnswer(c.playerId, c.playerName, {});
        answer["analyticsConsent"] = c.consent;
        return Answer(http::status::ok, answer);
    }
    if (on(verb::delete_, {"v1", "players", "me"}, "/v1/players/me")) {
        authenticate();
        // Every table refers to the player with ON DELETE CASCADE.
        Tx(c, pool_).Run("player_delete", {c.playerId});
        return Response{http::status::no_content, 11};
    }
    if (on(verb::post, {"v1", "players", "me", "link-codes"}, "/v1/players/me/link-codes")) {
        authenticate();
        Transaction& tx = Tx(c, pool_);
        // Clears the expired codes of all players, not just this one's, each time somebody asks
        // for a new code.
        tx.Run("link_sweep", {SqlTime(c.now)});
        const std::string code = Secrets::LinkCode();
        // The end is exclusive: link_take wants expires_at later than now, so at exactly this
        // instant the code no longer works.
        const TimePoint expires = c.now + LINK_CODE_LIFETIME;
        tx.Run("link_insert", {code, c.playerId, SqlTime(expires)});
        return Answer(http::status::created, {{"code", code}, {"expiresAt", IsoTime(expires)}});
    }

    // -- Leaderboards --------------------------------------------------------
    if (on(verb::post, {"v1", "leaderboards", "{board}", "reports"}, "/v1/leaderboards/{board}/reports")) {
        const std::string& name = board();
        const json body = ParseBody(c.request);
        authenticate();
        const std::string reportId = Field(body, "reportId", json::value_t::string).get<std::string>();
        if (!IdText(reportId, 64))
            throw Refusal{http::status::bad_request, "bad_field",
                          "\"reportId\" is 1 to 64 letters, digits, '-' or '_'."};
        // Value and pickups must be whole numbers, while meters and runSeconds may be written with
        // or without a fraction.
        RunReport run{name, WholeNumber(Field(body, "value", json::value_t::number_integer)),
                      Field(body, "meters", json::value_t::number_float).get<double>(),
                      WholeNumber(Field(body, "pickups", json::value_t::number_integer)),
                      Field(body, "runSeconds", json::value_t::number_float).get<double>()};
        // An empty reason means the run may count. A refused one is tallied by its reason before
        // the throw and writes nothing to the database.
        if (const std::string reason = check_.Refusal(run); !reason.empty()) {
            metrics_.RefusedReport(reason);
            throw Refusal{http::status::unprocessable_entity, "implausible", "This run cannot count.",
                          {{"reason", reason}}};
        }
        Transaction& tx = Tx(c, pool_);
        std::vector<Param> row{c.playerId, name, reportId, run.value, run.meters, run.pickups, run.runSeconds,
                               SqlTime(c.now)};
        // Appends the three period starts as $9 to $11, after the eight values above. All come
        // from c.now, the same time that is stored as reported_at.
        for (const char* period : PERIODS) row.emplace_back(SqlTime(*PeriodStart(period, c.now)));
        // 0 means the id was there already, and the statement has then changed neither the report
        // nor the bests.
        if (tx.Run("report_count", row).Int(0, 0) == 0) {
            Rows earlier = tx.Run("report_find", {c.playerId, name, reportId});
            // A retried report counts once; the same id for another run is refused.
            if (earlier.Int(0, 0) == run.value && earlier.Real(0, 1) == run.meters && earlier.Int(0, 2) == run.pickups &&
                earlier.Real(0, 3) == run.runSeconds)
                return Answer(http::status::ok, {{"counted", false}, {"duplicate", true}});
            throw Refusal{http::status::conflict, "report_id_reused", "This report id belongs to another run."};
        }
        return Answer(http::status::created, {{"counted", true}});
    }
    if (on(verb::get, {"v1", "leaderboards", "{board}"}, "/v1/leaderboards/{board}")) {
        const std::string& name = board();
        const std::string period = QueryValue(c.query, "period").value_or("all");
        // Checked before signing in, like the two numbers below. "all" starts at the clock's
        // epoch, so its periodStart reads 1970-01-01T00:00:00Z.
        const auto start = PeriodStart(period, c.now);
        if (!start) throw Refusal{http::status::bad_request, "bad_query", "period is all, week or day."};
        const long long top = QueryNumber(c.query, "top", 20, 1, 100);
        const long long around = QueryNumber(c.query, "around", 2, 0, 25);
        authenticate();
        Transaction& tx = Tx(c, pool_);
        const std::string startText = SqlTime(*start);
        json answer{{"board", name}, {"period", period}, {"periodStart", IsoTime(*start)},
                    {"top", BoardRows(tx.Run("board_top", {name, period, startText, top}), 1, 1)},
                    {"me", nullptr}, {"around", json::array()}};
        // Without a best in this period the answer keeps "me" as null and "around" as an empty
        // list.
        Rows mine = tx.Run("board_mine", {name, period, startText, c.playerId});
        if (mine.Count() > 0) {
            const std::vector<Param> key{name, period, startText, mine.Int(0, 0), mine.Text(0, 1), c.playerId};
            // board_rank counts the rows strictly ahead in the board's order, so 4 ahead makes
            // rank 5. Equal values still get different ranks, settled by the earlier reached_at
            // and then by the player id.
            const long long rank = tx.Run("board_rank", key).Int(0, 0) + 1;
            answer["me"] = {{"rank", rank}, {"playerId", c.playerId}, {"name", c.playerName}, {"value", mine.Int(0, 0)}};
            std::vector<Param> near = key;
            near.emplace_back(around);
            // The rows above come nearest first, so the limit keeps the closest ones. For rank 5
            // and around 2 they are ranks 4 and 3, turned round to 3, 4; then come the player's 5
            // and the 6 and 7 from below. With around 0 the list is the player's row alone.
            json above = BoardRows(tx.Run("board_above", near), rank - 1, -1);
            std::reverse(above.begin(), above.end());
            json rows = above;
            rows.push_back(answer["me"]);
            for (auto& row : BoardRows(tx.Run("board_below", near), rank + 1, 1)) rows.push_back(row);
            answer["around"] = rows;
        }
        return Answer(http::status::ok, answer);
    }

    // -- Saved games -------------------------------------------------------------
    if (on(verb::get, {"v1", "saves", "{name}"}, "/v1/saves/{name}")) {
        const std::string& name = saveName();
        authenticate();
        // Takes the highest version; earlier ones that are still kept appear only in the versions
        // list, without their data.
        Rows rows = Tx(c, pool_).Run("save_latest", {c.playerId, name});
        if (rows.Count() == 0) throw Refusal{http::status::not_found, "no_save", "There is no saved game of that name."};
        return SaveCopy(rows, http::status::ok);
    }
    if (on(verb::get, {"v1", "saves", "{name}", "versions"}, "/v1/saves/{name}/versions")) {
        const std::string& name = saveName();
        authenticate();
        Rows rows = Tx(c, pool_).Run("save_versions", {c.playerId, name});
        json list = json::array();
        for (int i = 0; i < rows.Count(); ++i)
            list.push_back({{"version", rows.Int(i, 0)}, {"playedMs", rows.Int(i, 1)}, {"device", rows.Text(i, 2)},
                            {"savedAt", rows.Text(i, 3)}, {"size", rows.Int(i, 4)}});
        return Answer(http::status::ok, {{"name", name}, {"versions", list}});
    }
    if (on(verb::put, {"v1", "saves", "{name}"}, "/v1/saves/{name}")) {
        const std::string& name = saveName();
        authenticate();
        std::string expected(c.request[http::field::if_match]);
        // Accepts 7 as well as "7" in quotes. The length test keeps a lone quote from counting as
        // both the first and the last one.
        if (expected.size() >= 2 && expected.front() == '"' && expected.back() == '"')
            expected = expected.substr(1, expected.size() - 2);
        // A missing header arrives here as an empty text and gets 428, so a client cannot
        // overwrite a save without naming its version. Eighteen digits always fit a long long,
        // which keeps the std::stoll below from throwing.
        if (expected.empty() || expected.size() > 18 || !std::all_of(expected.begin(), expected.end(), ::isdigit))
            throw Refusal{http::status::precondition_required, "if_match_required",
                          "A write names the version it replaces (If-Match: <version>, 0 for the first)."};
        const std::string playedText(c.request["X-Save-Played-Ms"]);
        const std::string device(c.request["X-Save-Device"]);
        // Both headers may be missing: the time then counts as 0 and the device as an empty text.
        // The device must be printable because SaveCopy sends it back as a response header.
        if ((!playedText.empty() && (playedText.size() > 15 ||
                                     !std::all_of(playedText.begin(), playedText.end(), ::isdigit))) ||
            device.size() > 64 || !Printable(device))
            throw Refusal{http::status::bad_request, "bad_metadata",
                          "X-Save-Played-Ms is a whole number of milliseconds; X-Save-Device at most 64 printable characters."};
        Transaction& tx = Tx(c, pool_);
        // Must come before the version is read: it makes writes to one player's save of this name
        // take turns from the check to the end of the transaction. An advisory lock also covers
        // the first write, when there is no row to lock yet.
        tx.Run("save_lock", {c.playerId, name});
        Rows latest = tx.Run("save_latest", {c.playerId, name});
        const long long current = latest.Count() > 0 ? latest.Int(0, 0) : 0;
        if (std::stoll(expected) != current) {
            if (latest.Count() == 0)
                throw Refusal{http::status::precondition_failed, "stale_version",
                              "There is no saved game yet: write it with If-Match: 0.", {{"version", 0}}};
            // Sends the current save along with the 412, so the client can compare or merge
            // without another request.
            return SaveCopy(latest, http::status::precondition_failed);
        }
        const long long version = current + 1;
        tx.Run("save_insert", {c.playerId, name, version, Param::Binary(c.request.body()),
                               playedText.empty() ? 0LL : std::stoll(playedText), device, SqlTime(c.now)});
        // Deletes by number: if 5 were kept, writing version 8 would remove 3 and below and leave
        // 4 to 8. For the first few versions the bound is 0 or less and nothing goes.
        tx.Run("save_prune", {c.playerId, name, version - SAVE_VERSIONS_KEPT});
        Response r = Answer(http::status::ok, {{"version", version}});
        r.set(http::field::etag, "\"" + std::to_string(version) + "\"");
        return r;
    }

    // -- Analytics -----------------------------------------------------------------
    if (on(verb::put, {"v1", "analytics", "consent"}, "/v1/analytics/consent")) {
        const json body = ParseBody(c.request);
        const bool granted = Field(body, "granted", json::value_t::boolean).get<bool>();
        authenticate();
        Transaction& tx = Tx(c, pool_);
        tx.Run("consent_set", {c.playerId, granted});
        // Withdrawing consent also deletes the events stored so far, in the same transaction as
        // the flag, so one cannot take effect without the other.
        if (!granted) tx.Run("events_delete", {c.playerId});

        return Answer(http::status::ok, {{"granted", granted}});
    }
    if (on(verb::post, {"v1", "analytics", "events"}, "/v1/analytics/events")) {
        const json body = ParseBody(c.request);
        const json& events = Field(body, "events", json::value_t::array);
        // The size is tested first, so an overlong list is refused without looking at its items.
        // An empty list is allowed and stores 0 events.
        if (events.size() > 1000 || !std::all_of(events.begin(), events.end(), [](const json& e) { return e.is_object(); }))
            throw Refusal{http::status::bad_request, "bad_field", "\"events\" is a list of at most 1000 objects."};
        authenticate();
        if (!c.consent)
            throw Refusal{http::status::forbidden, "no_consent", "This player has not agreed to analytics."};
        // The whole list goes over as one JSON text and the database splits it into a row per
        // event, so it takes one statement however many there are.
        Tx(c, pool_).Run("events_insert", {c.playerId, SqlTime(c.now), events.dump()});
        return Answer(http::status::ok, {{"stored", events.size()}});
    }

    // Reached only when no route above took the request. is() is used instead of on(), so the
    // reported route stays "(unknown)" here.
    if (is({"v1", "leaderboards", "{board}"}) || is({"v1", "leaderboards", "{board}", "reports"}) ||
        is({"v1", "saves", "{name}"}) || is({"v1", "players", "me"}) || is({"v1", "players"}))
        throw Refusal{http::status::method_not_allowed, "method_not_allowed", "This address does not take that method."};
    throw Refusal{http::status::not_found, "not_found", "There is nothing at this address."};
}

}  // namespace wl::server
