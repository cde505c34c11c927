// The game-services facade: answers in a later frame, sign-in with the
// remembered profile, the name dialog and `--player`, the cloud folder's
// resolution, the signed-out guards, background work, the scripted
// stand-in's outcomes, the leaderboard screen and this device's boards.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputBackend.h"
#include "engine/storage/Application.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/RectTransform.h"
#include "kit/gameservices/CloudSavedGames.h"
#include "kit/gameservices/DeviceBoardFiles.h"
#include "kit/gameservices/DeviceLeaderboards.h"
#include "kit/gameservices/LeaderboardStore.h"
#include "kit/gameservices/GameServices.h"
#include "kit/gameservices/LeaderboardScreen.h"
#include "kit/gameservices/PlayerProfile.h"
#include "kit/gameservices/ScriptedGameServices.h"
#include "kit/gameservices/SignInDialog.h"
#include "tests/support/HeadlessGame.h"

namespace wl::gameservices {
namespace {

// Installs the facade in a headless game and notes each sign-in answer in order. Input goes in
// through InputBackend and takes effect when a frame is stepped, so the helpers step frames
// themselves and a test has to count those in.
class Services : public test::HeadlessGame {
protected:
    // One key pressed for a frame and let go.
    void Key(KeyCode k) {
        // The press and the release fall in different frames, so one call takes two frames.
        InputBackend::Key(k, true);
        StepFrames(1);
        InputBackend::Key(k, false);
        StepFrames(1);
    }
    // Text as the keyboard's text input (or a phone's keyboard) delivers it, in one frame.
    void Typed(const std::string& text) {
        InputBackend::Text(text);
        StepFrames(1);
    }

