#include "engine/storage/Prefs.h"
#include "game/economy/BoatStoreManager.h"
#include "game/economy/BoatTransactionView.h"
#include "game/economy/PlayerTemplateManager.h"
#include "game/economy/StoreItemView.h"
#include "game/economy/StoreListView.h"
#include "game/economy/StoreManager.h"
#include "game/services/SavedGameManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/Text.h"
#include "game/ui/PopupComponents.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PopupTemplate.h"
#include "tests/game/economy/EconomyFixture.h"

namespace wl::test {
namespace {

const Color DISABLED{0.2f, 0.2f, 0.2f, 1};
const Color AUTHORED{0.9f, 0.8f, 0.7f, 1};

// The store tab: one offer per boat and currency-pack transaction.
class Store : public EconomyFixture {
protected:
    Store() {
        MakeServices();
        popups = &Canvas::Create("Popups").sceneObject().AddComponent<PopupManager>();
        popups->popupTemplate = &PopupTemplate::Get();
        engine().BeginConstruction();
        SceneObject& list = SceneObject::Create("Store");
        list.AddComponent<StoreListView>();
        store = &list.AddComponent<StoreManager>();
        for (const char* key : {"buy-canoe", "buy-rowboat", "buy-motorboat", "coinPackSmall"}) {
            SceneObject& o = SceneObject::Create(key, &list.transform());
            auto& view = o.AddComponent<StoreItemView>();
            view.transactionKey = key;
            view.itemColor = AUTHORED;
            store->Connect(view);
            if (std::string(key).starts_with("buy-")) o.AddComponent<BoatTransactionView>().disabledColor = DISABLED;
        }
        list.AddComponent<BoatStoreManager>();
        engine().EndConstruction();
        StepFrames(1);
    }

    // Popups shown so far that are still open.
    std::vector<PopupComponents*> OpenPopups() const {
        std::vector<PopupComponents*> out;
        for (auto& p : popups->openPopups)
            if (p) out.push_back(p->GetComponentInChildren<PopupComponents>(true));
        return out;
    }
    PopupManager* popups = nullptr;

    StoreItemView& Offer(const std::string& key) {
        for (StoreItemView* v : FindObjectsOfType<StoreItemView>(true))
            if (v->transactionKey == key) return *v;
        throw std::runtime_error("no offer " + key);
    }

    StoreManager* store = nullptr;
};

TEST_F(Store, OffersThePlayerCannotPayForAreGreyAndRecolourWhenTheBalanceChanges) {
    StepFrames(1);  // the store's refresh, then each offer's colour at the end of the next frame
    for (const char* key : {"buy-canoe", "buy-rowboat", "buy-motorboat"}) EXPECT_EQ(Offer(key).itemColor, DISABLED) << key;

    EconomyManager::AddBalance("coins", 300);
    StepFrames(1);
    EXPECT_EQ(Offer("buy-canoe").itemColor, AUTHORED) << "250 coins";
    EXPECT_EQ(Offer("buy-rowboat").itemColor, DISABLED) << "750 coins";
    EXPECT_EQ(Offer("buy-motorboat").itemColor, DISABLED) << "60 gems";
}

TEST_F(Store, BuyingABoatTakesItsPriceChoosesItSavesAndHidesItsOffer) {
    EconomyManager::AddBalance("coins", 300);
    const int uploads = SavedGameManager::uploadRequests;
    Offer("buy-canoe").Purchase();
    StepFrames(1);

    EXPECT_EQ(Coins(), 50);
    EXPECT_TRUE(EconomyManager::IsItemOwned("canoe"));
    EXPECT_EQ(PlayerTemplateManager::currentKey, "canoe");
    EXPECT_EQ(Prefs::GetString(PlayerTemplateManager::PREF_CURRENT_BOAT), "canoe");
    EXPECT_EQ(SavedCoins(), 50);
    EXPECT_GT(SavedGameManager::uploadRequests, uploads);
    EXPECT_FALSE(Offer("buy-canoe").sceneObject().activeInHierarchy());
    EXPECT_TRUE(Offer("buy-rowboat").sceneObject().activeInHierarchy());
}

TEST_F(Store, AFailedPurchaseChangesNothing) {
    EconomyManager::AddBalance("coins", 100);
    Offer("buy-canoe").Purchase();
    StepFrames(1);
    EXPECT_EQ(Coins(), 100);
    EXPECT_FALSE(EconomyManager::IsItemOwned("canoe"));
    EXPECT_EQ(PlayerTemplateManager::currentKey, "raft");
    EXPECT_TRUE(Offer("buy-canoe").sceneObject().activeInHierarchy());
    EXPECT_TRUE(OpenPopups().empty());
    EXPECT_TRUE(Logged("buy-canoe"));
}

TEST_F(Store, ACurrencyPackIsThankedForWithAPopup) {
    EconomyManager::AddBalance("gems", 10);
    Offer("coinPackSmall").Purchase();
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
    EXPECT_FALSE(popup.confirmCallback);
}

}  // namespace
}  // namespace wl::test
