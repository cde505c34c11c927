#include "engine/render/SceneScale.h"

#include <algorithm>

namespace wl {

void SceneScale::SetActive(bool on) {
    active_ = on;
    steps_ = STEPS;
    count_ = 0;
}

void SceneScale::AddFrame(double workMs, double budgetMs) {
    if (!active_ || budgetMs <= 0) return;
    frames_[static_cast<std::size_t>(count_++)] = workMs;
    if (count_ < WINDOW) return;
    count_ = 0;
    auto middle = frames_.begin() + WINDOW / 2;
    std::nth_element(frames_.begin(), middle, frames_.end());
    const double median = *middle;
    if (median > budgetMs * LONG)
        steps_ = std::max(FLOOR_STEPS, steps_ - DOWN_STEPS);
    else if (median < budgetMs * QUICK)
        steps_ = std::min(STEPS, steps_ + UP_STEPS);
}

void SceneScale::ResetStatics() { SetActive(false); }

}  // namespace wl
