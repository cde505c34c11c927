#pragma once
// A rewarded-video slot, known by its name: two placements with the same name
// are the same slot.
#include <string>

namespace wl::ads {

struct AdPlacement {
    std::string name;

    bool operator==(const AdPlacement&) const = default;
    auto operator<=>(const AdPlacement&) const = default;
};

}  // namespace wl::ads
