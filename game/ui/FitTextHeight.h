#pragma once
// Grows a text's rect to the height its words need (never below the
// viewport's), so a long popup text scrolls inside its body instead of
// spilling over the popup.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace wl {

class RectTransform;
class Text;

class FitTextHeight : public Component {
public:
    Ref<Text> text;
    Ref<RectTransform> viewport;

    void OnLateUpdate() override;
};

}  // namespace wl