    Services() {
        GameServices::Install(engine());
        GameServices::UserLoginSucceeded.Add(Delegate<>::FromCallable([this] { seen.push_back("in"); }));
        GameServices::UserLoginFailed.Add(Delegate<>::FromCallable([this] { seen.push_back("failed"); }));
    }
    // A finger down and up on the middle of the button.
    void Tap(Button& b) {
        // The position is read at the time of the tap, so the button must already have been laid
        // out.
        const Vector2 at = RectTransform::Of(b.sceneObject()).position();
        InputBackend::TouchBegan(0, at);
        StepFrames(1);
        InputBackend::TouchEnded(0, at);
        StepFrames(1);
    }
    // One word for each sign-in answer, "in" or "failed". Comparing the whole list also catches an
    // answer that came twice.
    std::vector<std::string> seen;
};

TEST_F(Services, CompletionsComeInTheNextFrameAndThoseTheyQueueInTheOneAfter) {
    std::vector<int> order;
    GameServices::Complete([&] {
        order.push_back(1);
        // Queued while the first frame's completions are being run, so it has to wait for the next
        // frame; running it at once would give 1, 3, 2 or 1, 2, 3 in a single frame.
        GameServices::Complete([&] { order.push_back(3); });
    });
    GameServices::Complete([&] { order.push_back(2); });
    EXPECT_TRUE(order.empty()) << "never inside the call";
    StepFrames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    StepFrames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(Services, BackgroundJobsRunOffTheFrameAndAFlushWaitsForThem) {
    // A plain int changed by the jobs. Reading it is sound after Flush has waited for them; before
    // that, it could be read while a job changes it.
    int ran = 0;
    for (int i = 0; i < 50; ++i) GameServices::RunInBackground([&] { ++ran; });
    GameServices::Flush();
    EXPECT_EQ(ran, 50);
    // In frame mode a test steps them one per frame.
    GameServices::RunBackgroundJobsInFrames(true);
    // Two jobs are handed over together, and the counts of 51 and 52 show that a frame takes one
    // of them and leaves the other.
    GameServices::RunInBackground([&] { ++ran; });
    GameServices::RunInBackground([&] { ++ran; });
    StepFrames(1);
    EXPECT_EQ(ran, 51);
    StepFrames(1);
    EXPECT_EQ(ran, 52);
}

TEST_F(Services, AHeadlessSessionGetsEachJobsCompletionsInAFrameFixedByWhenTheJobWasGiven) {
    // On the worker thread as natively, and in frames as in the browser: the same frames.
    for (const bool inFrames : {false, true}) {
        SCOPED_TRACE(inFrames ? "jobs in frames" : "jobs on the worker");
        GameServices::RunBackgroundJobsInFrames(inFrames);
        // Ties each job's completions to a frame counted from when the job was given, so a run
        // does not depend on the speed of the worker.
        GameServices::WaitForJobsEachFrame(true);
        std::vector<std::string> order;
        // Starts the count at a frame other than the first, so the timing has to be relative to
        // the job.
        StepFrames(3);
        // Two jobs given in one frame, a third a frame later; each hands a completion in.
        GameServices::RunInBackground([&] { GameServices::Complete([&] { order.push_back("first"); }); });
        GameServices::RunInBackground([&] { GameServices::Complete([&] { order.push_back("second"); }); });
        StepFrames(1);
        GameServices::RunInBackground([&] { GameServices::Complete([&] { order.push_back("third"); }); });
        // Handed in after the jobs were given but from the main thread, so it comes in the next
        // frame, ahead of all three.
        GameServices::Complete([&] { order.push_back("main"); });
        StepFrames(1);
        EXPECT_EQ(order, (std::vector<std::string>{"main"})) << "the main thread's own completions come at once";
        // However fast the worker was, the jobs' completions wait for their frame.
        StepFrames(static_cast<int>(GameServices::JOB_FRAMES) - 3);
        EXPECT_EQ(order, (std::vector<std::string>{"main"}));
        // 1 + 1 + (JOB_FRAMES - 3) + 1 is JOB_FRAMES steps since the first two jobs were given.
        // The third was given one step later and so comes one step later.
        StepFrames(1);
        EXPECT_EQ(order, (std::vector<std::string>{"main", "first", "second"}));
        StepFrames(1);
        EXPECT_EQ(order, (std::vector<std::string>{"main", "first", "second", "third"}));
        // No job may be left when the next round changes the mode, since the jobs hold a reference
        // to this round's list.
        GameServices::Flush();
    }
}

TEST_F(Services, PlayerNamesAreCheckedForLengthAndCharacters) {
    struct Case {
        const char* name;
        bool valid;
    };
    // The lengths tried put the limits at 2 and 16 characters. A space, dot or hyphen is accepted
    // inside a name, while the cases with a space at either end, a leading hyphen or a trailing
    // dot are refused. Some literals are split in two because a \x escape would otherwise swallow
    // the following "a" as another hex digit.
    const Case cases[] = {
        {"ana", true},
        {"Jo 2", true},
        {"a.b-c_d", true},
        {"a", false},
        {"", false},
        {"abcdefghijklmnopq", false},
        {"abcdefghijklmnop", true},
        {" ana", false},
        {"ana ", false},
        {"-ana", false},
        {"ana.", false},
        {"../x", false},
        {"an\ta", false},
        {"x'; --", false},
        // Letters and digits of other scripts, counted as characters, not bytes.
        {"Kapitän Łódź", true},
        {"Zoë", true},
        {"Ελένη", true},
        {"Дмитрий", true},
        {"Արամ", true},
        {"שרה", true},
        {"محمد ٧", true},
        {"राधे", true},       // ends on a vowel sign, on its letter
        {"สมชาย", true},
        {"김민준", true},
        {"さくら", true},
        {"カタカナ", true},
        {"王小明", true},
        {"Nguyễn", true},
        {"ŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁ", true},   // 16 characters, 32 bytes
        {"ŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁ", false},  // 17
        {"王", false},
        {"Zoe\u0308", true},  // an accent typed after its letter
        {"\u0308Zoe", false},
        {"Zo \u0308e", false},  // an accent on a space
        // Controls, direction overrides, invisible and non-letter characters.
        {"an\x7f" "a", false},
        {"an\u0085a", false},
        {"ana\u202e", false},
        {"an\u202ea", false},
        {"an\u2066a", false},
        {"an\u200ba", false},
        {"an\u200da", false},
        {"an\ufeffa", false},
        {"an\u00ada", false},
        {"an\u00a0a", false},
        {"ana\u00d7", false},  // a multiplication sign is no letter
        {"an\U0001F600a", false},
        {"an\xc3" "a", false},  // a byte that is no UTF-8
    };
    for (const Case& c : cases) EXPECT_EQ(PlayerProfile::Valid(c.name), c.valid) << c.name;
    // The dialog opens with this name filled in, so a player who just confirms must be able to
    // sign in with it.
    EXPECT_TRUE(PlayerProfile::Valid(PlayerProfile::DefaultName()));
}

TEST_F(Services, SigningInAsANameRemembersItAndLaterSignInsNeedNoDialog) {
    // A refused name is answered by the return value alone: the list checked below has no "failed"
    // for it.
    EXPECT_FALSE(GameServices::SignInAs("no/slash"));
    ASSERT_TRUE(GameServices::SignInAs("ana"));
    EXPECT_FALSE(GameServices::IsInitialized()) << "the answer comes in a later frame";
    StepFrames(1);
    EXPECT_TRUE(GameServices::IsInitialized());
    EXPECT_EQ(GameServices::PlayerName(), "ana");
    EXPECT_EQ(seen, (std::vector<std::string>{"in"}));
    EXPECT_EQ(Prefs::GetString(PlayerProfile::PREF_KEY), "ana");

    // Signing out ends the session but does not forget the name, which the next two sign-ins
    // depend on.
    GameServices::SignOut();
    GameServices::Initialize();
    StepFrames(1);
    EXPECT_TRUE(GameServices::IsInitialized());
    EXPECT_EQ(SignInDialog::Current(), nullptr) << "the remembered profile signs in at once";
    GameServices::SignOut();
    // The managed sign-in also finds the remembered name, and adds the third "in".
    GameServices::InitializeManaged();
    StepFrames(1);
    EXPECT_EQ(GameServices::PlayerName(), "ana");
    EXPECT_EQ(seen, (std::vector<std::string>{"in", "in", "in"}));
}

TEST_F(Services, TheManagedSignInWithoutAProfileFailsWithoutADialog) {
    GameServices::InitializeManaged();
    // A second frame gives a dialog, had one been asked for, the time to appear.
    StepFrames(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"failed"}));
    EXPECT_EQ(SignInDialog::Current(), nullptr);
    EXPECT_FALSE(GameServices::IsInitialized());
}


TEST_F(Services, TheFirstInteractiveSignInAsksForANameOnceAndChecksIt) {
    GameServices::Initialize();
    StepFrames(1);
    SignInDialog* dialog = SignInDialog::Current();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->name(), PlayerProfile::DefaultName());
    // Typed over the default: too short a name cannot sign in.
    EXPECT_TRUE(Input::textEntryWanted()) << "the dialog asks for the keyboard";
    // Typed text is added at the end, so the default has to be cleared before a name is typed in
    // its place.
    dialog->SetName("");
    Typed("B");
    EXPECT_EQ(dialog->name(), "B");
    EXPECT_FALSE(dialog->confirmButton->interactable());
    EXPECT_FALSE(dialog->problemText->text().empty());
    // Calls past the disabled button, so the dialog has to check the name itself and not lean on
    // the button's state.
    dialog->Confirm();
    StepFrames(1);
    // The same dialog must still be there, not a new one opened after a failed attempt.
    EXPECT_EQ(SignInDialog::Current(), dialog) << "still asking";
    Typed("o");
    // The name is B, then Bo, then "Bo 7": a space is taken with the text that follows it, where
    // it ends up inside the name.
    Typed(" 7");
    EXPECT_EQ(dialog->name(), "Bo 7");
    EXPECT_TRUE(dialog->confirmButton->interactable());
    // Return does what the confirm button does; the further frames let the dialog go and the
    // sign-in answer arrive.
    Key(KeyCode::Return);
    StepFrames(3);
    EXPECT_EQ(SignInDialog::Current(), nullptr);
    EXPECT_EQ(GameServices::PlayerName(), "Bo 7");
    EXPECT_EQ(seen, (std::vector<std::string>{"in"}));
    EXPECT_EQ(PlayerProfile::Remembered(), "Bo 7");
    EXPECT_FALSE(Input::textEntryWanted()) << "the keyboard goes with the dialog";
}

