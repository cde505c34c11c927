#pragma once
// Marks the analytics object; a second marker removes itself (this
// component only) and leaves the first as the one that exists.
#include "engine/base/Statics.h"
#include "engine/core/Component.h"

namespace wl {

class DestroyDuplicateAnalyticsManager : public Component {
public:
    static inline DestroyDuplicateAnalyticsManager* Instance = nullptr;
    void OnEnable() override;
    void OnDestroy() override;
    WL_STATICS_RESET(DestroyDuplicateAnalyticsManager);
};

}  // namespace wl
