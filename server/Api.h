#pragma once
// The online services' requests under /v1, /healthz and /metrics: each
// request runs in one database transaction and leaves nothing behind in the
// server, so any number of servers can answer on one database.
#include <boost/beast/http.hpp>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "server/Database.h"
#include "server/Metrics.h"
#include "server/RateLimiter.h"
#include "server/RunCheck.h"

namespace wl::server {

using Request = boost::beast::http::request<boost::beast::http::string_body>;
using Response = boost::beast::http::response<boost::beast::http::string_body>;

class Api {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    static constexpr std::size_t BODY_LIMIT = 64 * 1024;
    static constexpr std::size_t SAVE_LIMIT = 2 * 1024 * 1024;
    static constexpr std::chrono::minutes LINK_CODE_LIFETIME{10};
    static constexpr long long SAVE_VERSIONS_KEPT = 10;
    static constexpr const char* BOARDS[] = {"Score", "Distance"};

    struct Limits {
        double addressPerSecond = 20, addressBurst = 40;
        double tokenPerSecond = 10, tokenBurst = 30;
    };

    Api(Pool& pool, RunCheck check, Metrics& metrics, Limits limits, Clock clock = std::chrono::system_clock::now);

    // The web pages (origins such as "https://play.example") whose scripts may
    // call the server: their requests get CORS headers, their preflights an answer.
    void AllowOrigins(std::vector<std::string> origins) { origins_ = std::move(origins); }

    // The statements every pooled connection prepares.
    static std::vector<Statement> Statements();
    // The largest body a request with this method and target may carry.
    static std::size_t BodyLimit(boost::beast::http::verb method, std::string_view target);

    // Answers one request from `address`; `route` receives the request's
    // route pattern (for the log line and the metrics, never its values).
    Response Handle(const Request& request, const std::string& address, std::string& route);

    Metrics& metrics() { return metrics_; }

private:
    struct Context;
    Response Dispatch(Context& c);

    Pool& pool_;
    RunCheck check_;
    Metrics& metrics_;
    RateLimiter perAddress_;
    RateLimiter perToken_;
    Clock clock_;
    std::vector<std::string> origins_;
};

}  // namespace wl::server