TEST_F(Services, TheNameDialogTakesTypedTextNotKeyCodes) {
    GameServices::Initialize();
    StepFrames(1);
    SignInDialog* dialog = SignInDialog::Current();
    ASSERT_NE(dialog, nullptr);
    dialog->SetName("");
    // What the keyboard's layout typed; a French A key is a key code Q.
    InputBackend::Key(KeyCode::Q, true);
    // The Q key is held down while the text says "a"; a dialog that read key codes would show q,
    // or both letters.
    Typed("a");
    InputBackend::Key(KeyCode::Q, false);
    StepFrames(1);
    EXPECT_EQ(dialog->name(), "a") << "the typed letter, not the key's name";
    // Shifted characters and letters of any script a name allows come in;
    // others are refused one by one.
    Typed("nn-Lee_2.x");
    Typed("/\xc3\xa9!\u202e");  // "/é!" and a direction override
    // Of the four characters typed last, only the accented letter is one that a name allows, and
    // it takes two bytes.
    EXPECT_EQ(dialog->name(), "ann-Lee_2.x\xc3\xa9");
    // Backspace takes a whole character, however many bytes it has.
    Key(KeyCode::Backspace);
    Key(KeyCode::Backspace);
    // The first press removes both bytes of the accented letter and the second removes the x. A
    // dot at the end is allowed while typing, though a name ending in one cannot sign in.
    EXPECT_EQ(dialog->name(), "ann-Lee_2.");
    dialog->SetName("");
    Typed("Kapitän Łódź");
    EXPECT_EQ(dialog->name(), "Kapitän Łódź");
    EXPECT_TRUE(Input::textEntryWanted());
    Key(KeyCode::Return);
    StepFrames(3);
    EXPECT_EQ(SignInDialog::Current(), nullptr);
    EXPECT_EQ(GameServices::PlayerName(), "Kapitän Łódź");
    EXPECT_EQ(PlayerProfile::Remembered(), "Kapitän Łódź") << "stored as typed";
    EXPECT_FALSE(Input::textEntryWanted());
}

