#pragma once
// Shows popups. Until the popup widgets exist it keeps every request it was
// given, in order, so the game's flows can be followed and checked; it shows
// nothing and returns no popup object.
#include <vector>

#include "engine/base/Statics.h"
#include "game/ui/PopupBuilder.h"

namespace wl {

class PopupManager {
public:
    static SceneObject* ShowPopup(const PopupBuilder& builder);

    static inline std::vector<PopupBuilder> requests;

    WL_STATICS_RESET(PopupManager);
};

}  // namespace wl
