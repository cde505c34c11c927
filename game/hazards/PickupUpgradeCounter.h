#pragma once
// A "+N" badge for what one coin or one gem is worth: hidden until the first
// run starts (outside zen mode), then swung into place; pops whenever the
// upgrade amounts change.
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "game/hazards/PickupText.h"

namespace wl {

class RectTransform;
class Text;

class PickupUpgradeCounter : public Component {
public:
    PickupTextType textType = PickupTextType::Coin;
    Vector3 hideRot{0.0f};

    Ref<RectTransform> rect;
    Ref<Text> tmp;
    Quaternion finalRotation = Quaternion::identity();

    void OnCreate() override;
    void OnStart() override { UpdateText(); }
    void OnEnable() override;
    void OnDisable() override;

    void UpdateText();
    void OnStartGame();
    void OnChangePickupUpgrade() { UpdateText(); }
};

}  // namespace wl
