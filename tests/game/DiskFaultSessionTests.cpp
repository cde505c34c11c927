// A failing disk under the shipped game: every file call of a session's first
// minute made to fail, once and for good, the way a full or dying disk does.
#include <gtest/gtest.h>

#include <cstdlib>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/math/Random.h"
#include "engine/storage/Application.h"
#include "engine/storage/DiskCalls.h"
#include "engine/storage/Prefs.h"
#include "game/GameApp.h"
#include "kit/notifications/Notifications.h"
#include "game/economy/EconomyManager.h"
#include "game/ui/PopupComponents.h"
#include "game/ui/PopupManager.h"
#include "engine/ui/Text.h"
#include "kit/economy/Economy.h"
#include "kit/economy/FileDataLayer.h"
#include "kit/economy/StateSerializer.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/DiskFaults.h"
#include "tests/support/TempFolder.h"

namespace wl::test {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t SEED = 11;

// What a session left behind, read while its game is still loaded.
struct Session {
    bool settingsSaved = false;
    int economyFailuresLogged = 0;
    int failurePopups = 0;
    bool noticeWaiting = false;
    std::string saveProblem;
    std::int64_t coins = 0;
};

// Not a HeadlessGame: every run is a launch of its own, with its own engine
// (one lives at a time), as EconomyAcrossLaunches plays them.
class FailingDisk : public ::testing::Test {
protected:
    const fs::path& dataDir() const { return data_.path(); }

    // The saves of an earlier session, copied into each run's folder: what a
    // failing disk must not destroy.
    void SetUp() override {
        if (const char* dir = std::getenv(notifications::Notifications::SERVICE_MANAGER_DIR_VARIABLE))
            serviceManagerDir_ = dir;
        Log::SetConsoleEnabled(false);
        previous_ = dataDir() / "previous";
        Play(previous_, 5, [] {}, [](Session&) {});
        ASSERT_TRUE(fs::exists(previous_ / "economy-data"));
        ASSERT_TRUE(fs::exists(previous_ / "prefs.json"));
        previousCoins_ = CoinsIn(previous_ / "economy-data");
    }
    void TearDown() override {
        ::setenv(notifications::Notifications::SERVICE_MANAGER_DIR_VARIABLE, serviceManagerDir_.c_str(), 1);
        Statics::ResetAll();
        Log::SetConsoleEnabled(true);
    }

    static int FailurePopups() {
        int shown = 0;
        if (PopupManager::Instance)
            for (auto& p : PopupManager::Instance->openPopups)
                if (p)
                    if (auto* parts = p->GetComponentInChildren<PopupComponents>(true); parts && parts->text)
                        shown += parts->text->text().rfind(EconomyManager::SAVE_FAILED_TEXT, 0) == 0;
        return shown;
    }

    // The session `--headless --autoplay --seconds S` plays in `folder`, up to
    // its last settings save: `before` runs first (to arm the disk), `after`
    // while the game is still loaded.
    template <class Before, class After>
    Session Play(const fs::path& folder, float seconds, Before&& before, After&& after) {
        Statics::ResetAll();
        Log::SetConsoleEnabled(false);
        before();
        Application::SetDataDir(folder);
        // The pretend desktop's reminder timer starts empty each run, as the
        // data folder does, so every run makes the same file calls.
        ::setenv(notifications::Notifications::SERVICE_MANAGER_DIR_VARIABLE, (folder / "service-manager").c_str(), 1);
        Random::InitState(SEED);
        Session s;
        const int failuresBefore = Log::Count(LogType::Exception);
        {
            HeadlessPlatform platform;
            GameOptions options;
            options.autoplay = true;
            options.seed = SEED;
            Prefs::Load();
            EXPECT_TRUE(RegisterGame(options).empty());
            catalog_ = EconomyManager::catalog;
            StartGame(options);
            for (int i = 0, open = 0; i < static_cast<int>(seconds * 60); ++i) {
                platform.engine().Step();
                // Counted as they open: the menu's popups close with its scene.
                const int now = FailurePopups();
                s.failurePopups += std::max(0, now - open);
                open = now;
            }
            platform.engine().ApplicationQuit();
            s.settingsSaved = Prefs::Save();
            s.economyFailuresLogged = Log::Count(LogType::Exception) - failuresBefore;
            s.noticeWaiting = EconomyManager::noticeWaiting();
            s.saveProblem = EconomyManager::saveProblem();
            s.coins = EconomyManager::GetBalance("coins");
            after(s);
            platform.engine().Step();
        }
        Statics::ResetAll();
        return s;
    }

