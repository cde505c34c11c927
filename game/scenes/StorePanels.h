#pragma once
// The economy's panels of the main menu, built where the menu places them:
// the store tab (boat offers, then currency packs, with the store's purchase
// handling), the boats tab (the list of owned boats to choose from) and the
// currency counters. The offers come from the catalog the economy service
// loaded, so the panels can be built before the economy is initialised.
#include <string>

#include "engine/math/Vector.h"

namespace wl {

class BoatInventoryManager;
class RectTransform;
class UpgradeUI;
enum class UpgradeType;
struct Template;

namespace economy {
class CurrencyDisplay;
class StoreList;
}  // namespace economy

class StorePanels {
public:
    static constexpr Vector2 BOAT_CELL{280.0f, 320.0f};
    static constexpr int UPGRADE_SEGMENTS = 6;
    // A wallet row: narrow enough to stay clear of the run's distance counter.
    static constexpr Vector2 WALLET_ROW{220.0f, 80.0f};

    // A store list of `size`: one offer per transaction tagged "boat" (each with
    // its BoatTransactionView) and then per "coins" pack, every purchase
    // reported to the list's StoreManager; its BoatStoreManager refreshes the
    // boat offers whenever the store opens.
    static economy::StoreList& BuildStore(RectTransform& parent, Vector2 size);
    // A boat list of `size` whose BoatInventoryManager fills a grid with one
    // BoatEntry per owned boat; the grid scrolls in the list once it holds
    // more rows than fit (the menu's boats tab and the gallery's list).
    static BoatInventoryManager& BuildBoatList(RectTransform& parent, Vector2 size);
    // A currency display whose balance counts (CurrencyText).
    static economy::CurrencyDisplay& BuildCurrency(RectTransform& parent, const std::string& currencyKey,
                                                   const std::string& iconSprite, Vector2 size);
    static economy::CurrencyDisplay& BuildCurrency(RectTransform& parent, const std::string& currencyKey,
                                                   const std::string& iconSprite);
    // The player's wallet: the coins and gems balances, one under the other in
    // the screen's top-left corner, on a canvas of their own over the menu and
    // its panels (the popups and the screen fade still cover them).
    static void BuildWallet();
    // One upgrade row at `position`: the upgrade's name, "+" and the amount per
    // pickup, a bar of UPGRADE_SEGMENTS level segments above the store item
    // that offers the next level. It shows its levels once they are recomputed.
    static UpgradeUI& BuildUpgradeRow(RectTransform& parent, UpgradeType type, Vector2 position);
    // One boat list entry: inventory item widget, BoatItem and the button that chooses it.
    static const Template& BoatEntry();
};

}  // namespace wl
