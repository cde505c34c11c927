#pragma once
// The sizes an element asks of the layout group around it: from its layout
// element where set, otherwise from its content (a nested group, a text, an
// image's sprite).
#include "engine/ui/RectTransform.h"

namespace wl {

class LayoutUtility {
public:
    static float MinSize(RectTransform& rt, int axis);
    // Never below the minimum.
    static float PreferredSize(RectTransform& rt, int axis);
    static float FlexibleSize(RectTransform& rt, int axis);
    // Whether a layout group places this element at all.
    static bool IgnoresLayout(RectTransform& rt);
};

}  // namespace wl