// Keys come faster than frames (a fast typist, a slow frame): every press
// of the frame counts, in the order typed.
TEST_F(Services, TheNameDialogTakesEveryKeyOfAFrameInOrder) {
    // One thing the player did: a piece of text, or Backspace when the pointer is null.
    struct Press {
        const char* text;  // null: Backspace
    };
    struct Case {
        const char* before;
        std::vector<Press> presses;
        const char* after;
    };
    // Five presses take "sailor7" from seven letters to "sa". In the second case "abc" becomes
    // "abcd", then "ab" after two presses, then "abe"; handling all text before all keys would end
    // with "abc".
    const Case cases[] = {
        {"sailor7", {{nullptr}, {nullptr}, {nullptr}, {nullptr}, {nullptr}}, "sa"},
        {"abc", {{"d"}, {nullptr}, {nullptr}, {"e"}}, "abe"},
    };
    GameServices::Initialize();
    StepFrames(1);
    SignInDialog* dialog = SignInDialog::Current();
    ASSERT_NE(dialog, nullptr);
    for (const Case& c : cases) {
        dialog->SetName(c.before);
        for (const Press& p : c.presses) {
            if (p.text) {
                InputBackend::Text(p.text);
            } else {
                // Down and up come within one frame, so the key is no longer held when the frame
                // looks; the presses themselves have to be counted.
                InputBackend::Key(KeyCode::Backspace, true);
                InputBackend::Key(KeyCode::Backspace, false);
            }
        }
        // One frame for the whole list, whatever its length.
        StepFrames(1);
        EXPECT_EQ(dialog->name(), c.after) << c.before;
    }
}

TEST_F(Services, ClosingTheDialogIsAFailedSignIn) {
    GameServices::Initialize();
    GameServices::Initialize();  // a second press while it is asking asks nothing more
    StepFrames(1);
    ASSERT_NE(SignInDialog::Current(), nullptr);
    EXPECT_TRUE(Input::textEntryWanted());
    Key(KeyCode::Escape);
    StepFrames(3);
    EXPECT_FALSE(Input::textEntryWanted()) << "a cancelled dialog lets the keyboard go";
    // Two calls asked for a sign-in but there was one dialog, so there is one answer.
    EXPECT_EQ(seen, (std::vector<std::string>{"failed"}));
    // The default name shown in the dialog is not remembered unless it is confirmed.
    EXPECT_EQ(PlayerProfile::Remembered(), "");
    EXPECT_FALSE(GameServices::signInPending());
}

TEST_F(Services, TheCloudFolderIsTheOneGivenElseTheOneChosenElseInTheDataFolder) {
    const std::filesystem::path data = Application::persistentDataPath();
    EXPECT_EQ(GameServices::CloudFolder(), data / "cloud");
    // Stands for a folder given for this session; it takes the place of the default without being
    // a choice of the player.
    GameServices::SetCloudFolderOverride(dataDir() / "given");
    EXPECT_EQ(GameServices::CloudFolder(), dataDir() / "given");
    // The player's choice wins from then on, and is remembered.
    GameServices::SetCloudFolder(dataDir() / "chosen");
    EXPECT_EQ(GameServices::CloudFolder(), dataDir() / "chosen");
    // Reads the preferences back from storage, so the choice has to have been stored and not just
    // kept in memory.
    Prefs::Load();
    // An empty path takes the override away, which shows the stored choice underneath.
    GameServices::SetCloudFolderOverride({});
    EXPECT_EQ(GameServices::CloudFolder(), dataDir() / "chosen");
    GameServices::SetCloudFolderOverride(dataDir() / "given");
    EXPECT_EQ(GameServices::CloudFolder(), dataDir() / "given") << "a later session's --cloud-dir";
    GameServices::ResetCloudFolder();
    // Both have to go before the default shows again: the reset forgets the choice, and this
    // clears the override set above.
    GameServices::SetCloudFolderOverride({});
    EXPECT_EQ(GameServices::CloudFolder(), data / "cloud");
}

