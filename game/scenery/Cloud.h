#pragma once
// A cloud that takes the colours of sunrise and sunset: while the time of day
// lies in one of its windows it eases towards its gradient at that point of
// the window, and back to its own colour outside them. Tinting is switched
// off in this game (COLOR_CHANGE_ENABLED), so the clouds keep their colour.
#include <optional>

#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Gradient.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

namespace wl {

class MeshRenderer;

class Cloud : public Component {
public:
    static inline bool COLOR_CHANGE_ENABLED = false;
    // The tint the renderer multiplies into the material's colour.
    static constexpr const char* COLOR_PROPERTY = "_BaseColor";
    static constexpr float FADE_SECONDS = 1;

    Gradient colorGradient;
    Vector2 sunriseRange{0.0f};  // (start, end) of the time of day
    Vector2 sunsetRange{0.0f};
    bool update = false;
    float updateInterval = 1;
    Ref<MeshRenderer> mr;
    float t = 0;
    Color defaultColor = Color::white();

    void OnStart() override;
    // Reads the time of day and starts the fade to the colour it asks for.
    void CheckColor();
    // Where `timeOfDay` lies in `range` (ends included), 0 at the start to 1
    // at the end; none outside it.
    static std::optional<float> WindowPosition(float timeOfDay, Vector2 range);

    const InvocableTable* Invocables() const override;

    WL_STATICS_RESET(Cloud);

private:
    Tween fade_;
};

}  // namespace wl
