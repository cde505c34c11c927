// Costs of the leaderboards: a report (its transaction and the line appended
// to the device's file) and a read of the top 20 with the player's rank, on
// a board of 100,000 reports; merging 50 device files of 2,000 reports each
// into a fresh database at start, and the start after them when nothing
// changed.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "kit/gameservices/DeviceBoardFiles.h"
#include "kit/gameservices/LeaderboardStore.h"

namespace {
using namespace wl::gameservices;
namespace fs = std::filesystem;

// Stays below 100003, the modulus in Fill, so that no two filled reports share a value.
constexpr int ENTRIES = 100000;
const std::set<std::string> BOARDS{"wakeline.score", "wakeline.distance"};

// A temporary folder that lives as long as its object. The process id in the name keeps two runs
// at the same time apart. Each benchmark declares it before its store, so the store is destroyed
// first and its database is no longer open when the folder goes.
class BenchFolder {
public:
    explicit BenchFolder(const std::string& what)
        : path_(fs::temp_directory_path() / ("wakeline-bench-" + what + "-" + std::to_string(::getpid()))) {
        // Leftovers of an earlier process with the same id would otherwise be opened as an
        // existing database.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~BenchFolder() {
        // The overload with an error code does not throw on a failed removal; an exception leaving
        // a destructor would end the program.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Sixteen hex digits, padded with zeros, and the terminator fill the 17 characters: Device(1) is
// "000000000000be01".
std::string Device(int i) {
    char id[17];
    std::snprintf(id, sizeof id, "%016x", 0xbe00 + i);
    return id;
}

std::string Player(int i) { return "player" + std::to_string(i); }

// `players` distinct players sharing the board's 100,000 reports.
void Fill(LeaderboardStore& store, int players) {
    std::vector<LeaderboardStore::Record> records;
    records.reserve(ENTRIES);
    // 7919 and 100003 share no factor, so the values are scattered and distinct: i = 1 gives 7919,
    // i = 13 gives 102947 % 100003 = 2944. The largest product, about 792 million, still fits an
    // int. With 1,000 players each one gets 100 reports, with 100,000 just one.
    for (int i = 0; i < ENTRIES; ++i)
        records.push_back({Device(1), Player(i % players), "wakeline.distance", (i * 7919) % 100003, i + 1, 1700000000000 + i});
    store.Merge(records);
}

// Times the store's report and the append to the device's file together, on a board filled
// beforehand. The argument is the number of players who share the filled reports.
void BM_BoardReport(benchmark::State& state) {
    BenchFolder folder("report");
    LeaderboardStore store;
    if (!store.Open(folder.path() / "leaderboards.db", nullptr)) return state.SkipWithError("no database");
    Fill(store, static_cast<int>(state.range(0)));
    // The new reports come from Device(2), while Fill wrote as Device(1), so they belong to a
    // device that has no reports on the board yet.
    const fs::path file = DeviceBoardFiles::FileOf(folder.path() / "cloud", Device(2), "ana");
    std::int64_t value = 0;
    for (auto _ : state) {
        // The increment comes before the remainder, so the values run 1, 2, 3 and so on, and start
        // over from 0 after 100002.
        const auto record = store.Report(Device(2), "ana", "wakeline.distance", ++value % 100003, 1700000000000);
        if (!record || !DeviceBoardFiles::Append(file, DeviceBoardFiles::Line(*record), nullptr))
            return state.SkipWithError("report failed");
    }
    state.counters["reports"] = static_cast<double>(store.reportCount());
}
BENCHMARK(BM_BoardReport)->Arg(100000)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_BoardTop20WithRank(benchmark::State& state) {
    BenchFolder folder("top");
    LeaderboardStore store;
    if (!store.Open(folder.path() / "leaderboards.db", nullptr)) return state.SkipWithError("no database");
    const int players = static_cast<int>(state.range(0));
    Fill(store, players);
    // The player with the lowest best: the longest count to their rank.
    BoardView lowest;
    // Declared outside the loop, like the view, so that the counters can show the last read.
    int rank = 0;
    for (auto _ : state) {
        lowest = store.Read("wakeline.distance", 20, Player(players - 1));
        // A view without the player's own entry gives -1, which stands out in the counter.
        rank = lowest.own ? lowest.own->rank : -1;
        benchmark::DoNotOptimize(rank);
    }
    state.counters["rank"] = rank;
    state.counters["top"] = static_cast<double>(lowest.top.size());
}
BENCHMARK(BM_BoardTop20WithRank)->Arg(100000)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Gives each file one device and one player, with sequence numbers from 1. Odd reports go to the
// score board and even ones to the distance board, so 2,000 reports make 1,000 for each. The
// folder must exist already: an ofstream creates the file but no directories.
void WriteDeviceFiles(const fs::path& cloud, int files, int reports) {
    for (int f = 0; f < files; ++f) {
        std::ofstream out(DeviceBoardFiles::FileOf(cloud, Device(f), Player(f)));
        for (int r = 1; r <= reports; ++r)
            out << DeviceBoardFiles::Line({Device(f), Player(f), r % 2 ? "wakeline.score" : "wakeline.distance", r * 13 % 5000, r,
                                           1700000000000 + r});
    }
}

void BM_MergeDeviceFiles(benchmark::State& state) {
    BenchFolder folder("merge");
    const fs::path cloud = folder.path() / "cloud";
    fs::create_directories(cloud / DeviceBoardFiles::FOLDER);
    WriteDeviceFiles(cloud, 50, 2000);
    // Numbers the databases, so that every iteration merges into an empty one rather than the one
    // filled before it.
    int round = 0;
    int added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<LeaderboardStore>();
        if (!store->Open(folder.path() / ("fresh-" + std::to_string(round++) + ".db"), nullptr))
            return state.SkipWithError("no database");
        state.ResumeTiming();
        added = DeviceBoardFiles::MergeFolder(cloud, *store, BOARDS).added;
        // Destroying the store is kept out of the measured time, as opening it was; the timer must
        // run again before the iteration ends.
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    state.counters["added"] = added;
}
BENCHMARK(BM_MergeDeviceFiles)->Unit(benchmark::kMillisecond);

void BM_MergeDeviceFilesUnchanged(benchmark::State& state) {
    BenchFolder folder("remerge");
    const fs::path cloud = folder.path() / "cloud";
    fs::create_directories(cloud / DeviceBoardFiles::FOLDER);
    WriteDeviceFiles(cloud, 50, 2000);
    LeaderboardStore store;
    if (!store.Open(folder.path() / "leaderboards.db", nullptr)) return state.SkipWithError("no database");
    // This first merge is not timed. It brings in all the files, so the loop measures merges into
    // a store that has already seen them.
    DeviceBoardFiles::MergeFolder(cloud, store, BOARDS);
    int files = 0;
    for (auto _ : state) files = DeviceBoardFiles::MergeFolder(cloud, store, BOARDS).files;
    state.counters["files_read"] = files;
}
BENCHMARK(BM_MergeDeviceFilesUnchanged)->Unit(benchmark::kMillisecond);

}  // namespace

// ---- The kit in a whole session -------------------------------------------------

#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/math/Random.h"
#include "engine/storage/Application.h"
#include "game/GameApp.h"
#include "kit/gameservices/GameServices.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/TempFolder.h"

namespace {

// 600 s of headless play by the pilot with a player signed in: the most
// main-thread time the kit took in any one frame (its calls and its
// delivery together), and the frames over 1 ms.
void BM_SignedInSessionKitFrameCost(benchmark::State& state) {
    wl::Log::SetConsoleEnabled(false);
    for (auto _ : state) {
        // The statics are cleared before the platform is made and again after the inner block has
        // destroyed it, so neither the session nor what follows inherits state.
        wl::Statics::ResetAll();
        wl::test::TempFolder data;
        wl::Application::SetDataDir(data.path());
        // A fixed seed makes the pilot's session draw the same random numbers from run to run.
        wl::Random::InitState(1);
        double worst = 0, total = 0;
        long over = 0, frames = 0, worstFrame = -1;
        std::size_t gameOvers = 0;
        {
            wl::HeadlessPlatform platform;
            // As the headless session runs the kit: each frame waits for the work asked before it.
            GameServices::WaitForJobsEachFrame(true);
            wl::GameOptions options;
            options.autoplay = true;
            options.player = "bench";
            if (!wl::RegisterGame(options).empty()) return state.SkipWithError("the tuning file does not load");
            wl::StartGame(options);
            // 600 seconds at 60 frames each are 36,000 steps. The counter is declared outside the
            // loop because the mean divides by it later.
            for (frames = 0; frames < 600 * 60; ++frames) {
                platform.engine().Step();
                const double s = GameServices::lastFrameSeconds();
                // Must come before the maximum is updated: afterwards s could no longer exceed
                // worst, and worstFrame would stay at -1.
                if (s > worst) worstFrame = frames;
                worst = std::max(worst, s);
                total += s;
                if (s > 0.001) ++over;
            }
            // Copied out while the session still exists, ahead of the quit and the reset of the
            // statics.
            gameOvers = static_cast<std::size_t>(wl::SummaryCounters().gameovers);
            platform.engine().ApplicationQuit();
            GameServices::Flush();
        }
        wl::Statics::ResetAll();
        state.counters["max_kit_ms"] = worst * 1000;
        // Seconds per frame times a million: a total of 3.6 s over 36,000 frames would show as
        // 100.
        state.counters["mean_kit_us"] = total / static_cast<double>(frames) * 1e6;
        state.counters["frames_over_1ms"] = static_cast<double>(over);
        state.counters["gameovers"] = static_cast<double>(gameOvers);
        state.counters["worst_frame"] = static_cast<double>(worstFrame);
    }
    wl::Log::SetConsoleEnabled(true);
}
// One iteration is a whole session, and each would overwrite the counters of the one before, so a
// single one is run.
BENCHMARK(BM_SignedInSessionKitFrameCost)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
