// The server under faults: a flood from one address, the database going
// away and coming back, and a database whose schema it does not know.
#include <cstdlib>
#include <cstdio>
#include <thread>
#include <csignal>
#include <filesystem>
#include <fstream>

#include <boost/asio/ip/tcp.hpp>

#include "ServerFixture.h"
#include "server/Schema.h"

namespace wl::test {
namespace {

// The tests share one PostgreSQL cluster but each has its own database. Those that need other
// limits or options call StartServer again, which replaces the server SetUp began.
class Faults : public ServerFixture {};

// Eight requests are sent against an address limit that lets five through. Each reply other than
// 201 overwrites refused, so the checks look at the last one. The row count proves that the
// refused requests never reached the table.
TEST_F(Faults, AFloodFromOneAddressGets429WithRetryAfterAndStoresNothing) {
    StartServer({1, 5, 1000, 1000});
    int created = 0;
    Reply refused;
    for (int i = 0; i < 8; ++i) {
        const Reply r = Send("POST", "/v1/players", R"({"name":"Flood"})");
        if (r.status == 201) ++created;
        else refused = r;
    }
    EXPECT_EQ(created, 5);
    EXPECT_EQ(refused.status, 429);
    // A missing header reads as "" and atoi turns that into 0, so this also fails when Retry-After
    // is absent.
    EXPECT_GE(std::atoi(refused.Header("Retry-After").c_str()), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM players"), 5);
}

// The address limits are set high, so a 429 here can only come from the token's limit of three.
// Creating the player sends no token and uses up none of the three. The last request comes from
// the same address with another token and still passes.
TEST_F(Faults, OneDeviceFloodingIsLimitedByItsToken) {
    StartServer({1000, 1000, 1, 3});
    const Device player = NewPlayer();
    std::vector<int> statuses;
    for (int i = 0; i < 5; ++i) statuses.push_back(Send("GET", "/v1/players/me", "", player.token).status);
    EXPECT_EQ(statuses, (std::vector<int>{200, 200, 200, 429, 429}));
    EXPECT_EQ(Send("GET", "/v1/players/me", "", NewPlayer("Other").token).status, 200);
}

TEST_F(Faults, WhileTheDatabaseIsDownRequestsGet503AndTheServerRecoversByItself) {
    PostgresCluster& cluster = PostgresCluster::Shared();
    const Device player = NewPlayer();
    // The pool's idle connection dies with the database unseen: the first
    // request after a restart still gets its answer.
    cluster.Stop();
    cluster.Start();
    EXPECT_EQ(Send("GET", "/v1/players/me", "", player.token).status, 200);

    // Both replies are collected while the database is down and judged only after it is up again,
    // because the cluster is shared with the other tests in this binary.
    cluster.Stop();
    const Reply down = Send("GET", "/v1/players/me", "", player.token);
    const Reply health = Send("GET", "/healthz");
    cluster.Start();
    EXPECT_EQ(down.status, 503) << down.body;
    EXPECT_EQ(down.Header("Retry-After"), "1");
    EXPECT_EQ(health.status, 503);
    // StartServer is not called in between: the same server and pool must find their way back to
    // the database.
    EXPECT_EQ(Send("GET", "/v1/players/me", "", player.token).status, 200);
    EXPECT_EQ(Send("GET", "/healthz").status, 200);
}

TEST_F(Faults, PastTheConnectionLimitANewConnectionIsClosedAndAnIdleOneTimesOut) {
    // Options are read when StartServer builds the HTTP server, so they must be set before that
    // call.
    options_.maxConnections = 2;
    options_.readTimeout = std::chrono::milliseconds(300);
    StartServer({1000, 1000, 1000, 1000});
    namespace asio = boost::asio;
    asio::io_context io;
    std::vector<asio::ip::tcp::socket> idle;
    for (int i = 0; i < 2; ++i) {
        idle.emplace_back(io);
        idle.back().connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), port_));
    }
    // A client's connect can return before the server has accepted the connection. The pause lets
    // the server count both before the third arrives.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Status 0 is what Send returns when it could not read an HTTP answer.
    EXPECT_EQ(Send("GET", "/healthz").status, 0) << "a third connection";
    // The idle ones send nothing: the read time-out closes them.
    char byte;
    boost::system::error_code ec;
    // This blocks until the server closes the connection, about 300 ms after it opened. An orderly
    // close shows up as eof.
    idle[0].read_some(asio::buffer(&byte, 1), ec);
    EXPECT_EQ(ec, asio::error::eof);
    // The second idle connection was opened just after the first, so it gets a moment to time out
    // as well before a new one is tried.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(Send("GET", "/healthz").status, 200);
}

