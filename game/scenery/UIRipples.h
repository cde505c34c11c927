#pragma once
// A ripple emitter in the main menu: it stays on the water under a menu
// element, goes when that element does, and when the menu closes it calms
// down to a quarter of its rates and splashes once after the punch.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace wl {

class ParticleSystem;
class RectTransform;

class UIRipples : public Component {
public:
    static constexpr int BURST_COUNT = 60;

    Vector3 offset{0.0f};
    Vector3 preMoveScale{1.0f};
    Ref<RectTransform> parentTransform;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    void OnCloseMainMenu(float punchDelay);
    void Burst();

    const InvocableTable* Invocables() const override;

private:
    Ref<ParticleSystem> particles_;
};

}  // namespace wl
