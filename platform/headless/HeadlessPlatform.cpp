#include "platform/headless/HeadlessPlatform.h"

#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderModel.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiSystem.h"

namespace wl {

HeadlessPlatform::HeadlessPlatform(double step) : clock_(step), engine_(std::make_unique<Engine>(clock_)) {
    // Scripted input arrives through the input phase and reaches the interface
    // widgets; the render model records what each frame would draw; audio
    // keeps time by clip lengths, silently.
    Input::Install(*engine_);
    UiSystem::Install(*engine_);
    RenderModel::Install(*engine_);
    Tweens::Install(*engine_);
    Physics::Install(*engine_);
    Audio::Install(*engine_);
}

HeadlessPlatform::~HeadlessPlatform() { engine_.reset(); }

}  // namespace wl
