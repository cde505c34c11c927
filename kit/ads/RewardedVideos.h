#pragma once
// The rewarded-video service the game talks to: start-up of the ad network,
// the kit's runtime and its ad client, loading, readiness and showing of a
// placement's video, and the four outcome events. Outcomes reported by the
// network are queued and raised from the frame (never from inside Show or
// Load), so a handler may detach itself or start another show.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Statics.h"
#include "kit/ads/AdError.h"
#include "kit/ads/AdNetwork.h"
#include "kit/ads/AdPlacement.h"

namespace wl {
class Engine;
}

namespace wl::ads {

enum class AdOutcome { Completed, Skipped, FailedToLoad, FailedToShow };

class RewardedVideos {
public:
    using AdapterStates = std::map<std::string, AdapterState>;

    // Advances the network and delivers its outcomes once per frame of
    // `engine`. Installing twice on the same engine does nothing more.
    static void Install(Engine& engine);
    // Replaces the network; the desktop sponsor cards until one is set.
    static void SetNetwork(std::unique_ptr<AdNetwork> network);
    static AdNetwork& Network();

    // The callback gets each adapter's state at the next frame.
    static void InitializeNetwork(std::function<void(const AdapterStates&)> onComplete);
    static bool IsRuntimeInitialized() { return runtimeInitialized_; }
    static void InitializeRuntime() { runtimeInitialized_ = true; }
    static bool IsClientInitialized() { return clientInitialized_; }
    static void InitializeClient() { clientInitialized_ = true; }

    static void LoadRewardedVideo(const AdPlacement& placement);
    static bool IsRewardedVideoReady(const AdPlacement& placement);
    static void ShowRewardedVideo(const AdPlacement& placement);

    // For networks: an outcome to raise at the next delivery. `error` is
    // used by the two failures only.
    static void Report(AdOutcome outcome, const AdPlacement& placement, AdError error = {});
    // One frame: the network advances by `realSeconds`, then the queued
    // outcomes are raised in the order they were reported. Install calls it.
    static void Update(float realSeconds);

    // (client, placement) and (sender, error); client and sender are the network.
    static inline Event<AdNetwork&, const AdPlacement&> RewardedAdCompleted;
    static inline Event<AdNetwork&, const AdPlacement&> RewardedAdSkipped;
    static inline Event<AdNetwork&, const AdError&> RewardedAdFailedToLoad;
    static inline Event<AdNetwork&, const AdError&> RewardedAdFailedToShow;

    WL_STATICS_RESET(RewardedVideos);

private:
    struct Pending {
        AdOutcome outcome;
        AdPlacement placement;
        AdError error;
    };

    static inline std::unique_ptr<AdNetwork> network_;
    static inline std::vector<Pending> pending_;
    static inline std::vector<std::function<void()>> startUps_;
    static inline bool runtimeInitialized_ = false;
    static inline bool clientInitialized_ = false;
    static inline const Engine* installedOn_ = nullptr;
};

}  // namespace wl::ads
