// Sign-in and the leaderboards in the shipped scenes: what a game over and a
// return to the menu report, what a report while signed out leaves for the
// next sign-in, the log-in prompts and the stored decline.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/InputBackend.h"
#include "engine/render/Screen.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameApp.h"
#include "game/player/Player.h"
#include "game/run/GameManager.h"
#include "game/services/LeaderboardManager.h"
#include "game/services/SavedGameManager.h"
#include "game/ui/MainMenu.h"
#include "game/ui/PopupComponents.h"
#include "game/ui/PopupManager.h"
#include "kit/gameservices/GameServices.h"
#include "kit/gameservices/LeaderboardScreen.h"
#include "kit/gameservices/ScriptedGameServices.h"
#include "kit/gameservices/SignInDialog.h"
#include "tests/support/HeadlessGame.h"

namespace wl::test {
namespace {

using gameservices::GameServices;
using gameservices::ScriptedGameServices;

// The tests drive the real scenes through touches and read the outcome from the scripted service
// in `kit`. Start() has to come first, because Find() and Tap() work on buttons of scenes already
// loaded. SignIn() may come before or after a run, and that order decides whether a report goes
// out at once or waits behind the dirty flag.
class ShippedLeaderboards : public HeadlessGame {
protected:
    // The scripted service is installed in the initializer list, ahead of RegisterGame(), so the
    // game finds it in place from the start. The check is an EXPECT because gtest's fatal ASSERT
    // macros return from the enclosing function and cannot be used in a constructor.
    ShippedLeaderboards() : kit(ScriptedGameServices::Install()) {
        Screen::SetResolution(1080, 1920);
        EXPECT_TRUE(RegisterGame({}).empty());
    }

    // Waits for the static flag and for the menu object together, then gives the scene one more
    // second before a test starts tapping.
    void Start() {
        StartGame({});
        ASSERT_TRUE(StepUntil([] { return MainMenu::ready && FindObjectOfType<MainMenu>(); }, 600));
        StepSeconds(1);
    }
    // Returns as soon as the service counts as initialized. Tests that check what the game does in
    // answer to a sign-in step one more frame after this call.
    void SignIn() {
        GameServices::Initialize();
        ASSERT_TRUE(StepUntil([] { return GameServices::IsInitialized(); }, 10));
    }
    // Gives the first button whose scene object has this name. Callers dereference the result
    // directly, so the button must exist at that moment.
    static Button* Find(const std::string& name) {
        for (Button* b : FindObjectsOfType<Button>())
            if (b->sceneObject().name == name) return b;
        return nullptr;
    }
    // Sends a touch through the input backend instead of calling the button's Press(), so the
    // position and the input path are tested too. The frame between began and ended lets the
    // engine see them as two separate states.
    void Tap(Button& b) {
        const Vector2 at = RectTransform::Of(b.sceneObject()).position();
        InputBackend::TouchBegan(0, at);
        StepFrames(1);
        InputBackend::TouchEnded(0, at);
        StepFrames(1);
    }
    // The open popup titled `title`, or null.
    static PopupComponents* Popup(const std::string& title) {
        // A closing popup is skipped, so one that was just answered does not count as open. The
        // title pointer is tested before its text is read.
        for (PopupComponents* p : FindObjectsOfType<PopupComponents>())
            if (!p->closing && p->title && p->title->text() == title) return p;
        return nullptr;
    }
    // From the menu to a run's game over at `meters`.
    void PlayToGameOver(float meters) {
        Tap(*Find("Start"));
        ASSERT_TRUE(StepUntil([] { return GameManager::Instance && GameManager::Instance->playing; }, 600));
        // Marked as used before the death, because this helper has no step that would answer an
        // offer to continue.
        GameManager::Instance->usedContinue = true;
        StepSeconds(0.5f);
        ASSERT_NE(Player::Instance, nullptr);
        // Set after the half second of running and directly before the death, with no frame
        // between, so the run cannot add distance to the value under test.
        GameManager::meters = meters;
        Player::Instance->_invulnerable = false;
        Player::Instance->Die("Rock");
        StepSeconds(1);
    }
    // Keeps the order in which the reports were made. Comparing the result with a one-element
    // vector therefore checks the value and also that the board got no second report.
    std::vector<std::int64_t> Reported(const std::string& board) const {
        std::vector<std::int64_t> v;
        for (const auto& r : kit.reports)
            if (r.board == board) v.push_back(r.value);
        return v;
    }

