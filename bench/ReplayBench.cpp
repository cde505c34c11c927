// Run records: what a frame costs to record (time and allocations), how
// large a minute of run is, and how long a two-minute run takes to play
// again headless from its record.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/AllocationCounter.h"
#include "engine/base/Statics.h"
#include "engine/math/Random.h"
#include "engine/storage/Application.h"
#include "game/GameApp.h"
#include "game/replay/RunReplay.h"
#include "game/run/GameManager.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/TempFolder.h"

namespace {
using namespace wl;

// Frames as a window gives them: a noisy step about 1/60 s, the finger down
// and moving a third of the time, the keys now and then.
RunFrame NoisyFrame(std::uint32_t& noise, std::int32_t& x) {
    noise = noise * 1664525u + 1013904223u;
    RunFrame f;
    f.step = 1.0f / 60 + static_cast<float>(static_cast<int>(noise >> 20) - 2048) * 1e-6f;
    const std::uint32_t phase = (noise >> 8) % 3;
    f.input.pointer = phase == 0 ? PointerState::Down : PointerState::Up;
    if (phase == 0) x += static_cast<int>((noise >> 12) % 64) - 32;
    f.input.x = x;
    f.input.steer = (noise >> 4) % 50 == 0 ? 127 : 0;
    return f;
}

void BM_RecordFrame(benchmark::State& state) {
    RunRecordWriter writer;
    writer.Begin(RunRecord{});
    std::uint32_t noise = 1, frames = 0;
    std::int32_t x = RunInput::FIELD_UNITS / 2;
    const std::uint64_t allocationsBefore = bench::ThreadAllocationCount();
    for (auto _ : state) {
        writer.Frame(NoisyFrame(noise, x));
        if (++frames % RunRecord::CHECK_FRAMES == 0) writer.Check({frames - 1, noise});
        if (frames == 60 * 60 * 60) {  // an hour: start again, as a new run would
            state.PauseTiming();
            writer.Begin(RunRecord{});
            frames = 0;
            state.ResumeTiming();
        }
    }
    state.counters["allocations_per_frame"] = static_cast<double>(bench::ThreadAllocationCount() - allocationsBefore) /
                                              static_cast<double>(state.iterations());
}
BENCHMARK(BM_RecordFrame);

void BM_RecordSizePerMinute(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        RunRecordWriter writer;
        writer.Begin(RunRecord{});
        std::uint32_t noise = 7;
        std::int32_t x = RunInput::FIELD_UNITS / 2;
        for (std::uint32_t i = 0; i < 60 * 60; ++i) {
            writer.Frame(NoisyFrame(noise, x));
            if (i % RunRecord::CHECK_FRAMES == RunRecord::CHECK_FRAMES - 1) writer.Check({i, noise});
        }
        bytes = writer.Finish({}).size();
    }
    state.counters["KB_per_minute_at_60fps"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_RecordSizePerMinute);

// The pilot's first run of a seeded session, then that run played again
// from its record as --headless --replay does, per two minutes of run.
void BM_ReplayTwoMinutes(benchmark::State& state) {
    std::string file;
    {
        Statics::ResetAll();
        test::TempFolder data;
        Application::SetDataDir(data.path());
        Random::InitState(7);
        GameOptions options;
        options.autoplay = true;
        if (!RegisterGame(options).empty()) return state.SkipWithError("the game does not register");
        HeadlessPlatform platform;
        StartGame(options);
        RunReplay::onRecorded = [&](const std::string& f, const RunRecord&) { file = f; };
        for (int i = 0; i < 60 * 600 && file.empty(); ++i) platform.engine().Step();
        RunReplay::onRecorded = nullptr;
    }
    const auto record = DecodeRunRecord(file, nullptr);
    if (!record) return state.SkipWithError("no run was recorded");
    double runSeconds = 0;
    for (const RunFrame& f : record->frames) runSeconds += f.step;
    double playSeconds = 0;
    for (auto _ : state) {
        Statics::ResetAll();
        test::TempFolder data;
        Application::SetDataDir(data.path());
        if (!RegisterGame(GameOptions{}).empty()) return state.SkipWithError("the game does not register");
        HeadlessPlatform platform;
        StartGame(GameOptions{});
        while (!GameManager::Instance) platform.engine().Step();
        platform.engine().Step();
        const auto begin = std::chrono::steady_clock::now();
        RunReplay::source = &*record;
        GameManager::Instance->FirstStart();
        for (const RunFrame& f : record->frames) {
            platform.clock().SetStep(static_cast<double>(f.step));
            platform.engine().Step();
        }
        playSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        RunReplay::source = nullptr;
    }
    Statics::ResetAll();
    state.counters["seconds_per_2_minute_run"] = playSeconds / static_cast<double>(state.iterations()) * 120.0 / runSeconds;
    state.counters["run_seconds"] = runSeconds;
}
BENCHMARK(BM_ReplayTwoMinutes)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
