/*
 * Fades a cloud's tint to the colour for the time of day that Sun publishes. OnStart settles the
 * default colour before the first check, then optionally repeats the check by name through the
 * invocable table.
 */
#include "game/scenery/Cloud.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/ComponentTweens.h"
#include "game/scenery/Sun.h"

namespace wl {

void Cloud::ResetStatics() { COLOR_CHANGE_ENABLED = false; }

const InvocableTable* Cloud::Invocables() const {
    static const InvocableTable table = InvocableTable::Of<Cloud>({{"CheckColor", &Cloud::CheckColor}});
    return &table;
}

void Cloud::OnStart() {
    if (!COLOR_CHANGE_ENABLED) return;
    mr = GetComponent<MeshRenderer>();
    if (!mr) return;
    // A material without the tint draws as if it were white; remembering the
    // unset (clear) value would fade the cloud out on its way back.
    const Material* shared = mr->sharedMaterial().get();
    if (shared && shared->HasProperty(COLOR_PROPERTY))
        defaultColor = shared->GetColor(COLOR_PROPERTY);
    else
        mr->material().SetColor(COLOR_PROPERTY, defaultColor);
    CheckColor();
    if (update) InvokeRepeating("CheckColor", updateInterval, updateInterval);
}

std::optional<float> Cloud::WindowPosition(float timeOfDay, Vector2 range) {
    // Both ends belong to the window.
    if (timeOfDay < range.x || timeOfDay > range.y) return std::nullopt;
    const float length = range.y - range.x;
    // A window from 0.2 to 0.4 puts 0.3 at 0.5; one of zero length gives 0 instead of dividing by
    // zero.
    return length > 0 ? (timeOfDay - range.x) / length : 0.0f;
}

void Cloud::CheckColor() {
    if (!mr) return;
    t = Sun::TimeOfDay;
    std::optional<float> at = WindowPosition(t, sunriseRange);
    // Sunrise wins where the windows overlap.
    if (!at) at = WindowPosition(t, sunsetRange);
    const Color wanted = at ? colorGradient.Evaluate(*at) : defaultColor;
    // Ends the previous fade first, so two never drive the same property.
    fade_.Kill();
    fade_ = ComponentTweens::MaterialColor(*mr, COLOR_PROPERTY, wanted, FADE_SECONDS);
}

}  // namespace wl
