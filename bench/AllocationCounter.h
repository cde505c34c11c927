#pragma once
// Counts heap allocations in the benchmark binary (the global operator new is
// replaced in AllocationCounter.cpp), so benchmarks can report allocations per frame.
#include <cstdint>

namespace wl::bench {

// Allocations made by the whole process since it started.
std::uint64_t AllocationCount();
// Allocations made by the calling thread since it started.
std::uint64_t ThreadAllocationCount();

}  // namespace wl::bench
