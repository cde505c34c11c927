/*
 * Looks the menu up at each call; without one the event is dropped.
 */
#include "game/ui/CanvasAnimHandler.h"

#include "engine/core/Engine.h"
#include "game/ui/MainMenu.h"

namespace wl {

void CanvasAnimHandler::DoneSlideOut() {
    if (auto* menu = FindObjectOfType<MainMenu>()) menu->OnOutAnimDone();
}

}  // namespace wl