    std::int64_t CoinsIn(const fs::path& file) const {
        std::string error;
        const auto state = economy::StateSerializer::Deserialize(Contents(file), *catalog_, &error);
        EXPECT_TRUE(state) << file << ": " << error;
        return state ? state->balances.at("coins") : -1;
    }

    // Checks what a run left: whole saves, no temporaries, the failure told
    // once, and a sound disk saving again.
    void CheckAfterFault(Session& s, const fs::path& folder, bool economyCallFailed,
                         const std::function<void()>& recover = &DiskCalls::Disarm) {
        const fs::path economyFile = folder / "economy-data";
        ASSERT_TRUE(fs::exists(economyFile));
        std::string error;
        const auto state = economy::StateSerializer::Deserialize(Contents(economyFile), *catalog_, &error);
        ASSERT_TRUE(state) << "the save is whole: " << error;
        EXPECT_GE(state->balances.at("coins"), previousCoins_) << "no progress went back";
        EXPECT_TRUE(nlohmann::json::accept(Contents(folder / "prefs.json"))) << "the settings are whole";
        EXPECT_EQ(TemporariesUnder(folder), std::vector<std::string>{});

        EXPECT_EQ(s.economyFailuresLogged, economyCallFailed ? 1 : 0) << "logged once a failing spell";
        if (economyCallFailed) {
            // A notice still waiting when a later save worked is dropped: nothing was lost.
            EXPECT_TRUE(s.failurePopups == 1 || s.noticeWaiting || s.saveProblem.empty()) << "the player is told";
        }
        EXPECT_LE(s.failurePopups, 1);
        // The exit status: a game whose file lags behind it does not end cleanly.
        if (state->balances.at("coins") != s.coins) {
            EXPECT_FALSE(s.saveProblem.empty());
        }

        recover();
        EconomyManager::AddBalance("coins", 1);
        EconomyManager::Save();
        EXPECT_EQ(EconomyManager::saveProblem(), "") << "the next save on a sound disk works";
        EXPECT_EQ(CoinsIn(economyFile), s.coins + 1);
        EXPECT_TRUE(Prefs::Save());
    }

