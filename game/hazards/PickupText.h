#pragma once
// The floating "+N" over a collected pickup, on the world-space canvas: pops
// up into place while the pickup's drift carries it down, then fades.
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace wl {

class RectTransform;
class Text;

enum class PickupTextType { Coin = 0, Gem = 1 };

class PickupText : public Component {
public:
    static constexpr float POP_DROP = 15;

    PickupTextType textType = PickupTextType::Coin;
    float originalPosY = 0;
    Ref<Text> tmp;

    void OnStart() override;

    // Moves the rect's anchored y by `by` on top of whatever else moves it, so
    // the pop and the drift add up instead of undoing each other.
    static Tween ShiftY(RectTransform& rect, float by, float duration);
};

}  // namespace wl
