/*
 * Runs the economy service in headless sessions and compares the balance in memory, the save file
 * on disk and the counts of saves and uploads. The service tests drive EconomyManager directly,
 * several of them over a GatedDataLayer that can hold a save open until the test finishes or fails
 * it. The launch tests let the pilot play, in this process or in a child that gets killed, and
 * then read the file. The shipped-scene tests press the real buttons or make disk writes fail
 * through DiskCalls::writeHook. Save and upload counts are compared with a baseline taken just
 * before the changes under test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <random>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/InputBackend.h"
#include "engine/math/Random.h"
#include "engine/storage/Application.h"
#include "game/GameApp.h"
#include "kit/economy/StoreItem.h"
#include "kit/economy/StoreList.h"
#include "engine/ui/Button.h"
#include "game/economy/StoreManager.h"
#include "game/run/GameManager.h"
#include "game/ui/MainMenu.h"
#include "game/ui/PopupComponents.h"
#include "game/ui/PopupManager.h"
#include "engine/ui/Text.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DiskCalls.h"
#include "game/run/RunStats.h"
#include "game/services/SavedGameManager.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/game/economy/EconomyFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace wl::test {
namespace {

using testing::HasSubstr;

class EconomyService : public EconomyFixture {};

// One launch of the game in `data`: autoplay for `seconds`, then the wallet.
struct Launch {
    // The -1 marks a value that was not read: savedCoins keeps it when the economy file cannot be
    // loaded, which a real balance of 0 could not show.
    std::int64_t coinsAtStart = -1, coinsAtEnd = -1, savedCoins = -1, coinsPicked = 0;
};

// Statics are reset on entry and on exit, so two launches share nothing but the files in `data`.
// The inner scope destroys the platform before the second reset.
Launch PlayOnce(const TempFolder& data, float seconds) {
    Statics::ResetAll();
    Application::SetDataDir(data.path());
    Random::InitState(3);
    Launch launch;
    {
        HeadlessPlatform platform;
        GameOptions options;
        options.autoplay = true;
        options.seed = 3;
        EXPECT_TRUE(RegisterGame(options).empty());
        StartGame(options);
        platform.engine().Step();
        platform.engine().Step();
        // Read after two frames, ahead of the long loop, so it shows what the launch loaded rather
        // than what the pilot earned.
        launch.coinsAtStart = EconomyManager::GetBalance("coins");
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) platform.engine().Step();
        // The player closes the game in the middle of whatever it was doing.
        launch.coinsAtEnd = EconomyManager::GetBalance("coins");
        // Quitting must write the wallet, and the file is read only after it. The totals and the
        // catalog are statics, so they are used before the reset below clears them.
        platform.engine().ApplicationQuit();
        launch.coinsPicked = RunStats::totals.coins;
        economy::FileDataLayer file(economy::FileDataLayer::DefaultPath());
        if (auto state = file.Load(*EconomyManager::catalog)) launch.savedCoins = state->balances.at("coins");
    }
    Statics::ResetAll();
    return launch;
}

TEST(EconomyAcrossLaunches, CoinsOfARunAreSavedAndTheNextLaunchStartsWithThem) {
    TempFolder data;
    const Launch first = PlayOnce(data, 90);
    EXPECT_EQ(first.coinsAtStart, 0);
    ASSERT_GT(first.coinsAtEnd, 0) << "the pilot picks up coins";
    // The finished runs' coins, and those of the run still under way.
    EXPECT_GE(first.coinsAtEnd, first.coinsPicked);
    EXPECT_EQ(first.savedCoins, first.coinsAtEnd);

    // The second launch gets the same folder and plays for one second, since only its starting
    // balance matters.
    const Launch second = PlayOnce(data, 1);
    EXPECT_EQ(second.coinsAtStart, first.coinsAtEnd);
}

// The pilot plays on and on in a child process of its own; the test kills it
// at random moments, as a crash or `kill -9` would, and reads the save.
TEST(EconomyAcrossLaunches, AKilledGameKeepsAllButTheLastTenSecondsOfCoins) {
    // Sent through the pipe as raw bytes. That works because the child is a fork of this process
    // and shares the struct's layout.
    struct Report {
        float time;
        std::int64_t coins;
    };
    TempFolder data;
    // A fixed seed gives the same kill times in each test run. They start at 15 s, beyond the ten
    // seconds that may be lost.
    std::mt19937 rng(20261224);
    std::uniform_real_distribution<float> killAfter(15.0f, 100.0f);
    int roundsWithCoinsAtStake = 0;
    // The rounds share one data folder, so each child continues from the save its killed
    // predecessor left.
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        test::ChildProcess child = test::ChildProcess::Fork([&](int reportsOut) {
            Statics::ResetAll();
            Log::SetConsoleEnabled(false);
            Application::SetDataDir(data.path());
            const auto seed = static_cast<std::uint32_t>(round + 1);
            Random::InitState(seed);
            HeadlessPlatform platform;
            GameOptions options;
            options.autoplay = true;
            options.seed = seed;
            // _exit leaves without running the exit handlers and static destructors the child
            // inherited from the test process. Statuses 3 (not registered) and 2 (report not
            // written) appear in the parent's failure message, as neither counts as a kill.
            if (!RegisterGame(options).empty()) ::_exit(3);
            StartGame(options);
            // The loop has no end of its own: the child stops at SIGKILL or when a report cannot
            // be written.
            for (;;) {
                platform.engine().Step();
                const Report r{Time::unscaledTime, EconomyManager::GetBalance("coins")};
                if (::write(reportsOut, &r, sizeof r) != static_cast<ssize_t>(sizeof r)) ::_exit(2);
            }
        });
        ASSERT_TRUE(child.started());
        // The pipe holds a little over a minute of reports, so the child runs
        // ahead of what is read and dies wherever it happens to be.
        const float killAt = killAfter(rng);
        std::vector<Report> reports;
        // Appends up to 256 reports per call. The byte count is divided by the size of a Report to
        // get the end of the batch. False means that the read gave nothing, at the end of the pipe
        // or on an error.
        auto readSome = [&] {
            Report batch[256];
            const long n = child.Read(batch, sizeof batch);
            if (n > 0) reports.insert(reports.end(), batch, batch + n / static_cast<long>(sizeof(Report)));
            return n > 0;
        };
        // Reads until a report reaches the kill time. If the child ends early, readSome turns
        // false and the loop stops, leaving the status check below to explain it.
        while ((reports.empty() || reports.back().time < killAt) && readSome()) {
        }
        child.Signal(SIGKILL);
        // What the child wrote before it died is still in the pipe.
        while (readSome()) {
        }
        const int status = child.Reap();
        ASSERT_TRUE(test::ChildProcess::KilledBy(status, SIGKILL)) << "the game stopped by itself: " << status;
        ASSERT_FALSE(reports.empty());

        // Everything the wallet held ten seconds (and a frame) before the
        // last finished frame is in the file.
        const float lastFrame = reports.back().time;
        // Times rise, so the last report that passes the test wins. With a last frame at 60 s,
        // that is the latest one up to about 49.97 s: ten seconds and two frames earlier. It stays
        // 0 if the child died sooner than that.
        std::int64_t mustKeep = 0;
        for (const Report& r : reports)
            if (r.time <= lastFrame - 10.0f - 1.0f / 30) mustKeep = r.coins;
        std::vector<std::string> problems;
        // The game ran only in the child, so its catalog and data folder were never set up in this
        // process. The parent loads the catalog itself and builds the path of the save from
        // `data`.
        auto catalog = economy::Catalog::LoadFile(EconomyManager::CatalogPath(), &problems);
        ASSERT_TRUE(catalog);
        economy::FileDataLayer file(data.path() / "economy-data");
        const auto saved = file.Load(*catalog);
        ASSERT_TRUE(saved) << "killed at " << lastFrame << " s of play";
        const std::int64_t savedCoins = saved->balances.at("coins");
        EXPECT_GE(savedCoins, mustKeep) << "killed at " << lastFrame << " s of play";
        EXPECT_LE(savedCoins, reports.back().coins);
        // A round counts only if the coins that had to survive exceed those it started with.
        // Otherwise the file left by the round before would pass the check without a single new
        // save.
        if (mustKeep > reports.front().coins) ++roundsWithCoinsAtStake;
    }
    EXPECT_GE(roundsWithCoinsAtStake, 6) << "the pilot collected coins before most kills";
}

// A save cut short (a full disk, a crash of the machine) in the shipped
// game: it starts over, and says so once the menu is up.
class DamagedSaveAtStart : public HeadlessGame {};

TEST_F(DamagedSaveAtStart, ThePlayerIsToldWhereTheDamagedFileWasKeptAndOfTheCloudCopy) {
    const std::string damaged = R"({"balances":{"coins":4200,"gems":3},"format":1,"ite)";
    // The text breaks off inside a key, so it is not valid JSON. The temporary stream closes at
    // the end of this statement, which puts the bytes on disk before the game starts and loads
    // them.
    std::ofstream(dataDir() / "economy-data", std::ios::binary) << damaged;
    EXPECT_TRUE(RegisterGame({}).empty());
    StartGame({});
    ASSERT_TRUE(StepUntil([] { return MainMenu::ready && FindObjectOfType<PopupComponents>(); }, 1200));
    EXPECT_EQ(EconomyManager::GetBalance("coins"), 0);
    std::vector<std::string> kept;
    // The copy's name has a varying end, so it is found by its prefix. Exactly one may exist: a
    // second would mean the damaged file was set aside twice.
    for (const auto& name : TempFolder::Entries(dataDir()))
        if (name.starts_with("economy-data.corrupt-")) kept.push_back(name);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(AtomicFile::ReadAll(dataDir() / kept[0]), damaged) << "kept whole";
    const PopupComponents* popup = FindObjectOfType<PopupComponents>();
    EXPECT_EQ(popup->title->text(), EconomyManager::SAVE_DAMAGED_TITLE);
    EXPECT_THAT(popup->text->text(), HasSubstr("could not be read, so the game started over"));
    EXPECT_THAT(popup->text->text(), HasSubstr((dataDir() / kept[0]).string()));
    EXPECT_THAT(popup->text->text(), HasSubstr("cloud save"));
}

TEST_F(DamagedSaveAtStart, AGoodSaveStartsWithoutAWord) {
    EXPECT_TRUE(RegisterGame({}).empty());
    StartGame({});
    ASSERT_TRUE(StepUntil([] { return MainMenu::ready; }, 1200));
    // Two more seconds after the menu is ready give a late popup time to appear before its absence
    // is checked.
    StepSeconds(2);
    EXPECT_EQ(FindObjectOfType<PopupComponents>(), nullptr);
}

TEST_F(EconomyService, ChangesAreSavedTenSecondsAfterTheFirstOfThemNotAtEachOne) {
    // With `hold` left false this layer writes at once and only counts the saves.
    auto layer = std::make_shared<GatedDataLayer>(economy::FileDataLayer::DefaultPath());
    MakeServices(layer);
    const int savesBefore = layer->saves;
    // A pickup every frame for 35 s.
    for (int frame = 0; frame < 35 * 60; ++frame) {
        EconomyManager::AddBalance("coins", 1);
        StepFrames(1);
    }
    // The first change starts a ten-second wait, and the first change after a save starts the
    // next. Over 35 s the saves fall at about 10, 20 and 30 s, and a fourth would be due near 40
    // s. The file then holds the pickups of 30 s, 1800 give or take two frames.
    EXPECT_EQ(layer->saves - savesBefore, 3);
    EXPECT_GE(SavedCoins(), 30 * 60 - 2);
    EXPECT_LE(SavedCoins(), 30 * 60 + 2);
}

// The store refreshes the views (which saves) and then saves itself.
TEST_F(EconomyService, ABoatPurchaseIsWrittenAndUploadedOnce) {
    auto layer = std::make_shared<GatedDataLayer>(economy::FileDataLayer::DefaultPath());
    MakeServices(layer);
    StoreManager& store = SceneObject::Create("Store").AddComponent<StoreManager>();
    EconomyManager::AddBalance("coins", 300);
    const int savesBefore = layer->saves, uploadsBefore = SavedGameManager::uploadRequests;

    ASSERT_TRUE(economy::Economy::BeginTransaction("buy-canoe").isFulfilled());
    // The test makes this call itself after the purchase. The two frames that follow let a second
    // save or upload show up if one was queued.
    store.OnTransactionSucceed(*EconomyManager::catalog->FindTransaction("buy-canoe"));
    StepFrames(2);
    EXPECT_EQ(layer->saves - savesBefore, 1);
    EXPECT_EQ(SavedGameManager::uploadRequests - uploadsBefore, 1);
    // The canoe costs 250 of the 300 coins, so 50 in the file shows that the one save was made
    // after the payment.
    EXPECT_EQ(SavedCoins(), 50);
}

TEST_F(EconomyService, GoingToTheBackgroundSavesAtOnce) {
    MakeServices();
    EconomyManager::AddBalance("coins", 12);
    StepFrames(1);
    // A frame after the change the file still has the old balance, so the 12 found later can only
    // come from the pause.
    ASSERT_EQ(SavedCoins(), 0);
    engine().ApplicationPause(false);
    EXPECT_EQ(SavedCoins(), 0) << "coming back saves nothing";
    engine().ApplicationPause(true);
    EXPECT_EQ(SavedCoins(), 12);
}

TEST_F(EconomyService, ReloadingFromDiskRecomputesTheUpgradesFromTheLoadedItems) {
    MakeServices();
    ASSERT_EQ(UpgradeManager::LevelCoinsPerPickup, 0);
    // The items are added to a copy and saved straight to the file, past the running service, as
    // if the file had been replaced from outside. Taking ids from nextItemId and raising it keeps
    // each id unique.
    economy::EconomyState fromCloud = economy::Economy::CurrentState();
    fromCloud.items.push_back({fromCloud.nextItemId++, "coinPickup3"});
    fromCloud.items.push_back({fromCloud.nextItemId++, "gemPickup2"});
    ASSERT_TRUE(economy::FileDataLayer(economy::FileDataLayer::DefaultPath()).Save(fromCloud).isFulfilled());
    int loaded = 0;
    auto counted = EconomyManager::OnLoadedDataFromDisk.Connect([&] { ++loaded; });

    EconomyManager::LoadFromDisk();
    EXPECT_EQ(loaded, 1);
    // The level comes from the item owned: coinPickup3 gives level 3, which also picks entry 3 of
    // COIN_LEVELS, and gemPickup2 gives level 2.
    EXPECT_EQ(UpgradeManager::LevelCoinsPerPickup, 3);
    EXPECT_EQ(UpgradeManager::CoinsPerPickup, UpgradeManager::COIN_LEVELS[3]);
    EXPECT_EQ(UpgradeManager::LevelGemsPerPickup, 2);
}

TEST_F(EconomyService, ASaveAskedForDuringASaveRunsOnceMoreWhenItCompletes) {
    auto layer = std::make_shared<GatedDataLayer>(economy::FileDataLayer::DefaultPath());
    MakeServices(layer);
    // Set after MakeServices, so saves made while the services start complete normally and only
    // those below stay open.
    layer->hold = true;
    const int savesBefore = layer->saves;
    const int uploadsBefore = SavedGameManager::uploadRequests;

    EconomyManager::AddBalance("coins", 10);
    // This save takes its snapshot at 10 coins and stays in flight. The two requests at 15 coins
    // must wait for it and merge into one.
    EconomyManager::Save();
    EconomyManager::AddBalance("coins", 5);
    EconomyManager::Save();
    EconomyManager::Save();
    StepFrames(3);
    EXPECT_EQ(layer->saves, savesBefore + 1) << "one save in flight at a time";

    layer->Finish();
    StepFrames(1);
    EXPECT_EQ(SavedGameManager::uploadRequests, uploadsBefore + 1);
    EXPECT_EQ(layer->saves, savesBefore + 2) << "the requests made meanwhile become one more save";
    EXPECT_EQ(SavedCoins(), 10) << "the first save wrote its own snapshot";

    // The merged save took its snapshot when it began, after the second change, so finishing it
    // writes 15.
    layer->Finish();
    StepFrames(3);
    EXPECT_EQ(SavedCoins(), 15) << "the file ends with the latest state";
    EXPECT_EQ(SavedGameManager::uploadRequests, uploadsBefore + 2) << "one upload per completed save";
    EXPECT_EQ(layer->saves, savesBefore + 2);
    EXPECT_FALSE(EconomyManager::isSaving);
}

TEST_F(EconomyService, AFailedSaveIsLoggedSkipsTheUploadAndLetsTheNextSaveRun) {
    auto layer = std::make_shared<GatedDataLayer>(economy::FileDataLayer::DefaultPath());
    MakeServices(layer);
    layer->hold = true;
    const int uploadsBefore = SavedGameManager::uploadRequests;
    EconomyManager::AddBalance("coins", 3);
    EconomyManager::Save();
    // Fail completes the held save without writing anything. The service must clear isSaving here,
    // or later saves would wait for a completion that never comes.
    layer->Fail("disk full");
    StepFrames(1);
    EXPECT_TRUE(Logged("disk full"));
    EXPECT_EQ(SavedGameManager::uploadRequests, uploadsBefore);
    EXPECT_FALSE(EconomyManager::isSaving);

    layer->hold = false;
    EconomyManager::AddBalance("coins", 4);
    EconomyManager::Save();
    // The 3 coins of the failed save stayed in memory, so the next one writes 3 + 4.
    EXPECT_EQ(SavedCoins(), 7);
    EXPECT_EQ(SavedGameManager::uploadRequests, uploadsBefore + 1);
}

TEST_F(EconomyService, BalancesNeitherWrapNorGoNegative) {
    MakeServices();
    constexpr std::int64_t MAX = std::numeric_limits<std::int64_t>::max();
    // One below the maximum, so adding 2 would overflow by one. The balance stops at the maximum,
    // and the false result tells the caller that not all of it was added.
    ASSERT_TRUE(EconomyManager::AddBalance("coins", MAX - 1));
    EXPECT_FALSE(EconomyManager::AddBalance("coins", 2));
    EXPECT_EQ(Coins(), MAX) << "full, not wrapped";

    EXPECT_FALSE(EconomyManager::AddBalance("gems", -1));
    EXPECT_EQ(EconomyManager::GetBalance("gems"), 0);
    // With no gems the purchase must fail as a whole: the balance stays at 0 and the boat is not
    // handed over.
    EXPECT_FALSE(economy::Economy::BeginTransaction("buy-motorboat").isFulfilled()) << "costs 60 gems";
    EXPECT_EQ(EconomyManager::GetBalance("gems"), 0);
    EXPECT_FALSE(EconomyManager::IsItemOwned("motorboat"));
}

TEST_F(EconomyService, DevelopmentKeysAddCurrencyOnlyInDevelopmentBuilds) {
    struct Case {
        bool dev;
        KeyCode key;
        std::int64_t coins, gems;
    };
    for (const Case c : {Case{true, KeyCode::F1, 100, 0}, Case{true, KeyCode::F2, 0, 100},
                         Case{false, KeyCode::F1, 0, 0}, Case{false, KeyCode::F2, 0, 0}}) {
        // The first case creates the service and the other three reuse it with the currency
        // already added, so the checks compare differences rather than totals.
        if (!EconomyManager::Instance) MakeServices();
        Application::isDevelopmentBuild = c.dev;
        const std::int64_t coins = Coins(), gems = EconomyManager::GetBalance("gems");
        int refreshes = 0;
        auto counted = EconomyManager::OnUpdateBoatDatabase.Connect([&] { ++refreshes; });
        // Held for one frame, then released for another, so each case begins with a fresh press.
        // The refresh count of one shows that a press is not acted on twice.
        InputBackend::Key(c.key, true);
        StepFrames(1);
        InputBackend::Key(c.key, false);
        StepFrames(1);
        EXPECT_EQ(Coins() - coins, c.coins) << c.dev;
        EXPECT_EQ(EconomyManager::GetBalance("gems") - gems, c.gems) << c.dev;
        EXPECT_EQ(refreshes, c.dev ? 1 : 0);
    }
}

TEST_F(EconomyService, ALaterSceneLeavesOneServiceWithEachSubscriptionOnce) {
    // Each load of this scene creates another EconomyManager. The service kept from the first load
    // must remain the only one, with no subscriptions added by the later ones.
    SceneManager::Register("Shop", 7, [](Scene) {
        SceneObject::Create("Economy").AddComponent<EconomyManager>();
        SceneObject& list = SceneObject::Create("Store");
        list.AddComponent<economy::StoreList>();
        SceneObject::Create("Free Offer", &list.transform()).AddComponent<economy::StoreItem>();
    });
    for (int i = 0; i < 3; ++i) {
        SceneManager::LoadScene("Shop");
        StepFrames(2);
    }
    EXPECT_EQ(FindObjectsOfType<EconomyManager>().size(), 1u);
    ASSERT_NE(EconomyManager::Instance, nullptr);
    economy::StoreItem* offer = FindObjectOfType<economy::StoreItem>();
    ASSERT_NE(offer, nullptr);
    // The offer's text flips at each refresh, so a doubled subscription would flip it twice and
    // end on the same text. Comparing before and after reveals that.
    const std::string before = offer->noPriceText();
    EconomyManager::UpdateBoatDatabase();
    EXPECT_NE(offer->noPriceText(), before) << "flipped once, not twice";
    EXPECT_EQ(EconomyManager::OnUpdateBoatDatabase.Count(), 2u) << "Save and the store refresh";
}

// The shipped scenes, played by hand: the menu, a run, the tally.
class ShippedSaves : public EconomyFixture {
protected:
    ShippedSaves() {
        // EXPECT rather than ASSERT, because a fatal assertion returns from its function with a
        // statement that a constructor does not allow.
        EXPECT_TRUE(RegisterGame({}).empty());
        StartGame({});
    }
    // Waits for a menu that is ready, not already starting a run and has its button, then until
    // the run is playing. It works again after a return to the menu. A failed assertion leaves
    // only this helper, not the test that called it.
    void StartRun() {
        ASSERT_TRUE(StepUntil([] {
            MainMenu* menu = FindObjectOfType<MainMenu>();
            return menu && MainMenu::ready && !menu->starting() && menu->startButton;
        }));
        FindObjectOfType<MainMenu>()->startButton->Press();
        ASSERT_TRUE(StepUntil([] { return GameManager::Instance && GameManager::Instance->playing; }));
    }
    // The run's second loss: its continue is already used.
    static void EndRun() {
        GameManager::Instance->usedContinue = true;
        GameManager::Instance->Lose();
    }
    // Searches depth first, the object itself before its children. An object with the right name
    // but no Button does not end the search, and null means that none was found.
    static Button* ButtonNamed(SceneObject& root, const std::string& name) {
        if (root.name == name)
            if (auto* b = root.GetComponent<Button>()) return b;
        for (Transform* child : root.transform().children())
            if (Button* b = ButtonNamed(child->sceneObject(), name)) return b;
        return nullptr;
    }
};

// A quit that finds the service's object already switched off (the frame
// figures of --dev switch every root off before the end) still saves.
TEST_F(ShippedSaves, AQuitSavesEvenWhenTheServiceIsSwitchedOff) {
    StepFrames(5);
    ASSERT_NE(EconomyManager::Instance, nullptr);
    EconomyManager::AddBalance("coins", 12);
    // The quit must not depend on the service's object being active: switching it off here comes
    // after the change and before the save.
    EconomyManager::Instance->sceneObject().SetActive(false);
    engine().ApplicationQuit();
    EXPECT_EQ(SavedCoins(), 12);
}

// Both ways back to the menu save the run's coins as they are pressed, not
// ten seconds later.
TEST_F(ShippedSaves, LeavingARunOrItsTallyForTheMenuSavesAtOnce) {
    // Both ways run in one session. The wait for the menu at the end of the first pass lets the
    // second start its own run.
    for (const bool fromTally : {false, true}) {
        SCOPED_TRACE(fromTally ? "the tally's Menu" : "the run's back button");
        StartRun();
        GameManager& gm = *GameManager::Instance;
        if (fromTally) {
            EndRun();
            ASSERT_TRUE(StepUntil([&] { return gm.losePanel && gm.losePanel->activeInHierarchy(); }));
        }
        StepFrames(2);
        EconomyManager::AddBalance("coins", 9);  // picked up just now
        // Some coins must be unsaved before the press, or the equality checked afterwards would
        // hold without any save.
        ASSERT_LT(SavedCoins(), Coins());
        Button* button = fromTally ? ButtonNamed(*gm.losePanel, "Menu") : gm.backToMenuButton->GetComponent<Button>();
        ASSERT_NE(button, nullptr);
        button->Press();
        if (!fromTally) {  // the run asks first; its "Menu" leaves
            SceneObject* pause = PopupManager::TopPopup();
            ASSERT_NE(pause, nullptr);
            pause->GetComponentInChildren<PopupComponents>(true)->decline->Press();
        }
        // No frame is stepped between the last press and this check, so the save has to happen
        // inside the button's own handler.
        EXPECT_EQ(SavedCoins(), Coins());
        ASSERT_TRUE(StepUntil([] { return FindObjectOfType<MainMenu>() != nullptr; }));
    }
}

// A full disk (the write itself fails, for root too): the player hears of it
// once, every later save tries again, and the first that works is announced.
TEST_F(ShippedSaves, ProgressThatCannotBeSavedIsToldOnceAndItsRecoveryToo) {
    const int exceptionsBefore = Log::Count(LogType::Exception);
    int writes = 0;
    // Replaces the disk write with one that fails as a full disk does, returning -1 with errno
    // set, and counts the tries. It captures a local by reference, so it is removed again before
    // the test ends.
    DiskCalls::writeHook = [&](int, const void*, std::size_t) -> ssize_t {
        ++writes;
        errno = ENOSPC;
        return -1;
    };
    // Collects the texts of the open popups in the order of the manager's list. Empty entries and
    // popups without a text are skipped.
    auto popupTexts = [] {
        std::vector<std::string> texts;
        if (PopupManager::Instance)
            for (auto& p : PopupManager::Instance->openPopups)
                if (p)
                    if (auto* parts = p->GetComponentInChildren<PopupComponents>(true); parts && parts->text)
                        texts.push_back(parts->text->text());
        return texts;
    };
    const std::string failed = std::string("Progress can't be saved: ") + std::strerror(ENOSPC) + "\n" +
                               economy::FileDataLayer::DefaultPath().string();
    ASSERT_TRUE(StepUntil([&] { return !popupTexts().empty(); }, 600)) << "the first save at start fails";
    EXPECT_EQ(popupTexts(), std::vector<std::string>{failed});

    // Each pass adds 5 coins and asks for a save by going to the background. The write count must
    // rise each time while the popup list stays the same.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int before = writes;
        EconomyManager::AddBalance("coins", 5);
        engine().ApplicationPause(true);
        StepFrames(2);
        EXPECT_GT(writes, before) << "tried again";
    }
    EXPECT_EQ(popupTexts(), std::vector<std::string>{failed}) << "said once";
    EXPECT_EQ(Log::Count(LogType::Exception) - exceptionsBefore, 1) << "logged once too, not at every try";

    DiskCalls::writeHook = nullptr;
    engine().ApplicationPause(true);
    // The 15 coins are the three additions of 5 made while saving failed, so the first save that
    // works brings the file fully up to date.
    EXPECT_EQ(SavedCoins(), 15);
    StepFrames(2);
    // The first popup is still open, so the list now holds the failure followed by the recovery.
    EXPECT_EQ(popupTexts(), (std::vector<std::string>{failed, EconomyManager::SAVE_WORKS_AGAIN_TEXT}));
}

TEST_F(ShippedSaves, ASaveThatFailsDuringARunIsToldWhenTheRunIsOver) {
    StartRun();
    // Installed once the run is playing, so the saves made at start still work and no earlier
    // failure popup can disturb the count.
    DiskCalls::writeHook = [](int, const void*, std::size_t) -> ssize_t {
        errno = EROFS;
        return -1;
    };
    EconomyManager::AddBalance("coins", 5);
    engine().ApplicationPause(true);
    // Half a second of play gives the failure time to surface if it were not held back.
    StepFrames(30);
    // Counts only the entries that still point to a popup, since the list can contain empty ones.
    auto shown = [] {
        int open = 0;
        for (auto& p : PopupManager::Instance->openPopups) open += p ? 1 : 0;
        return open;
    };
    EXPECT_EQ(shown(), 0) << "a popup would take the steering finger";
    EndRun();
    ASSERT_TRUE(StepUntil([&] { return shown() == 1; }, 60));
}

TEST(EconomyCsv, ListsEachTransactionWithItsFirstCost) {
    std::vector<std::string> problems;
    auto catalog = economy::Catalog::Parse(R"({ "format": 1,
        "currencies": [ { "key": "coins", "name": "Coins" } ],
        "items": [ { "key": "boatA", "name": "Boat A" } ],
        "transactions": [
          { "key": "buyA", "name": "Boat A", "costs": { "currencies": [ { "key": "coins", "amount": 250 } ] },
            "rewards": { "items": [ { "key": "boatA", "amount": 1 } ] } },
          { "key": "gift", "name": "Gift", "rewards": { "currencies": [ { "key": "coins", "amount": 5 } ] } } ] })",
                                           "test", &problems);
    ASSERT_TRUE(catalog) << (problems.empty() ? "" : problems.front());
    // A row holds the transaction's name, the amount of its first cost and that currency's display
    // name, so the key `coins` appears as Coins. The gift costs nothing, which leaves its price
    // and type empty. Each row ends in a comma that the header does not have.
    EXPECT_EQ(EconomyManager::TransactionsCsv(*catalog), "Name,Price,Type\nBoat A,250,Coins,\nGift,,,\n");
}

}  // namespace
}  // namespace wl::test
