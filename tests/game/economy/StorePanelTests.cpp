// The menu's economy panels in a test scene of their own: the store tab, the
// boat list and the two counters, played with scripted taps; and the wallet,
// the store and the boats panel as the shipped scenes lay them out.
#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/input/InputScript.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/Canvas.h"
#include "engine/render/Screen.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/BoatInventoryManager.h"
#include "game/economy/BoatItem.h"
#include "game/economy/BoatTransactionView.h"
#include "game/economy/CurrencyText.h"
#include "game/economy/PlayerTemplateManager.h"
#include "game/GameApp.h"
#include "game/hazards/MeterCounter.h"
#include "game/player/Player.h"
#include "game/run/GameManager.h"
#include "game/ui/MainMenu.h"
#include "game/ui/OptionsManager.h"
#include "game/ui/PopupComponents.h"
#include "game/ui/PopupManager.h"
#include "game/scenes/StorePanels.h"
#include "kit/economy/CurrencyDisplay.h"
#include "kit/economy/InventoryItemWidget.h"
#include "kit/economy/PurchaseButton.h"
#include "kit/economy/StoreItem.h"
#include "kit/economy/StoreList.h"
#include "tests/game/economy/EconomyFixture.h"

namespace wl::test {
namespace {

// Builds the store, the boat list and the two currency counters on one canvas, without the shipped
// scenes around them. A test changes the economy through EconomyManager, the inventory or a
// scripted tap, steps frames so the panels can react, and then reads the panels and the saved
// state back. No menu is launched here, so nothing has to be opened before a tap.
class StoreScene : public EconomyFixture {
protected:
    // The services are made before any panel is built, and the scene goes up between
    // BeginConstruction and EndConstruction. The two frames at the end mean that a test body
    // starts with panels that have already been updated.
    StoreScene() {
        Screen::SetResolution(1080, 1920);
        MakeServices();
        engine().BeginConstruction();
        SceneObject::Create("Boats").AddComponent<PlayerTemplateManager>();
        RectTransform& root = Canvas::Create("menu").rectTransform();
        coins = &StorePanels::BuildCurrency(root, "coins", "coin");
        // The panels are placed so that they keep out of each other's way. Measured from a common
        // anchor with centred pivots, the store covers -250 ± 650, so -900 to 400, and the boat
        // list 590 ± 180, so 410 to 770. A tap meant for one then doesn't land on the other.
        coins->sceneObject().GetComponent<RectTransform>()->SetAnchoredPosition({-300, 860});
        StorePanels::BuildCurrency(root, "gems", "gem").sceneObject().GetComponent<RectTransform>()->SetAnchoredPosition(
            {300, 860});
        boats = &StorePanels::BuildBoatList(root, {1000, 360});
        boats->sceneObject().GetComponent<RectTransform>()->SetAnchoredPosition({0, 590});
        store = &StorePanels::BuildStore(root, {900, 1300});
        store->sceneObject().GetComponent<RectTransform>()->SetAnchoredPosition({0, -250});
        engine().EndConstruction();
        StepFrames(2);
    }

    // Searches inactive objects too, because an offer is hidden once its boat is bought and the
    // tests still have to look at it then. An unknown key throws, so the returned reference always
    // names a real offer.
    economy::StoreItem& Offer(const std::string& key) {
        for (economy::StoreItem* item : store->GetComponentsInChildren<economy::StoreItem>(true))
            if (item->transactionKey() == key) return *item;
        throw std::runtime_error("no offer " + key);
    }

    // Steps one frame before reading the position, so that a change made just before the call has
    // reached the layout. The script touches down on its first frame, and the four frames after
    // Play leave room for the touch, its release and the panels' reaction. Five frames pass in
    // all, which is short enough to catch a counter still counting.
    void Tap(RectTransform& rect) {
        StepFrames(1);
        InputScript script;
        script.Tap(1, rect.position());
        InputScript::Play(script);
        StepFrames(4);
    }
    // Goes through the input system to the price button instead of calling the purchase directly,
    // so the button's place on screen and its wiring are tested as well.
    void TapPurchase(const std::string& offer) {
        Tap(*Offer(offer).purchaseButton()->sceneObject().GetComponent<RectTransform>());
    }

