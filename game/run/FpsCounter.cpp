#include "game/run/FpsCounter.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/storage/Application.h"
#include "engine/ui/Text.h"

namespace wl {

void FpsCounter::ResetStatics() { hidden = false; }

void FpsCounter::OnCreate() {
    if (!Application::isDevelopmentBuild || hidden) {
        Destroy(sceneObject());
        return;
    }
    if (!text) text = GetComponent<Text>();
}

void FpsCounter::OnUpdate() {
    // Real time: the readout tells how the machine keeps up, whatever the game's time scale.
    ++frames_;
    elapsed_ += Time::unscaledDeltaTime;
    if (elapsed_ < REFRESH_SECONDS) return;
    const long fps = std::lround(static_cast<float>(frames_) / elapsed_);
    if (text) text->SetText(std::to_string(fps) + " fps");
    frames_ = 0;
    elapsed_ = 0;
}

}  // namespace wl
