#pragma once
// Lets a scrolled text grow with its content up to a height, after which the
// scroll view scrolls instead: the own layout element prefers the text's
// height, capped.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace wl {

class LayoutElement;
class RectTransform;

class ScrollTextSizeController : public Component {
public:
    float maxHeight = 500;
    Ref<RectTransform> textTransform;
    Ref<LayoutElement> thisLayout;

    void OnEnable() override;
    void OnGui() override;
};

}  // namespace wl
