/*
 * Restores the fog and ambient defaults; the values repeat the header's initialisers, so change
 * both together.
 */
#include "engine/render/RenderSettings.h"

namespace wl {

void RenderSettings::ResetStatics() {
    fog = false;
    fogMode = FogMode::Exponential;
    fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
    fogDensity = 0.01f;
    fogStartDistance = 0.0f;
    fogEndDistance = 300.0f;
    ambientLight = {0.2f, 0.2f, 0.2f, 1.0f};
}

}  // namespace wl
