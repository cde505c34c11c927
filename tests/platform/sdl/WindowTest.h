#pragma once
// A hidden window with the real renderer, for tests that draw. Skipped when
// there is no display (scripts/test provides a virtual one).
#include <gtest/gtest.h>

#include <memory>

#include "platform/sdl/SdlPlatform.h"
#include "tests/platform/sdl/PixelImage.h"

namespace wl::test {

bool HasDisplay();

class WindowTest : public ::testing::Test {
protected:
    static constexpr int WIDTH = 96;
    static constexpr int HEIGHT = 128;

    WindowTest();
    // Subclasses change options_ before calling this.
    void SetUp() override;
    void TearDown() override;

    SdlPlatform& platform() { return *platform_; }
    Engine& engine() { return platform_->engine(); }
    GlRenderer& renderer() { return platform_->renderer(); }
    // Draws every camera once, without stepping the game, and reads it back.
    PixelImage Draw();
    // Steps the engine (which draws) `frames` times and reads the last frame.
    PixelImage Run(int frames);

    SdlWindowOptions options_;

private:
    std::unique_ptr<SdlPlatform> platform_;
};

}  // namespace wl::test
