// The menu's economy panels in a test scene of their own: the store tab, the
// boat list and the two counters, played with scripted taps.
#include <string>

#include "engine/input/InputScript.h"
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
#include "game/scenes/StorePanels.h"
#include "kit/economy/CurrencyDisplay.h"
#include "kit/economy/InventoryItemWidget.h"
#include "kit/economy/PurchaseButton.h"
#include "kit/economy/StoreItem.h"
#include "kit/economy/StoreList.h"
#include "tests/game/economy/EconomyFixture.h"

namespace wl::test {
namespace {

class StoreScene : public EconomyFixture {
protected:
    StoreScene() {
        Screen::SetResolution(1080, 1920);
        MakeServices();
        engine().BeginConstruction();
        SceneObject::Create("Boats").AddComponent<PlayerTemplateManager>();
        RectTransform& root = Canvas::Create("menu").rectTransform();
        coins = &StorePanels::BuildCurrency(root, "coins", "coin");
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

    economy::StoreItem& Offer(const std::string& key) {
        for (economy::StoreItem* item : store->GetComponentsInChildren<economy::StoreItem>(true))
            if (item->transactionKey() == key) return *item;
        throw std::runtime_error("no offer " + key);
    }

    void Tap(RectTransform& rect) {
        StepFrames(1);
        InputScript script;
        script.Tap(1, rect.position());
        InputScript::Play(script);
        StepFrames(4);
    }
    void TapPurchase(const std::string& offer) {
        Tap(*Offer(offer).purchaseButton()->sceneObject().GetComponent<RectTransform>());
    }

    // The boat list's entries, in list order: (boat key, picture colour).
    std::vector<std::pair<std::string, Color>> Entries() {
        std::vector<std::pair<std::string, Color>> out;
        for (BoatItem* item : boats->GetComponentsInChildren<BoatItem>())
            out.emplace_back(item->view()->definitionKey(), item->GetComponent<Image>()->color());
        return out;
    }
    BoatItem& Entry(const std::string& key) {
        for (BoatItem* item : boats->GetComponentsInChildren<BoatItem>())
            if (item->view()->definitionKey() == key) return *item;
        throw std::runtime_error("no entry " + key);
    }

    std::string CoinsShown() { return coins->text()->text(); }

    economy::CurrencyDisplay* coins = nullptr;
    BoatInventoryManager* boats = nullptr;
    economy::StoreList* store = nullptr;
};

TEST_F(StoreScene, TappingABoatOfferBuysChoosesSavesAndHidesIt) {
    EconomyManager::AddBalance("coins", 300);
    StepSeconds(1.5f);
    ASSERT_EQ(CoinsShown(), "300");
    ASSERT_EQ(Entries().size(), 1u) << "the raft only";

    TapPurchase("buy-canoe");
    EXPECT_EQ(Coins(), 50);
    EXPECT_TRUE(EconomyManager::IsItemOwned("canoe"));
    EXPECT_EQ(PlayerTemplateManager::currentKey, "canoe");
    EXPECT_EQ(Prefs::GetString(PlayerTemplateManager::PREF_CURRENT_BOAT), "canoe");
    EXPECT_EQ(SavedCoins(), 50);
    EXPECT_FALSE(Offer("buy-canoe").sceneObject().activeInHierarchy());
    EXPECT_TRUE(Offer("buy-rowboat").sceneObject().activeInHierarchy());

    // The list rebuilt in catalog order with the canoe chosen.
    const Color tint = Entry("raft").unselectedColor;
    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], std::make_pair(std::string("raft"), tint));
    EXPECT_EQ(entries[1].first, "canoe");
    EXPECT_NE(entries[1].second, tint);

    EXPECT_NE(CoinsShown(), "50") << "the counter counts down, not jumps";
    StepSeconds(1.5f);
    EXPECT_EQ(CoinsShown(), "50");
}

TEST_F(StoreScene, AnOfferThePlayerCannotPayForIsGreyAndATapChangesNothing) {
    EconomyManager::AddBalance("coins", 300);
    StepFrames(2);
    const std::int64_t saved = SavedCoins();
    economy::StoreItem& rowboat = Offer("buy-rowboat");
    const Color grey = rowboat.GetComponent<BoatTransactionView>()->disabledColor;
    EXPECT_EQ(rowboat.itemImage()->color(), grey);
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
    economy::Economy::inventory().AddItem("canoe");
    EconomyManager::UpdateBoatDatabase();
    StepFrames(2);
    Tap(*Entry("canoe").GetComponent<RectTransform>());
    EXPECT_EQ(PlayerTemplateManager::currentKey, "canoe");
    const Color tint = Entry("raft").unselectedColor;
    EXPECT_EQ(Entry("raft").GetComponent<Image>()->color(), tint);
    EXPECT_NE(Entry("canoe").GetComponent<Image>()->color(), tint);
    EXPECT_TRUE(Entry("canoe").selected);

    Tap(*Entry("raft").GetComponent<RectTransform>());
    EXPECT_EQ(PlayerTemplateManager::currentKey, "raft");
    EXPECT_EQ(Entry("canoe").GetComponent<Image>()->color(), tint);
}

}  // namespace
}  // namespace wl::test
