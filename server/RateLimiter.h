#pragma once
// Token buckets by key (a player's token hash, a client's address): each key
// may spend `burst` requests at once and earns `perSecond` back. The buckets
// live in this server's memory only; behind a load balancer each server
// limits what reaches it.
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace wl::server {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;
    RateLimiter(double perSecond, double burst) : perSecond_(perSecond), burst_(burst) {}
    // 0 when the request may go on, else the whole seconds to wait.
    int Take(const std::string& key, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens;
        Clock::time_point at;
    };
    double perSecond_;
    double burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    Clock::time_point lastSweep_{};
};

}  // namespace wl::server
