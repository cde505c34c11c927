/*
 * Sorts boxes by their lower edge on one axis, then compares each only with later boxes that start
 * before it ends. The other two axes are checked directly.
 */
#include "engine/physics/BroadPhase.h"

#include <algorithm>

namespace wl {

void BroadPhase::FindPairs(const std::vector<Bounds>& boxes, std::vector<Pair>& pairs) {
    pairs.clear();
    const std::size_t n = boxes.size();
    if (n < 2) return;

    Vector3 sum(0.0f), sumSq(0.0f);
    for (const Bounds& b : boxes) {
        sum += b.center;
        sumSq += b.center * b.center;
    }
    // Mean of squares minus squared mean, per axis; a wider spread leaves fewer candidates in the
    // sweep.
    const Vector3 variance = sumSq / float(n) - (sum / float(n)) * (sum / float(n));
    int axis = 0;
    if (variance.y > variance[axis]) axis = 1;
    if (variance.z > variance[axis]) axis = 2;

    entries_.clear();
    for (std::size_t i = 0; i < n; ++i)
        entries_.push_back({boxes[i].min(), boxes[i].max(), static_cast<std::uint32_t>(i)});
    std::sort(entries_.begin(), entries_.end(), [axis](const Entry& a, const Entry& b) {
        // The index breaks ties, so equal edges still sort the same way every time.
        return a.min[axis] < b.min[axis] || (a.min[axis] == b.min[axis] && a.index < b.index);
    });

    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    for (std::size_t i = 0; i < n; ++i) {
        const Entry& a = entries_[i];
        const float end = a.max[axis];
        for (std::size_t j = i + 1; j < n && entries_[j].min[axis] <= end; ++j) {
            const Entry& b = entries_[j];
            // Strict comparisons make boxes that merely touch count as a pair.
            if (b.min[u] > a.max[u] || b.max[u] < a.min[u] || b.min[v] > a.max[v] || b.max[v] < a.min[v]) continue;
            pairs.emplace_back(std::min(a.index, b.index), std::max(a.index, b.index));
        }
    }
}

}  // namespace wl
