#pragma once
// One test's online services: a fresh migrated database on the binary's
// cluster, the server's parts around it with a clock the test moves, and an
// HTTP client that talks to it over loopback.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "PostgresCluster.h"
#include "server/Api.h"
#include "server/HttpServer.h"

namespace wl::test {

struct Reply {
    int status = 0;
    std::string body;
    std::map<std::string, std::string> headers;
    nlohmann::json Json() const { return nlohmann::json::parse(body, nullptr, false); }
    std::string Header(const std::string& name) const {
        const auto it = headers.find(name);
        return it == headers.end() ? "" : it->second;
    }
};

struct Device {
    std::string playerId, token;
};

class ServerFixture : public ::testing::Test {
protected:
    void SetUp() override { StartServer({1000, 1000, 1000, 1000}); }
    void TearDown() override;
    // (Re)starts the server with `limits` and options_.
    void StartServer(server::Api::Limits limits);

    // One request on a new connection. `token` empty sends no Authorization.
    Reply Send(const std::string& method, const std::string& target, const std::string& body = "",
               const std::string& token = "", const std::map<std::string, std::string>& headers = {});
    Device NewPlayer(const std::string& name = "Player1");
    // First column of the first row of `sql` on this test's database.
    long long Count(const std::string& sql) const;
    void Advance(std::chrono::seconds by) { clockOffset_ += by.count(); }
    // Sets the clock to `isoUtc` ("2027-01-04 10:00:00").
    void SetClock(const std::string& isoUtc);

    std::string database_;
    std::atomic<long long> clockOffset_{0};
    std::unique_ptr<server::Pool> pool_;
    std::unique_ptr<server::Metrics> metrics_;
    std::unique_ptr<server::Api> api_;
    std::unique_ptr<server::HttpServer> http_;
    unsigned short port_ = 0;
    server::HttpOptions options_ = [] {
        server::HttpOptions o;
        o.port = 0;
        o.threads = 2;
        o.quiet = true;
        return o;
    }();
};

}  // namespace wl::test
