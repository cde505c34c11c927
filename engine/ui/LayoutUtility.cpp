/*
 * Answers what size an element wants along one axis (0 for width, 1 for height). A value set on an
 * active LayoutElement comes first, then the element's own layout group; for the preferred size,
 * its text or image comes last. Groups measure themselves through their children, so a question
 * can travel down nested groups.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace wl {

namespace {
LayoutElement* ActiveElement(RectTransform& rt) {
    LayoutElement* e = rt.layoutElement();
    return e && e->isActiveAndEnabled() ? e : nullptr;
}
LayoutGroup* ActiveGroup(RectTransform& rt) {
    LayoutGroup* g = rt.layoutGroup();
    return g && g->isActiveAndEnabled() ? g : nullptr;
}

float ContentPreferred(RectTransform& rt, int axis) {
    // A group outranks a graphic on the same element, so a background image doesn't decide the
    // size.
    if (LayoutGroup* g = ActiveGroup(rt)) return g->PreferredSize()[axis];
    Graphic* graphic = rt.graphic();
    if (!graphic || !graphic->isActiveAndEnabled()) return 0.0f;
    if (auto* text = dynamic_cast<Text*>(graphic)) return axis == 0 ? text->preferredWidth() : text->preferredHeight();
    if (auto* image = dynamic_cast<Image*>(graphic)) {
        if (image->type != ImageType::Sliced) return image->preferredSize()[axis];
        // A sliced image asks just for its two borders along the axis, since its middle can
        // stretch.
        if (const Sprite* s = image->sprite()) return axis == 0 ? s->border.x + s->border.z : s->border.y + s->border.w;
    }
    return 0.0f;
}
}  // namespace

bool LayoutUtility::IgnoresLayout(RectTransform& rt) {
    LayoutElement* e = ActiveElement(rt);
    return e && e->ignoreLayout();
}

float LayoutUtility::MinSize(RectTransform& rt, int axis) {
    // Negative means not set, so an explicit 0 counts and hides the group's minimum.
    if (LayoutElement* e = ActiveElement(rt); e && e->min(axis) >= 0) return e->min(axis);
    if (LayoutGroup* g = ActiveGroup(rt)) return g->MinSize()[axis];
    return 0.0f;
}

float LayoutUtility::PreferredSize(RectTransform& rt, int axis) {
    const float mn = MinSize(rt, axis);
    // The minimum wins over a smaller preference: minimum 80 with preferred 50 gives 80.
    if (LayoutElement* e = ActiveElement(rt); e && e->preferred(axis) >= 0) return std::max(mn, e->preferred(axis));
    return std::max(mn, ContentPreferred(rt, axis));
}

float LayoutUtility::FlexibleSize(RectTransform& rt, int axis) {
    if (LayoutElement* e = ActiveElement(rt); e && e->flexible(axis) >= 0) return e->flexible(axis);
    return 0.0f;
}

}  // namespace wl
