#pragma once
// Placements whose video is still loading, each with the seconds it has left;
// a network advances them in real time and finishes those that are due.
#include <functional>
#include <map>

#include "kit/ads/AdPlacement.h"

namespace wl::ads {

class PendingLoads {
public:
    void Start(const AdPlacement& placement, float seconds) { left_[placement] = seconds; }
    bool Contains(const AdPlacement& placement) const { return left_.contains(placement); }

    // Advances every load by `realSeconds` and calls `finished` for each one
    // that is due, after removing it (so `finished` may start it again).
    void Advance(float realSeconds, const std::function<void(const AdPlacement&)>& finished) {
        for (auto it = left_.begin(); it != left_.end();) {
            it->second -= realSeconds;
            if (it->second > 0) {
                ++it;
                continue;
            }
            const AdPlacement placement = it->first;
            it = left_.erase(it);
            finished(placement);
        }
    }

private:
    std::map<AdPlacement, float> left_;
};

}  // namespace wl::ads
