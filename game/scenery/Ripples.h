#pragma once
// One ripple emitter's quality switch: particles the ripple camera renders
// into the water at high quality, a simple ripple object at low quality.
#include "engine/core/Component.h"

namespace wl {

class ParticleSystem;

class Ripples : public Component {
public:
    Ref<SceneObject> lowQualityRipples;
    Ref<ParticleSystem> highQualityRipples;

    void OnCreate() override { CheckQuality(); }
    // An emitter that comes back (a new boat, the end of a ripples-off
    // stretch) catches up with a quality chosen while it was away.
    void OnEnable() override;
    void SwitchToLowQuality();
    void SwitchToHighQuality();
    void CheckQuality();
};

}  // namespace wl
