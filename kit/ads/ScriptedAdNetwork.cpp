/*
 * Plays back prepared ad results by placement name, falling back to the defaults. Load starts a
 * timer, Update turns a finished timer into a ready video or a reported failure, and Show uses up
 * the ready video and reports the scripted ending.
 */
#include "kit/ads/ScriptedAdNetwork.h"

#include "kit/ads/RewardedVideos.h"

namespace wl::ads {

const ScriptedAdNetwork::Script& ScriptedAdNetwork::ScriptFor(const AdPlacement& placement) const {
    auto it = scripts_.find(placement.name);
    return it != scripts_.end() ? it->second : defaults;
}

int ScriptedAdNetwork::Count(const std::map<std::string, int>& counts, const std::string& key) {
    auto it = counts.find(key);
    return it != counts.end() ? it->second : 0;
}

void ScriptedAdNetwork::Load(const AdPlacement& placement) {
    // Counted before the early return, so repeated requests for a ready or loading placement count
    // too.
    ++loads_[placement.name];
    if (ready_.contains(placement) || loading_.Contains(placement)) return;
    loading_.Start(placement, ScriptFor(placement).loadSeconds);
}

void ScriptedAdNetwork::Show(const AdPlacement& placement) {
    ++shows_[placement.name];
    // The erase both tests and consumes readiness: even a scripted show failure needs a new load
    // afterwards.
    if (!ready_.erase(placement)) {
        RewardedVideos::Report(AdOutcome::FailedToShow, placement, {"not ready", placement});
        return;
    }
    switch (ScriptFor(placement).show) {
        case ShowResult::Complete: RewardedVideos::Report(AdOutcome::Completed, placement); break;
        case ShowResult::Skip: RewardedVideos::Report(AdOutcome::Skipped, placement); break;
        case ShowResult::FailToShow:
            RewardedVideos::Report(AdOutcome::FailedToShow, placement, {"scripted show failure", placement});
            break;
    }
}

void ScriptedAdNetwork::Update(float realSeconds) {
    loading_.Advance(realSeconds, [this](const AdPlacement& placement) {
        // The script is looked up again when the load ends, so an error set during loading still
        // applies.
        if (const auto& error = ScriptFor(placement).loadError)
            RewardedVideos::Report(AdOutcome::FailedToLoad, placement, {*error, placement});
        else
            ready_.insert(placement);
    });
}

}  // namespace wl::ads
