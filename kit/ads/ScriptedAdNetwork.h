#pragma once
// A network whose every outcome is chosen up front, for tests: how long a
// placement takes to load, whether the load fails, and how its show ends. It
// counts the loads and shows it was asked for.
#include <map>
#include <optional>
#include <set>
#include <string>

#include "kit/ads/AdNetwork.h"
#include "kit/ads/PendingLoads.h"

namespace wl::ads {

class ScriptedAdNetwork : public AdNetwork {
public:
    enum class ShowResult { Complete, Skip, FailToShow };

    struct Script {
        float loadSeconds = 0;
        // A load that ends with this failure instead of a video.
        std::optional<std::string> loadError;
        ShowResult show = ShowResult::Complete;
    };

    // Used for placements without a script of their own.
    Script defaults;
    AdapterState adapterState = AdapterState::Ready;

    Script& For(const std::string& placement) { return scripts_[placement]; }
    // Makes the placement ready at once, as if loaded long ago.
    void MakeReady(const std::string& placement) { ready_.insert({placement}); }

    int loads(const std::string& placement) const { return Count(loads_, placement); }
    int shows(const std::string& placement) const { return Count(shows_, placement); }

    std::string adapterName() const override { return "Scripted"; }
    AdapterState Initialize() override { return adapterState; }
    void Load(const AdPlacement& placement) override;
    bool IsReady(const AdPlacement& placement) const override { return ready_.contains(placement); }
    void Show(const AdPlacement& placement) override;
    void Update(float realSeconds) override;

private:
    const Script& ScriptFor(const AdPlacement& placement) const;
    static int Count(const std::map<std::string, int>& counts, const std::string& key);

    std::map<std::string, Script> scripts_;
    PendingLoads loading_;
    std::set<AdPlacement> ready_;
    std::map<std::string, int> loads_, shows_;
};

}  // namespace wl::ads
