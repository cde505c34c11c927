/*
 * Stores an element's layout settings and, when one really changes, marks the layout groups around
 * it to run again.
 */
#include "engine/ui/LayoutElement.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace wl {

void LayoutElement::SetIgnoreLayout(bool ignore) {
    if (ignore == ignoreLayout_) return;
    ignoreLayout_ = ignore;
    MarkLayoutDirty();
}

void LayoutElement::Set(float& field, float v) {
    if (!std::isfinite(v) || v == field) return;
    field = v;
    MarkLayoutDirty();
}

void LayoutElement::MarkLayoutDirty() {
    Transform* parent = transform().parent();
    if (!parent) return;
    // Looks for a group on the direct parent alone; from there SetDirtyUpwards carries the mark to
    // the groups further out.
    if (auto* rt = parent->sceneObject().GetComponent<RectTransform>())
        if (LayoutGroup* g = rt->layoutGroup()) g->SetDirtyUpwards();
}

}  // namespace wl
