#pragma once
// The desktop's ad network: each placement's "video" is a sponsor card of a
// few seconds. Loading takes a moment and needs the internet; it can also
// fail at random (a tuning value, 0 by default), drawn from a stream of its
// own so the game's random sequence is untouched.
#include <map>
#include <set>
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/RandomStream.h"
#include "kit/ads/AdNetwork.h"
#include "kit/ads/PendingLoads.h"
#include "kit/ads/SponsorCard.h"

namespace wl::ads {

class SponsorCardNetwork : public AdNetwork {
public:
    static constexpr const char* ADAPTER_NAME = "SponsorCards";

    float loadSeconds = 0.6f;
    float videoSeconds = 5;
    float loadFailureChance = 0;

    // The card a placement shows; unknown placements thank the player instead.
    static Sponsor SponsorFor(const AdPlacement& placement);

    std::string adapterName() const override { return ADAPTER_NAME; }
    AdapterState Initialize() override { return AdapterState::Ready; }
    void Load(const AdPlacement& placement) override;
    bool IsReady(const AdPlacement& placement) const override { return ready_.contains(placement); }
    void Show(const AdPlacement& placement) override;
    void Update(float realSeconds) override;

    // The card on screen, if any.
    SponsorCard* card() const { return card_.get(); }
    bool isLoading(const AdPlacement& placement) const { return loading_.Contains(placement); }

private:
    PendingLoads loading_;
    std::set<AdPlacement> ready_;
    Ref<SponsorCard> card_;
    RandomStream random_;
};

}  // namespace wl::ads
