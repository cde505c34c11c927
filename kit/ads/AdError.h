#pragma once
// Why a video could not be loaded or shown, in words for the log.
#include <string>

namespace wl::ads {

struct AdError {
    std::string message;
};

}  // namespace wl::ads
