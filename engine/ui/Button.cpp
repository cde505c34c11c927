/*
 * A pointer click goes through Press, so both check IsInteractable before raising onClick.
 */
#include "engine/ui/Button.h"

namespace wl {

void Button::Press() {
    if (IsInteractable()) onClick.Raise();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

}  // namespace wl