TEST_F(Services, SignedOutEverySavedGameOperationAnswersNotSignedIn) {
    std::vector<std::string> errors;
    // The calls below pass null handles too; being signed out is what gets reported, ahead of
    // anything about the handle.
    GameServices::OpenWithManualConflictResolution("Saved_Game", true, nullptr,
                                                   [&](SavedGameHandle g, const std::string& e) {
                                                       EXPECT_FALSE(g);
                                                       errors.push_back(e);
                                                   });
    GameServices::ReadSavedGameData(nullptr, [&](SavedGameHandle, const SavedGameData&, const std::string& e) {
        errors.push_back(e);
    });
    GameServices::WriteSavedGameData(nullptr, {1, 2}, {}, [&](SavedGameHandle, const std::string& e) {
        errors.push_back(e);
    });
    GameServices::ShowSelectSavedGameUI({"Saved Games"}, [&](SavedGameHandle, const std::string& e) {
        errors.push_back(e);
    });
    // Even an answer known at once is not given inside the call, so callers can rely on one order
    // of events.
    EXPECT_TRUE(errors.empty());
    StepFrames(1);
    // Four calls, four answers, all with the same text.
    EXPECT_EQ(errors, std::vector<std::string>(4, GameServices::NOT_SIGNED_IN));
}

TEST_F(Services, ReportsNeedASignedInPlayerAndAKnownBoard) {
    auto& kit = ScriptedGameServices::Install();
    // Pairs the name the game uses with the board's own id: a report for "Score" arrives at board
    // "s".
    GameServices::ConfigureLeaderboards({{"Score", "s"}, {"Distance", "d"}});
    GameServices::ReportScore(5, "Score");
    // A report made while signed out is dropped and not held back: the list after signing in has
    // the 7 but not this 5.
    EXPECT_TRUE(kit.reports.empty());
    GameServices::Initialize();
    StepFrames(2);
    GameServices::ReportScore(7, "Score");
    // "Coins" was not configured, so this report goes nowhere and the list below stays at one
    // entry.
    GameServices::ReportScore(9, "Coins");
    ASSERT_EQ(kit.reports.size(), 1u);
    EXPECT_EQ(kit.reports[0].board, "s");
    EXPECT_EQ(kit.reports[0].player, "Tester");
    EXPECT_EQ(kit.reports[0].value, 7);
}

TEST_F(Services, TheScriptedKitForcesEachOutcome) {
    auto& kit = ScriptedGameServices::Install();
    // The fields of the scripted kit are read when a request is made, so a test sets them first
    // and then asks.
    kit.signInFails = true;
    GameServices::Initialize();
    StepFrames(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"failed"}));
    kit.signInFails = false;
    kit.player = "Ana";
    GameServices::Initialize();
    StepFrames(2);
    EXPECT_EQ(GameServices::PlayerName(), "Ana");

    std::string error;
    SavedGameHandle opened;
    auto open = [&] {
        // No answer uses this text, so a callback that never came can be told from one that came
        // with an empty error.
        error = "?";
        opened = nullptr;
        GameServices::OpenWithManualConflictResolution(
            "Saved_Game", true,
            [](const SavedGame& base, const SavedGameData& baseData, const SavedGame& remote,
               const SavedGameData& remoteData) {
                EXPECT_EQ(baseData, SavedGameData{1});
                EXPECT_EQ(remoteData, SavedGameData{2});
                // Keeps the later of the two dates, and the base when they are equal.
                return base.modificationDate >= remote.modificationDate ? ConflictResolution::UseBase
                                                                        : ConflictResolution::UseRemote;
            },
            [&](SavedGameHandle g, const std::string& e) {
                opened = g;
                error = e;
            });
        StepFrames(1);
    };
    kit.openError = "no network";
    open();
    EXPECT_EQ(error, "no network");
    EXPECT_FALSE(opened);
    kit.openError.clear();
    // An open can answer with neither an error nor a game, so a caller has to check the handle as
    // well as the error text.
    kit.openReturnsNothing = true;
    open();
    EXPECT_EQ(error, "");
    EXPECT_FALSE(opened);
    kit.openReturnsNothing = false;
    ScriptedGameServices::Conflict c;
    // Base at 10 seconds and remote at 20: 10 >= 20 is false, so the callback picks the remote
    // version and its data {2}.
    c.base.modificationDate = std::chrono::system_clock::time_point(std::chrono::seconds(10));
    c.baseData = {1};
    c.remote.modificationDate = std::chrono::system_clock::time_point(std::chrono::seconds(20));
    c.remoteData = {2};
    kit.conflict = c;
    open();
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->isOpen);
    EXPECT_EQ(kit.resolved, ConflictResolution::UseRemote);
    // Neither version holds a 9, so a read that never answered would be noticed.
    SavedGameData read{9};
    GameServices::ReadSavedGameData(opened, [&](SavedGameHandle, const SavedGameData& d, const std::string&) {
        read = d;
    });
    StepFrames(1);
    EXPECT_EQ(read, SavedGameData{2}) << "the remote version was kept";
    // The last read left {2} behind, so an empty result shows that the callback ran and handed
    // over no bytes.
    kit.readsEmpty = true;
    GameServices::ReadSavedGameData(opened, [&](SavedGameHandle, const SavedGameData& d, const std::string&) {
        read = d;
    });
    StepFrames(1);
    EXPECT_TRUE(read.empty());
}

}  // namespace
}  // namespace wl::gameservices

