#pragma once
// A rewarded-video slot, known by its name: two placements with the same name
// are the same slot.
#include <compare>
#include <string>

namespace wl::ads {

struct AdPlacement {
    std::string name;

    bool operator==(const AdPlacement&) const = default;
    // Written out: the browser build's C++ library cannot default it over a string.
    std::strong_ordering operator<=>(const AdPlacement& other) const { return name.compare(other.name) <=> 0; }
};

}  // namespace wl::ads
