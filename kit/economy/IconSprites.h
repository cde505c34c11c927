#pragma once
// Pictures for catalog entries: an entry's "icon" asset names an interface
// sprite. An icon the interface has not drawn (yet) shows its family's
// picture ("boat-canoe" shows "boat"), else a fallback, instead of a warning
// on every refresh.
#include <string_view>

namespace wl {
struct Sprite;
}

namespace wl::economy {

struct CatalogEntry;

class IconSprites {
public:
    static constexpr const char* ASSET_ICON = "icon";

    // The sprite named `name`, else its family's, else `fallback`, else null.
    static const Sprite* Find(std::string_view name, std::string_view fallback);
    // The entry's icon sprite, or `fallback` when it has none.
    static const Sprite* Of(const CatalogEntry& entry, std::string_view fallback);
};

}  // namespace wl::economy
