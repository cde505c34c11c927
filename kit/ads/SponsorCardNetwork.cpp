/*
 * Simulates an ad network with timed loads and sponsor cards. A placement moves from loading to
 * ready in Update, and from ready to the screen in Show, which spends the load. Each result goes
 * through RewardedVideos::Report, including the card's own ending.
 */
#include "kit/ads/SponsorCardNetwork.h"

#include "engine/storage/Application.h"
#include "kit/ads/RewardedVideos.h"

namespace wl::ads {

// Matches the placement name exactly, case included, in a table built on the first call.
Sponsor SponsorCardNetwork::SponsorFor(const AdPlacement& placement) {
    static const std::map<std::string, Sponsor> SPONSORS{
        {"Continue", {"Lighthouse Lemonade", "Bright drinks for long voyages", {0.95f, 0.75f, 0.25f, 1}}},
        {"Before Level Coins", {"Driftwood Dockyards", "Hand-built rafts since the first tide", {0.55f, 0.38f, 0.25f, 1}}},
        {"Rewarded Coins", {"Gull & Anchor Insurance", "We cover the waves you can't", {0.2f, 0.45f, 0.75f, 1}}},
        {"Rewarded Gems", {"Coral Glass Works", "Sea glass, polished by a thousand tides", {0.85f, 0.4f, 0.55f, 1}}},
    };
    auto it = SPONSORS.find(placement.name);
    if (it != SPONSORS.end()) return it->second;
    return {"The Wakeline Team", "Thanks for playing!", {0.15f, 0.55f, 0.6f, 1}};
}

void SponsorCardNetwork::Load(const AdPlacement& placement) {
    // A second request neither restarts a running load nor replaces a video that is waiting.
    if (ready_.contains(placement) || loading_.Contains(placement)) return;
    loading_.Start(placement, loadSeconds);
}

void SponsorCardNetwork::Show(const AdPlacement& placement) {
    if (!ready_.contains(placement)) {
        RewardedVideos::Report(AdOutcome::FailedToShow, placement,
                               {"No video loaded for " + placement.name, placement});
        return;
    }
    // Checked before readiness is spent, so the refused placement can still be shown once the
    // current card is gone.
    if (card_) {
        RewardedVideos::Report(AdOutcome::FailedToShow, placement, {"Another video is on screen", placement});
        return;
    }
    ready_.erase(placement);
    // The callback holds a copy of the placement and nothing of this network, so it does not
    // depend on either still existing when the card ends.
    card_ = &SponsorCard::Open(SponsorFor(placement), videoSeconds, [placement](bool completed) {
        RewardedVideos::Report(completed ? AdOutcome::Completed : AdOutcome::Skipped, placement);
    });
}

void SponsorCardNetwork::Update(float realSeconds) {
    loading_.Advance(realSeconds, [this](const AdPlacement& placement) {
        // Connection and chance are judged when the load ends, not when it was asked for. A chance
        // of 0 or less, or of 1 or more, is settled without drawing a random number; at 0.25 a
        // draw of 0.1 fails and 0.6 succeeds.
        if (!Application::internetReachable)
            RewardedVideos::Report(AdOutcome::FailedToLoad, placement, {"No internet connection", placement});
        else if (loadFailureChance >= 1 || (loadFailureChance > 0 && random_.Value() < loadFailureChance))
            RewardedVideos::Report(AdOutcome::FailedToLoad, placement,
                                   {"No sponsor available for " + placement.name, placement});
        else
            ready_.insert(placement);
    });
}

}  // namespace wl::ads
