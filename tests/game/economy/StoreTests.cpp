/*
 * Drives the boat store through its own purchase buttons and checks what a player would notice:
 * wallet, ownership, offer colours, popups, saves, log entries and analytics events. The fixture
 * builds the services, a popup manager and a store list holding three boats and one coin pack. A
 * test tops up the wallet, calls Purchase() on an offer's button, steps a frame where the effect
 * is a delayed one, and reads the results back. The wallet, catalog, log counts and upload counter
 * are reached through static members, so counters are compared with a value taken just before the
 * action.
 */
#include <utility>
#include <vector>

#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "game/economy/BoatStoreManager.h"
#include "game/economy/BoatTransactionView.h"
#include "game/economy/PlayerTemplateManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/economy/StoreManager.h"
#include "game/services/SavedGameManager.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/Text.h"
#include "game/ui/PopupComponents.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupTemplate.h"
#include "kit/economy/PurchaseButton.h"
#include "kit/economy/StoreItem.h"
#include "kit/economy/StoreList.h"
#include "game/services/AnalyticsManager.h"
#include "tests/game/economy/EconomyFixture.h"
#include "tests/support/Consent.h"

namespace wl::test {
namespace {

const Color DISABLED{0.2f, 0.2f, 0.2f, 1};
const Color AUTHORED{0.9f, 0.8f, 0.7f, 1};

// The store tab: one offer per boat and currency-pack transaction.
class Store : public EconomyFixture {
protected:
    // The services come first because the store list is built on top of them. The popup manager
    // gets its template here, before a purchase can ask it for a popup. The closing frame lets the
    // new components run once before a test touches them.
    Store() {
        MakeServices();
        popups = &Canvas::Create("Popups").sceneObject().AddComponent<PopupManager>();
        popups->popupTemplate = &PopupTemplate::Get();
        engine().BeginConstruction();
        auto& list = economy::StoreList::Build(Canvas::Create("menu").rectTransform(), {900, 1400});
        store = &list.sceneObject().AddComponent<StoreManager>();
        for (const char* key : {"buy-canoe", "buy-rowboat", "buy-motorboat", "coinPackSmall"}) {
            economy::StoreItem& view = list.AddItem(key);
            // Gives the picture a colour that differs from DISABLED, so a test can tell an offer
            // restored to its own colour from one left grey.
            view.itemImage()->SetColor(AUTHORED);
            store->Connect(view);
            // Boat keys get the view that greys the picture. The coin pack gets none, so its
            // affordability is checked on its price button instead.
            if (std::string(key).starts_with("buy-"))
                view.sceneObject().AddComponent<BoatTransactionView>().disabledColor = DISABLED;
        }
        list.sceneObject().AddComponent<BoatStoreManager>();
        engine().EndConstruction();
        StepFrames(1);
    }

    economy::StoreItem& Offer(const std::string& key) {
        // Passing true includes inactive objects. A bought boat's offer is switched off, and the
        // purchase test still has to find it to check that.
        for (economy::StoreItem* v : FindObjectsOfType<economy::StoreItem>(true))
            if (v->transactionKey() == key) return *v;
        throw std::runtime_error("no offer " + key);
    }
    static Color Picture(economy::StoreItem& offer) { return offer.itemImage()->color(); }

    // Popups shown so far that are still open.
    std::vector<PopupComponents*> OpenPopups() const {
        std::vector<PopupComponents*> out;
        // An entry can be empty, so it is tested before use. The search includes inactive
        // children, so a popup's parts are found even while they are switched off.
        for (auto& p : popups->openPopups)
            if (p) out.push_back(p->GetComponentInChildren<PopupComponents>(true));
        return out;
    }

