/*
 * Puts a queue between the ad network and the game's event handlers. Report only adds to the
 * queue. Update runs waiting start-up callbacks, advances the network, then raises what has been
 * queued, with the network as sender. Everything here is static, so ResetStatics must clear each
 * piece, event handlers included, for a fresh start.
 */
#include "kit/ads/RewardedVideos.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "kit/ads/SponsorCardNetwork.h"

namespace wl::ads {

void RewardedVideos::ResetStatics() {
    network_.reset();
    pending_.clear();
    startUps_.clear();
    runtimeInitialized_ = false;
    clientInitialized_ = false;
    installedOn_ = nullptr;
    RewardedAdCompleted.Clear();
    RewardedAdSkipped.Clear();
    RewardedAdFailedToLoad.Clear();
    RewardedAdFailedToShow.Clear();
}

void RewardedVideos::Install(Engine& engine) {
    if (installedOn_ == &engine) return;
    installedOn_ = &engine;
    engine.AddPhaseHandler(EnginePhase::Tweens, [] { Update(Time::unscaledDeltaTime); });
}

void RewardedVideos::SetNetwork(std::unique_ptr<AdNetwork> network) {
    network_ = std::move(network);
    // Outcomes still queued belong to the old network and would otherwise be raised with the new
    // one as their sender.
    pending_.clear();
}

AdNetwork& RewardedVideos::Network() {
    if (!network_) network_ = std::make_unique<SponsorCardNetwork>();
    return *network_;
}

void RewardedVideos::InitializeNetwork(std::function<void(const AdapterStates&)> onComplete) {
    AdNetwork& network = Network();
    // Initialize runs at once, with or without a callback; only the answer waits for Update.
    AdapterStates states{{network.adapterName(), network.Initialize()}};
    if (onComplete) startUps_.push_back([cb = std::move(onComplete), states] { cb(states); });
}

void RewardedVideos::LoadRewardedVideo(const AdPlacement& placement) { Network().Load(placement); }

bool RewardedVideos::IsRewardedVideoReady(const AdPlacement& placement) { return Network().IsReady(placement); }

void RewardedVideos::ShowRewardedVideo(const AdPlacement& placement) { Network().Show(placement); }

void RewardedVideos::Report(AdOutcome outcome, const AdPlacement& placement, AdError error) {
    pending_.push_back({outcome, placement, std::move(error)});
}

void RewardedVideos::Update(float realSeconds) {
    auto startUps = std::move(startUps_);
    // The explicit clear guarantees an empty list after the move, so a callback that initializes
    // again is answered next frame.
    startUps_.clear();
    for (auto& s : startUps) s();
    // Looked up after the start-up callbacks, since one of them may have replaced the network.
    AdNetwork& network = Network();
    // Comes before the queue is taken, so a load that ends now is raised in this same frame.
    network.Update(realSeconds);
    // Outcomes reported while these are raised wait for the next frame.
    auto due = std::move(pending_);
    pending_.clear();
    for (const Pending& p : due) {
        switch (p.outcome) {
            case AdOutcome::Completed: RewardedAdCompleted.Raise(network, p.placement); break;
            case AdOutcome::Skipped: RewardedAdSkipped.Raise(network, p.placement); break;
            case AdOutcome::FailedToLoad: RewardedAdFailedToLoad.Raise(network, p.error); break;
            case AdOutcome::FailedToShow: RewardedAdFailedToShow.Raise(network, p.error); break;
        }
    }
}

}  // namespace wl::ads
