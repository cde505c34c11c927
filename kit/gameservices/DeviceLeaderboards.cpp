#include "kit/gameservices/DeviceLeaderboards.h"

#include "kit/gameservices/GameServices.h"

namespace wl::gameservices {

void DeviceLeaderboards::Report(const std::string&, const std::string&, std::int64_t) {}

void DeviceLeaderboards::Load(const std::string& board, int, const std::string&,
                              std::function<void(const BoardView&)> done) {
    GameServices::Complete([done, board] {
        BoardView v;
        v.board = board;
        done(v);
    });
}

}  // namespace wl::gameservices