    // The boat list's entries, in list order: (boat key, picture colour).
    std::vector<std::pair<std::string, Color>> Entries() {
        // The pairs hold copies of key and colour, not pointers to the entries, so a result stays
        // usable after the list has been rebuilt.
        std::vector<std::pair<std::string, Color>> out;
        for (BoatItem* item : boats->GetComponentsInChildren<BoatItem>())
            out.emplace_back(item->view()->definitionKey(), item->view()->icon()->color());
        return out;
    }
    // Looks the entry up afresh on each call. The list is rebuilt when the owned boats change, so
    // call this again after such a change instead of keeping the reference.
    BoatItem& Entry(const std::string& key) {
        for (BoatItem* item : boats->GetComponentsInChildren<BoatItem>())
            if (item->view()->definitionKey() == key) return *item;
        throw std::runtime_error("no entry " + key);
    }

    std::string CoinsShown() { return coins->text()->text(); }

    // The scene objects own these components; the fixture only points at them. The constructor
    // sets all three, so a test body can use them without a null check.
    economy::CurrencyDisplay* coins = nullptr;
    BoatInventoryManager* boats = nullptr;
    economy::StoreList* store = nullptr;
};

TEST_F(StoreScene, TappingABoatOfferBuysChoosesSavesAndHidesIt) {
    EconomyManager::AddBalance("coins", 300);
    // The counter runs towards a new balance over time, so it needs this long before its text can
    // be compared with the final number.
    StepSeconds(1.5f);
    ASSERT_EQ(CoinsShown(), "300");
    ASSERT_EQ(Entries().size(), 1u) << "the raft only";

    TapPurchase("buy-canoe");
    // The canoe costs 250: 300 - 250 leaves 50. The same 50 must turn up in the save without the
    // test asking for one.
    EXPECT_EQ(Coins(), 50);
    EXPECT_TRUE(EconomyManager::IsItemOwned("canoe"));
    EXPECT_EQ(PlayerTemplateManager::currentKey, "canoe");
    EXPECT_EQ(Prefs::GetString(PlayerTemplateManager::PREF_CURRENT_BOAT), "canoe");
    EXPECT_EQ(SavedCoins(), 50);
    EXPECT_FALSE(Offer("buy-canoe").sceneObject().activeInHierarchy());
    // The rowboat is still unowned, so its offer stays listed even though the 50 coins left cannot
    // pay for it. Owning a boat hides an offer; being short of money doesn't.
    EXPECT_TRUE(Offer("buy-rowboat").sceneObject().activeInHierarchy());

    // The list rebuilt in catalog order with the canoe chosen.
    const Color tint = Entry("raft").unselectedColor;
    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], std::make_pair(std::string("raft"), tint));
    EXPECT_EQ(entries[1].first, "canoe");
    EXPECT_NE(entries[1].second, tint);

    // Has to come straight after the purchase and before the next wait. Only the few frames of the
    // tap have passed, so the text is still on its way from 300 down to 50.
    EXPECT_NE(CoinsShown(), "50") << "the counter counts down, not jumps";
    StepSeconds(1.5f);
    EXPECT_EQ(CoinsShown(), "50");
}

