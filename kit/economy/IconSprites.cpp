/*
 * Turns a catalog entry's icon name into a registered sprite by trying several names in order of
 * preference; Of reads the name from the entry and Find does the search.
 */
#include "kit/economy/IconSprites.h"

#include <algorithm>
#include <string>

#include "engine/ui/SpriteRegistry.h"
#include "kit/economy/CatalogEntry.h"

namespace wl::economy {

const Sprite* IconSprites::Find(std::string_view name, std::string_view fallback) {
    const std::vector<std::string> names = SpriteRegistry::Names();  // sorted
    // Without a '-' the family is the whole name, which is then merely tried twice.
    const std::string_view family = name.substr(0, name.find('-'));
    for (std::string_view wanted : {name, family, fallback})
        if (!wanted.empty() && std::binary_search(names.begin(), names.end(), wanted))
            return SpriteRegistry::Get(wanted);
    return nullptr;
}

const Sprite* IconSprites::Of(const CatalogEntry& entry, std::string_view fallback) {
    const std::string* icon = entry.AssetDetail(ASSET_ICON);
    return Find(icon ? std::string_view(*icon) : std::string_view(), fallback);
}

}  // namespace wl::economy
