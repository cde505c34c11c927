/*
 * Copies `alpha` to the canvas group, if there is one.
 */
#include "game/ui/GroupAlpha.h"

#include "engine/ui/CanvasGroup.h"

namespace wl {

void GroupAlpha::Apply() {
    if (auto* g = GetComponent<CanvasGroup>()) g->SetAlpha(alpha);
}

}  // namespace wl
