// Load on a running wakeline-server over loopback: score reports from many
// simulated players on keep-alive connections (reports per second and their
// latency), then board reads (top 20 and the rows around the player) over a
// board filled with many stored scores.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <libpq-fe.h>
#include <nlohmann/json.hpp>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using Clock = std::chrono::steady_clock;

namespace {

// Each thread owns one blocking Client, so a connection never has more than one request in flight
// and the rate reached depends on how fast the server answers. Players are created first because
// both phases pick their bearer tokens from the shared vector, which is only read once the
// creating threads have joined. A phase gives each connection its own latency list and merges the
// lists after the join. The board phase runs only with a database to fill, and the idle-connection
// mode prints its memory reading and exits before any player is made.
class Client {
public:
    explicit Client(unsigned short port) : stream_(io_) {
        stream_.connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
        stream_.socket().set_option(asio::ip::tcp::no_delay(true));
    }
    // Blocks until the whole response is read; a network error is thrown, not returned, while an
    // HTTP error status comes back as an ordinary response.
    http::response<http::string_body> Send(http::verb method, const std::string& target, const std::string& body,
                                           const std::string& token) {
        http::request<http::string_body> request{method, target, 11};
        request.set(http::field::host, "127.0.0.1");
        if (!token.empty()) request.set(http::field::authorization, "Bearer " + token);
        request.body() = body;
        // Sets the content length from the body, so it has to follow the body assignment.
        request.prepare_payload();
        http::write(stream_, request);
        http::response<http::string_body> response;
        http::read(stream_, buffer_, response);
        return response;
    }

private:
    // Declared before the stream, which is constructed from it and must be destroyed first.
    asio::io_context io_;
    beast::tcp_stream stream_;
    // Kept between calls because a read may take in bytes past the end of one response, and the
    // next read on this connection has to start with them.
    beast::flat_buffer buffer_;
};

// Sorts the caller's vector in place. The index is p times the size, capped at the last element:
// with 200 values, 0.5 reads index 100 and 1.0 would give 200, so it reads 199.
double Percentile(std::vector<double>& v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

// A failed statement is only printed, and the caller carries on with the next one.
void Exec(PGconn* conn, const std::string& sql) {
    PGresult* r = PQexec(conn, sql.c_str());
    if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK)
        std::fprintf(stderr, "bench: %s\n", PQresultErrorMessage(r));
    PQclear(r);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Load on a running wakeline-server"};
    std::vector<unsigned short> ports{8080};
    int players = 10000, connections = 32;
    double seconds = 10;
    long long storedScores = 1000000;
    std::string db;
    app.add_option("--port", ports, "The server's port on 127.0.0.1; several spread the connections over servers");
    app.add_option("--players", players, "Simulated players")->capture_default_str();
    app.add_option("--connections", connections, "Concurrent keep-alive connections")->capture_default_str();
    app.add_option("--seconds", seconds, "Length of each phase")->capture_default_str();
    app.add_option("--db", db, "The server's database, to fill a board with --stored scores (board phase skipped without)");
    app.add_option("--stored", storedScores, "Scores stored on the filled board")->capture_default_str();
    int idle = 0;
    app.add_option("--idle-connections", idle, "Open this many idle connections and read the server's memory");
    CLI11_PARSE(app, argc, argv);
    // Player creation, the memory reading and the single Distance reports use the first port only;
    // the phases spread over all ports, so every server listed has to accept tokens issued through
    // the first.
    const unsigned short port = ports.front();

    auto residentMb = [&] {
        Client client(port);
        const std::string text = client.Send(http::verb::get, "/metrics", "", "").body();
        // The leading newline matches the sample at the start of a line, not the metric's name
        // inside a comment line. The pattern is 31 characters long, which is the offset to the
        // number; without a match the result is -1.
        const std::size_t at = text.find("\nprocess_resident_memory_bytes ");
        return at == std::string::npos ? -1.0 : std::atof(text.c_str() + at + 31) / (1024.0 * 1024.0);
    };
    if (idle > 0) {
        const double before = residentMb();
        asio::io_context io;
        // Holds the connections open through the second reading, and is declared after the
        // io_context its sockets depend on.
        std::vector<asio::ip::tcp::socket> sockets;
        for (int i = 0; i < idle; ++i) {
            sockets.emplace_back(io);
            sockets.back().connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        std::printf("server memory: %.1f MB, %.1f MB with %d open connections\n", before, residentMb(), idle);
        return 0;
    }

    // Players, created over the API.
    std::vector<std::string> tokens(static_cast<std::size_t>(players));
    {
        std::atomic<int> next{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([&] {
                Client client(port);
                // The atomic increment hands each index to exactly one thread, so every token slot
                // has a single writer and needs no lock.
                for (int i; (i = next++) < players;) {
                    auto r = client.Send(http::verb::post, "/v1/players",
                                         nlohmann::json{{"name", "Load" + std::to_string(i)}}.dump(), "");
                    tokens[static_cast<std::size_t>(i)] = nlohmann::json::parse(r.body()).value("token", "");
                }
            });
        for (auto& t : threads) t.join();
    }

    // All connections call the same request object at once, so it may only read what it shares.
    // The deadline is checked before each request, and one already begun runs to its end and is
    // counted.
    auto phase = [&](const char* name, auto request) {
        std::vector<std::vector<double>> latencies(static_cast<std::size_t>(connections));
        std::atomic<long long> failures{0};
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        std::vector<std::thread> threads;
        for (int c = 0; c < connections; ++c)
            threads.emplace_back([&, c] {
                // Connections take the ports in turn: with two ports, connection 5 uses the
                // second.
                Client client(ports[static_cast<std::size_t>(c) % ports.size()]);
                for (long long n = 0; Clock::now() < end; ++n) {
                    const auto start = Clock::now();
                    const unsigned status = request(client, c, n);
                    latencies[static_cast<std::size_t>(c)].push_back(
                        std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                    // A failed request still keeps its latency, so it counts in the rate and the
                    // percentiles too.
                    if (status >= 300) ++failures;
                }
            });
        for (auto& t : threads) t.join();
        std::vector<double> all;
        for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
        const double count = static_cast<double>(all.size());
        std::printf("%-40s %9.0f /s  p50 %6.2f ms  p99 %6.2f ms  (%lld failed of %.0f)\n", name, count / seconds,
                    Percentile(all, 0.5), Percentile(all, 0.99), failures.load(), count);
    };

    phase("score reports", [&](Client& client, int c, long long n) {
        // Steps through the players by the number of connections, so connections on the same n use
        // different players while there are at least as many players. With 32 connections and
        // 10000 players, c 3 and n 2 give player 67, and n 313 wraps to 19.
        const std::string& token = tokens[static_cast<std::size_t>((c + n * connections) % players)];
        // Stays within 100 to 999: c 3 and n 200 give 1403 % 900 = 503, so 603 meters and a value
        // of 623.
        const long long meters = 100 + (n * 7 + c) % 900;
        const std::string body = nlohmann::json{{"reportId", "c" + std::to_string(c) + "-" + std::to_string(n)},
                                                {"value", meters + 20}, {"meters", meters}, {"pickups", 10},
                                                {"runSeconds", 600}}
                                     .dump();
        return client.Send(http::verb::post, "/v1/leaderboards/Score/reports", body, token).result_int();
    });

    if (!db.empty()) {
        PGconn* conn = PQconnectdb(db.c_str());
        if (PQstatus(conn) != CONNECTION_OK) {
            std::fprintf(stderr, "bench: %s", PQerrorMessage(conn));
            return 1;
        }
        // Filled behind the server's back: one player per stored score on the all-time Distance board.
        const std::string n = std::to_string(storedScores);
        Exec(conn, "INSERT INTO players(id, name, created_at) SELECT 'fill' || g, 'Fill' || g, now() "
                   "FROM generate_series(1, " + n + ") g ON CONFLICT DO NOTHING");
        // 7919 shares no factor with 1000000, so the first million rows get distinct, scattered
        // values: g 1 gives 7919 and g 127 gives 5713. The bigint cast matters because the product
        // passes the 32-bit range after about 271000 rows.
        Exec(conn, "INSERT INTO bests(board, period, period_start, player_id, value, reached_at) "
                   "SELECT 'Distance', 'all', 'epoch', 'fill' || g, (g::bigint * 7919) % 1000000, now() "
                   "FROM generate_series(1, " + n + ") g ON CONFLICT DO NOTHING");
        // Refreshes the planner's statistics after the bulk insert, so the reads are not planned
        // from those of the board before filling.
        Exec(conn, "ANALYZE bests");
        PQfinish(conn);
        // The simulated players need a row of their own, somewhere in the middle.
        {
            Client client(port);
            for (int i = 0; i < std::min(players, connections * 4); ++i)
                client.Send(http::verb::post, "/v1/leaderboards/Distance/reports",
                            nlohmann::json{{"reportId", "mid"}, {"value", 1000}, {"meters", 1000.5}, {"pickups", 0},
                                           {"runSeconds", 600}}
                                .dump(),
                            tokens[static_cast<std::size_t>(i)]);
        }
        const std::string label = "top 20 + around, " + n + " scores";
        phase(label.c_str(), [&](Client& client, int c, long long nth) {
            // Uses the same bound as the loop that posted the Distance reports, so only players
            // who sent one are read: 128 with 32 connections, where c 3 and nth 5 give 163 % 128 =
            // 35.
            const std::string& token = tokens[static_cast<std::size_t>((c + nth * connections) % std::min(players, connections * 4))];
            return client.Send(http::verb::get, "/v1/leaderboards/Distance?top=20&around=2", "", token).result_int();
        });
    }
    return 0;
}
