/*
 * Decides when a layout group has to run and gives the concrete groups their shared tools.
 * ArrangeIfNeeded compares the current settings and version counters with those of the last run,
 * calls Arrange when something differs, and marks the groups around it if its preferred size
 * changed.
 */
#include "engine/ui/LayoutGroup.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace wl {

RectTransform& LayoutGroup::rectTransform() { return RectTransform::Of(sceneObject()); }

bool LayoutGroup::SetDirtyUpwards() {
    dirty_ = true;
    bool any = false;
    // Parents without a group are passed over, but the walk ends at the first one without a
    // RectTransform.
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        auto* rt = t->sceneObject().GetComponent<RectTransform>();
        if (!rt) break;
        if (LayoutGroup* g = rt->layoutGroup()) {
            g->dirty_ = true;
            any = true;
        }
    }
    return any;
}

bool LayoutGroup::ArrangeIfNeeded() {
    RectTransform& self = rectTransform();
    self.RefreshChildren();
    // SettingsChanged stands first so that short-circuiting can't skip it; it also remembers the
    // settings.
    const bool settings = SettingsChanged() || !(padding == paddingSeen_) || childAlignment != alignmentSeen_;
    if (!dirty_ && !settings && self.rectVersion() == rectVersionSeen_ && self.childrenVersion() == childrenVersionSeen_)
        return false;
    dirty_ = false;
    paddingSeen_ = padding;
    alignmentSeen_ = childAlignment;
    childrenVersionSeen_ = self.childrenVersion();
    Arrange(self, LayoutChildren());
    // Read after Arrange, so changes that Arrange makes to this group's own rect don't trigger
    // another run.
    rectVersionSeen_ = self.rectVersion();
    const Vector2 preferred = PreferredSize();
    if (preferred == preferredSeen_) return false;
    // A negative size means nothing was measured yet; the first result is just recorded.
    const bool first = preferredSeen_.x < 0;
    preferredSeen_ = preferred;
    if (first) return false;
    const bool around = SetDirtyUpwards();
    // SetDirtyUpwards marked this group too, though it has just run.
    dirty_ = false;
    return around;
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() {
    scratch_.clear();
    RectTransform& self = rectTransform();
    self.RefreshChildren();
    for (RectTransform* c : self.childRects())
        if (c->sceneObject().activeSelf() && !LayoutUtility::IgnoresLayout(*c)) scratch_.push_back(c);
    // Returns a copy, so a later call can refill the scratch list while a caller still walks its
    // own.
    return scratch_;
}

float LayoutGroup::AlignFactor(int axis) const {
    // Relies on the enum's order, three per row: LowerCenter is 7, giving 7 % 3 = 1 or 0.5 across,
    // and 7 / 3 = 2 or 1 down.
    const int a = static_cast<int>(childAlignment);
    return (axis == 0 ? a % 3 : a / 3) * 0.5f;
}

void LayoutGroup::Place(RectTransform& child, int axis, float offset, float size) {
    if (!std::isfinite(offset)) offset = 0;
    if (!std::isfinite(size) || size < 0) size = 0;
    Vector2 amin = child.anchorMin(), amax = child.anchorMax(), pos = child.anchoredPosition(),
            delta = child.sizeDelta();
    const float pivot = child.pivot()[axis];
    // Anchored to the group's left or top edge, so the offset reads directly.
    amin[axis] = amax[axis] = axis == 0 ? 0.0f : 1.0f;
    delta[axis] = size;
    // Offsets count downwards but y points up, hence the minus signs. Offset 10, size 40 and pivot
    // 0 give x 10, or y -50. The other axis keeps its values.
    pos[axis] = axis == 0 ? offset + size * pivot : -offset - size * (1.0f - pivot);
    child.SetAnchors(amin, amax);
    child.SetSizeDelta(delta);
    child.SetAnchoredPosition(pos);
}

}  // namespace wl
