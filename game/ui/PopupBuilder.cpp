#include "game/ui/PopupBuilder.h"

#include "game/ui/PopupManager.h"

namespace wl {

SceneObject* PopupBuilder::Show() const { return PopupManager::ShowPopup(*this); }

}  // namespace wl