TEST_F(StoreScene, AnOfferThePlayerCannotPayForIsGreyAndATapChangesNothing) {
    EconomyManager::AddBalance("coins", 300);
    StepFrames(2);
    // Read before the tap and compared after it, so the check holds whatever the save contained at
    // this point.
    const std::int64_t saved = SavedCoins();
    economy::StoreItem& rowboat = Offer("buy-rowboat");
    const Color grey = rowboat.GetComponent<BoatTransactionView>()->disabledColor;
    EXPECT_EQ(rowboat.itemImage()->color(), grey);
    // The same 300 coins pay for the canoe but not for the rowboat, which shows that the grey
    // follows each offer's own price.
    EXPECT_NE(Offer("buy-canoe").itemImage()->color(), grey);

    TapPurchase("buy-rowboat");
    EXPECT_EQ(Coins(), 300);
    EXPECT_FALSE(EconomyManager::IsItemOwned("rowboat"));
    EXPECT_EQ(PlayerTemplateManager::currentKey, "raft");
    EXPECT_TRUE(rowboat.sceneObject().activeInHierarchy());
    EXPECT_TRUE(Logged("Purchase of buy-rowboat failed"));
    EXPECT_EQ(SavedCoins(), saved) << "nothing saved";
}

TEST_F(StoreScene, TappingABoatEntryChoosesItAndTintsTheOthers) {
    // Puts the boat straight into the inventory, so no coins or offer are involved.
    // UpdateBoatDatabase and the two frames then bring the new boat into the list before it is
    // looked up.
    economy::Economy::inventory().AddItem("canoe");
    EconomyManager::UpdateBoatDatabase();
    StepFrames(2);
    Tap(*Entry("canoe").GetComponent<RectTransform>());
    EXPECT_EQ(PlayerTemplateManager::currentKey, "canoe");
    const Color tint = Entry("raft").unselectedColor;
    EXPECT_EQ(Entry("raft").view()->icon()->color(), tint);
    EXPECT_NE(Entry("canoe").view()->icon()->color(), tint);
    EXPECT_TRUE(Entry("canoe").selected);

    // Going back to the raft shows that the tint moves with the choice: the canoe, untinted a
    // moment ago, has to take it on again.
    Tap(*Entry("raft").GetComponent<RectTransform>());
    EXPECT_EQ(PlayerTemplateManager::currentKey, "raft");
    EXPECT_EQ(Entry("canoe").view()->icon()->color(), tint);
}

// More boats than the list shows: the rows below its view come up under a
// finger, and an entry brought up that way is chosen by a tap.
TEST_F(StoreScene, ABoatListLongerThanItsViewScrollsToItsLastEntry) {
    // With the raft owned from the start these five make six entries, enough to need a second row.
    for (const char* boat : {"canoe", "rowboat", "sailboat", "motorboat", "steamer"})
        economy::Economy::inventory().AddItem(boat);
    EconomyManager::UpdateBoatDatabase();
    StepFrames(2);
    RectTransform& view = RectTransform::Of(boats->sceneObject());
    RectTransform& last = *Entry("steamer").GetComponent<RectTransform>();
    // Corner 0 serves as the view's lower left and corner 2 as its upper right, and all four
    // corners of the entry must lie between them. The half pixel of slack keeps rounding in the
    // layout from failing an entry that sits right on the edge.
    const auto inView = [&] {
        const auto v = view.GetCorners();
        for (const Vector2& c : last.GetCorners())
            if (c.x < v[0].x - 0.5f || c.y < v[0].y - 0.5f || c.x > v[2].x + 0.5f || c.y > v[2].y + 0.5f) return false;
        return true;
    };
    ASSERT_FALSE(inView()) << "the second row lies below the view";
    const Vector2 centre = view.position();
    // Each swipe moves the finger 300 pixels upwards, from 150 below the centre to 150 above,
    // which pulls lower rows into view. The loop stops as soon as the entry is visible and gives
    // up after three swipes. The 14 frames cover the 10-frame swipe, and the second after them
    // lets the list come to rest, so the later tap aims at a row that no longer moves.
    for (int swipe = 0; swipe < 3 && !inView(); ++swipe) {
        InputScript script;
        InputScript::Play(script.Swipe(1, centre - Vector2(0, 150), centre + Vector2(0, 150), 10));
        StepFrames(14);
        StepSeconds(1);
    }
    ASSERT_TRUE(inView());
    Tap(last);
    EXPECT_EQ(PlayerTemplateManager::currentKey, "steamer");
}

