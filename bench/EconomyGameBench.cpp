// The game's economy with its views: one store purchase, its balance events,
// the refresh it raises and the frame that redraws the store and counters.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/base/Statics.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/BoatTransactionView.h"
#include "game/economy/EconomyManager.h"
#include "game/economy/StoreManager.h"
#include "game/scenes/StorePanels.h"
#include "kit/economy/Economy.h"
#include "kit/economy/StoreItem.h"
#include "kit/economy/StoreList.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {
using namespace wl;

// Saves complete at once without touching the disk: the write has its own benchmark.
class InstantDataLayer : public economy::DataLayer {
public:
    std::optional<economy::EconomyState> Load(const economy::Catalog&) override { return std::nullopt; }
    economy::Deferred<void> Save(const economy::EconomyState&) override { return economy::Deferred<void>::Fulfilled(); }
};

// A currency pack bought in a store of twelve offers (the five boats with
// their views, the three packs, four upgrade levels) under two counting
// balances: the transaction, the refresh and save request it raises, and the
// frame that recolours the offers and lays out the canvas.
void BM_TransactionWithViews(benchmark::State& state) {
    Statics::ResetAll();
    {
        HeadlessPlatform platform;
        Screen::SetResolution(1080, 1920);
        EconomyManager::LoadCatalog(EconomyManager::CatalogPath());
        EconomyManager::dataLayer = std::make_shared<InstantDataLayer>();
        Engine& engine = platform.engine();
        engine.BeginConstruction();
        SceneObject::Create("Economy").AddComponent<EconomyManager>();
        RectTransform& root = Canvas::Create("menu").rectTransform();
        StorePanels::BuildCurrency(root, "coins", "coin");
        StorePanels::BuildCurrency(root, "gems", "gem");
        economy::StoreList& store = StorePanels::BuildStore(root, {900, 1300});
        for (const char* upgrade :
             {"coinsPerPickupLevel1", "coinsPerPickupLevel2", "gemsPerPickupLevel1", "gemsPerPickupLevel2"})
            store.sceneObject().GetComponent<StoreManager>()->Connect(store.AddItem(upgrade));
        engine.EndConstruction();
        economy::Economy::wallet().SetBalance("gems", 4'000'000'000'000LL);
        for (int i = 0; i < 3; ++i) engine.Step();

        for (auto _ : state) {
            auto bought = economy::Economy::BeginTransaction("coinPackSmall");
            benchmark::DoNotOptimize(bought.isFulfilled());
            EconomyManager::UpdateBoatDatabase();
            engine.Step();
        }
        state.counters["offers"] = static_cast<double>(store.items().size());
        state.counters["boat views"] = static_cast<double>(FindObjectsOfType<BoatTransactionView>().size());
    }
    Statics::ResetAll();
}
BENCHMARK(BM_TransactionWithViews)->Unit(benchmark::kMicrosecond);

}  // namespace
