/*
 * Installs rewarded videos on the engine, then initializes the ad network with a callback that
 * logs each adapter as ready or not.
 */
#include "game/offers/AdManager.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "kit/ads/RewardedVideos.h"

namespace wl {

using ads::RewardedVideos;

void AdManager::OnCreate() {
    RewardedVideos::Install(Engine::Get());
    RewardedVideos::InitializeNetwork([](const RewardedVideos::AdapterStates& adapters) {
        for (const auto& [name, state] : adapters) {
            if (state == ads::AdapterState::Ready)
                Log::Info("Adapter: " + name + " is initialized.");
            else
                Log::Info("Adapter: " + name + " not ready.");
        }
    });
    // Otherwise the client is left alone here; RewardedAd::ShowAd initializes the runtime when a
    // video is requested.
    if (RewardedVideos::IsRuntimeInitialized()) RewardedVideos::InitializeClient();
}

}  // namespace wl
