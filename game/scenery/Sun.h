#pragma once
// The day cycle: the directional light turns slowly round the world, its
// brightness and colour following the time of day, published as 0 up to 1.
#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"
#include "engine/math/Quaternion.h"

namespace wl {

class Light;

class Sun : public Component {
public:
    static inline float TimeOfDay = 0;
    static inline Sun* Instance = nullptr;

    AnimationCurve rotationSpeedCurve;
    AnimationCurve brightnessCurve;
    Gradient color;
    float speedMult = 0.5f;
    float speed = 1;
    float currentDayPercent = 0;
    Ref<Light> mLight;
    Quaternion startRot;

    void OnCreate() override;
    void OnDestroy() override;
    void OnStart() override;
    void OnUpdate() override;

    WL_STATICS_RESET(Sun);
};

}  // namespace wl
