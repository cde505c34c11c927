/*
 * Gathers frame times in a fixed buffer and, once it fills, picks the next scale from their
 * median.
 */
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
    // Reordering in place loses nothing, as the next window overwrites every slot.
    std::nth_element(frames_.begin(), middle, frames_.end());
    const double median = *middle;
    // With a 10 ms budget, medians above 9 take 20 steps to 14, 13, then 12.
    if (median > budgetMs * LONG)
        steps_ = steps_ == STEPS ? SMALL_TOP_STEPS : std::max(FLOOR_STEPS, steps_ - 1);
    else if (steps_ < SMALL_TOP_STEPS && median < budgetMs * QUICK)
        ++steps_;
    else if (steps_ == SMALL_TOP_STEPS && median < budgetMs * QUICK_TO_WHOLE)
        steps_ = STEPS;
}

void SceneScale::ResetStatics() { SetActive(false); }

}  // namespace wl
