// A headless frame of a busy run: the spawner at its hardest, about forty
// hazards and thirty pickups on the water, the boat with its wake, the
// counters and the pilot steering, stepped through the real frame loop.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/BusyRun.h"
#include "bench/FrameTimes.h"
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
        for (int i = 0; i < bench::START_FRAMES && !(GameManager::Instance && GameManager::Instance->playing); ++i)
            engine.Step();
        if (!EnemySpawner::Instance || !Player::Instance) {
            state.SkipWithError("no run started");
            return;
        }
        EnemySpawner& spawner = *EnemySpawner::Instance;
        std::vector<double> frames;
        for (auto _ : state) {
            GameManager::meters = bench::HARDEST_METERS;
            if (Player::Instance) Player::Instance->SetDebug(true);
            bench::TopUp(spawner);
            const auto start = std::chrono::steady_clock::now();
            engine.Step();
            frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        // The frame alone, without the topping up, to set beside the intro's frames.
        bench::ReportFrames(state, "frame_", std::move(frames));
        const std::size_t pickups = FindObjectsOfType<PickupCoin>().size();
        state.counters["hazards"] = static_cast<double>(spawner.transform().children().size());
        state.counters["pickups"] = static_cast<double>(pickups);
        state.counters["playing"] = GameManager::Instance && GameManager::Instance->playing ? 1 : 0;
    }
    Statics::ResetAll();
}
BENCHMARK(BM_BusyRunFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
}  // namespace
