#pragma once
// What a video provider implements: loading a placement's video, telling
// whether it is ready, and showing it. A provider reports every outcome
// through RewardedVideos::Report, which hands it to the game on the main
// thread at the next frame.
#include <string>

#include "kit/ads/AdPlacement.h"

namespace wl::ads {

enum class AdapterState { NotReady, Ready };

class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    virtual std::string adapterName() const = 0;
    // Starts the provider; the state it is left in goes to the start-up callback.
    virtual AdapterState Initialize() = 0;
    // Loading an already loaded or loading placement does nothing more.
    virtual void Load(const AdPlacement& placement) = 0;
    virtual bool IsReady(const AdPlacement& placement) const = 0;
    // A shown video is used up: the placement must be loaded again.
    virtual void Show(const AdPlacement& placement) = 0;
    // Real seconds since the last frame.
    virtual void Update(float /*realSeconds*/) {}
};

}  // namespace wl::ads