// Origins are set on the running Api, without a restart. A listed page gets its own origin echoed
// on both the preflight and the real request. For an unlisted one the preflight is refused, and
// the real request is checked only for the absence of the header.
TEST_F(Faults, OnlyConfiguredPagesGetCorsHeadersAndPreflightAnswers) {
    api_->AllowOrigins({"https://play.example"});
    const Reply preflight = Send("OPTIONS", "/v1/saves/Saved_Game", "", "", {{"Origin", "https://play.example"}});
    EXPECT_EQ(preflight.status, 204);
    EXPECT_EQ(preflight.Header("Access-Control-Allow-Origin"), "https://play.example");
    EXPECT_NE(preflight.Header("Access-Control-Allow-Headers").find("If-Match"), std::string::npos);
    const Reply created = Send("POST", "/v1/players", R"({"name":"Web"})", "", {{"Origin", "https://play.example"}});
    EXPECT_EQ(created.Header("Access-Control-Allow-Origin"), "https://play.example");
    EXPECT_NE(created.Header("Access-Control-Expose-Headers").find("ETag"), std::string::npos);

    const Reply stranger = Send("OPTIONS", "/v1/players", "", "", {{"Origin", "https://other.example"}});
    EXPECT_EQ(stranger.status, 403);
    EXPECT_EQ(stranger.Header("Access-Control-Allow-Origin"), "");
    EXPECT_EQ(Send("POST", "/v1/players", R"({"name":"Other"})", "", {{"Origin", "https://other.example"}})
                  .Header("Access-Control-Allow-Origin"),
              "");
}

// Runs a shell command to its end and returns what it wrote to stdout and stderr together. The
// status is the exit code, or -1 when the command could not be started or was ended by a signal.
std::string Output(const std::string& command, int* status) {
    std::string text;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    char buffer[512];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
    const int code = pipe ? ::pclose(pipe) : -1;
    *status = WIFEXITED(code) ? WEXITSTATUS(code) : -1;
    return text;
}

