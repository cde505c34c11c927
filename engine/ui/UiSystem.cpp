#include "engine/ui/UiSystem.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Font.h"

namespace wl {

void UiSystem::Install(Engine& engine) {
    // Input's frame start must run before the pointers are read; installing it
    // again is harmless and keeps that order whoever installs first.
    Input::Install(engine);
    engine.AddPhaseHandler(EnginePhase::Input, [] {
        Canvas::UpdateAll();
        EventSystem::ProcessFrame();
        FocusNavigator::ProcessFrame();
    });
    engine.AddPhaseHandler(EnginePhase::Render, [] { Canvas::UpdateAll(); });
    Font::Default();
}

}  // namespace wl
