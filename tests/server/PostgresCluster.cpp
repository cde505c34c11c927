/*
 * Drives initdb and pg_ctl through the shell, and libpq for SQL, to give tests their databases.
 * The constructor's steps depend on each other: the folder is made and handed over, initdb fills
 * it, the server starts, and only then can the template be created and migrated. After that
 * NewDatabase copies the template, and Stop and Start take the same data folder down and up again.
 * Setup and query failures are thrown as runtime_error, while the destructor ignores them.
 */
#include "PostgresCluster.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "server/Schema.h"

namespace wl::test {
namespace {
const char* BIN = "/usr/lib/postgresql/15/bin";
const char* DB_USER = "wakeline-db";

// Runs a shell command as the cluster's owner.
void Run(const std::string& command) {
    // Redirections in the command are opened by the calling shell, so as root they are made by
    // root and not by the database user.
    const std::string line = (::geteuid() == 0 ? std::string("runuser -u ") + DB_USER + " -- " : std::string()) + command;
    if (std::system(line.c_str()) != 0) throw std::runtime_error("failed: " + line);
}
}  // namespace

PostgresCluster& PostgresCluster::Shared() {
    // If the constructor throws, the static stays unmade and the next call tries again.
    static PostgresCluster cluster;
    return cluster;
}

PostgresCluster::PostgresCluster() {
    // A short path: a Unix socket's path has a small limit.
    char pattern[] = "/tmp/wl-pg-XXXXXX";
    // mkdtemp writes the final name into the array and makes the folder accessible to its owner
    // only, which is why it must change hands below when running as root.
    if (!::mkdtemp(pattern)) throw std::runtime_error("no temp folder for the cluster");
    folder_ = pattern;
    if (::geteuid() == 0) {
        const std::string make = std::string("id -u ") + DB_USER + " >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin " + DB_USER;
        if (std::system(make.c_str()) != 0) throw std::runtime_error("cannot create the database user");
        if (std::system(("chown " + std::string(DB_USER) + " " + folder_).c_str()) != 0)
            throw std::runtime_error("cannot hand the cluster folder over");
    }
    // Trust authentication is why Conninfo needs no password, and its user is the one named here.
    Run(std::string(BIN) + "/initdb -D " + folder_ + "/data --auth=trust --username=wakeline -E UTF8 --no-sync >" +
        folder_ + "/initdb.log 2>&1");
    Start();
    Query("postgres", "CREATE DATABASE template_migrated");
    server::Schema::Migrate(Conninfo("template_migrated"));
}

PostgresCluster::~PostgresCluster() {
    // Run is not used because it throws, which a destructor must not do.
    std::string stop = std::string(BIN) + "/pg_ctl -D " + folder_ + "/data -m immediate -w stop >/dev/null 2>&1";
    if (::geteuid() == 0) stop = std::string("runuser -u ") + DB_USER + " -- " + stop;
    // The cluster is thrown away: how it stopped does not matter.
    const int stopped = std::system(stop.c_str());
    (void)stopped;
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

void PostgresCluster::Start() {
    // -w waits until the server is ready, so callers can connect at once. Turning off the syncing
    // trades crash safety for speed.
    Run(std::string(BIN) + "/pg_ctl -D " + folder_ + "/data -l " + folder_ +
        "/postgres.log -w -o \"-k " + folder_ +
        " -c listen_addresses='' -c fsync=off -c synchronous_commit=off -c full_page_writes=off\" start >/dev/null");
}

// Fast mode ends open sessions, such as those of a server's pool, instead of waiting for them, and
// keeps the data for the next Start.
void PostgresCluster::Stop() { Run(std::string(BIN) + "/pg_ctl -D " + folder_ + "/data -m fast -w stop >/dev/null"); }

std::string PostgresCluster::Conninfo(const std::string& database) const {
    // libpq takes a host that begins with a slash as the folder of a Unix socket.
    return "host=" + folder_ + " user=wakeline dbname=" + database;
}

std::string PostgresCluster::NewDatabase(bool migrated) {
    const std::string name = "test_" + std::to_string(++databases_);
    Query("postgres", "CREATE DATABASE " + name + (migrated ? " TEMPLATE template_migrated" : ""));
    return name;
}

std::string PostgresCluster::Query(const std::string& database, const std::string& sql) const {
    PGconn* conn = PQconnectdb(Conninfo(database).c_str());
    if (PQstatus(conn) != CONNECTION_OK) {
        std::string why = PQerrorMessage(conn);
        PQfinish(conn);
        throw std::runtime_error(why);
    }
    PGresult* r = PQexec(conn, sql.c_str());
    const ExecStatusType status = PQresultStatus(r);
    std::string value;
    if (status == PGRES_TUPLES_OK && PQntuples(r) > 0) value = PQgetvalue(r, 0, 0);
    // The message belongs to the result, so it is copied before PQclear. Both handles are released
    // before anything is thrown.
    std::string error = PQresultErrorMessage(r);
    PQclear(r);
    PQfinish(conn);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) throw std::runtime_error(sql + ": " + error);
    return value;
}

}  // namespace wl::test