namespace wl::gameservices {
namespace {

// Sets up two boards that differ in the ways the screen has to handle: one longer than the screen
// with the player far below it, and one of two lines with the player at the top.
class BoardScreen : public Services {
protected:
    // The scripted kit is installed before the sign-in at the end of this constructor, so that
    // sign-in is answered by the kit and needs no dialog.
    BoardScreen() : kit(ScriptedGameServices::Install()) {
        GameServices::ConfigureLeaderboards({{"Score", "s"}, {"Distance", "d"}});
        BoardView score;
        // 25 lines, more than the 20 the screen shows: p0 with 1000 down to p24 with 976.
        for (int i = 0; i < 25; ++i) score.top.push_back({i + 1, "p" + std::to_string(i), 1000 - i});
        score.own = BoardEntry{42, "Tester", 3};
        kit.boards["s"] = score;
        BoardView distance;
        distance.top = {{1, "Tester", 900}, {2, "bo", 800}};
        distance.own = BoardEntry{1, "Tester", 900};
        kit.boards["d"] = distance;
        // The screen opens for a signed-in player, so each test starts with the sign-in finished.
        GameServices::Initialize();
        StepFrames(2);
    }
    ScriptedGameServices& kit;
};

TEST_F(BoardScreen, ShowsTheTopTwentyAndThePlayersOwnLineAndSwitchesBoards) {
    int closed = 0;
    GameServices::OnLeaderboardUIClosed.Add(Delegate<>::FromCallable([&] { ++closed; }));
    GameServices::ShowLeaderboardUI();
    auto* screen = FindObjectOfType<LeaderboardScreen>();
    ASSERT_NE(screen, nullptr);
    // The screen is there at once, but the scores are answered in the next frame like other
    // requests.
    EXPECT_TRUE(screen->loading());
    StepFrames(1);
    ASSERT_FALSE(screen->loading());
    EXPECT_EQ(screen->rows.size(), 20u);
    EXPECT_EQ(screen->rows[0].name->text(), "p0");
    EXPECT_EQ(screen->rows[19].rank->text(), "20");
    // Row 19 was made with i = 19, so its rank is 20 and its value 1000 - 19 = 981.
    EXPECT_EQ(screen->rows[19].value->text(), "981");
    // The player is 42nd: far outside the top, still shown.
    EXPECT_EQ(screen->own.rank->text(), "42");
    EXPECT_EQ(screen->own.name->text(), "Tester");
    EXPECT_EQ(screen->own.value->text(), "3");

    // The tap itself takes two frames; the further two give the other board's scores time to
    // arrive.
    Tap(*screen->tabs[1]);
    StepFrames(2);
    EXPECT_EQ(screen->selected(), 1);
    EXPECT_EQ(screen->rows[0].value->text(), "900");
    // This row showed p2 on the first board, so switching has to clear the rows that the shorter
    // board does not fill.
    EXPECT_EQ(screen->rows[2].name->text(), "") << "rows past the board are empty";
    EXPECT_EQ(screen->own.rank->text(), "1");
    // One load for each board looked at: opening the screen made the first and the tab the second.
    EXPECT_EQ(kit.leaderboardLoads, 2);

    Tap(*screen->closeButton);
    StepFrames(1);
    EXPECT_EQ(FindObjectOfType<LeaderboardScreen>(), nullptr);
    EXPECT_EQ(closed, 1);
}

TEST_F(BoardScreen, OpensOnlyForASignedInPlayerAndOnlyOnce) {
    GameServices::ShowLeaderboardUI();
    GameServices::ShowLeaderboardUI();
    StepFrames(1);
    // The second call came before a frame had passed, so the screen must count as open from the
    // first call on.
    EXPECT_EQ(FindObjectsOfType<LeaderboardScreen>().size(), 1u);
    FindObjectOfType<LeaderboardScreen>()->Close();
    StepFrames(1);
    // The earlier screen is closed first, so that none is found below because none was opened, not
    // because one was already there.
    GameServices::SignOut();
    GameServices::ShowLeaderboardUI();
    StepFrames(1);
    EXPECT_EQ(FindObjectOfType<LeaderboardScreen>(), nullptr);
}

}  // namespace
}  // namespace wl::gameservices

