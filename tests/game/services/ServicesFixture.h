#pragma once
// The shipped game booted as the app boots it, for the device services: the
// calendar clock is the test's, analytics events are recorded, and the
// consent record can be written beforehand as the privacy dialog stores it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/WallClock.h"
#include "engine/core/Engine.h"
#include "engine/storage/Prefs.h"
#include "game/GameApp.h"
#include "game/run/GameManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/MainMenu.h"
#include "game/ui/PopupManager.h"
#include "tests/support/HeadlessGame.h"

namespace wl::test {

// The consent record with the notification toggle at `notification`
// (1 granted, 2 revoked) and the other two granted.
inline std::string ConsentRecord(int notification) {
    return "{\"advertisingConsent\":1,\"analyticsConsent\":1,\"notificationConsent\":" + std::to_string(notification) +
           "}";
}

class ServicesGame : public HeadlessGame {
protected:
    ServicesGame() { WallClock::source = [this] { return now; }; }

    void GrantConsent(int notification = 1) { Prefs::SetString("AppConsent", ConsentRecord(notification)); }

    void Boot(bool autoplay = false) {
        GameOptions options;
        options.autoplay = autoplay;
        const auto errors = RegisterGame(options);
        ASSERT_TRUE(errors.empty()) << errors.front();
        events = AnalyticsManager::sent.Connect([this](const AnalyticsEvent& e) { sent.push_back(e); });
        StartGame(options);
        ASSERT_TRUE(StepUntil([] { return GameManager::Instance != nullptr && PopupManager::Instance != nullptr; }, 10));
    }
    void WaitForMenu() {
        ASSERT_TRUE(StepUntil([] {
            MainMenu* menu = FindObjectOfType<MainMenu>();
            return MainMenu::ready && menu && !menu->starting() && menu->startButton;
        }));
    }
    // Loads "Main" again the way the back button does, and waits for it.
    void ReloadMain() {
        Ref<GameManager> old = GameManager::Instance;
        old->LoadMenu();
        ASSERT_TRUE(StepUntil([&] { return !old && GameManager::Instance; }, 600));
    }
    // The design events sent with this id, as their values.
    std::vector<float> Sent(const std::string& id) const {
        std::vector<float> values;
        for (const AnalyticsEvent& e : sent)
            if (e.kind == "design" && e.name == id) values.push_back(e.value);
        return values;
    }

    double now = 1'800'000'000;
    std::vector<AnalyticsEvent> sent;
    ScopedConnection events;
};

}  // namespace wl::test
