/*
 * Brings a PostgreSQL database to the newest numbered schema, or tells why it is not there.
 * Migrate and Problem each open a connection of their own and learn the current version through
 * VersionOf. Migrate then runs the missing entries of the list and records each one in
 * schema_migrations, while Problem only compares numbers.
 */
#include "server/Schema.h"

#include <vector>

#include "server/Database.h"

namespace wl::server {
namespace {

// Migrations are never edited once shipped: a change is a new one at the end.
const std::vector<const char*>& Migrations() {
    // An entry's place is its number: index 0 is version 1, and Latest is the list's size.
    // Inserting or removing one in the middle would shift the numbers that databases have already
    // recorded.
    static const std::vector<const char*> list = {
        // 1: players and their devices, boards, saved games, analytics.
        R"sql(
CREATE TABLE players (
    id text PRIMARY KEY,
    name text NOT NULL,
    created_at timestamptz NOT NULL,
    analytics_consent boolean NOT NULL DEFAULT false
);
CREATE TABLE tokens (
    hash bytea PRIMARY KEY,
    player_id text NOT NULL REFERENCES players(id) ON DELETE CASCADE,
    created_at timestamptz NOT NULL
);
CREATE INDEX tokens_player ON tokens(player_id);
CREATE TABLE link_codes (
    code text PRIMARY KEY,
    player_id text NOT NULL REFERENCES players(id) ON DELETE CASCADE,
    expires_at timestamptz NOT NULL,
    used boolean NOT NULL DEFAULT false
);
CREATE TABLE reports (
    player_id text NOT NULL REFERENCES players(id) ON DELETE CASCADE,
    board text NOT NULL,
    report_id text NOT NULL,
    value bigint NOT NULL,
    meters double precision NOT NULL,
    pickups bigint NOT NULL,
    run_seconds double precision NOT NULL,
    reported_at timestamptz NOT NULL,
    PRIMARY KEY (player_id, board, report_id)
);
-- Each player's best per board and period ('all', 'week', 'day' and the
-- period's first instant), so a board read never scans the reports.
CREATE TABLE bests (
    board text NOT NULL,
    period text NOT NULL,
    period_start timestamptz NOT NULL,
    player_id text NOT NULL REFERENCES players(id) ON DELETE CASCADE,
    value bigint NOT NULL,
    reached_at timestamptz NOT NULL,
    PRIMARY KEY (board, period, period_start, player_id)
);
-- The board's order (higher value first, then who reached it first) as one
-- ascending key, so ranks and neighbours are range scans of this index.
CREATE INDEX bests_rank ON bests(board, period, period_start, (-value), reached_at, player_id);
CREATE INDEX bests_player ON bests(player_id);
CREATE TABLE saves (
    player_id text NOT NULL REFERENCES players(id) ON DELETE CASCADE,
    name text NOT NULL,
    version bigint NOT NULL,
    data bytea NOT NULL,
    played_ms bigint NOT NULL,
    device text NOT NULL,
    saved_at timestamptz NOT NULL,
    PRIMARY KEY (player_id, name, version)
);
CREATE TABLE events (
    id bigserial PRIMARY KEY,
    player_id text NOT NULL REFERENCES players(id) ON DELETE CASCADE,
    received_at timestamptz NOT NULL,
    body jsonb NOT NULL
);
CREATE INDEX events_player ON events(player_id);
)sql",
    };
    return list;
}

// Schema work runs before the tables are sure to exist, so its connections are given an empty
// statement list.
const std::vector<Statement> NO_STATEMENTS;

}  // namespace

int Schema::Latest() { return static_cast<int>(Migrations().size()); }

namespace {
// -1 when the database has no migrations table yet.
int VersionOf(Connection& connection) {
    // Queries go through the caller's connection, so inside Migrate they see the table created
    // earlier in the same uncommitted transaction.
    auto single = [&](const char* sql) {
        PGresult* r = PQexec(connection.Raw(), sql);
        if (PQresultStatus(r) != PGRES_TUPLES_OK) connection.Fail(r);
        return Rows(r);
    };
    // to_regclass answers NULL for a missing table where selecting from it would be an error, so
    // this has to be asked before the next query.
    if (single("SELECT to_regclass('schema_migrations') IS NULL").Bool(0, 0)) return -1;
    // max() over an empty table is NULL; coalesce turns that into 0, and the first migration to
    // run is then 1.
    return static_cast<int>(single("SELECT coalesce(max(version), 0) FROM schema_migrations").Int(0, 0));
}
}  // namespace

int Schema::Migrate(const std::string& conninfo) {
    Connection connection(conninfo, NO_STATEMENTS);
    // PostgreSQL rolls back table creation as well, so an exception anywhere before Commit leaves
    // the database as it was, without half a migration.
    Transaction tx(connection);
    tx.Exec("CREATE TABLE IF NOT EXISTS schema_migrations (version integer PRIMARY KEY, applied_at timestamptz NOT NULL DEFAULT now())");
    // Two migrating servers take turns.
    tx.Exec("LOCK TABLE schema_migrations IN EXCLUSIVE MODE");
    // Read only once the lock is held. Read earlier, two servers could both see the old version
    // and both try to create the same tables. The table exists by now, so -1 cannot come back
    // here.
    const int current = VersionOf(connection);
    if (current > Latest())
        throw std::runtime_error("the database's schema (" + std::to_string(current) +
                                 ") is newer than this server knows (" + std::to_string(Latest()) + ")");
    // From version 0 with one migration known, this runs v = 1, which is entry 0. On a database
    // that is already up to date the loop does nothing and the commit changes no version.
    for (int v = current + 1; v <= Latest(); ++v) {
        tx.Exec(Migrations()[static_cast<std::size_t>(v - 1)]);
        tx.Exec("INSERT INTO schema_migrations(version) VALUES (" + std::to_string(v) + ")");
    }
    tx.Commit();
    return Latest();
}

// Takes no lock and changes nothing, so it can run at each start. Only an exact match with Latest
// gives the empty answer.
std::string Schema::Problem(const std::string& conninfo) {
    Connection connection(conninfo, NO_STATEMENTS);
    const int current = VersionOf(connection);
    // A migrations table that exists but holds no rows gives 0, not -1, and gets the "older"
    // message below.
    if (current < 0) return "the database has no schema yet: run `wakeline-server migrate` first";
    if (current < Latest())
        return "the database's schema (" + std::to_string(current) + ") is older than this server's (" +
               std::to_string(Latest()) + "): run `wakeline-server migrate`";
    if (current > Latest())
        return "the database's schema (" + std::to_string(current) + ") is newer than this server knows (" +
               std::to_string(Latest()) + ")";
    return {};
}

}  // namespace wl::server