// The chosen boat's entry reads clearly: its tile keeps its dark colour under
// the boat's full-colour picture and white name, and a check marks it alone.
TEST_F(StoreScene, TheChosenBoatShowsItsNameOnItsTileAndCarriesTheCheck) {
    economy::Economy::inventory().AddItem("canoe");
    EconomyManager::UpdateBoatDatabase();
    StepFrames(2);
    // Choosing each boat in turn shows both entries once with the check and once without, so a
    // mark that is stuck on or off fails in one of the rounds.
    for (const char* chosen : {"raft", "canoe"}) {
        SCOPED_TRACE(chosen);
        PlayerTemplateManager::SetCurrent(chosen);
        StepFrames(1);
        for (const char* key : {"raft", "canoe"}) {
            BoatItem& entry = Entry(key);
            SceneObject& tile = entry.transform().parent()->sceneObject();
            const Color back = tile.GetComponent<Image>()->color();
            const Color name = entry.view()->nameText()->color();
            EXPECT_FALSE(entry.view()->nameText()->text().empty()) << key;
            // The thresholds work together: on a tile with a brightness of 0.3 the name must be
            // brighter than 0.8 and the picture brighter than 0.5.
            EXPECT_LT(back.grayscale(), 0.4f) << key << ": the tile stays dark";
            EXPECT_GT(name.grayscale() - back.grayscale(), 0.5f) << key << ": the name reads on its tile";
            EXPECT_GT(entry.view()->icon()->color().grayscale() - back.grayscale(), 0.2f) << key;
            // Asserted, not just expected, because the next line dereferences the mark.
            ASSERT_TRUE(entry.chosenMark);
            EXPECT_EQ(entry.chosenMark->activeInHierarchy(), std::string(key) == chosen) << key;
        }
        EXPECT_EQ(Entry(chosen).view()->icon()->color(), Color::white()) << "the chosen boat in its own colours";
    }
}

// The game as it ships: "Main" with the menu on top, from the first scene on.
class ShippedMenu : public HeadlessGame {
protected:
    // Each test calls this first, after setting any preference the game should start with. It
    // returns void because the ASSERT macros need that. Waiting for the ready flag and the menu
    // object together means that menu can be filled in right after.
    void Launch() {
        Screen::SetResolution(1080, 1920);
        ASSERT_TRUE(RegisterGame({}).empty());
        StartGame({});
        ASSERT_TRUE(StepUntil([] { return MainMenu::ready && FindObjectOfType<MainMenu>(); }));
        menu = FindObjectOfType<MainMenu>();
    }

