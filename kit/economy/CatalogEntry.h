#pragma once
// What catalog items and transactions share: a key the game refers to them by,
// a display name, tags for grouping them in the shop, and asset details
// ("model" -> "boat-raft", "icon" -> "coin") that tell the game what to show.
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace wl::economy {

struct CatalogEntry {
    std::string key;
    std::string name;
    std::vector<std::string> tags;
    std::map<std::string, std::string, std::less<>> assets;

    bool HasTag(std::string_view tag) const { return std::find(tags.begin(), tags.end(), tag) != tags.end(); }
    // Null when the entry has no such asset.
    const std::string* AssetDetail(std::string_view asset) const {
        auto it = assets.find(asset);
        return it == assets.end() ? nullptr : &it->second;
    }
};

}  // namespace wl::economy