    ScriptedGameServices& kit;
};

TEST_F(ShippedLeaderboards, AGameOverReportsTheWholeMetersAndTheScore) {
    Start();
    SignIn();
    // The fraction is cut off, not rounded: 1234.9 is reported as 1234, where rounding would give
    // 1235.
    PlayToGameOver(1234.9f);
    EXPECT_EQ(Reported(LeaderboardManager::distanceBoardId), (std::vector<std::int64_t>{1234}));
    EXPECT_EQ(Reported(LeaderboardManager::scoreBoardId), (std::vector<std::int64_t>{GameManager::score}));
    EXPECT_EQ(kit.reports.back().player, "Tester");
    EXPECT_FALSE(LeaderboardManager::dirty);
}

TEST_F(ShippedLeaderboards, LeavingARunForTheMenuReportsItToo) {
    Start();
    SignIn();
    Tap(*Find("Start"));
    ASSERT_TRUE(StepUntil([] { return GameManager::Instance && GameManager::Instance->playing; }, 600));
    StepSeconds(1);
    // Set directly before the return to the menu, with no frame between. 77.5 comes out as 77.
    GameManager::meters = 77.5f;
    GameManager::Instance->ReturnToMenu();
    EXPECT_EQ(Reported(LeaderboardManager::distanceBoardId), (std::vector<std::int64_t>{77}));
    // The score is whatever the second of play gave, so the check is on the number of reports and
    // not on the value.
    EXPECT_EQ(Reported(LeaderboardManager::scoreBoardId).size(), 1u);
}

// The run ends signed out, so its 50 meters are still unsent when the scenes load again. The later
// sign-in has to find a manager that listens and still knows them.
TEST_F(ShippedLeaderboards, ASignInAfterAReturnToTheMenuIsStillHeard) {
    Start();
    PlayToGameOver(50);
    // A Ref tests false once its object is destroyed. Holding one to the old manager lets the wait
    // below tell the reloaded scene from the one being left.
    const Ref<GameManager> old = GameManager::Instance;
    GameManager::Instance->ReturnToMenu();
    // The game scene loads again, and with it a second copy of the manager.
    ASSERT_TRUE(StepUntil([&old] { return !old && GameManager::Instance; }, 600));
    ASSERT_TRUE(StepUntil([] { return MainMenu::ready && FindObjectOfType<MainMenu>(); }, 600));
    StepSeconds(1);
    ASSERT_NE(LeaderboardManager::current, nullptr);
    SignIn();
    StepFrames(1);
    // One sign-in must cause one download even though the manager's scene was loaded twice. Two
    // listeners would give 2, and a lost one 0.
    EXPECT_EQ(SavedGameManager::downloadRequests, 1);
    EXPECT_FALSE(LeaderboardManager::dirty) << "the game over's values were sent";
    EXPECT_EQ(Reported(LeaderboardManager::distanceBoardId), (std::vector<std::int64_t>{50}));
}

TEST_F(ShippedLeaderboards, AReportWhileSignedOutIsSentAtTheNextSignIn) {
    Start();
    PlayToGameOver(300.6f);
    EXPECT_TRUE(LeaderboardManager::dirty);
    EXPECT_TRUE(kit.reports.empty()) << "nothing is queued";
    // Both values are taken before the sign-in, so the checks compare against the state the game
    // over left behind.
    const std::int32_t score = GameManager::storedScore;
    const int downloads = SavedGameManager::downloadRequests;
    SignIn();
    StepFrames(1);
    EXPECT_EQ(SavedGameManager::downloadRequests, downloads + 1) << "every sign-in downloads the cloud save";
    EXPECT_EQ(Reported(LeaderboardManager::distanceBoardId), (std::vector<std::int64_t>{300}));
    EXPECT_EQ(Reported(LeaderboardManager::scoreBoardId), (std::vector<std::int64_t>{score}));
    EXPECT_FALSE(LeaderboardManager::dirty);
    // Clean, a later sign-in sends nothing again.
    GameServices::SignOut();
    // The count stays at the two reports of the first sign-in, one for each board.
    SignIn();
    StepFrames(1);
    EXPECT_EQ(kit.reports.size(), 2u);
}

TEST_F(ShippedLeaderboards, DecliningCouldntLogInIsStoredUntilASignInWorks) {
    Start();
    // Has to be set before Initialize(), which starts the attempt that is meant to fail.
    kit.signInFails = true;
    GameServices::Initialize();
    StepFrames(2);
    StepSeconds(0.5f);
    PopupComponents* failed = Popup("Couldn't log in");
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->text->text(),
              "Failed to log in to the online game services, try again next time you start the game?");
    ASSERT_NE(failed->decline, nullptr);
    Tap(*failed->decline);
    EXPECT_TRUE(LeaderboardManager::userDeclinedAskAgain);
    EXPECT_EQ(Prefs::GetInt(LeaderboardManager::DECLINE_ASK_AGAIN_PREF), 1);
    // Reads the preferences back from storage, so the next check proves that the decline was
    // written and is not just held in memory.
    Prefs::Load();
    EXPECT_EQ(Prefs::GetInt(LeaderboardManager::DECLINE_ASK_AGAIN_PREF), 1) << "saved";
    kit.signInFails = false;
    // A sign-in that works sets the stored decline back to 0, so the player can be asked again.
    SignIn();
    StepFrames(1);
    EXPECT_EQ(Prefs::GetInt(LeaderboardManager::DECLINE_ASK_AGAIN_PREF), 0);
}

TEST_F(ShippedLeaderboards, TheLeaderboardButtonAsksToLogInAndThenOpensTheBoards) {
    Start();
    Tap(*Find("Leaderboard"));
    StepSeconds(0.5f);
    PopupComponents* prompt = Popup("Not logged in");
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->text->text(),
              "You must be logged in to the online game services in order to access the leaderboard. Log in now?");
    // "Log in" starts the interactive sign-in; then the button opens the boards.
    Tap(*prompt->confirm);
    ASSERT_TRUE(StepUntil([] { return GameServices::IsInitialized(); }, 30));
    EXPECT_EQ(kit.interactiveSignIns, 1);
    // Gives the answered prompt time to go, so that the next tap lands on the menu's button.
    StepSeconds(0.5f);
    Tap(*Find("Leaderboard"));
    StepFrames(2);
    EXPECT_NE(FindObjectOfType<gameservices::LeaderboardScreen>(), nullptr);
}

