// The economy's widgets on a live interface: scripted taps on purchase
// buttons, and what the texts show as the wallet and inventory change.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputScript.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kit/economy/Catalog.h"
#include "kit/economy/CurrencyDisplay.h"
#include "kit/economy/Economy.h"
#include "kit/economy/FileDataLayer.h"
#include "kit/economy/InventoryItemWidget.h"
#include "kit/economy/PurchaseButton.h"
#include "kit/economy/StoreItem.h"
#include "kit/economy/StoreList.h"
#include "tests/support/HeadlessGame.h"

namespace wl::economy {
namespace {

class Widgets : public test::HeadlessGame {
protected:
    // The catalog has to be loaded before Initialise, which passes it to the economy.
    Widgets() {
        Screen::SetResolution(1080, 1920);
        std::vector<std::string> problems;
        auto loaded = Catalog::LoadFile(std::string(WAKELINE_SOURCE_DIR) + "/tests/kit/economy/TestCatalog.json",
                                        &problems);
        catalog = std::make_shared<const Catalog>(loaded.value());
        Initialise();
        canvas = &Canvas::Create("store");
    }

    // Called again inside a test to replace the wallet and inventory. Each call uses the same
    // directory, so anything saved there would be read back.
    void Initialise() { Economy::Initialise(catalog, std::make_shared<FileDataLayer>(dataDir() / "economy-data")); }

    // A scripted tap on the middle of `rect`, played out.
    void Tap(RectTransform& rect) {
        // The button's position is read for the script just below, so layout must have run by
        // then.
        StepFrames(1);  // laid out
        InputScript script;
        script.Tap(1, rect.position());
        InputScript::Play(script);
        // The input is handled as frames pass, so the result of the tap can be checked once Tap
        // returns.
        StepFrames(4);
    }

    // Records what an offer's button reports.
    void Listen(StoreItem& item) {
        PurchaseButton& button = *item.purchaseButton();
        connections.push_back(button.onPurchaseSucceeded.Connect(
            [this](const TransactionDefinition& t) { reports.push_back("bought " + t.key); }));
        connections.push_back(button.onPurchaseFailed.Connect(
            [this](const TransactionDefinition& t, const std::string& error) {
                reports.push_back("failed " + t.key + ": " + error);
            }));
    }

