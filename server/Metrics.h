#pragma once
// What /metrics tells a monitoring system, in Prometheus' text format:
// requests by route and status, their latencies, the pool's use and the
// refused reports by reason.
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace wl::server {

class Metrics {
public:
    void Request(const std::string& route, int status, double seconds);
    void RefusedReport(const std::string& reason);
    void ConnectionOpened() { ++openConnections_; }
    void ConnectionClosed() { --openConnections_; }
    // The page; the pool's figures are read when it is asked for.
    std::string Text(std::size_t poolSize, std::size_t poolInUse) const;

private:
    static constexpr double BOUNDS[] = {0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 1};
    static constexpr std::size_t BUCKETS = sizeof BOUNDS / sizeof BOUNDS[0];
    mutable std::mutex mutex_;
    std::map<std::pair<std::string, int>, long long> requests_;
    std::map<std::string, long long> refused_;
    long long latencyCounts_[BUCKETS + 1] = {};
    double latencySum_ = 0;
    long long latencyTotal_ = 0;
    std::atomic<long long> openConnections_{0};
};

}  // namespace wl::server
