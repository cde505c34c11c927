#pragma once
// The sun (directional, shining along its transform's forward) or a local
// point light; the backend lights and shadows the scene from these.
#include <cstdint>
#include <vector>

#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/EnabledRegistry.h"

namespace wl {

enum class LightType { Directional, Point };
enum class LightShadows { None, Hard, Soft };
// The size of the sun's shadow map; FromQuality leaves it to the backend's default.
enum class LightShadowResolution { FromQuality, Low, Medium, High, VeryHigh };

class Light : public Component {
public:
    Light() : serial_(EnabledRegistry<Light>::NextSerial()) {}
    ~Light() override;

    // Enabled lights on active objects, in creation order.
    static const std::vector<Light*>& All() { return registry_.items(); }

    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;  // point lights
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.0f;
    LightShadowResolution shadowResolution = LightShadowResolution::FromQuality;

    // The way the light travels: the transform's forward.
    Vector3 direction() const;

    void OnEnable() override;
    void OnDisable() override;

    WL_STATICS_RESET(Light);

private:
    static inline EnabledRegistry<Light> registry_;
    std::uint64_t serial_;
};

}  // namespace wl
