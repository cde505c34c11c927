#pragma once
// The graphics quality level the player or the device check picked. The
// backend and effects listen for changes and scale shadows, particles and
// post effects accordingly.
#include <array>
#include <string>

#include "engine/base/Event.h"
#include "engine/base/Statics.h"

namespace wl {

class QualitySettings {
public:
    enum Level { Low = 0, Medium = 1, High = 2 };
    static constexpr int LEVEL_COUNT = 3;
    static constexpr int DEFAULT_LEVEL = High;

    static int GetQualityLevel() { return level_; }
    // Clamps to the known levels. `applyExpensiveChanges` tells the backend it
    // may rebuild costly resources (anti-aliasing surfaces) now rather than later.
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    static bool lastChangeAppliedExpensive() { return lastExpensive_; }
    static const std::array<std::string, LEVEL_COUNT>& names();

    // Raised with the new level after a change (not when setting the current one).
    static inline Event<int> activeQualityLevelChanged;

    WL_STATICS_RESET(QualitySettings);

private:
    static inline int level_ = DEFAULT_LEVEL;
    static inline bool lastExpensive_ = true;
};

}  // namespace wl
