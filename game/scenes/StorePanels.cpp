/*
 * Builds the economy's interface in code: the store list, the grid of owned boats, the currency
 * counters and the upgrade rows. The builders create the scene objects, attach the components that
 * do the work and connect them through pointers and click listeners; buying, counting and choosing
 * happen later in those components. Offers come from the catalog held by EconomyManager, so
 * BuildStore lists what the catalog contains at the moment it runs. GuardPurchase is applied to
 * the store's offers and to the upgrade rows alike, and BuildBoatList hands the BoatEntry template
 * to the manager that fills its grid.
 */
#include "game/scenes/StorePanels.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InterfaceSprites.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/economy/BoatInventoryManager.h"
#include "game/economy/BoatItem.h"
#include "game/economy/BoatStoreManager.h"
#include "game/economy/BoatTransactionView.h"
#include "game/economy/CurrencyText.h"
#include "game/economy/EconomyManager.h"
#include "game/economy/StoreManager.h"
#include "game/economy/UpgradeUI.h"
#include "game/ui/PreventMultipleClicks.h"
#include "game/ui/UiBuild.h"
#include "kit/economy/CurrencyDisplay.h"
#include "kit/economy/InventoryItemWidget.h"
#include "kit/economy/PurchaseButton.h"
#include "kit/economy/StoreItem.h"
#include "kit/economy/StoreList.h"