TEST(ServerBinary, RefusesToStartOnASchemaItDoesNotKnow) {
    PostgresCluster& cluster = PostgresCluster::Shared();
    const std::string fresh = cluster.NewDatabase(false);
    const std::string newer = cluster.NewDatabase(true);
    // One version past the latest this build has stands in for a database migrated by a later
    // server.
    cluster.Query(newer, "INSERT INTO schema_migrations(version) VALUES (" + std::to_string(server::Schema::Latest() + 1) + ")");
    const std::string binary = WAKELINE_SERVER_BINARY;
    struct Case {
        std::string database;
        std::string says;
    };
    for (const Case& c : {Case{fresh, "no schema yet"}, Case{newer, "newer than this server knows"}}) {
        int status = 0;
        // Output waits for the process to end, so this relies on the server giving up by itself.
        // The quotes keep the connection text, which has spaces, as one argument.
        const std::string out = Output(binary + " --port 0 --db '" + cluster.Conninfo(c.database) + "'", &status);
        EXPECT_EQ(status, 1) << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << out;
    }
    int status = 0;
    // The same empty database that was refused above becomes usable through migrate, while the
    // newer one is refused by migrate too.
    Output(binary + " --db '" + cluster.Conninfo(fresh) + "' migrate", &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(server::Schema::Problem(cluster.Conninfo(fresh)), "");
    EXPECT_NE(Output(binary + " --db '" + cluster.Conninfo(newer) + "' migrate", &status).find("newer"), std::string::npos);
    EXPECT_EQ(status, 1);
}

// The binary on its own database, its log in a file, talked to over loopback.
class RunningBinary : public ServerFixture {
protected:
    // Replaces the base SetUp, so there is no server inside the test process and http_, api_ and
    // pool_ stay null. Send and Count still work, as they need only port_ and database_.
    void SetUp() override {
        database_ = PostgresCluster::Shared().NewDatabase(true);
        // The shell puts the server in the background and prints its process id, which is read
        // back below. Only stderr goes to the log file.
        const std::string command = std::string(WAKELINE_SERVER_BINARY) + " --port 0 --threads 2 --db '" +
                                    PostgresCluster::Shared().Conninfo(database_) + "' 2>" + log_.string() +
                                    " & echo $!";
        FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_TRUE(pipe);
        ASSERT_EQ(std::fscanf(pipe, "%d", &pid_), 1);
        ::pclose(pipe);
        // Port 0 lets the system choose, so the real port is learned from the log. A hundred tries
        // 50 ms apart allow about five seconds.
        for (int i = 0; i < 100 && port_ == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const std::string text = Log();
            const std::size_t at = text.find("listening on 127.0.0.1:");
            // The searched text is 23 characters long, so the number starts right after its colon.
            if (at != std::string::npos) port_ = static_cast<unsigned short>(std::atoi(text.c_str() + at + 23));
        }
        ASSERT_NE(port_, 0) << Log();
    }
    void TearDown() override {
        // This runs even when SetUp failed. The check matters because kill with process id 0 would
        // signal the test's own process group.
        if (pid_ > 0) ::kill(pid_, SIGKILL);
    }
    std::string Log() const {
        std::ifstream in(log_);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Asks the server to stop and waits until it has.
    bool Terminate() {
        ::kill(pid_, SIGTERM);
        // Signal 0 delivers nothing and only tells whether the process still exists. The loop
        // waits about two seconds at most.
        for (int i = 0; i < 100; ++i) {
            if (::kill(pid_, 0) != 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    // The test's process id in the name keeps test binaries that run side by side out of each
    // other's logs.
    std::filesystem::path log_ = std::filesystem::temp_directory_path() / ("wakeline-server-log-" + std::to_string(::getpid()));
    int pid_ = 0;
};

TEST_F(RunningBinary, LogsOneLinePerRequestWithoutTokensOrSavedGames) {
    const Device player = NewPlayer("Logged");
    ASSERT_EQ(Send("PUT", "/v1/saves/Saved_Game", "secret-save-bytes", player.token, {{"If-Match", "0"}}).status, 200);
    EXPECT_EQ(Send("GET", "/v1/leaderboards/Nope", "", player.token).status, 404);
    // The server is stopped before the log is read, so the lines of all requests have been written
    // by then.
    EXPECT_TRUE(Terminate());
    const std::string log = Log();
    EXPECT_NE(log.find("POST /v1/players 201 "), std::string::npos) << log;
    // The log shows the route's pattern, not the name that was asked for.
    EXPECT_NE(log.find("PUT /v1/saves/{name} 200 "), std::string::npos) << log;
    EXPECT_NE(log.find("GET /v1/leaderboards/{board} 404 "), std::string::npos) << log;
    EXPECT_EQ(log.find(player.token), std::string::npos);
    EXPECT_EQ(log.find("secret-save-bytes"), std::string::npos);
    EXPECT_EQ(log.find("Logged"), std::string::npos);
    std::filesystem::remove(log_);
}

TEST(ServerBinary, ServesPlainHttpElsewhereThanLoopbackOnlyWhenAllowed) {
    int status = 0;
    // This database is already migrated, so the refusal cannot come from the schema check, which
    // exits with 1 rather than 2.
    const std::string db = PostgresCluster::Shared().Conninfo("template_migrated");
    const std::string out = Output(std::string(WAKELINE_SERVER_BINARY) + " --listen 0.0.0.0 --port 0 --db '" + db + "'", &status);
    EXPECT_EQ(status, 2);
    EXPECT_NE(out.find("loopback only"), std::string::npos) << out;
}

}  // namespace
}  // namespace wl::test
