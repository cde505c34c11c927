/*
 * Sorts frame times to pick percentiles by rank, and adds up the process's user and system time
 * from getrusage.
 */
#include "bench/FrameTimes.h"

#include <sys/resource.h>

#include <algorithm>

namespace wl::bench {

void ReportFrames(benchmark::State& state, const std::string& prefix, std::vector<double> ms) {
    // With no frames no counter is set; the size() - 1 and back() below need at least one.
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) {
        // Picks without interpolating: for 10 frames, 0.95 gives 9.5, cut to index 9, the longest
        // frame.
        return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * static_cast<double>(ms.size())))];
    };
    state.counters[prefix + "median_ms"] = at(0.5);
    state.counters[prefix + "p95_ms"] = at(0.95);
    state.counters[prefix + "max_ms"] = ms.back();
    state.counters[prefix + "count"] = static_cast<double>(ms.size());
}

}  // namespace wl::bench

namespace wl::bench {

double ProcessCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

}  // namespace wl::bench