namespace wl::gameservices {
namespace {

// The boards of this device behind the facade: the database on the worker,
// this device's file in the cloud folder.
class DeviceBoards : public Services {
protected:
    // The cloud folder is set before signing in, so no step of the sign-in looks at the default
    // folder.
    DeviceBoards() {
        GameServices::SetCloudFolderOverride(dataDir() / "cloud");
        GameServices::ConfigureLeaderboards({{"Score", "s"}, {"Distance", "d"}});
        GameServices::SignInAs("ana");
        StepFrames(1);
    }
    // Asks for a board and waits for the answer in two steps: Flush lets the worker finish, and
    // the frame then delivers the completion. The callback writes to a local variable, so it has
    // to have run before this returns.
    BoardView Load(const std::string& board) {
        BoardView view;
        GameServices::LoadScores(board, 20, [&](const BoardView& v) { view = v; });
        GameServices::Flush();
        StepFrames(1);
        return view;
    }
};

TEST_F(DeviceBoards, AReportIsStoredAndWrittenToThisDevicesFile) {
    GameServices::ReportScore(40, "Distance");
    GameServices::ReportScore(12, "Distance");
    GameServices::ReportScore(900, "Score");
    const BoardView v = Load("Distance");
    ASSERT_TRUE(v.own) << v.error;
    // 12 was reported after 40, so the player's line is the best value and not the latest.
    EXPECT_EQ(v.own->value, 40);
    // The view carries the name it was asked for, not the board's id "d".
    EXPECT_EQ(v.board, "Distance");
    const auto file = DeviceBoardFiles::FileOf(dataDir() / "cloud", GameServices::DeviceId(), "ana");
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto parsed = DeviceBoardFiles::Parse(text, 0, {"s", "d"});
    // The file keeps every report, the lower 12 included: two for "d" and one for "s".
    EXPECT_EQ(parsed.batch.rows.size(), 3u) << text;
    EXPECT_EQ(parsed.badLines, 0);
}

TEST_F(DeviceBoards, ACloudFolderThatCannotBeWrittenKeepsTheReportOnThisDevice) {
    // With a plain file at this path no folder can be made there, so writing the device's file
    // fails while the database still works.
    std::ofstream(dataDir() / "blocked") << "a file where the folder should be";
    GameServices::SetCloudFolderOverride(dataDir() / "blocked");
    const int warnings = Log::Count(LogType::Warning);
    GameServices::ReportScore(77, "Distance");
    const BoardView v = Load("Distance");
    ASSERT_TRUE(v.own);
    EXPECT_EQ(v.own->value, 77);
    EXPECT_EQ(Log::Count(LogType::Warning), warnings + 1) << "the player's log says the report stays on this device";
    // Said once, not at every report; said again once it worked in between.
    GameServices::ReportScore(78, "Distance");
    // Called for its waiting; the report and any warning it causes are done when it returns.
    Load("Distance");
    EXPECT_EQ(Log::Count(LogType::Warning), warnings + 1);
    // With the file gone the folder can be made, so the report of 79 gets through and ends the
    // spell of failures.
    std::filesystem::remove(dataDir() / "blocked");
    GameServices::ReportScore(79, "Distance");
    Load("Distance");
    // The successful report has made a folder here, so the whole tree has to go before a file can
    // take its place.
    std::filesystem::remove_all(dataDir() / "blocked");
    std::ofstream(dataDir() / "blocked") << "a file again";
    GameServices::ReportScore(80, "Distance");
    EXPECT_EQ(Load("Distance").own->value, 80);
    // One warning for each spell of failures: 77 and 78 share the first, and 80 starts the second.
    EXPECT_EQ(Log::Count(LogType::Warning), warnings + 2);
}

TEST_F(DeviceBoards, ChangingTheCloudFolderMergesTheReportsFoundThere) {
    const auto other = dataDir() / "shared";
    std::filesystem::create_directories(other / DeviceBoardFiles::FOLDER);
    // A line from another device and another player, put there as a sync tool would leave it.
    std::ofstream(other / DeviceBoardFiles::FOLDER / "x.scores")
        << DeviceBoardFiles::Line({"00000000000000bb", "bo", "d", 500, 1, 1700000000000});
    // Before the change nothing is known of the other folder, so the line found later must come
    // from changing it.
    EXPECT_TRUE(Load("Distance").top.empty());
    // No score is reported after this, so choosing the folder is enough to bring its lines in.
    GameServices::SetCloudFolder(other);
    const BoardView v = Load("Distance");
    ASSERT_EQ(v.top.size(), 1u);
    EXPECT_EQ(v.top[0].player, "bo");
}

}  // namespace
}  // namespace wl::gameservices

