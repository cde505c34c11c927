/*
 * Advances the day by the angle the light turns, then publishes it in TimeOfDay for others to
 * read. The first instance holds the shared pointer and later ones destroy themselves.
 */
#include "game/scenery/Sun.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"

namespace wl {

void Sun::ResetStatics() {
    TimeOfDay = 0;
    Instance = nullptr;
}

void Sun::OnCreate() {
    if (Instance && Instance != this)
        Destroy(*this);
    else
        Instance = this;
}

void Sun::OnDestroy() {
    // A duplicate going away must not clear the surviving instance.
    if (Instance == this) Instance = nullptr;
}

void Sun::OnStart() {
    mLight = GetComponent<Light>();
    startRot = transform().rotation();
}

void Sun::OnUpdate() {
    speed = rotationSpeedCurve.length() ? rotationSpeedCurve.Evaluate(currentDayPercent) : 1.0f;
    if (mLight) {
        if (brightnessCurve.length()) mLight->intensity = brightnessCurve.Evaluate(currentDayPercent);
        mLight->color = color.Evaluate(currentDayPercent);
    }
    const float step = speedMult * speed * Time::deltaTime;
    // A full turn is one day: 3.6 degrees add 0.01.
    currentDayPercent += step / 360;
    if (currentDayPercent >= 1) {
        currentDayPercent = 0;
        // Returning to the starting rotation drops the overshoot and any accumulated rounding.
        transform().SetRotation(startRot);
    } else {
        transform().Rotate({step, 0, 0}, true);
    }
    TimeOfDay = currentDayPercent;
}

}  // namespace wl
