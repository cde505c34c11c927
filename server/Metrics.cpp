/*
 * Counts requests, refusals and latencies as they happen and renders them as one text page. The
 * counting methods and Text take the same mutex, so a page cannot show a request in the status
 * table that is still missing from the histogram. The open-connection count is an atomic outside
 * that mutex.
 */
#include "server/Metrics.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace wl::server {

void Metrics::Request(const std::string& route, int status, double seconds) {
    std::lock_guard lock(mutex_);
    ++requests_[{route, status}];
    // Finds the first bound that is not below the time: 0.003 s passes 0.001 and 0.0025 and counts
    // in slot 2 (0.005). Above 1 s the loop ends at i == BUCKETS, the array's extra last slot.
    std::size_t i = 0;
    while (i < BUCKETS && seconds > BOUNDS[i]) ++i;
    ++latencyCounts_[i];
    latencySum_ += seconds;
    ++latencyTotal_;
}

void Metrics::RefusedReport(const std::string& reason) {
    std::lock_guard lock(mutex_);
    ++refused_[reason];
}

std::string Metrics::Text(std::size_t poolSize, std::size_t poolInUse) const {
    std::lock_guard lock(mutex_);
    std::ostringstream out;
    out << "# TYPE wakeline_requests_total counter\n";
    for (const auto& [key, count] : requests_)
        out << "wakeline_requests_total{route=\"" << key.first << "\",status=\"" << key.second << "\"} " << count
            << "\n";
    out << "# TYPE wakeline_request_seconds histogram\n";
    // Slots are stored apart, but each `le` bucket must include the smaller ones: slots 1, 0, 2
    // print as 1, 1, 3. The extra slot is left to the +Inf line, whose total includes it.
    long long cumulative = 0;
    for (std::size_t i = 0; i < BUCKETS; ++i) {
        cumulative += latencyCounts_[i];
        out << "wakeline_request_seconds_bucket{le=\"" << BOUNDS[i] << "\"} " << cumulative << "\n";
    }
    out << "wakeline_request_seconds_bucket{le=\"+Inf\"} " << latencyTotal_ << "\n";
    out << "wakeline_request_seconds_sum " << latencySum_ << "\n";
    out << "wakeline_request_seconds_count " << latencyTotal_ << "\n";
    out << "# TYPE wakeline_refused_reports_total counter\n";
    for (const auto& [reason, count] : refused_)
        out << "wakeline_refused_reports_total{reason=\"" << reason << "\"} " << count << "\n";
    out << "# TYPE wakeline_db_pool_connections gauge\nwakeline_db_pool_connections " << poolSize << "\n";
    out << "# TYPE wakeline_db_pool_in_use gauge\nwakeline_db_pool_in_use " << poolInUse << "\n";
    out << "# TYPE wakeline_open_connections gauge\nwakeline_open_connections " << openConnections_.load() << "\n";
    // Resident memory, from the second field of /proc/self/statm (pages).
    std::ifstream statm("/proc/self/statm");
    // When statm cannot be read, the gauge is left out instead of showing zero.
    long long pages = 0, resident = 0;
    if (statm >> pages >> resident)
        out << "# TYPE process_resident_memory_bytes gauge\nprocess_resident_memory_bytes "
            << resident * ::sysconf(_SC_PAGESIZE) << "\n";
    return out.str();
}

}  // namespace wl::server