    StoreManager* store = nullptr;
    PopupManager* popups = nullptr;
};

TEST_F(Store, OffersThePlayerCannotPayForAreGreyAndRecolourWhenTheBalanceChanges) {
    StepFrames(1);  // the store's refresh, then each offer's colour at the end of the next frame
    for (const char* key : {"buy-canoe", "buy-rowboat", "buy-motorboat"}) EXPECT_EQ(Picture(Offer(key)), DISABLED) << key;

    // 300 coins cover the canoe at 250 but not the rowboat at 750. The motorboat is priced in
    // gems, so coins leave it grey.
    EconomyManager::AddBalance("coins", 300);
    StepFrames(1);
    EXPECT_EQ(Picture(Offer("buy-canoe")), AUTHORED) << "250 coins";
    EXPECT_EQ(Picture(Offer("buy-rowboat")), DISABLED) << "750 coins";
    EXPECT_EQ(Picture(Offer("buy-motorboat")), DISABLED) << "60 gems";
}

TEST_F(Store, BuyingABoatTakesItsPriceChoosesItSavesAndHidesItsOffer) {
    EconomyManager::AddBalance("coins", 300);
    // The counter is static, so the test keeps its present value and asks for a rise. How many
    // uploads one purchase requests is left open.
    const int uploads = SavedGameManager::uploadRequests;
    Offer("buy-canoe").purchaseButton()->Purchase();
    StepFrames(1);

    // 300 coins less the price of 250 leave 50. The saved balance is checked as well, because the
    // wallet in memory could be right while the save still held 300.
    EXPECT_EQ(Coins(), 50);
    EXPECT_TRUE(EconomyManager::IsItemOwned("canoe"));
    EXPECT_EQ(PlayerTemplateManager::currentKey, "canoe");
    EXPECT_EQ(Prefs::GetString(PlayerTemplateManager::PREF_CURRENT_BOAT), "canoe");
    EXPECT_EQ(SavedCoins(), 50);
    EXPECT_GT(SavedGameManager::uploadRequests, uploads);
    EXPECT_FALSE(Offer("buy-canoe").sceneObject().activeInHierarchy());
    // The rowboat's offer must stay, which shows that the purchase hides the bought boat and not
    // the whole list.
    EXPECT_TRUE(Offer("buy-rowboat").sceneObject().activeInHierarchy());
}

// Too little money is no fault of the game: it is told to the player, and
// logged as information, not as an error.
TEST_F(Store, AFailedPurchaseChangesNothingAndTellsThePlayerWhatIsMissing) {
    EconomyManager::AddBalance("coins", 100);
    const int errors = Log::Count(LogType::Error);
    Offer("buy-canoe").purchaseButton()->Purchase();
    StepFrames(1);
    EXPECT_EQ(Log::Count(LogType::Error), errors);
    EXPECT_EQ(Coins(), 100);
    EXPECT_FALSE(EconomyManager::IsItemOwned("canoe"));
    EXPECT_EQ(PlayerTemplateManager::currentKey, "raft");
    EXPECT_TRUE(Offer("buy-canoe").sceneObject().activeInHierarchy());
    EXPECT_TRUE(Logged("buy-canoe"));
    const auto open = OpenPopups();
    // An assertion that stops the test, since front() on an empty vector is undefined.
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open.front()->title->text(), "Not enough Coins");
    EXPECT_EQ(open.front()->text->text(), "Canoe costs 250 Coins. You need 150 more Coins.");
    EXPECT_TRUE(open.front()->confirm);
    // There is nothing to choose, so the popup has a confirm button and no decline button.
    EXPECT_FALSE(open.front()->decline);
}

// Short of the price, the price is the reason, in the currency's own words;
// paid up, the economy's reason is, and only that is logged as an error.
TEST_F(Store, APurchaseThatFailsSaysWhatIsMissingOrTheOtherReason) {
    const economy::TransactionDefinition& canoe = *economy::Economy::catalog().FindTransaction("buy-canoe");
    struct Case { int add; const char* title; const char* text; };
    // The wallet is not reset between cases, so the additions build up to 0, 249 and 250 coins.
    // The second case is one coin short and checks the singular "Coin"; the third meets the price
    // exactly, so the reason passed in is shown instead.
    const Case cases[] = {{0, "Not enough Coins", "Canoe costs 250 Coins. You need 250 more Coins."},
                          {249, "Not enough Coins", "Canoe costs 250 Coins. You need 1 more Coin."},
                          {1, "Not bought", "Canoe could not be bought: the shop is closed"}};
    for (const Case& c : cases) {
        EconomyManager::AddBalance("coins", c.add);
        const auto [title, text] = StoreManager::Explain(canoe, "the shop is closed");
        EXPECT_EQ(title, c.title) << Coins();
        EXPECT_EQ(text, c.text) << Coins();
        const int errors = Log::Count(LogType::Error);
        StoreManager::Refused("refused", canoe, "the shop is closed");
        EXPECT_EQ(Log::Count(LogType::Error) - errors, title == "Not bought" ? 1 : 0) << "only a fault is an error";
    }
}

TEST_F(Store, ABoughtBoatIsReportedAsReceivedAndAFailedPurchaseAsAnError) {
    GrantConsent();
    std::vector<AnalyticsEvent> sent;
    // Declared after the vector, so it is destroyed first, while the vector its lambda refers to
    // still exists. Design events are filtered out to let the size checks count the purchase's own
    // event.
    ScopedConnection c = AnalyticsManager::sent.Connect([&](const AnalyticsEvent& e) {
        if (e.kind != "design") sent.push_back(e);
    });
    EconomyManager::AddBalance("coins", 300);
    Offer("buy-canoe").purchaseButton()->Purchase();
    StepFrames(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].kind, "resource");
    EXPECT_EQ(sent[0].name, "Source");
    EXPECT_EQ(sent[0].currency, "Coins") << "the currency paid";
    EXPECT_EQ(sent[0].value, 1.0f);
    EXPECT_EQ(sent[0].itemType, "Boat");
    EXPECT_EQ(sent[0].extra, "canoe");