    struct Box {
        float left, bottom, right, top;
        // The comparisons are strict, so boxes that merely share an edge don't overlap: one ending
        // at x = 100 and another starting at 100 are clear of each other.
        bool Overlaps(const Box& o) const {
            return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
        }
    };
    // Starts from the first corner and widens over all four, so the result is the upright bounding
    // box whatever order the corners come in, even for a turned or mirrored rectangle.
    static Box BoxOf(RectTransform& rt) {
        const auto corners = rt.GetCorners();
        Box b{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
        for (const Vector2& c : corners) {
            b.left = std::min(b.left, c.x);
            b.right = std::max(b.right, c.x);
            b.bottom = std::min(b.bottom, c.y);
            b.top = std::max(b.top, c.y);
        }
        return b;
    }
    // Edges count as inside: on a screen 1080 wide, a box whose right edge is exactly 1080 is
    // still on screen.
    static bool OnScreen(const Box& b) {
        return b.left >= 0 && b.bottom >= 0 && b.right <= static_cast<float>(Screen::width()) &&
               b.top <= static_cast<float>(Screen::height());
    }

    // The shown display of a currency, with the counting text on it.
    economy::CurrencyDisplay* Wallet(const std::string& currency) {
        // More than one display may carry the same currency key, so the CurrencyText below it is
        // what picks out the wallet. The result is null when none matches, and the helpers below
        // handle that.
        for (economy::CurrencyDisplay* d : FindObjectsOfType<economy::CurrencyDisplay>())
            if (d->currencyKey == currency && d->GetComponentInChildren<CurrencyText>()) return d;
        return nullptr;
    }
    // A missing wallet comes back as a text no balance can equal, so a comparison fails with a
    // readable message instead of a null access.
    std::string Shown(const std::string& currency) {
        economy::CurrencyDisplay* d = Wallet(currency);
        return d && d->text() ? d->text()->text() : "(no wallet)";
    }
    // Reads the vertical scale, which is 1 for a shown wallet and 0 for a folded one. The -1 for
    // no wallet at all keeps a missing wallet from passing as folded.
    float WalletHeight(const std::string& currency) {
        economy::CurrencyDisplay* d = Wallet(currency);
        return d ? d->transform().localScale().y : -1;
    }

    // Filled in by Launch, so a test has to launch before it touches the menu.
    Ref<MainMenu> menu;
};

TEST_F(ShippedMenu, TheWalletCountsBothBalancesOverTheMenuAndEachOfItsPanels) {
    Launch();
    ASSERT_NE(Wallet("coins"), nullptr);
    ASSERT_NE(Wallet("gems"), nullptr);
    EXPECT_EQ(Shown("coins"), "0");
    EXPECT_EQ(Shown("gems"), "0");
    EconomyManager::AddBalance("coins", 340);
    EconomyManager::AddBalance("gems", 7);
    // Ten frames are enough for the count to start but not to reach 340; the 1.2 seconds below let
    // it finish.
    StepFrames(10);
    EXPECT_NE(Shown("coins"), "340") << "the balance counts up, not jumps";
    StepSeconds(1.2f);
    EXPECT_EQ(Shown("coins"), "340");
    EXPECT_EQ(Shown("gems"), "7");

    // Over every panel: on screen, clear of the panel, on a canvas drawn after the menu's.
    const int menuOrder = menu->GetComponentInParent<Canvas>()->sortingOrder;
    for (SceneObject* panel : {menu->store.get(), menu->upgrades.get(), menu->inventory.get()}) {
        ASSERT_NE(panel, nullptr);
        SCOPED_TRACE(panel->name);
        // The same call opens the panel here and closes it at the end of the round, so each panel
        // is measured with the other two closed. The second of waiting lets the panel reach its
        // final place before its box is taken.
        if (panel == menu->store.get()) menu->OnClickStore();
        if (panel == menu->upgrades.get()) menu->OnClickUpgrades();
        if (panel == menu->inventory.get()) menu->OnClickInventory();
        StepSeconds(1);
        const Box open = BoxOf(RectTransform::Of(*panel));
        for (const char* currency : {"coins", "gems"}) {
            economy::CurrencyDisplay* d = Wallet(currency);
            ASSERT_NE(d, nullptr);
            EXPECT_TRUE(d->sceneObject().activeInHierarchy());
            const Box wallet = BoxOf(RectTransform::Of(d->sceneObject()));
            EXPECT_TRUE(OnScreen(wallet)) << currency;
            EXPECT_FALSE(wallet.Overlaps(open)) << currency;
            EXPECT_GT(d->GetComponentInParent<Canvas>()->sortingOrder, menuOrder);
        }
        // One coin is added for each of the three panels, so the last check expects 340 + 3 = 343.
        EconomyManager::AddBalance("coins", 1);
        StepSeconds(1.2f);
        if (panel == menu->store.get()) menu->OnClickStore();
        if (panel == menu->upgrades.get()) menu->OnClickUpgrades();
        if (panel == menu->inventory.get()) menu->OnClickInventory();
        StepSeconds(1);
    }
    EXPECT_EQ(Shown("coins"), "343") << "each change counted while a panel was open";
}

// A press the wallet cannot pay for, in the upgrades tab and in the store,
// says why in a popup; the price buttons turn as soon as the wallet can pay.
TEST_F(ShippedMenu, TheUpgradesAndTheStoreSayWhyAPurchaseFailed) {
    Launch();
    PopupManager* popups = FindObjectOfType<PopupManager>();
    ASSERT_NE(popups, nullptr);
    // Walks from the newest popup backwards and passes over references whose popup is gone, so it
    // finds the latest one still alive, or null when there is none.
    const auto lastPopup = [popups]() -> PopupComponents* {
        for (auto it = popups->openPopups.rbegin(); it != popups->openPopups.rend(); ++it)
            if (*it) return (*it)->GetComponentInChildren<PopupComponents>(true);
        return nullptr;
    };
    // Holds the menu method as a member pointer, so one loop can serve both panels; calling it a
    // second time closes the panel again. Both balances are 0 here, which is why the missing
    // amount in each text equals the full price.
    struct Case { void (MainMenu::*open)(); std::string offer; std::string title; std::string text; };
    const Case cases[] = {{&MainMenu::OnClickUpgrades, "coinsPerPickupLevel1", "Not enough Coins",
                           "Coins per pickup, level 1 costs 100 Coins. You need 100 more Coins."},
                          {&MainMenu::OnClickStore, "buy-motorboat", "Not enough Gems",
                           "Motorboat costs 60 Gems. You need 60 more Gems."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offer);
        ASSERT_TRUE(menu);
        (menu.get()->*c.open)();
        StepSeconds(1);
        economy::PurchaseButton* buy = nullptr;
        for (economy::PurchaseButton* b : FindObjectsOfType<economy::PurchaseButton>())
            if (b->transactionKey == c.offer) buy = b;
        ASSERT_NE(buy, nullptr);
        EXPECT_FALSE(buy->showsAffordable());
        // Counted before the press, so that errors logged earlier in the launch don't matter and
        // only new ones fail the check.
        const int errors = Log::Count(LogType::Error);
        buy->button()->Press();
        StepFrames(2);
        EXPECT_EQ(Log::Count(LogType::Error), errors) << "too little money is no error";
        PopupComponents* popup = lastPopup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->title->text(), c.title);
        EXPECT_EQ(popup->text->text(), c.text);
        ASSERT_TRUE(menu);
        (menu.get()->*c.open)();
        StepSeconds(1);
    }
    // Exactly the price of the motorboat, which tests the boundary: a balance equal to the price
    // has to count as affordable.
    EconomyManager::AddBalance("gems", 60);
    menu->OnClickStore();
    StepSeconds(1);
    for (economy::PurchaseButton* b : FindObjectsOfType<economy::PurchaseButton>())
        if (b->transactionKey == "buy-motorboat") {
            EXPECT_TRUE(b->showsAffordable());
        }
}

