// The intro scene while its clip decodes: the decode runs on its worker, so
// every frame of the scene stays short, the one that takes the clip over
// (and shows its first frame) included. Reports the longest intro frame and
// the decode's wall time; compare the former with BM_BusyRunFrame. Headless
// frames draw nothing: BM_IntroFramesInTheWindow has the frames with drawing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bench/FrameTimes.h"
#include "engine/base/Statics.h"
#include "engine/core/Scene.h"
#include "engine/storage/Application.h"
#include "game/GameApp.h"
#include "game/scenes/IntroScene.h"
#include "game/ui/GifPlayer.h"
#include "kit/gif/GifDecoder.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/TempFolder.h"

namespace {
using namespace wl;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_IntroWhileTheClipDecodes(benchmark::State& state) {
    Statics::ResetAll();
    test::TempFolder data;
    Application::SetDataDir(data.path());
    double longest = 0, decodeMs = 0, handover = 0;
    std::vector<double> all;
    long frames = 0;
    {
        HeadlessPlatform platform;
        Engine& engine = platform.engine();
        if (!RegisterGame({}).empty()) {
            state.SkipWithError("the tuning file does not load");
            return;
        }
        for (auto _ : state) {
            SceneManager::LoadScene(IntroScene::NAME);
            engine.Step();
            const auto start = Clock::now();
            bool shown = false;
            // Until the clip plays, and a second of it after.
            for (int after = 0; after < 60 && SceneManager::GetActiveScene().name() == IntroScene::NAME;) {
                const auto frameStart = Clock::now();
                engine.Step();
                const double ms = Ms(Clock::now() - frameStart);
                longest = std::max(longest, ms);
                all.push_back(ms);
                ++frames;
                GifPlayer* player = FindObjectOfType<GifPlayer>();
                if (!shown && player && player->clipPlayer && player->clipPlayer->playing()) {
                    shown = true;
                    handover = std::max(handover, ms);
                    decodeMs += Ms(Clock::now() - start);
                }
                if (shown) ++after;
            }
            if (!shown) {
                state.SkipWithError("the clip never played");
                return;
            }
        }
    }
    std::sort(all.begin(), all.end());
    state.counters["longest_intro_frame_ms"] = longest;
    state.counters["handover_frame_ms"] = handover;
    state.counters["p9999_frame_ms"] = all.empty() ? 0 : all[all.size() * 9999 / 10000];
    bench::ReportFrames(state, "frame_", all);
    state.counters["decode_ms"] = decodeMs / static_cast<double>(state.iterations());
    state.counters["intro_frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    Statics::ResetAll();
}
BENCHMARK(BM_IntroWhileTheClipDecodes)->Unit(benchmark::kMillisecond)->Iterations(10);

// What the decoded intro clip holds in memory, beside what its frames would
// take as whole RGBA pictures.
void BM_IntroClipDecodedBytes(benchmark::State& state) {
    std::shared_ptr<gif::GifClip> clip;
    for (auto _ : state) {
        clip = gif::GifDecoder::DecodeFile(GifPlayer::DefaultFile()).clip;
        if (!clip) {
            state.SkipWithError("the intro clip does not decode");
            return;
        }
    }
    constexpr double MIB = 1024.0 * 1024.0;
    state.counters["clip_MiB"] = static_cast<double>(clip->pixelBytes()) / MIB;
    state.counters["whole_frames_MiB"] =
        static_cast<double>(clip->width) * clip->height * 4 * static_cast<double>(clip->frames.size()) / MIB;
    state.counters["palette_colours"] = static_cast<double>(clip->palette.size());
}
BENCHMARK(BM_IntroClipDecodedBytes)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace
