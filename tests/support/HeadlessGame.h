#pragma once
// The headless game fixture: fresh class-wide state, a fixed-step clock, an
// engine, a temporary data folder, and frame stepping.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/TempFolder.h"

namespace wl::test {

class HeadlessGame : public ::testing::Test {
protected:
    // The consent record a returning player has stored: ads granted,
    // analytics and reminders declined. The key and the text are the game's
    // (AppConsent::StorageKey, AppConsent::ToString), written out here since
    // the engine's tests run this fixture without the game.
    static constexpr const char* CONSENT_KEY = "AppConsent";
    static constexpr const char* RETURNING_PLAYER_CONSENT =
        R"({"advertisingConsent":1,"analyticsConsent":2,"notificationConsent":2})";

    HeadlessGame();
    ~HeadlessGame() override;

    void StepFrames(int n);
    void StepSeconds(float seconds);
    // Steps until `done` holds or `maxFrames` pass; returns whether it held.
    template <class F>
    bool StepUntil(F&& done, int maxFrames = 10000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            StepFrames(1);
        }
        return done();
    }

    Engine& engine() { return platform_->engine(); }
    HeadlessPlatform& platform() { return *platform_; }
    const std::filesystem::path& dataDir() const { return data_.path(); }
    float step() const { return static_cast<float>(platform_->clock().step()); }

private:
    TempFolder data_;
    std::unique_ptr<HeadlessPlatform> platform_;
};

}  // namespace wl::test