// Zen mode: the wallet and the distance stay out of a run, the back button
// keeps its top-right corner, and the lost run brings the wallet and the
// distance back for the tally.
TEST_F(ShippedMenu, ZenModeFoldsTheWalletAwayForTheRunAndBringsItBackAfterTheLoss) {
    // Set before Launch so that the game finds the preference when it starts; the assertion after
    // the launch confirms that it was picked up.
    Prefs::SetInt(OptionsManager::PREF_ZEN, 1);
    Launch();
    ASSERT_TRUE(OptionsManager::zenMode);
    EXPECT_FLOAT_EQ(WalletHeight("coins"), 1) << "shown in the menu";
    menu->OnClickStart();
    ASSERT_TRUE(StepUntil([] { return GameManager::Instance && GameManager::Instance->playing; }));
    GameManager& gm = *GameManager::Instance;
    RectTransform& back = RectTransform::Of(*gm.backToMenuButton);
    // Taken as soon as the run is playing, before any further steps, and compared at the very end
    // to see that the button has returned to the same spot.
    const Vector2 home = back.anchoredPosition();

    // Waits for a boat that is alive and no longer invulnerable before killing it. This matters
    // most for the second loss, where the run has only just been continued with a boat that may
    // still be protected.
    const auto loseBoat = [this] {
        ASSERT_TRUE(StepUntil([] {
            Player* boat = FindObjectOfType<Player>();
            return boat && !boat->dead && !boat->_invulnerable;
        }));
        FindObjectOfType<Player>()->Die("test");
        StepFrames(1);
    };
    const auto checkInRun = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_TRUE(gm.playing);
        EXPECT_FLOAT_EQ(WalletHeight("coins"), 0);
        EXPECT_FLOAT_EQ(WalletHeight("gems"), 0);
        EXPECT_FALSE(MeterCounter::isShown);
        // Measured anew on each call, since the button may have moved between the two checks. At
        // 1080 by 1920 its left edge must lie beyond 810 and its bottom edge above 1632.
        const Box b = BoxOf(back);
        EXPECT_TRUE(OnScreen(b));
        EXPECT_GT(b.left, Screen::width() * 0.75f) << "in the right-hand corner, not the middle";
        EXPECT_GT(b.bottom, Screen::height() * 0.85f) << "at the top";
    };
    StepSeconds(2);
    checkInRun("the run");
    loseBoat();  // continued at once
    StepSeconds(2);
    checkInRun("the continued run");

    // The first loss was continued, so this second one is what ends the run and brings on the
    // tally.
    loseBoat();
    StepSeconds(2);
    EXPECT_FALSE(gm.playing);
    EXPECT_FLOAT_EQ(WalletHeight("coins"), 1);
    EXPECT_FLOAT_EQ(WalletHeight("gems"), 1);
    EXPECT_TRUE(MeterCounter::isShown);
    EXPECT_EQ(back.anchoredPosition(), home) << "back in its place beside the tally's card";
}


