// Loading "Main" with the menu on top, as the game starts: from the call to
// the first frame that shows the menu, every time on a fresh engine with the
// game's sounds and scenes made anew (the goal is 300 ms).
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/base/Statics.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/math/Random.h"
#include "engine/storage/Application.h"
#include "game/GameApp.h"
#include "game/ui/MainMenu.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/TempFolder.h"

namespace {
using namespace wl;

// Frames allowed for the menu to appear; the menu scene loads additively within a frame or two.
constexpr int MAX_FRAMES = 30;

void BM_LoadMainWithMenu(benchmark::State& state) {
    test::TempFolder data;
    for (auto _ : state) {
        state.PauseTiming();
        Statics::ResetAll();
        Application::SetDataDir(data.path());
        Random::InitState(1);
        {
            HeadlessPlatform platform;
            Engine& engine = platform.engine();
            if (!RegisterGame({}).empty()) {
                state.SkipWithError("the tuning file does not load");
                return;
            }
            state.ResumeTiming();
            SceneManager::LoadScene(FirstScene());
            int frames = 0;
            do {
                engine.Step();
            } while (!FindObjectOfType<MainMenu>() && ++frames < MAX_FRAMES);
            engine.Step();  // the first frame with the menu in it
            state.PauseTiming();
            if (!FindObjectOfType<MainMenu>()) {
                state.SkipWithError("the menu did not load");
                return;
            }
            engine.ApplicationQuit();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadMainWithMenu)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
