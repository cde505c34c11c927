/*
 * Keeps one shared quality level and tells listeners when it really changes.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>

namespace wl {

void QualitySettings::ResetStatics() {
    level_ = DEFAULT_LEVEL;
    lastExpensive_ = true;
    activeQualityLevelChanged.Clear();
}

const std::array<std::string, QualitySettings::LEVEL_COUNT>& QualitySettings::names() {
    static const std::array<std::string, LEVEL_COUNT> n{"Low", "Medium", "High"};
    return n;
}

void QualitySettings::SetQualityLevel(int level, bool applyExpensiveChanges) {
    level = std::clamp(level, 0, LEVEL_COUNT - 1);
    // The comparison uses the clamped value: with High (2) current, a request for 7 becomes 2 and
    // returns here, raising nothing and leaving lastExpensive_ as it was.
    if (level == level_) return;
    level_ = level;
    // Stored before the event is raised, so a listener that reads the flag or level back sees the
    // new values.
    lastExpensive_ = applyExpensiveChanges;
    activeQualityLevelChanged.Raise(level);
}

}  // namespace wl
