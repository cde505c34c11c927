#pragma once
// The leaderboards kept on this device: a SQLite database in the data
// folder (leaderboards.db), used on the kit's worker thread only. The
// signed-in player's reports also go to this device's file in the cloud
// folder, and every device's file found there is merged in: when the boards
// are first set up and whenever the cloud folder changes.
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "kit/gameservices/LeaderboardStore.h"
#include "kit/gameservices/Providers.h"

namespace wl::gameservices {

class DeviceLeaderboards : public LeaderboardProvider {
public:
    static constexpr const char* DATABASE = "leaderboards.db";

    DeviceLeaderboards();

    void Report(const std::string& board, const std::string& player, std::int64_t value) override;
    void Load(const std::string& board, int top, const std::string& player,
              std::function<void(const BoardView&)> done) override;
    void CloudFolderChanged() override;

private:
    struct Shared {
        std::filesystem::path database;
        LeaderboardStore store;
        bool tried = false;
        std::string openError;
        // Opens the database at the first job; false while it cannot be opened.
        bool Ready();
        // After a statement found the database damaged: keeps it aside and
        // builds a new one from the device files of `cloudFolder` (this
        // device's reports included). False when it was not damaged or no
        // new one could be made.
        bool Rebuild(const std::filesystem::path& cloudFolder, const std::set<std::string>& boards);
    };
    static std::set<std::string> BoardIds();

    std::shared_ptr<Shared> shared_;
};

}  // namespace wl::gameservices