    std::shared_ptr<const Catalog> catalog;
    Canvas* canvas = nullptr;
    std::vector<std::string> reports;
    // Declared after reports and therefore destroyed before it, so the list that the handlers
    // write to outlives the connections.
    std::vector<ScopedConnection> connections;
};

TEST_F(Widgets, AStoreItemShowsItsNameAndPriceOrTheNoPriceTextWhenFree) {
    StoreList& list = StoreList::Build(canvas->rectTransform(), {900, 1400});
    StoreItem& canoe = list.AddItem("buy-canoe");
    StoreItem& gems = list.AddItem("gem-pack");
    EXPECT_EQ(canoe.nameText()->text(), "Canoe");
    // The price text joins the amount to the currency's display name, "Coins", not its key,
    // "coins".
    EXPECT_EQ(canoe.priceText()->text(), "250 Coins");
    EXPECT_EQ(gems.priceText()->text(), "FREE");

    gems.SetNoPriceText("FREE!");
    EXPECT_EQ(gems.priceText()->text(), "FREE!") << "a new no-price text is drawn at once";
    // The text is accepted for a priced offer too, but the price stays on show.
    canoe.SetNoPriceText("FREE!");
    EXPECT_EQ(canoe.priceText()->text(), "250 Coins");
    EXPECT_EQ(list.items(), (std::vector<StoreItem*>{&canoe, &gems}));
    gems.sceneObject().SetActive(false);
    // Deactivating an offer's object takes it out of items() without removing it from the list.
    EXPECT_EQ(list.items(), (std::vector<StoreItem*>{&canoe})) << "hidden offers are not refreshed";
}

TEST_F(Widgets, TappingAPurchaseButtonRunsTheTransactionOrChangesNothing) {
    // The first three fields set up the tap; the last three are the reports, coins and canoes
    // expected after it.
    struct Case {
        const char* name;
        std::int64_t coins;
        bool interactable;
        std::vector<std::string> reports;
        std::int64_t coinsAfter;
        std::size_t canoes;
    };
    // Buying costs 250, so 300 coins leave 50 and 200 are too few. The failure text names the
    // transaction twice: once from Listen and once from the economy's own message.
    const Case cases[] = {
        {"affordable", 300, true, {"bought buy-canoe"}, 50, 1},
        {"too few coins", 200, true, {"failed buy-canoe: buy-canoe: not enough coins (need 250, have 200)"}, 200, 0},
        {"not interactable", 300, false, {}, 300, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the coins and canoes, so a canoe bought in one case is not counted in the next.
        Initialise();
        Economy::wallet().SetBalance("coins", c.coins);
        StoreList& list = StoreList::Build(canvas->rectTransform(), {900, 1400});
        StoreItem& canoe = list.AddItem("buy-canoe");
        canoe.SetInteractable(c.interactable);
        reports.clear();
        Listen(canoe);
        // Availability depends on the coins, not on whether the button can be pressed. The third
        // case has 300 coins, so it is available, yet its tap does nothing.
        EXPECT_EQ(canoe.purchaseButton()->IsAvailableToPurchase(), c.coins >= 250);
        Tap(canoe.purchaseButton()->sceneObject().GetComponent<Button>()->rectTransform());
        EXPECT_EQ(reports, c.reports);
        EXPECT_EQ(Economy::wallet().GetBalance("coins"), c.coinsAfter);
        EXPECT_EQ(Economy::inventory().CountOf("canoe"), c.canoes);
        // The next case builds its list in the same place, so the old one is destroyed and a frame
        // stepped before its button is tapped.
        Destroy(list.sceneObject());
        StepFrames(1);
    }
}

TEST_F(Widgets, ACurrencyDisplayFollowsItsBalanceAcrossAReinitialisation) {
    CurrencyDisplay& coins = CurrencyDisplay::Build(canvas->rectTransform(), "coins", "coin");
    EXPECT_EQ(coins.text()->text(), "100");
    EXPECT_NE(coins.icon()->sprite(), nullptr);
    Economy::wallet().AddBalance("coins", 25);
    EXPECT_EQ(coins.text()->text(), "125");
    Economy::wallet().AddBalance("gems", 25);
    // A change to gems must not end up in the coins text.
    EXPECT_EQ(coins.text()->text(), "125");

    Initialise();  // a new wallet, read from the (never written) file
    // The display was built against the old wallet but follows the new one. The text becomes 100 +
    // 1 = 101, not 126, so the old balance is not carried over.
    Economy::wallet().AddBalance("coins", 1);
    EXPECT_EQ(coins.text()->text(), "101");

    // With this off, the balance moves on to 102 while the text keeps its last value.
    coins.writesBalance = false;
    Economy::wallet().AddBalance("coins", 1);
    EXPECT_EQ(coins.text()->text(), "101") << "left to whoever counts it";
}

TEST_F(Widgets, AnInventoryItemShowsItsDefinitionAndHowManyAreOwned) {
    InventoryItemWidget& item = InventoryItemWidget::Build(canvas->rectTransform());
    // Without a definition key the name is empty, not a placeholder.
    EXPECT_EQ(item.nameText()->text(), "");
    item.SetDefinitionKey("canoe");
    // No canoe is owned yet, so the name appears without a count.
    EXPECT_EQ(item.nameText()->text(), "Canoe");
    EXPECT_NE(item.icon()->sprite(), nullptr) << "the boat family's picture for \"canoe\"";
    Economy::inventory().AddItem("canoe");
    Economy::inventory().AddItem("canoe");
    // Brings the text up to date with the two canoes just added, which puts "x2" after the name.
    item.Refresh();
    EXPECT_EQ(item.nameText()->text(), "Canoe x2");
    item.SetDefinitionKey("no-such-item");
    // An unknown key clears the name instead of leaving the previous item's on show.
    EXPECT_EQ(item.nameText()->text(), "");
}

}  // namespace
}  // namespace wl::economy