    TempFolder data_;
    std::string serviceManagerDir_;
    std::shared_ptr<const economy::Catalog> catalog_;
    fs::path previous_;
    std::int64_t previousCoins_ = 0;
};

// One error and one way of failing a test, so the table's runs spread over
// the test runner's jobs instead of queueing in one long test.
struct DiskFault {
    int error;
    bool lasting;
};

void PrintTo(const DiskFault& f, std::ostream* os) {
    *os << std::strerror(f.error) << (f.lasting ? ", from then on" : ", once");
}

class FailingDiskAtEveryCall : public FailingDisk, public ::testing::WithParamInterface<DiskFault> {};

TEST_P(FailingDiskAtEveryCall, OfTheFirstMinuteLosesNoSave) {
    const auto [error, lasting] = GetParam();
    const fs::path counted = dataDir() / "counted";
    fs::copy(previous_, counted);
    std::vector<DiskCall> calls;
    Play(
        counted, 60,
        [&] { DiskCalls::onCall = [&](DiskCalls::Call call, const fs::path& path) { NoteDiskCall(calls, call, path); }; },
        [](Session&) { DiskCalls::onCall = nullptr; });
    AttributeMadeFolders(calls);
    ASSERT_GE(calls.size(), 14u) << "saves at start, on the way and at the end";
    std::size_t economyCalls = 0;
    for (const auto& c : calls) economyCalls += c.path.filename().string().starts_with("economy-data");

    int runs = 0;
    for (long at = 1; at <= static_cast<long>(calls.size()); ++at) {
        SCOPED_TRACE(DescribeFault(calls, at, error, lasting));
        ++runs;
        const fs::path folder = dataDir() / ("run-" + std::to_string(runs));
        fs::copy(previous_, folder);
        bool economyCallFailed = false;
        for (std::size_t i = static_cast<std::size_t>(at - 1); i < calls.size(); ++i) {
            economyCallFailed |= calls[i].path.filename().string().starts_with("economy-data");
            if (!lasting) break;
        }
        Play(folder, 60, [&] { DiskCalls::Arm({at, error, lasting}); },
             [&](Session& s) { CheckAfterFault(s, folder, economyCallFailed); });
        fs::remove_all(folder);
    }
    std::printf("first minute: %zu file calls (%zu of economy saves); %d runs with %s %s\n", calls.size(),
                economyCalls, runs, std::strerror(error), lasting ? "from that call on" : "at that call only");
}

INSTANTIATE_TEST_SUITE_P(FailingDisk, FailingDiskAtEveryCall,
                         ::testing::Values(DiskFault{ENOSPC, false}, DiskFault{EIO, false}, DiskFault{EACCES, false},
                                           DiskFault{ENOSPC, true}, DiskFault{EIO, true}, DiskFault{EACCES, true}),
                         [](const ::testing::TestParamInfo<DiskFault>& info) {
                             const char* name = info.param.error == ENOSPC ? "NoSpace"
                                                : info.param.error == EIO  ? "IoError"
                                                                           : "NoAccess";
                             return std::string(name) + (info.param.lasting ? "FromThenOn" : "Once");
                         });

// A small file system of its own, filled to the brim: the real thing, with
// short writes and the kernel's own ENOSPC.
class SmallDisk {
public:
    explicit SmallDisk(fs::path at) : path_(std::move(at)) {
        fs::create_directories(path_);
        if (::mount("tmpfs", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k") == 0) mounted_ = true;
        else problem_ = std::strerror(errno);
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    const std::string& problem() const { return problem_; }

    // Takes every byte left, and gives it back.
    void Fill() {
        std::ofstream filler(path_ / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
        }
        std::ofstream((path_ / "filler").string() + "-tail", std::ios::binary) << std::string(64, 'x');
    }
    void Empty() {
        fs::remove(path_ / "filler");
        fs::remove((path_ / "filler").string() + "-tail");
    }

private:
    fs::path path_;
    bool mounted_ = false;
    std::string problem_;
};

TEST_F(FailingDisk, ARealFullDiskLosesNoSaveAndTheGameSavesOnceThereIsRoom) {
    const fs::path folder = dataDir() / "small";
    SmallDisk disk(folder);
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs at " << folder << " (" << disk.problem()
                     << "): needs root with the right to mount; the injected faults above cover the same paths";
    for (const auto& entry : fs::directory_iterator(previous_))
        fs::copy(entry.path(), folder / entry.path().filename());
    const std::string previousSave = Contents(folder / "economy-data");
    disk.Fill();
    const Session s = Play(folder, 60, [] {}, [&](Session& s) {
        EXPECT_NE(s.saveProblem.find(std::strerror(ENOSPC)), std::string::npos) << "a full disk fails the saves";
        EXPECT_EQ(Contents(folder / "economy-data"), previousSave);
        EXPECT_FALSE(s.settingsSaved);
        CheckAfterFault(s, folder, true, [&] { disk.Empty(); });
    });
    EXPECT_EQ(s.economyFailuresLogged, 1);
}

}  // namespace
}  // namespace wl::test