// The store holds more offers than its view shows. Each way a player scrolls
// brings the last currency pack into the view, where it can be bought.
enum class Scrolling { MouseDrag, FingerSwipe, Wheel, Keys };

// Takes launching and measuring from ShippedMenu and adds the way of scrolling as the test
// parameter, so one test body runs once for each value of Scrolling.
class StoreScrolling : public ShippedMenu, public ::testing::WithParamInterface<Scrolling> {
protected:
    // Includes inactive objects in the search, so the pack is found wherever it sits in the list.
    // It throws when there is none, because an ASSERT macro can't be used in a function that
    // returns a value.
    economy::PurchaseButton& LastPack() {
        economy::PurchaseButton* last = nullptr;
        for (economy::PurchaseButton* b : menu->store->GetComponentsInChildren<economy::PurchaseButton>(true))
            if (b->transactionKey == "coinPackLarge") last = b;
        if (!last) throw std::runtime_error("no coinPackLarge offer");
        return *last;
    }
    // The whole price button inside the list's view.
    bool InView(economy::PurchaseButton& b) {
        const Box view = BoxOf(RectTransform::Of(list->sceneObject()));
        const Box button = BoxOf(RectTransform::Of(b.sceneObject()));
        return button.left >= view.left && button.right <= view.right && button.bottom >= view.bottom &&
               button.top <= view.top;
    }
    // For a view from 100 to 900, 0.2 gives 100 + 800 * 0.2 = 260. Points are given as shares of
    // the view so that the gestures stay inside it whatever its size.
    Vector2 ListPoint(float along) {  // 0 the list's bottom, 1 its top, in screen pixels
        const Box view = BoxOf(RectTransform::Of(list->sceneObject()));
        return {(view.left + view.right) / 2, view.bottom + (view.top - view.bottom) * along};
    }
    // Runs until the whole script has been consumed, however many frames it spans, and then half a
    // second longer so that the list can settle before InView measures it.
    void Play(const InputScript& script) {
        InputScript::Play(script);
        StepUntil([] { return InputScript::pendingCount() == 0; });
        StepSeconds(0.5f);
    }
    // Null until the test has opened the store and looked the list up. InView and ListPoint
    // dereference it, so neither may be called earlier.
    economy::StoreList* list = nullptr;
};

