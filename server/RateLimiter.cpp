#include "server/RateLimiter.h"

#include <algorithm>
#include <cmath>

namespace wl::server {

int RateLimiter::Take(const std::string& key, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    // Full buckets carry no information: drop them now and then so a flood of
    // new addresses cannot grow the table without end.
    if (now - lastSweep_ > std::chrono::seconds(10)) {
        lastSweep_ = now;
        std::erase_if(buckets_, [&](const auto& entry) {
            const double seconds = std::chrono::duration<double>(now - entry.second.at).count();
            return entry.second.tokens + seconds * perSecond_ >= burst_;
        });
    }
    auto [it, fresh] = buckets_.try_emplace(key, Bucket{burst_, now});
    Bucket& b = it->second;
    if (!fresh) {
        const double seconds = std::chrono::duration<double>(now - b.at).count();
        b.tokens = std::min(burst_, b.tokens + seconds * perSecond_);
        b.at = now;
    }
    if (b.tokens >= 1) {
        b.tokens -= 1;
        return 0;
    }
    return std::max(1, static_cast<int>(std::ceil((1 - b.tokens) / perSecond_)));
}

}  // namespace wl::server
