/*
 * Measures again on each late update, so new words or a resized viewport are followed without a
 * call.
 */
#include "game/ui/FitTextHeight.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace wl {

void FitTextHeight::OnLateUpdate() {
    if (!text || !viewport) return;
    RectTransform& rect = RectTransform::Of(sceneObject());
    const float wanted = std::max(viewport->rect().height, text->preferredHeight());
    // Differences up to half a unit are ignored, so rounding does not resize the rect every frame.
    if (std::isfinite(wanted) && std::fabs(rect.rect().height - wanted) > 0.5f)
        rect.SetSizeWithCurrentAnchors(RectAxis::Vertical, wanted);
}

}  // namespace wl
