/*
 * Sets up the scene that the offer tests share. The constructor connects the event recorder first,
 * then installs the scripted network, then builds the popup canvas, the fade and the controller in
 * one construction block and steps a frame, so a test body finds them already started. Tests
 * script the network through the raw pointer and read the outcome from adEvents, Popups and
 * FadeAlpha.
 */
#pragma once
// The rewarded offers over a scripted ad network: the economy, the upgrade
// model, popups, the loading fade and the controller, with the ad events
// and popups they produce recorded.
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/offers/RewardedAd.h"
#include "game/services/AnalyticsManager.h"
#include "tests/support/Consent.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupTemplate.h"
#include "game/ui/RunPanels.h"
#include "game/ui/ScreenFadeController.h"
#include "kit/ads/RewardedVideos.h"
#include "kit/ads/ScriptedAdNetwork.h"
#include "tests/game/economy/EconomyFixture.h"

namespace wl::test {

class OffersFixture : public EconomyFixture {
protected:
    OffersFixture() {
        GrantConsent();
        sent_ = AnalyticsManager::sent.Connect([this](const AnalyticsEvent& e) {
            if (e.kind != "ad") return;
            // An entry reads "name:failure extra", for example "Show:Undefined Rewarded Coins";
            // when extra is empty the trailing space stays and expectations must include it.
            adEvents.push_back(e.name + ":" + e.failure + " " + e.extra);
            EXPECT_EQ(e.adType, "RewardedVideo");
            EXPECT_EQ(e.sdk, AnalyticsManager::AD_SDK);
        });
        // The raw pointer is taken before the move, because afterwards n is empty and the network
        // belongs to RewardedVideos.
        auto n = std::make_unique<ads::ScriptedAdNetwork>();
        network = n.get();
        ads::RewardedVideos::SetNetwork(std::move(n));
        MakeServices();
        engine().BeginConstruction();
        Canvas& popups = Canvas::Create("Popups");
        popups.sceneObject().AddComponent<PopupManager>().popupTemplate = &PopupTemplate::Get();
        RunPanels::BuildScreenFade(SceneObject::Create("Fade Holder").transform());
        ad = &SceneObject::Create("Rewarded Ad").AddComponent<RewardedAd>();
        engine().EndConstruction();
        StepFrames(1);
    }

    int Popups() const {
        int n = 0;
        // Entries that test false are skipped, so this can be less than the list's size.
        for (const auto& p : PopupManager::Instance->openPopups) n += p ? 1 : 0;
        return n;
    }
    float FadeAlpha() const { return ScreenFadeController::Instance->group->alpha(); }

    ads::ScriptedAdNetwork* network = nullptr;
    RewardedAd* ad = nullptr;
    std::vector<std::string> adEvents;

private:
    // Held as a member because the callback captures this and must not outlive the fixture.
    ScopedConnection sent_;
};

}  // namespace wl::test
