// Costs of the economy: a typical save (serialise and replace the file, and
// the flush to disk on its own) and a shop purchase with its balance events.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/Event.h"
#include "kit/economy/Catalog.h"
#include "kit/economy/Economy.h"
#include "kit/economy/FileDataLayer.h"

namespace {
using namespace wl;
using namespace wl::economy;

// Two currencies, twenty boats and upgrades, one purchase that swaps coins for gems.
constexpr const char* BENCH_CATALOG = R"({
  "currencies": [ { "key": "coins", "name": "Coins", "initial": 1000000000000 },
                  { "key": "gems", "name": "Gems" } ],
  "items": [ { "key": "boat", "name": "Boat", "tags": ["boat"], "assets": { "model": "boat-raft" } },
             { "key": "upgrade", "name": "Upgrade", "tags": ["upgrade"] } ],
  "transactions": [ { "key": "buy-gem", "name": "Gem",
                      "costs": { "currencies": [ { "key": "coins", "amount": 3 } ] },
                      "rewards": { "currencies": [ { "key": "gems", "amount": 1 } ] } } ],
  "initialInventory": [ "boat" ] })";

// The text is fixed, so the parse result is taken without a check; an edit that breaks the JSON
// would show up here.
std::shared_ptr<const Catalog> BenchCatalog() {
    auto catalog = Catalog::Parse(BENCH_CATALOG, "bench catalog", nullptr);
    return std::make_shared<const Catalog>(catalog.value());
}

// Ids run from 1 to 20. Those divisible by 4 (4, 8, 12, 16, 20) are boats, which makes 5 boats and
// 15 upgrades. The next id is 21, so it doesn't clash with one in use.
EconomyState TypicalState() {
    EconomyState state;
    state.balances = {{"coins", 123456}, {"gems", 78}};
    for (std::uint64_t id = 1; id <= 20; ++id) state.items.push_back({id, id % 4 ? "upgrade" : "boat"});
    state.nextItemId = 21;
    return state;
}

// A folder of its own under the system temp folder, removed afterwards.
class BenchFolder {
public:
    // The process id in the name keeps benchmark runs going on at the same time out of each
    // other's folder.
    BenchFolder()
        : path_(std::filesystem::temp_directory_path() / ("wakeline-bench-economy-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path_);
    }
    ~BenchFolder() {
        // With an error code remove_all reports a failure instead of throwing, which a destructor
        // must not do.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

void BM_EconomySerializeAndWrite(benchmark::State& state) {
    BenchFolder folder;
    FileDataLayer layer(folder.path() / "economy-data");
    // Leaves the disk flush out, so this measures serialising and replacing the file;
    // BM_EconomyFlush times the flush.
    layer.SetFlushToDisk(false);
    const EconomyState economy = TypicalState();
    for (auto _ : state) {
        auto saved = layer.Save(economy);
        if (!saved.isFulfilled()) state.SkipWithError(saved.error().c_str());
    }
}
BENCHMARK(BM_EconomySerializeAndWrite)->Unit(benchmark::kMicrosecond);

// The part a durable save adds: flushing the written file and its folder.
void BM_EconomyFlush(benchmark::State& state) {
    BenchFolder folder;
    const auto file = folder.path() / "economy-data";
    FileDataLayer layer(file);
    // The layer must not flush by itself, or the timed fsync below would find little left to
    // write.
    layer.SetFlushToDisk(false);
    const EconomyState economy = TypicalState();
    for (auto _ : state) {
        // The save runs with the clock stopped, yet in each iteration, so that every flush has
        // fresh data.
        state.PauseTiming();
        auto saved = layer.Save(economy);
        if (!saved.isFulfilled()) state.SkipWithError(saved.error().c_str());
        state.ResumeTiming();
        // The folder is flushed as well because on POSIX systems syncing a file doesn't by itself
        // make its directory entry durable.
        for (const auto& path : {file, folder.path()}) {
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            // A failed open skips the fsync, and the descriptor is closed only if there is one.
            if (fd < 0 || ::fsync(fd) != 0) state.SkipWithError("could not flush");
            if (fd >= 0) ::close(fd);
        }
    }
}
BENCHMARK(BM_EconomyFlush)->Unit(benchmark::kMicrosecond);

// Economy is static state, so it is set up before the wallet is used and taken down at the end,
// which keeps it from leaking into other benchmarks.
void BM_EconomyTransaction(benchmark::State& state) {
    Economy::Initialise(BenchCatalog(), std::make_shared<FileDataLayer>("/nonexistent/economy-data"));
    std::int64_t changes = 0;
    // Gives the balance events a listener, so their delivery is part of the cost. With one event
    // per currency, a purchase adds -3 for coins and +1 for gems, -2 in all. The sum is captured
    // by reference and must outlive the purchases.
    Economy::wallet().onBalanceChanged.Add(Delegate<const std::string&, std::int64_t, std::int64_t>::FromCallable(
        [&changes](const std::string&, std::int64_t from, std::int64_t to) { changes += to - from; }));
    // Each purchase costs 3 coins out of the initial 1000000000000, enough for about 333 billion
    // iterations before one would fail for lack of coins.
    for (auto _ : state) {
        auto outcome = Economy::BeginTransaction("buy-gem");
        if (!outcome.isFulfilled()) state.SkipWithError(outcome.error().c_str());
        benchmark::DoNotOptimize(outcome);
    }
    benchmark::DoNotOptimize(changes);
    Economy::Uninitialise();
}
BENCHMARK(BM_EconomyTransaction)->Unit(benchmark::kMicrosecond);

}  // namespace
