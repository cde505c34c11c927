#pragma once
// Why a video could not be loaded or shown, in words for the log, and the
// placement it was for.
#include <string>

#include "kit/ads/AdPlacement.h"

namespace wl::ads {

struct AdError {
    std::string message;
    AdPlacement placement;
};

}  // namespace wl::ads
