#include "game/ui/PopupManager.h"

namespace wl {

void PopupManager::ResetStatics() { requests.clear(); }

SceneObject* PopupManager::ShowPopup(const PopupBuilder& builder) {
    requests.push_back(builder);
    return nullptr;
}

}  // namespace wl