TEST_P(StoreScrolling, BringsTheLastPackIntoViewWhereATapBuysIt) {
    Launch();
    menu->OnClickStore();
    StepSeconds(1);
    list = menu->store->GetComponentInChildren<economy::StoreList>();
    ASSERT_NE(list, nullptr);
    economy::PurchaseButton& pack = LastPack();
    ASSERT_FALSE(InView(pack)) << "the list holds more than its view";
    // Exactly the price of the pack, so the purchase at the end must leave 0 gems. The money comes
    // before the scrolling, and the wait lets the wallet finish counting.
    EconomyManager::AddBalance("gems", 70);
    StepSeconds(1.2f);
    // One gesture is played per round, and the loop ends once the button is wholly in view. Small
    // steps such as one wheel notch or one key press need more rounds than a drag, and the limit
    // of 12 keeps a list that doesn't scroll from looping forever.
    for (int attempt = 0; attempt < 12 && !InView(pack); ++attempt) {
        InputScript script;
        switch (GetParam()) {
            case Scrolling::MouseDrag:
                // The pointer is placed on the list before the button goes down, so the press
                // lands there. Frames 3 to 12 then raise it by 0.06 of the view each, from 0.2 to
                // 0.2 + 10 * 0.06 = 0.8, and the release on frame 13 follows the last move.
                script.AtFrame(1, InputEvent::Mouse(ListPoint(0.2f)));
                script.AtFrame(2, InputEvent::MouseButton(0, true));
                for (int i = 1; i <= 10; ++i)
                    script.AtFrame(2 + i, InputEvent::Mouse(ListPoint(0.2f + 0.06f * static_cast<float>(i))));
                script.AtFrame(13, InputEvent::MouseButton(0, false));
                break;
            case Scrolling::FingerSwipe:
                script.Swipe(1, ListPoint(0.2f), ListPoint(0.8f), 10);
                break;
            case Scrolling::Wheel:
                // The pointer goes over the list one frame before the wheel turns, so that the
                // scroll is aimed at the list.
                script.AtFrame(1, InputEvent::Mouse(ListPoint(0.5f)));
                script.AtFrame(2, InputEvent::Scroll({0, -1}));  // the wheel turned towards the player
                break;
            case Scrolling::Keys:
                script.Press(1, KeyCode::DownArrow);
                break;
        }
        Play(script);
    }
    ASSERT_TRUE(InView(pack));
    if (GetParam() == Scrolling::Keys) {
        // Return acts on whatever has the focus, so the focus must already be on this price button
        // for the key press to buy the pack. The other ways of scrolling tap the button's position
        // instead.
        EXPECT_EQ(FocusNavigator::focused(), pack.button()) << "the focus went down the list onto the last price";
        InputScript press;
        Play(press.Press(1, KeyCode::Return));
    } else {
        InputScript tap;
        Play(tap.Tap(1, RectTransform::Of(pack.sceneObject()).position()));
    }
    EXPECT_EQ(EconomyManager::GetBalance("gems"), 0);
    EXPECT_EQ(EconomyManager::GetBalance("coins"), 5000);
}

// Uses the enum value as an index, so the names must stay in the order of Scrolling, with a new
// one added for each new value. GoogleTest puts the name at the end of the test's own, as in
// EachWay/StoreScrolling.BringsTheLastPackIntoViewWhereATapBuysIt/Wheel, and needs it to be unique
// and free of spaces.
std::string NameOf(const ::testing::TestParamInfo<Scrolling>& info) {
    static const char* const names[] = {"MouseDrag", "FingerSwipe", "Wheel", "Keys"};
    return names[static_cast<int>(info.param)];
}
INSTANTIATE_TEST_SUITE_P(EachWay, StoreScrolling,
                         ::testing::Values(Scrolling::MouseDrag, Scrolling::FingerSwipe, Scrolling::Wheel,
                                           Scrolling::Keys),
                         NameOf);

}  // namespace
}  // namespace wl::test
