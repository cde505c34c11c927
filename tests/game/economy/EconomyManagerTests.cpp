#include <cstdint>
#include <limits>

#include "engine/base/Statics.h"
#include "engine/core/Scene.h"
#include "engine/input/InputBackend.h"
#include "engine/math/Random.h"
#include "engine/storage/Application.h"
#include "game/GameApp.h"
#include "kit/economy/StoreItem.h"
#include "kit/economy/StoreList.h"
#include "game/run/RunStats.h"
#include "game/services/SavedGameManager.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/game/economy/EconomyFixture.h"
#include "tests/support/TempFolder.h"

namespace wl::test {
namespace {

class EconomyService : public EconomyFixture {};

// One launch of the game in `data`: autoplay for `seconds`, then the wallet.
struct Launch {
    std::int64_t coinsAtStart = -1, coinsAtEnd = -1, savedCoins = -1, coinsPicked = 0;
};

Launch PlayOnce(const TempFolder& data, float seconds) {
    Statics::ResetAll();
    Application::SetDataDir(data.path());
    Random::InitState(3);
    Launch launch;
    {
        HeadlessPlatform platform;
        GameOptions options;
        options.autoplay = true;
        options.seed = 3;
        EXPECT_TRUE(RegisterGame(options).empty());
        StartGame(options);
        platform.engine().Step();
        platform.engine().Step();
        launch.coinsAtStart = EconomyManager::GetBalance("coins");
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) platform.engine().Step();
        EconomyManager::Save();
        platform.engine().Step();
        launch.coinsAtEnd = EconomyManager::GetBalance("coins");
        launch.coinsPicked = RunStats::totals.coins;
        economy::FileDataLayer file(economy::FileDataLayer::DefaultPath());
        if (auto state = file.Load(*EconomyManager::catalog)) launch.savedCoins = state->balances.at("coins");
    }
    Statics::ResetAll();
    return launch;
}

TEST(EconomyAcrossLaunches, CoinsOfARunAreSavedAndTheNextLaunchStartsWithThem) {
    TempFolder data;
    const Launch first = PlayOnce(data, 90);
    EXPECT_EQ(first.coinsAtStart, 0);
    ASSERT_GT(first.coinsAtEnd, 0) << "the pilot picks up coins";
    // The finished runs' coins, and those of the run still under way.
    EXPECT_GE(first.coinsAtEnd, first.coinsPicked);
    EXPECT_EQ(first.savedCoins, first.coinsAtEnd);

    const Launch second = PlayOnce(data, 1);
    EXPECT_EQ(second.coinsAtStart, first.coinsAtEnd);
}

TEST_F(EconomyService, ASaveAskedForDuringASaveRunsOnceMoreWhenItCompletes) {
    auto layer = std::make_shared<GatedDataLayer>(economy::FileDataLayer::DefaultPath());
    MakeServices(layer);
    layer->hold = true;
    const int savesBefore = layer->saves;
    const int uploadsBefore = SavedGameManager::uploadRequests;

    EconomyManager::AddBalance("coins", 10);
    EconomyManager::Save();
    EconomyManager::AddBalance("coins", 5);
    EconomyManager::Save();
    EconomyManager::Save();
    StepFrames(3);
    EXPECT_EQ(layer->saves, savesBefore + 1) << "one save in flight at a time";

    layer->Finish();
    StepFrames(1);
    EXPECT_EQ(SavedGameManager::uploadRequests, uploadsBefore + 1);
    EXPECT_EQ(layer->saves, savesBefore + 2) << "the requests made meanwhile become one more save";
    EXPECT_EQ(SavedCoins(), 10) << "the first save wrote its own snapshot";

    layer->Finish();
    StepFrames(3);
    EXPECT_EQ(SavedCoins(), 15) << "the file ends with the latest state";
    EXPECT_EQ(SavedGameManager::uploadRequests, uploadsBefore + 2) << "one upload per completed save";
    EXPECT_EQ(layer->saves, savesBefore + 2);
    EXPECT_FALSE(EconomyManager::isSaving);
}

TEST_F(EconomyService, AFailedSaveIsLoggedSkipsTheUploadAndLetsTheNextSaveRun) {
    auto layer = std::make_shared<GatedDataLayer>(economy::FileDataLayer::DefaultPath());
    MakeServices(layer);
    layer->hold = true;
    const int uploadsBefore = SavedGameManager::uploadRequests;
    EconomyManager::Save();
    layer->Fail("disk full");
    StepFrames(1);
    EXPECT_TRUE(Logged("disk full"));
    EXPECT_EQ(SavedGameManager::uploadRequests, uploadsBefore);
    EXPECT_FALSE(EconomyManager::isSaving);

    layer->hold = false;
    EconomyManager::AddBalance("coins", 7);
    EconomyManager::Save();
    EXPECT_EQ(SavedCoins(), 7);
    EXPECT_EQ(SavedGameManager::uploadRequests, uploadsBefore + 1);
}

TEST_F(EconomyService, BalancesNeitherWrapNorGoNegative) {
    MakeServices();
    constexpr std::int64_t MAX = std::numeric_limits<std::int64_t>::max();
    ASSERT_TRUE(EconomyManager::AddBalance("coins", MAX - 1));
    EXPECT_FALSE(EconomyManager::AddBalance("coins", 2));
    EXPECT_EQ(Coins(), MAX) << "full, not wrapped";

    EXPECT_FALSE(EconomyManager::AddBalance("gems", -1));
    EXPECT_EQ(EconomyManager::GetBalance("gems"), 0);
    EXPECT_FALSE(economy::Economy::BeginTransaction("buy-motorboat").isFulfilled()) << "costs 60 gems";
    EXPECT_EQ(EconomyManager::GetBalance("gems"), 0);
    EXPECT_FALSE(EconomyManager::IsItemOwned("motorboat"));
}

TEST_F(EconomyService, DevelopmentKeysAddCurrencyOnlyInDevelopmentBuilds) {
    struct Case {
        bool dev;
        KeyCode key;
        std::int64_t coins, gems;
    };
    for (const Case c : {Case{true, KeyCode::F1, 100, 0}, Case{true, KeyCode::F2, 0, 100},
                         Case{false, KeyCode::F1, 0, 0}, Case{false, KeyCode::F2, 0, 0}}) {
        if (!EconomyManager::Instance) MakeServices();
        Application::isDevelopmentBuild = c.dev;
        const std::int64_t coins = Coins(), gems = EconomyManager::GetBalance("gems");
        int refreshes = 0;
        auto counted = EconomyManager::OnUpdateBoatDatabase.Connect([&] { ++refreshes; });
        InputBackend::Key(c.key, true);
        StepFrames(1);
        InputBackend::Key(c.key, false);
        StepFrames(1);
        EXPECT_EQ(Coins() - coins, c.coins) << c.dev;
        EXPECT_EQ(EconomyManager::GetBalance("gems") - gems, c.gems) << c.dev;
        EXPECT_EQ(refreshes, c.dev ? 1 : 0);
    }
}

TEST_F(EconomyService, ALaterSceneLeavesOneServiceWithEachSubscriptionOnce) {
    SceneManager::Register("Shop", 7, [](Scene) {
        SceneObject::Create("Economy").AddComponent<EconomyManager>();
        SceneObject& list = SceneObject::Create("Store");
        list.AddComponent<economy::StoreList>();
        SceneObject::Create("Free Offer", &list.transform()).AddComponent<economy::StoreItem>();
    });
    for (int i = 0; i < 3; ++i) {
        SceneManager::LoadScene("Shop");
        StepFrames(2);
    }
    EXPECT_EQ(FindObjectsOfType<EconomyManager>().size(), 1u);
    ASSERT_NE(EconomyManager::Instance, nullptr);
    economy::StoreItem* offer = FindObjectOfType<economy::StoreItem>();
    ASSERT_NE(offer, nullptr);
    const std::string before = offer->noPriceText();
    EconomyManager::UpdateBoatDatabase();
    EXPECT_NE(offer->noPriceText(), before) << "flipped once, not twice";
    EXPECT_EQ(EconomyManager::OnUpdateBoatDatabase.Count(), 2u) << "Save and the store refresh";
}

TEST(EconomyCsv, ListsEachTransactionWithItsFirstCost) {
    std::vector<std::string> problems;
    auto catalog = economy::Catalog::Parse(R"({ "format": 1,
        "currencies": [ { "key": "coins", "name": "Coins" } ],
        "items": [ { "key": "boatA", "name": "Boat A" } ],
        "transactions": [
          { "key": "buyA", "name": "Boat A", "costs": { "currencies": [ { "key": "coins", "amount": 250 } ] },
            "rewards": { "items": [ { "key": "boatA", "amount": 1 } ] } },
          { "key": "gift", "name": "Gift", "rewards": { "currencies": [ { "key": "coins", "amount": 5 } ] } } ] })",
                                           "test", &problems);
    ASSERT_TRUE(catalog) << (problems.empty() ? "" : problems.front());
    EXPECT_EQ(EconomyManager::TransactionsCsv(*catalog), "Name,Price,Type\nBoat A,250,Coins,\nGift,,,\n");
}

}  // namespace
}  // namespace wl::test
