#pragma once
// Frame-time figures the frame benchmarks report alike: the median, the 95th
// percentile and the longest frame, in milliseconds, as counters named
// `prefix` + "median_ms", "p95_ms", "max_ms" (and "count", how many frames).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace wl::bench {

void ReportFrames(benchmark::State& state, const std::string& prefix, std::vector<double> ms);

// The processor time the whole process has used so far, every thread's (a
// software renderer's workers too), in milliseconds: on a busy machine it
// moves far less than the wall clock for the same work.
double ProcessCpuMs();

}  // namespace wl::bench