    // The canoe left 50 coins and the rowboat costs 750, so this second purchase fails and must
    // report an error instead of a resource event.
    sent.clear();
    Offer("buy-rowboat").purchaseButton()->Purchase();
    StepFrames(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].kind, "error");
    EXPECT_EQ(sent[0].name, "Error");
    EXPECT_NE(sent[0].extra.find("buy-rowboat"), std::string::npos) << sent[0].extra;
}

// Each price button is green while the wallet covers its price and grey while
// not, and follows every balance change at once.
TEST_F(Store, PriceButtonsShowWhatTheWalletCanPay) {
    struct Step { const char* currency; int add; std::vector<std::pair<const char*, bool>> affordable; };
    // Steps build on each other: coins go 0, 300, 300, 750, 150 and gems reach 60 in the third.
    // The rowboat at 750 coins and the motorboat at 60 gems therefore test a balance equal to the
    // price.
    const Step steps[] = {
        {"coins", 0, {{"buy-canoe", false}, {"buy-rowboat", false}, {"buy-motorboat", false}, {"coinPackSmall", false}}},
        {"coins", 300, {{"buy-canoe", true}, {"buy-rowboat", false}, {"buy-motorboat", false}}},
        {"gems", 60, {{"buy-motorboat", true}, {"coinPackSmall", true}, {"buy-rowboat", false}}},
        {"coins", 450, {{"buy-rowboat", true}}},
        {"coins", -600, {{"buy-canoe", false}, {"buy-rowboat", false}}},
    };
    for (const Step& step : steps) {
        if (step.add > 0) EconomyManager::AddBalance(step.currency, step.add);
        // Spending takes a positive amount, hence the sign change. No frame is stepped after
        // either call, so the buttons must have followed the balance already.
        if (step.add < 0) economy::Economy::wallet().SpendBalance(step.currency, -step.add);
        for (const auto& [key, can] : step.affordable) {
            economy::PurchaseButton& button = *Offer(key).purchaseButton();
            const Color shown = button.button()->targetGraphic()->color();
            EXPECT_EQ(button.showsAffordable(), can) << key << " after " << step.add << " " << step.currency;
            EXPECT_EQ(shown, can ? button.affordableColor : button.unaffordableColor) << key;
        }
    }
    // If both colours were equal, the colour check in the loop would pass whatever the button
    // showed.
    EXPECT_NE(Offer("buy-canoe").purchaseButton()->affordableColor,
              Offer("buy-canoe").purchaseButton()->unaffordableColor);
}

TEST_F(Store, ACurrencyPackIsThankedForWithAPopup) {
    EconomyManager::AddBalance("gems", 10);
    Offer("coinPackSmall").purchaseButton()->Purchase();
    // Read without stepping a frame: the coins and the popup must both be there when Purchase()
    // returns.
    EXPECT_EQ(Coins(), 500);
    const auto open = OpenPopups();
    ASSERT_EQ(open.size(), 1u);
    const PopupComponents& popup = *open.front();
    EXPECT_EQ(popup.title->text(), "Thanks!");
    EXPECT_EQ(popup.text->text(), "Thank you for your purchase of " +
                                      economy::Economy::catalog().FindTransaction("coinPackSmall")->name);
    EXPECT_EQ(popup.image->sprite(), SpriteRegistry::Get("coin"));
    EXPECT_TRUE(popup.confirm);
    EXPECT_FALSE(popup.decline);
    // Without a callback, confirming the popup has no further action of the store's attached to
    // it.
    EXPECT_FALSE(popup.confirmCallback);
}

}  // namespace
}  // namespace wl::test
