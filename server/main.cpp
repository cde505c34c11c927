// wakeline-server: the game's online services (players, leaderboards, saved
// games, analytics) on PostgreSQL. `wakeline-server migrate` prepares the
// database; without a command it serves.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <CLI/CLI.hpp>
#include <boost/asio/ip/address.hpp>

#include "server/Api.h"
#include "server/HttpServer.h"
#include "server/Schema.h"

namespace {
// Goes up from the binary's own path: /opt/game/bin/server gives
// /opt/game/share/wakeline/assets/tuning.json. If the link cannot be read, `self` is empty and the
// result is a path relative to the working directory.
std::filesystem::path DefaultTuning() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return self.parent_path().parent_path() / "share" / "wakeline" / "assets" / "tuning.json";
}
}  // namespace

int main(int argc, char** argv) {
    using namespace wl::server;
    CLI::App app{"wakeline-server: the game's online services on PostgreSQL"};
    // A std::string must not be built from a null pointer, hence the test for an unset variable.
    // --db writes to the same string during parsing and so wins over the environment.
    std::string conninfo = std::getenv("WAKELINE_DB") ? std::getenv("WAKELINE_DB") : "";
    HttpOptions http;
    bool allowPlain = false;
    // Zero means "not given" and later becomes the thread count. The option's range check starts
    // at 1 and applies only to a value that is passed, so the two cannot be confused.
    std::size_t poolSize = 0;
    std::string tuning = DefaultTuning().string();
    Api::Limits limits;
    // Parsed as plain numbers, so that PositiveNumber can check them, and turned into durations
    // after parsing.
    long long readMs = 10000, writeMs = 10000;
    app.add_option("--db", conninfo, "PostgreSQL connection (libpq key=value or URI; default: $WAKELINE_DB)");
    app.add_option("--listen", http.address, "Address to listen on")->capture_default_str();
    app.add_option("--port", http.port, "Port to listen on (0: any free one)")->capture_default_str();
    app.add_flag("--allow-plain-http", allowPlain, "Serve plain HTTP on a non-loopback address (behind a TLS proxy)");
    app.add_option("--tls-cert", http.tlsCert, "TLS certificate chain (PEM)")->check(CLI::ExistingFile);
    app.add_option("--tls-key", http.tlsKey, "TLS private key (PEM)")->check(CLI::ExistingFile);
    app.add_option("--threads", http.threads, "Worker threads")->capture_default_str()->check(CLI::Range(1, 256));
    app.add_option("--pool", poolSize, "Database connections (default: one per thread)")->check(CLI::Range(1, 256));
    app.add_option("--max-connections", http.maxConnections, "Open connections at most")->capture_default_str();
    app.add_option("--read-timeout-ms", readMs, "Time limit of each read")->capture_default_str()->check(CLI::PositiveNumber);
    app.add_option("--write-timeout-ms", writeMs, "Time limit of each write")->capture_default_str()->check(CLI::PositiveNumber);
    app.add_option("--rate-per-address", limits.addressPerSecond, "Requests per second per client address")->capture_default_str()->check(CLI::PositiveNumber);
    app.add_option("--burst-per-address", limits.addressBurst, "Burst per client address")->capture_default_str()->check(CLI::PositiveNumber);
    app.add_option("--rate-per-token", limits.tokenPerSecond, "Requests per second per signed-in device")->capture_default_str()->check(CLI::PositiveNumber);
    app.add_option("--burst-per-token", limits.tokenBurst, "Burst per signed-in device")->capture_default_str()->check(CLI::PositiveNumber);
    app.add_option("--tuning", tuning, "The game's tuning file (for the top speed)")->capture_default_str();
    app.add_flag("--quiet", http.quiet, "No log line per request");
    std::vector<std::string> origins;
    app.add_option("--cors-origin", origins, "A web page origin allowed to call the server (repeatable), e.g. https://play.example");
    // The subcommand is not marked as required, so a command line without it is valid and goes on
    // to serve.
    CLI::App* migrate = app.add_subcommand("migrate", "Apply the missing schema migrations and exit");
    // This macro returns from main by itself on --help or a bad option, so nothing below runs with
    // half-parsed values.
    CLI11_PARSE(app, argc, argv);
    http.readTimeout = std::chrono::milliseconds(readMs);
    http.writeTimeout = std::chrono::milliseconds(writeMs);

    // Migrating and serving both need a database, so this comes before they part. Wrong usage
    // found here or below exits with 2, a failure while starting with 1.
    if (conninfo.empty()) {
        std::fprintf(stderr, "wakeline-server: name the database with --db or WAKELINE_DB\n");
        return 2;
    }
    try {
        // Handled before the TLS and address checks, so migrating needs neither a certificate nor
        // a usable listen address.
        if (migrate->parsed()) {
            std::fprintf(stderr, "wakeline-server: schema at version %d\n", Schema::Migrate(conninfo));
            return 0;
        }
        // True when exactly one of the two is given; both empty means plain HTTP.
        if (http.tlsCert.empty() != http.tlsKey.empty()) {
            std::fprintf(stderr, "wakeline-server: --tls-cert and --tls-key go together\n");
            return 2;
        }
        // make_address takes numeric addresses only: a name such as "localhost" throws and ends in
        // the catch below. With a certificate the first test fails and the address is not parsed
        // here.
        if (http.tlsCert.empty() && !boost::asio::ip::make_address(http.address).is_loopback() && !allowPlain) {
            std::fprintf(stderr,
                         "wakeline-server: plain HTTP is served on loopback only; give --tls-cert/--tls-key, or "
                         "--allow-plain-http behind a TLS proxy\n");
            return 2;
        }
        // Comes before the pool is built, so a server on the wrong schema stops before it listens.
        if (const std::string problem = Schema::Problem(conninfo); !problem.empty()) {
            std::fprintf(stderr, "wakeline-server: %s\n", problem.c_str());
            return 1;
        }
        const RunCheck check = RunCheck::FromTuning(tuning);
        // Locals are destroyed in reverse order, so the server goes before the api it was given,
        // and the api before the pool and metrics. Keep the declarations in this order.
        Metrics metrics;
        Pool pool(conninfo, poolSize ? poolSize : static_cast<std::size_t>(http.threads), Api::Statements());
        Api api(pool, check, metrics, limits);
        api.AllowOrigins(origins);

        // The threads inherit the blocked signals; only this one waits for them.
        sigset_t signals;
        sigemptyset(&signals);
        sigaddset(&signals, SIGINT);
        sigaddset(&signals, SIGTERM);
        // Has to precede Start: a thread left with SIGTERM unblocked could receive it, and the
        // default action would end the process without reaching Stop.
        pthread_sigmask(SIG_BLOCK, &signals, nullptr);
        HttpServer server(api, http);
        server.Start();
        // Asks the server for its port, since with --port 0 the option does not hold the one
        // actually in use.
        std::fprintf(stderr, "wakeline-server: listening on %s:%u (%s)\n", http.address.c_str(), server.Port(),
                     http.tlsCert.empty() ? "http" : "https");
        int signal = 0;
        // A blocked signal stays pending, so one that arrives during startup is not lost: sigwait
        // returns with it at once.
        sigwait(&signals, &signal);
        std::fprintf(stderr, "wakeline-server: stopping\n");
        // Runs as ordinary code on the main thread, not in a signal handler, so it is free to
        // lock, wait and join.
        server.Stop();
        return 0;
    } catch (const std::exception& e) {
        // Startup failures that throw end here as one line, such as an unreadable tuning file or a
        // database newer than this server during `migrate`.
        std::fprintf(stderr, "wakeline-server: %s\n", e.what());
        return 1;
    }
}
