// Frames in a real window with the real renderer (Xvfb's software GL in the
// scripts), measured alike for the intro and for a busy run: the same window
// size, time stepping one frame period a frame without waiting, and a frame
// timed from Step to Present. Reports the median, the 95th percentile and the
// longest frame of each, to compare the intro's frames with the run's.
//
// The intro's first frame is the window's first (the renderer's start-up
// work, whatever scene shows) and the frame that opens "Main" is the game
// scene's first: both are reported apart from the intro's own frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/BusyRun.h"
#include "bench/FrameTimes.h"
#include "engine/base/Statics.h"
#include "engine/core/Scene.h"
#include "engine/math/Random.h"
#include "engine/storage/Application.h"
#include "game/GameApp.h"
#include "game/hazards/EnemySpawner.h"
#include "game/player/Player.h"
#include "game/run/GameManager.h"
#include "game/scenes/IntroScene.h"
#include "game/ui/GifPlayer.h"
#include "platform/sdl/SdlPlatform.h"
#include "tests/support/TempFolder.h"

namespace {
using namespace wl;
using Clock = std::chrono::steady_clock;

constexpr int BUSY_FRAMES = 600;

bool HasDisplay() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

std::unique_ptr<SdlPlatform> OpenWindow(benchmark::State& state) {
    if (!HasDisplay()) {
        state.SkipWithError("no display: run under xvfb-run");
        return nullptr;
    }
    SdlWindowOptions w;
    w.width = static_cast<int>(state.range(0));
    w.height = static_cast<int>(state.range(1));
    w.hidden = true;
    w.audio = false;
    w.pauseOnFocusLoss = false;
    w.fixedStep = true;
    std::string error;
    auto platform = SdlPlatform::Create(w, error);
    if (!platform) state.SkipWithError(("no window: " + error).c_str());
    return platform;
}

// One frame as the game's loop runs it, in milliseconds.
double Frame(SdlPlatform& platform) {
    platform.PumpEvents();
    const auto start = Clock::now();
    platform.engine().Step();
    platform.Present();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void BM_IntroFramesInTheWindow(benchmark::State& state) {
    Statics::ResetAll();
    test::TempFolder data;
    Application::SetDataDir(data.path());
    {
        std::unique_ptr<SdlPlatform> platform = OpenWindow(state);
        if (!platform) return;
        GameOptions options;
        options.intro = true;
        if (!RegisterGame(options).empty()) {
            state.SkipWithError("the tuning file does not load");
            return;
        }
        std::vector<double> intro;
        double first = 0, mainFirst = 0, handover = 0;
        for (auto _ : state) {
            StartGame(options);
            first = Frame(*platform);
            bool shown = false;
            for (;;) {
                const double ms = Frame(*platform);
                if (SceneManager::GetActiveScene().name() != IntroScene::NAME) {
                    mainFirst = ms;
                    break;
                }
                intro.push_back(ms);
                const GifPlayer* player = FindObjectOfType<GifPlayer>();
                if (!shown && player && player->clipPlayer && player->clipPlayer->playing()) {
                    shown = true;
                    handover = ms;
                }
            }
            if (!shown) {
                state.SkipWithError("the clip never played");
                return;
            }
        }
        state.counters["window_first_frame_ms"] = first;
        // The frame that takes the decoded clip over and shows its first frame.
        state.counters["handover_frame_ms"] = handover;
        state.counters["main_first_frame_ms"] = mainFirst;
        bench::ReportFrames(state, "intro_", intro);
    }
    Statics::ResetAll();
}
BENCHMARK(BM_IntroFramesInTheWindow)
    ->Args({540, 960})
    ->Args({720, 1280})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_BusyRunFramesInTheWindow(benchmark::State& state) {
    Statics::ResetAll();
    test::TempFolder data;
    Application::SetDataDir(data.path());
    Random::InitState(1);
    {
        std::unique_ptr<SdlPlatform> platform = OpenWindow(state);
        if (!platform) return;
        GameOptions options;
        options.autoplay = true;
        if (!RegisterGame(options).empty()) {
            state.SkipWithError("the tuning file does not load");
            return;
        }
        std::vector<double> busy;
        double cpuMs = 0;
        for (auto _ : state) {
            StartGame(options);
            for (int i = 0; i < bench::START_FRAMES && !(GameManager::Instance && GameManager::Instance->playing); ++i)
                Frame(*platform);
            if (!EnemySpawner::Instance || !Player::Instance || !GameManager::Instance->playing) {
                state.SkipWithError("no run started");
                return;
            }
            // The hazards the run fills up with are new to the renderer at first.
            for (int i = 0; i < BUSY_FRAMES * 2; ++i) {
                GameManager::meters = bench::HARDEST_METERS;
                if (Player::Instance) Player::Instance->SetDebug(true);
                bench::TopUp(*EnemySpawner::Instance);
                if (i == BUSY_FRAMES) cpuMs = -bench::ProcessCpuMs();
                const double ms = Frame(*platform);
                if (i >= BUSY_FRAMES) busy.push_back(ms);
            }
            cpuMs += bench::ProcessCpuMs();
        }
        bench::ReportFrames(state, "busy_", busy);
        state.counters["busy_cpu_ms_per_frame"] = cpuMs / BUSY_FRAMES;
        // Where the scene's drawing scale settled (1: the whole window).
        state.counters["busy_scene_scale"] = platform->renderer().lastFrame().sceneScale;
    }
    Statics::ResetAll();
}
BENCHMARK(BM_BusyRunFramesInTheWindow)
    ->Args({540, 960})
    ->Args({720, 1280})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
