/*
 * Chooses between the simple ripple object and the particle emitter by the current graphics
 * quality, leaving unset references alone.
 */
#include "game/scenery/Ripples.h"

#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/ui/OptionsManager.h"

namespace wl {

void Ripples::SwitchToLowQuality() {
    if (lowQualityRipples) lowQualityRipples->SetActive(true);
    // Only emission is switched here; the emitter's object is not deactivated.
    if (highQualityRipples) highQualityRipples->emission.enabled = false;
}

void Ripples::SwitchToHighQuality() {
    if (lowQualityRipples) lowQualityRipples->SetActive(false);
    if (highQualityRipples) highQualityRipples->emission.enabled = true;
}

void Ripples::OnEnable() {
    if (OptionsManager::Exists) CheckQuality();
}

void Ripples::CheckQuality() {
    // Quality 0 or below means low.
    if (OptionsManager::prevGFXQuality <= 0)
        SwitchToLowQuality();
    else
        SwitchToHighQuality();
}

}  // namespace wl
