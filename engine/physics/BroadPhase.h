#pragma once
// Sort-and-sweep over world AABBs: finds the pairs of boxes that overlap
// without testing every pair. Sorts along the axis the boxes spread most on,
// so it does not care which plane the water lies in.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/math/Bounds.h"

namespace wl {

class BroadPhase {
public:
    using Pair = std::pair<std::uint32_t, std::uint32_t>;  // indices into the boxes, first < second

    // Replaces `pairs` with every overlapping pair of `boxes`. Keeps its buffers
    // between calls, so a steady scene allocates nothing.
    void FindPairs(const std::vector<Bounds>& boxes, std::vector<Pair>& pairs);

private:
    // The box's corners copied next to its sort key, so the sweep reads one array.
    struct Entry {
        Vector3 min, max;
        std::uint32_t index;
    };
    std::vector<Entry> entries_;
};

}  // namespace wl
