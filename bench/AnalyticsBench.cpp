// Costs of analytics: one event logged on the main thread (time and heap
// allocations, with the recorder's worker writing behind it), how often the
// worker writes while events keep coming and in a 600 s pilot session, and
// the report over a month of daily files.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "bench/AllocationCounter.h"
#include "engine/base/Statics.h"
#include "engine/base/WallClock.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/storage/Application.h"
#include "game/GameApp.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AppConsent.h"
#include "kit/analytics/Recorder.h"
#include "kit/analytics/Report.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {
using namespace wl;
namespace fs = std::filesystem;

class Folder {
public:
    explicit Folder(const std::string& name)
        : path_(fs::temp_directory_path() / ("wakeline-bench-" + name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

void GrantAll() { AppConsent::current = AppConsent{ConsentStatus::Granted, ConsentStatus::Granted, ConsentStatus::Granted}; }

// Batches of 1000 events, each batch written out (untimed) before the next,
// so every timed event is appended, none dropped for a full buffer.
void BM_AnalyticsLogEvent(benchmark::State& state) {
    Statics::ResetAll();
    Folder folder("analytics-log");
    Application::SetDataDir(folder.path());
    GrantAll();
    AnalyticsManager::InitializeService();
    constexpr int BATCH = 1000;
    for (int i = 0; i < BATCH; ++i) AnalyticsManager::LogUI("mainMenuStart", DesignEventType::Clicked);  // warm-up
    std::uint64_t allocations = 0;
    long events = 0;
    for (auto _ : state) {
        state.PauseTiming();
        analytics::Recorder::Stop();
        // A fresh folder each batch, so the folder's size cap never drops events.
        fs::remove_all(folder.path() / "analytics");
        AnalyticsManager::InitializeService();
        AnalyticsManager::LogUI("warm", DesignEventType::Clicked);
        const std::uint64_t before = bench::ThreadAllocationCount();
        state.ResumeTiming();
        for (int i = 0; i < BATCH / 2; ++i) {
            AnalyticsManager::LogUI("tabButtonSwitch_Upgrades", DesignEventType::Clicked);
            AnalyticsManager::LogResourceFlow(ResourceFlowType::Source, "Coins", 5, "Currency", "coins");
        }
        allocations += bench::ThreadAllocationCount() - before;
        events += BATCH;
    }
    const long dropped = analytics::Recorder::dropped();
    Statics::ResetAll();
    state.SetItemsProcessed(events);
    state.counters["us_per_event"] =
        benchmark::Counter(static_cast<double>(events) * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_event"] = static_cast<double>(allocations) / static_cast<double>(events);
    state.counters["dropped"] = static_cast<double>(dropped);
}
BENCHMARK(BM_AnalyticsLogEvent)->Unit(benchmark::kMicrosecond);

// Events every `gap` microseconds for 3.5 s of real time: the worker
// writes at most once a second (and once more when it stops), and a
// trickle of events is written within the second too.
void BM_AnalyticsWritesWhileLogging(benchmark::State& state) {
    const long gap = state.range(0);
    for (auto _ : state) {
        Statics::ResetAll();
        Folder folder("analytics-rate");
        Application::SetDataDir(folder.path());
        GrantAll();
        AnalyticsManager::InitializeService();
        const auto start = std::chrono::steady_clock::now();
        double seconds = 0;
        long events = 0;
        while ((seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()) < 3.5) {
            AnalyticsManager::LogDesign("optionsSetMusicVolume", 0.5f);
            ++events;
            const auto next = start + std::chrono::microseconds(gap * events);
            while (std::chrono::steady_clock::now() < next) {
            }
        }
        const long beforeStop = analytics::Recorder::writes();
        analytics::Recorder::Stop();
        state.counters["events"] = static_cast<double>(events);
        state.counters["timed_writes"] = static_cast<double>(beforeStop);
        state.counters["writes"] = static_cast<double>(analytics::Recorder::writes());
        state.counters["writes_per_second"] = static_cast<double>(beforeStop) / seconds;
        Statics::ResetAll();
    }
}
BENCHMARK(BM_AnalyticsWritesWhileLogging)->Arg(100)->Arg(300000)->Unit(benchmark::kMillisecond)->Iterations(1);

// A headless pilot session of 600 s with consent, as `--headless --autoplay
// --seconds 600` plays it.
void BM_AnalyticsPilotSession600s(benchmark::State& state) {
    for (auto _ : state) {
        Statics::ResetAll();
        Folder folder("analytics-session");
        Application::SetDataDir(folder.path());
        Random::InitState(3);
        GameOptions options;
        options.autoplay = true;
        options.seed = 3;
        if (!RegisterGame(options).empty()) state.SkipWithError("the game did not register");
        const auto start = std::chrono::steady_clock::now();
        long timed = 0;  // before the quit's own write
        {
            HeadlessPlatform platform;
            StartGame(options);
            for (int i = 0; i < 600 * 60; ++i) platform.engine().Step();
            timed = analytics::Recorder::writes();
            platform.engine().ApplicationQuit();
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::uintmax_t bytes = 0;
        for (const auto& f : fs::directory_iterator(folder.path() / "analytics")) bytes += f.file_size();
        state.counters["writes"] = static_cast<double>(analytics::Recorder::writes());
        state.counters["timed_writes"] = static_cast<double>(timed);
        state.counters["wall_seconds"] = wall;
        state.counters["writes_per_game_second"] = static_cast<double>(analytics::Recorder::writes()) / 600.0;
        state.counters["writes_per_wall_second"] = static_cast<double>(analytics::Recorder::writes()) / wall;
        state.counters["bytes"] = static_cast<double>(bytes);
        Statics::ResetAll();
    }
}
BENCHMARK(BM_AnalyticsPilotSession600s)->Unit(benchmark::kMillisecond)->Iterations(1);

// 30 daily files of about 1000 events each (what a 600 s session leaves),
// summarised.
void BM_AnalyticsReport30Days(benchmark::State& state) {
    Statics::ResetAll();
    Folder folder("analytics-report");
    const double now = WallClock::Now();
    for (int day = 0; day < 30; ++day) {
        analytics::Recorder::Start(folder.path());
        const double t = now - 86400.0 * day;
        for (int run = 0; run < 6; ++run) {
            for (const char* status : {"Start", "Fail", "Start", "Fail", "Complete"})
                analytics::Recorder::Record("progression", t, [&](analytics::EventLine& l) {
                    l.Text("status", status);
                    l.Text("level", "Main");
                    l.Text("additionalData", "Rock");
                    l.Integer("score", 100 + run * 20);
                });
            for (int i = 0; i < 160; ++i)
                analytics::Recorder::Record("resource", t, [&](analytics::EventLine& l) {
                    l.Text("flowType", "Source");
                    l.Text("currency", "Coins");
                    l.Number("amount", 1.0f);
                    l.Text("itemType", "Currency");
                    l.Text("itemId", "coins");
                });
        }
        analytics::Recorder::Stop();
    }
    analytics::Summary summary;
    for (auto _ : state) {
        summary = analytics::Report::Summarise(folder.path(), 30, now);
        benchmark::DoNotOptimize(summary);
    }
    state.counters["files"] = summary.files;
    state.counters["events"] = static_cast<double>(summary.events);
    Statics::ResetAll();
}
BENCHMARK(BM_AnalyticsReport30Days)->Unit(benchmark::kMillisecond);

}  // namespace
