#pragma once
// Counts heap allocations made through global operator new in this test binary,
// for checks that per-frame paths allocate nothing.
#include <cstddef>

namespace wl::test {

std::size_t AllocationCount();

}  // namespace wl::test
