#pragma once
// The leaderboards kept on this device (SQLite, on the kit's worker thread),
// with the signed-in player's reports also written to this device's file in
// the cloud folder, and every device's file found there merged in.
#include "kit/gameservices/Providers.h"

namespace wl::gameservices {

class DeviceLeaderboards : public LeaderboardProvider {
public:
    void Report(const std::string& board, const std::string& player, std::int64_t value) override;
    void Load(const std::string& board, int top, const std::string& player,
              std::function<void(const BoardView&)> done) override;
};

}  // namespace wl::gameservices