namespace wl {
namespace {

const Color OFFER_DISABLED{0.45f, 0.45f, 0.5f, 1};

// A second tap on a price while its purchase is under way would buy twice.
void GuardPurchase(economy::StoreItem& item) {
    // The price's own button is made when the offer wakes; the guard finds it then.
    if (economy::PurchaseButton* purchase = item.purchaseButton())
        purchase->sceneObject().AddComponent<PreventMultipleClicks>();
}
const Color ENTRY_BACKGROUND{0.14f, 0.3f, 0.42f, 1};
const Color SEGMENT_EMPTY{0.1f, 0.16f, 0.24f, 0.6f};
const Color SEGMENT_LIT{1.0f, 0.8f, 0.2f, 1};
// A boat that is not the chosen one shows dimmed, still clear on its tile.
const Color BOAT_NOT_CHOSEN{0.5f, 0.56f, 0.64f, 1};
// The upgrade rows' captions sit on the light panel, in the panels' ink.
const Color CAPTION_INK{0.1f, 0.2f, 0.35f, 1};
// Above the menu (20), below the popups (500).
constexpr int WALLET_CANVAS_ORDER = 30;
// A dim backing keeps the balances readable over the bright sea.
const Color WALLET_BACKING{0.04f, 0.14f, 0.26f, 0.45f};
constexpr float WALLET_MARGIN = 24;
constexpr float WALLET_GAP = 12;

// Keeps a scroll view's content as tall as its rows, so the view knows its ends.
class FitContentHeight : public Component {
public:
    // Runs late in the frame, after ordinary updates have added or removed entries, and asks the
    // layout for its preferred height (axis 1 is vertical). With the boat grid's cells, three rows
    // come to 20 + 3 * 320 + 2 * 20 + 20 = 1040 units.
    void OnLateUpdate() override {
        RectTransform& rt = RectTransform::Of(sceneObject());
        const float height = LayoutUtility::PreferredSize(rt, 1);
        // Writing just on a change keeps a settled list from being resized every frame.
        // sizeDelta.y equals the real height only while both vertical anchors coincide, as
        // BuildBoatList sets them; the width is passed back untouched.
        if (height != rt.sizeDelta().y) rt.SetSizeDelta({rt.sizeDelta().x, height});
    }
};

}  // namespace

// The StoreManager goes on the list first because each offer is connected to it as soon as it is
// added. Boats come before coin packs since the two loops run in that order.
economy::StoreList& StorePanels::BuildStore(RectTransform& parent, Vector2 size) {
    economy::StoreList& list = economy::StoreList::Build(parent, size);
    StoreManager& store = list.sceneObject().AddComponent<StoreManager>();
    // Without a catalog the list stays empty but still gets both of its managers, so callers
    // receive a valid StoreList either way.
    if (const economy::Catalog* catalog = EconomyManager::catalog.get()) {
        for (const economy::TransactionDefinition* offer : catalog->TransactionsWithTag(EconomyManager::TAG_BOAT)) {
            economy::StoreItem& item = list.AddItem(offer->key);
            store.Connect(item);
            GuardPurchase(item);
            BoatTransactionView& boat = item.sceneObject().AddComponent<BoatTransactionView>();
            boat.disabledColor = OFFER_DISABLED;
            // A tap on the boat's picture is reported, as taps on the offer's other parts are.
            Image* picture = item.itemImage();
            // The picture must be a raycast target, or taps would pass through it and never reach
            // the button added below.
            picture->raycastTarget = true;
            Button& tap = picture->sceneObject().AddComponent<Button>();
            // No transition, so pressing the picture does not recolour it; this button is here for
            // its click alone.
            tap.transition = SelectableTransition::None;
            tap.onClick.Add(&boat, &BoatTransactionView::OnGraphicClick);
        }
        // Coin packs get the same connection and double-tap guard as boats, but no
        // BoatTransactionView and no tap on the picture.
        for (const economy::TransactionDefinition* pack : catalog->TransactionsWithTag(EconomyManager::TAG_COIN_PACK)) {
            economy::StoreItem& item = list.AddItem(pack->key);
            store.Connect(item);
            GuardPurchase(item);
        }
    }
    // Added once the offers are in place, so it joins a list that is already filled.
    list.sceneObject().AddComponent<BoatStoreManager>();
    return list;
}

// Two nested rectangles make the scroll view: the panel keeps the given size and clips what sticks
// out, while the grid inside it grows with its entries and is moved by the ScrollRect.
BoatInventoryManager& StorePanels::BuildBoatList(RectTransform& parent, Vector2 size) {
    RectTransform& panel = RectTransform::Create("Boat List", &parent);
    panel.SetSizeDelta(size);
    panel.sceneObject().AddComponent<RectMask2D>();
    // The grid hangs from the list's top and grows down as boats are bought.
    RectTransform& grid = RectTransform::Create("Grid", &panel);
    // Anchored along the panel's top edge with its pivot there too: a width delta of 0 means as
    // wide as the panel, and extra height extends downward. The starting height of size.y holds
    // until FitContentHeight first corrects it.
    grid.SetAnchors({0, 1}, {1, 1});
    grid.SetPivot({0.5f, 1});
    grid.SetSizeDelta({0, size.y});
    auto& cells = grid.sceneObject().AddComponent<GridLayoutGroup>();
    // With this spacing and padding, two boats side by side need 20 + 280 + 20 + 280 + 20 = 620
    // units of width; a narrower panel has room for one column.
    cells.cellSize = BOAT_CELL;
    cells.spacing = {20, 20};
    cells.padding = {20, 20, 20, 20};
    cells.childAlignment = TextAnchor::UpperCenter;
    grid.sceneObject().AddComponent<FitContentHeight>();
    ScrollRect& scroll = panel.sceneObject().AddComponent<ScrollRect>();
    // The grid is exactly as wide as the panel, so there is nothing to scroll sideways.
    scroll.horizontal = false;
    scroll.SetContent(&grid);
    BoatInventoryManager& boats = panel.sceneObject().AddComponent<BoatInventoryManager>();
    // Keeping the address is fine because BoatEntry returns a function-level static, which lives
    // until the program ends.
    boats.inventoryItemTemplate = &BoatEntry();
    boats.gridParent = &grid.transform();
    return boats;
}

// Falls back to the display's own standard size; the work is done in the overload below.
economy::CurrencyDisplay& StorePanels::BuildCurrency(RectTransform& parent, const std::string& currencyKey,
                                                     const std::string& iconSprite) {
    return BuildCurrency(parent, currencyKey, iconSprite, economy::CurrencyDisplay::SIZE);
}

economy::CurrencyDisplay& StorePanels::BuildCurrency(RectTransform& parent, const std::string& currencyKey,
                                                     const std::string& iconSprite, Vector2 size) {
    economy::CurrencyDisplay& display = economy::CurrencyDisplay::Build(parent, currencyKey, iconSprite, size);
    // CurrencyText sits on the object that carries the display's text, so the counting belongs to
    // that label and not to the whole display.
    display.text()->sceneObject().AddComponent<CurrencyText>();
    return display;
}

void StorePanels::BuildWallet() {
    Canvas& canvas = Canvas::Create("Wallet");
    canvas.scaleMode = CanvasScaleMode::Expand;
    canvas.sortingOrder = WALLET_CANVAS_ORDER;
    struct Balance { const char* currency; const char* icon; };
    const Balance balances[] = {{"coins", InterfaceSprites::COIN}, {"gems", InterfaceSprites::GEM}};
    // The y axis points up and rows hang from the top edge, so offsets are negative: the first row
    // sits at -24, the second at -24 - (80 + 12) = -116.
    float y = -WALLET_MARGIN;
    for (const Balance& b : balances) {
        economy::CurrencyDisplay& display = BuildCurrency(canvas.rectTransform(), b.currency, b.icon, WALLET_ROW);
        RectTransform& rt = RectTransform::Of(display.sceneObject());
        // Anchor and pivot share the top-left corner, so the position below is the margin from the
        // screen's corner to the row's corner, whatever the screen size.
        rt.SetAnchors({0, 1}, {0, 1});
        rt.SetPivot({0, 1});
        rt.SetAnchoredPosition({WALLET_MARGIN, y});
        Image& backing = display.sceneObject().AddComponent<Image>();
        backing.SetSprite(InterfaceSprites::PANEL);
        // Slicing stretches the sprite's middle and keeps its corners in shape at the row's wide,
        // low size.
        backing.type = ImageType::Sliced;
        backing.SetColor(WALLET_BACKING);
        // This canvas lies above the menu, so a backing that caught taps would block whatever is
        // under it.
        backing.raycastTarget = false;
        y -= WALLET_ROW.y + WALLET_GAP;
    }
}

UpgradeUI& StorePanels::BuildUpgradeRow(RectTransform& parent, UpgradeType type, Vector2 position) {
    // Any type other than CoinsPerPickup is treated as the gems upgrade; a third type would need
    // its own branch here and in the texts below.
    const bool coins = type == UpgradeType::CoinsPerPickup;
    const std::string prefix = coins ? UpgradeManager::UPGRADE_NAME_PICKUP_COINS_TRANSACTION
                                     : UpgradeManager::UPGRADE_NAME_PICKUP_GEMS_TRANSACTION;
    // Transaction keys are the prefix followed by a level number, and a new row starts out with
    // the offer for level 1.
    economy::StoreItem& item = economy::StoreItem::Build(parent, prefix + "1");
    GuardPurchase(item);
    item.sceneObject().name = coins ? "Coins Per Pickup" : "Gems Per Pickup";
    RectTransform& row = RectTransform::Of(item.sceneObject());
    row.SetAnchoredPosition(position);
    // Half the store item's height, the distance from its middle to its upper edge; the caption,
    // label and bar are placed above that.
    const float top = economy::StoreItem::SIZE.y / 2;

    ui::Label("Caption", row, {-200, top + 45}, {440, 70}, coins ? "Coins per pickup" : "Gems per pickup", 44,
              CAPTION_INK);
    Text& label = ui::Label("Level", row, {-200, top + 105}, {440, 60}, "+1", 48, SEGMENT_LIT);

    // Empty slots behind, lit segments on top that fade in per level bought.
    RectTransform& bar = ui::Rect("Full Bar", row, {220, top + 70}, {400, 60});
    // Six segments across 400 units take 66.7 each. Their centres run from -200 + 33.3 = -166.7 to
    // 166.7, and drawing each 8 units narrower leaves a gap between neighbours.
    const float width = 400.0f / UPGRADE_SEGMENTS;
    for (int i = 0; i < UPGRADE_SEGMENTS; ++i) {
        const Vector2 at{-200 + width * (static_cast<float>(i) + 0.5f), 0};
        ui::Picture("Slot", bar, at, {width - 8, 44}, InterfaceSprites::PANEL, SEGMENT_EMPTY).raycastTarget = false;
    }
    // A second loop, so that all lit segments come after all slots among the bar's children and
    // are drawn over them. Both loops must compute the same positions.
    for (int i = 0; i < UPGRADE_SEGMENTS; ++i) {
        const Vector2 at{-200 + width * (static_cast<float>(i) + 0.5f), 0};
        Image& lit = ui::Picture("Segment", bar, at, {width - 8, 44}, InterfaceSprites::PANEL, SEGMENT_LIT);
        lit.raycastTarget = false;
        // Slots and segments share one parent, and the tag is what tells them apart for UpgradeUI,
        // which is given the whole bar.
        lit.sceneObject().tag = UpgradeUI::SEGMENT_TAG;
        // A group per segment gives each its own opacity, so one can fade in without touching the
        // others.
        lit.sceneObject().AddComponent<CanvasGroup>();
    }

    UpgradeUI& upgrade = item.sceneObject().AddComponent<UpgradeUI>();
    upgrade.upgradeType = type;
    upgrade.fullBar = &bar.transform();
    upgrade.levelLabel = &label;
    return upgrade;
}

// The tile and the chosen boat's check sit outside the boat's own pictures,
// which BoatItem tints: the tile keeps its colour, so the chosen boat shows
// in full colour with its white name on the dark tile, marked with a check.
const Template& StorePanels::BoatEntry() {
    // The template is made once, on the first call; the function inside runs for each entry built
    // from it, so the pointers it sets link parts of the same entry.
    static const Template entry{"Boat Entry", [](SceneObject& root) {
                                    RectTransform& rect = RectTransform::Of(root);
                                    rect.SetSizeDelta(BOAT_CELL);
                                    Image& background = root.AddComponent<Image>();
                                    background.SetSprite(InterfaceSprites::PANEL);
                                    background.type = ImageType::Sliced;
                                    background.SetColor(ENTRY_BACKGROUND);
                                    Button& button = root.AddComponent<Button>();

                                    RectTransform& boat = RectTransform::Create("Boat", &rect);
                                    boat.SetSizeDelta(BOAT_CELL);
                                    economy::InventoryItemWidget::BuildOn(boat);
                                    BoatItem& item = boat.sceneObject().AddComponent<BoatItem>();
                                    item.unselectedColor = BOAT_NOT_CHOSEN;
                                    // The button covers the whole tile while BoatItem lives on the
                                    // child, so the click is passed down to it.
                                    button.onClick.Add(&item, &BoatItem::OnClick);

                                    // Measured from the tile's centre: 140 - 42 = 98 across and
                                    // 160 - 42 = 118 up. With a half-size of 36 the mark ends 6
                                    // units short of both edges.
                                    const Vector2 corner{BOAT_CELL.x / 2 - 42, BOAT_CELL.y / 2 - 42};
                                    Image& mark = ui::Picture("Chosen", rect, corner, {72, 72},
                                                              InterfaceSprites::CIRCLE, SEGMENT_LIT);
                                    mark.raycastTarget = false;
                                    ui::Picture("Check", mark.rectTransform(), {0, 0}, {44, 44},
                                                InterfaceSprites::CHECK, CAPTION_INK)
                                        .raycastTarget = false;
                                    // Entries start unmarked; BoatItem holds the mark through
                                    // chosenMark to show it on the chosen boat.
                                    mark.sceneObject().SetActive(false);
                                    item.chosenMark = &mark.sceneObject();
                                }};
    return entry;
}

}  // namespace wl
