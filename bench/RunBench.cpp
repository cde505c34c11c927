// A headless frame of a busy run: the spawner at its hardest, about forty
// hazards and thirty pickups on the water, the boat with its wake, the
// counters and the pilot steering, stepped through the real frame loop.
#include <benchmark/benchmark.h>

#include "engine/base/Statics.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/math/Random.h"
#include "engine/storage/Application.h"
#include "game/GameApp.h"
#include "game/hazards/EnemySpawner.h"
#include "game/hazards/Pickup.h"
#include "game/player/Player.h"
#include "game/run/GameManager.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/TempFolder.h"

namespace {
using namespace wl;

constexpr std::size_t HAZARDS = 40;
constexpr float HARDEST_METERS = 3000;

// Keeps the water as busy as the hardest stretch of a long run: tops the
// hazards up from the hardest tiers above the field.
void TopUp(EnemySpawner& spawner) {
    static const std::string TIERS[] = {"Enemies/Hard", "Enemies/Very Hard", "Enemies/Medium"};
    const ScreenEdges& e = GameManager::screenEdges;
    while (spawner.transform().children().size() < HAZARDS) {
        const auto tier = Resources::LoadAll(TIERS[Random::Range(0, 3)]);
        const Template* t = tier[static_cast<std::size_t>(Random::Range(0, static_cast<int>(tier.size())))];
        const Vector3 at(Random::Range(e.minX + 3, e.maxX - 3), Random::Range(e.minY + 12, e.maxY), 0);
        Instantiate(*t, at, Quaternion::identity(), &spawner.transform()).SetActive(true);
    }
}

void BM_BusyRunFrame(benchmark::State& state) {
    Statics::ResetAll();
    test::TempFolder data;
    Application::SetDataDir(data.path());
    Random::InitState(1);
    {
        HeadlessPlatform platform;
        Engine& engine = platform.engine();
        GameOptions options;
        options.autoplay = true;
        if (!RegisterGame(options).empty()) {
            state.SkipWithError("the tuning file does not load");
            return;
        }
        StartGame(options);
        for (int i = 0; i < 240 && !(GameManager::Instance && GameManager::Instance->playing); ++i) engine.Step();
        if (!EnemySpawner::Instance || !Player::Instance) {
            state.SkipWithError("no run started");
            return;
        }
        EnemySpawner& spawner = *EnemySpawner::Instance;
        for (auto _ : state) {
            GameManager::meters = HARDEST_METERS;
            if (Player::Instance) Player::Instance->SetDebug(true);
            TopUp(spawner);
            engine.Step();
        }
        const std::size_t pickups = FindObjectsOfType<PickupCoin>().size();
        state.counters["hazards"] = static_cast<double>(spawner.transform().children().size());
        state.counters["pickups"] = static_cast<double>(pickups);
        state.counters["playing"] = GameManager::Instance && GameManager::Instance->playing ? 1 : 0;
    }
    Statics::ResetAll();
}
BENCHMARK(BM_BusyRunFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
}  // namespace
