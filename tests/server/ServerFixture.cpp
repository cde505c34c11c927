/*
 * Builds the server inside the test process and talks to it as a real client would. StartServer
 * creates the pool and metrics, then the Api on top of them, then the HTTP server on the Api.
 * Requests go through Send over loopback, while Count and SetClock query PostgreSQL directly. The
 * clock is the system time plus clockOffset_, so moving it needs no restart.
 */
#include "ServerFixture.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "server/Database.h"
#include "server/RunCheck.h"

namespace wl::test {
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

void ServerFixture::StartServer(server::Api::Limits limits) {
    // The old HTTP server goes first, because it works on the Api that is replaced below.
    if (http_) http_.reset();
    // A restart keeps the database, so players made before it still exist.
    if (database_.empty()) database_ = PostgresCluster::Shared().NewDatabase(true);
    pool_ = std::make_unique<server::Pool>(PostgresCluster::Shared().Conninfo(database_), 2, server::Api::Statements());
    metrics_ = std::make_unique<server::Metrics>();
    api_ = std::make_unique<server::Api>(*pool_, server::RunCheck::FromTuning(WAKELINE_SOURCE_DIR "/assets/tuning.json"),
                                         *metrics_, limits, [this] {
                                             return std::chrono::system_clock::now() +
                                                    std::chrono::seconds(clockOffset_.load());
                                         });
    http_ = std::make_unique<server::HttpServer>(*api_, options_);
    http_->Start();
    // With port 0 the system picks a free one, so it is known only after Start.
    port_ = http_->Port();
}

// Stops the server while the members of derived fixtures still exist.
void ServerFixture::TearDown() { http_.reset(); }

void ServerFixture::SetClock(const std::string& isoUtc) {
    // PostgreSQL parses the time, and "+00" makes it UTC whatever the session's zone is. A target
    // five minutes ahead gives an offset of 300, and time runs on from there.
    const long long target = std::stoll(PostgresCluster::Shared().Query(
        database_, "SELECT extract(epoch FROM timestamptz '" + isoUtc + "+00')::bigint"));
    const long long now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    clockOffset_ = target - now;
}

Reply ServerFixture::Send(const std::string& method, const std::string& target, const std::string& body,
                          const std::string& token, const std::map<std::string, std::string>& headers) {
    asio::io_context io;
    beast::tcp_stream stream(io);
    stream.connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), port_));
    http::request<http::string_body> request{http::string_to_verb(method), target, 11};
    request.set(http::field::host, "127.0.0.1");
    if (!token.empty()) request.set(http::field::authorization, "Bearer " + token);
    // Set after the token, so a given Authorization header would replace it.
    for (const auto& [name, value] : headers) request.set(name, value);
    request.body() = body;
    request.prepare_payload();
    beast::error_code ec;
    // The server may answer (413) before it took the whole body: read its answer anyway.
    http::write(stream, request, ec);
    beast::flat_buffer buffer;
    http::response<http::string_body> response;
    http::read(stream, buffer, response, ec);
    // Status 0 marks a connection that gave no readable HTTP answer. A failed connect throws
    // instead.
    if (ec) return Reply{0, ec.message(), {}};
    Reply reply{static_cast<int>(response.result_int()), response.body(), {}};
    // Names keep the server's spelling and are looked up case by case, and a repeated header keeps
    // its last value.
    for (const auto& field : response) reply.headers[std::string(field.name_string())] = std::string(field.value());
    return reply;
}

Device ServerFixture::NewPlayer(const std::string& name) {
    const Reply r = Send("POST", "/v1/players", nlohmann::json{{"name", name}}.dump());
    EXPECT_EQ(r.status, 201) << r.body;
    const auto j = r.Json();
    return {j.value("playerId", ""), j.value("token", "")};
}

long long ServerFixture::Count(const std::string& sql) const {
    // The query must yield a number, as stoll throws on the empty text of a query without rows.
    return std::stoll(PostgresCluster::Shared().Query(database_, sql));
}

}  // namespace wl::test