namespace wl::gameservices {
namespace {

// A database damaged past the pages opening reads, found by the first report
// or the first look at a board: either one sets it aside, rebuilds it from
// the cloud folder's device files and goes through.
class DamagedBoards : public Services {
protected:
    // Builds a database, spoils it, and lets either a report or a look at the board be the first
    // to meet the damage.
    void FoundBy(bool report) {
        const std::filesystem::path db = dataDir() / DeviceLeaderboards::DATABASE, cloud = dataDir() / "cloud";
        {
            // The store lives in this block alone, so the database is closed before its bytes are
            // overwritten below.
            LeaderboardStore store;
            std::string error;
            ASSERT_TRUE(store.Open(db, &error)) << error;
            // Enough rows to take the file well past 12288 bytes. In a smaller file the length
            // worked out below would wrap around to a huge number and the string could not be
            // made.
            for (int i = 0; i < 300; ++i) ASSERT_TRUE(store.Report("00000000000000bb", "bo", "d", i, 0, &error));
        }
        const auto size = std::filesystem::file_size(db);
        // Opened for reading and writing, which does not truncate. The first 3 * 4096 = 12288
        // bytes stay and the rest is overwritten at the same length, so the file's size does not
        // give the damage away.
        std::fstream(db, std::ios::in | std::ios::out | std::ios::binary).seekp(3 * 4096)
            << std::string(size - 3 * 4096, '\x5a');
        const int warnings = Log::Count(LogType::Warning);
        GameServices::SetCloudFolderOverride(cloud);
        GameServices::ConfigureLeaderboards({{"Score", "s"}, {"Distance", "d"}});
        GameServices::SignInAs("ana");
        // Lets the jobs that signing in and setting up the boards may have given finish before the
        // device's file appears.
        GameServices::Flush();
        StepFrames(1);
        // This device's earlier report, in its file of the cloud folder (come
        // after the boards were set up, so nothing has read the database since).
        const auto own = DeviceBoardFiles::FileOf(cloud, GameServices::DeviceId(), "ana");
        ASSERT_TRUE(DeviceBoardFiles::Append(own, DeviceBoardFiles::Line({GameServices::DeviceId(), "ana", "d", 30, 1, 0}),
                                             nullptr));
        if (report) GameServices::ReportScore(40, "Distance");
        BoardView view;
        GameServices::LoadScores("Distance", 20, [&](const BoardView& v) { view = v; });
        GameServices::Flush();
        StepFrames(2);
        EXPECT_EQ(view.error, "");
        ASSERT_TRUE(view.own);
        // The rebuilt database has the 30 from the device's file. With the new report the best is
        // 40; without it, it stays 30.
        EXPECT_EQ(view.own->value, report ? 40 : 30);
        EXPECT_EQ(Log::Count(LogType::Warning), warnings + 1) << "the damaged database, set aside";
        std::ifstream in(own);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Rebuilding reads the device's file without adding to it: one line from before, and a
        // second one if a report was made.
        EXPECT_EQ(DeviceBoardFiles::Parse(text, 0, {"s", "d"}).batch.rows.size(), report ? 2u : 1u);
    }
};

TEST_F(DamagedBoards, FoundByAReport) { FoundBy(true); }
TEST_F(DamagedBoards, FoundByALookAtTheBoard) { FoundBy(false); }

TEST(SavedGameTimes, ACloudFilesTimePastTheClocksEndStaysTheLatest) {
    // Another computer's saved game read as modified in 2025, in 2300 (past
    // what the clock counts) and at the largest time a file can name.
    const std::int64_t now = 1'750'000'000'000, later[] = {10'400'000'000'000, INT64_MAX};
    SavedGameMetadata m;
    m.modifiedMs = now;
    // The date of an ordinary time, which both of the far ones have to come after.
    const auto base = CloudSavedGames::HandleOf(m, false, "k")->modificationDate;
    for (const std::int64_t ms : later) {
        m.modifiedMs = ms;
        // A clock counting nanoseconds in 64 bits ends near 9.22e12 milliseconds. Converting
        // 1.04e13 without a limit would wrap to a date before 1970, and the newest saved game
        // would lose to an older one.
        EXPECT_GT(CloudSavedGames::HandleOf(m, false, "k")->modificationDate, base) << ms;
    }
}

}  // namespace
}  // namespace wl::gameservices