// Both values are set before Start() because they are consulted while the game starts. With the
// automatic sign-in on, the stored decline is what holds it back, and the count stays at 0.
TEST_F(ShippedLeaderboards, TheManagedSignInStartsOnlyWhenOnAndNotDeclined) {
    LeaderboardManager::AUTO_INIT = true;
    Prefs::SetInt(LeaderboardManager::DECLINE_ASK_AGAIN_PREF, 1);
    Start();
    EXPECT_EQ(kit.managedSignIns, 0);
    EXPECT_TRUE(LeaderboardManager::userDeclinedAskAgain);
}

TEST_F(ShippedLeaderboards, TheManagedSignInStartsByItselfWhenOn) {
    LeaderboardManager::AUTO_INIT = true;
    Start();
    EXPECT_EQ(kit.managedSignIns, 1);
    // The automatic sign-in is counted apart from the interactive one that the prompt's confirm
    // button starts.
    EXPECT_EQ(kit.interactiveSignIns, 0);
    EXPECT_TRUE(GameServices::IsInitialized());
}

// Calls StartGame() itself instead of Start(), because the player's name has to be in the options
// when the game starts.
TEST_F(ShippedLeaderboards, ThePlayerGivenAtStartIsSignedInWithoutADialog) {
    GameOptions options;
    options.player = "ana";
    StartGame(options);
    ASSERT_TRUE(StepUntil([] { return GameServices::IsInitialized(); }, 10));
    EXPECT_EQ(GameServices::PlayerName(), "ana");
    EXPECT_EQ(FindObjectOfType<gameservices::SignInDialog>(), nullptr);
}

}  // namespace
}  // namespace wl::test
