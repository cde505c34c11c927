#pragma once
// A headless session with the pilot playing, set up as the app sets one up:
// `frame(platform)` steps each frame. False when the game did not register.
#include <cstdint>
#include <memory>

#include "engine/base/Statics.h"
#include "engine/math/Random.h"
#include "engine/storage/Application.h"
#include "game/GameApp.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/TempFolder.h"

namespace wl::test {

template <class Frame>
bool PlayPilotedSession(std::uint32_t seed, int frames, Frame&& frame) {
    Statics::ResetAll();
    TempFolder data;
    Application::SetDataDir(data.path());
    Random::InitState(seed);
    GameOptions options;
    options.autoplay = true;
    options.seed = seed;
    if (!RegisterGame(options).empty()) return false;
    {
        auto platform = std::make_unique<HeadlessPlatform>();
        StartGame(options);
        for (int i = 0; i < frames; ++i) frame(*platform);
        platform->engine().ApplicationQuit();
    }
    Statics::ResetAll();
    return true;
}

}  // namespace wl::test
