/*
 * Finds the layout element and child text on enabling, then refreshes the preferred height on
 * every GUI pass.
 */
#include "game/scenery/ScrollTextSizeController.h"

#include <algorithm>

#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace wl {

void ScrollTextSizeController::OnEnable() {
    thisLayout = GetComponent<LayoutElement>();
    if (Text* text = GetComponentInChildren<Text>()) textTransform = text->sceneObject().GetComponent<RectTransform>();
}

void ScrollTextSizeController::OnGui() {
    if (!thisLayout || !textTransform) return;
    // With a cap of 500, 320 stays 320 and 800 becomes 500.
    thisLayout->SetPreferredHeight(std::min(textTransform->rect().height, maxHeight));
}

}  // namespace wl
