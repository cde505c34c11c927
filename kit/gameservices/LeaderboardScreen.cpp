#include "kit/gameservices/LeaderboardScreen.h"

namespace wl::gameservices {

LeaderboardScreen* LeaderboardScreen::Open() { return nullptr; }

}  // namespace wl::gameservices
