// The click guard beside a button: a plain rest after each press, and the
// countdown mode whose rest is shown as MM:SS and outlives a hidden button and
// a closed game through the calendar clock.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/base/WallClock.h"
#include "engine/core/Time.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameApp.h"
#include "game/audio/UIAudioManager.h"
#include "game/ui/MainMenu.h"
#include "game/ui/PreventMultipleClicks.h"
#include "game/ui/TabButton.h"
#include "kit/economy/PurchaseButton.h"
#include "tests/engine/ui/UiFixture.h"

namespace wl::test {
namespace {

// Tries the guard on a hand-built button, where periods, quits and stored values can be chosen,
// and then on the shipped scenes, where placement and wiring count. Both fixtures replace
// WallClock::source: the first adds time spent closed to game time, the second returns a value the
// test moves by hand. Make builds the button and its guard; Restart quits, destroys them and calls
// Make again, so a running rest reaches the new guard only through the two preference keys. Their
// names end in the id that Make sets, and the two must stay in step.
constexpr const char* SAVED_KEY = "prevent-click-time-begin-offer";
constexpr const char* LEFT_KEY = "prevent-click-time-left-offer";

// The pointers below belong to the scene that the latest Make built. They must not be used after
// Destroy(*root) until Make has filled them again.
class ClickGuard : public UiGame {
protected:
    ClickGuard() {
        // The calendar moves with game time, plus whatever the game spends closed.
        WallClock::source = [this] { return 1.7e9 + Time::unscaledTime + closed; };
    }
    // The game's teardown still reads the clock, after this fixture's members are gone.
    ~ClickGuard() override { WallClock::source = [] { return 1.7e9; }; }

    // A button that counts its presses, with a guard of `period` seconds.
    PreventMultipleClicks& Make(float period, bool countdownMode) {
        // Period, mode and key id are all set before EndConstruction and the frame stepped below,
        // so the guard starts with them in place. By the time Make returns, it has also taken up
        // any rest stored under that id.
        engine().BeginConstruction();
        Canvas& canvas = MakeCanvas();
        Image& back = Picture("Offer", canvas.rectTransform());
        button = &back.sceneObject().AddComponent<Button>();
        button->onClick.Add(Delegate<>::FromCallable([this] { ++presses; }));
        text = &Element("Countdown", back.rectTransform()).sceneObject().AddComponent<Text>();
        hidden = &Element("Caption", back.rectTransform());
        PreventMultipleClicks& g = back.sceneObject().AddComponent<PreventMultipleClicks>();
        g.refactoryPeriod = period;
        g.showCountDown = countdownMode;
        g.timeLeftPrefId = "offer";
        g.countdown = text;
        g.showOnTimer.push_back(&text->rectTransform());
        g.hideOnTimer.push_back(hidden);
        engine().EndConstruction();
        guard = &g;
        root = &canvas.sceneObject();
        StepFrames(1);
        return g;
    }

    // Quits the game, then starts it again `away` seconds later with the button built anew.
    void Restart(float away, float period) {
        // The order matters: the quit makes the old guard store its rest, and `closed` grows only
        // once that guard is gone, so the new one finds the gap. Prefs::Load reads the file again,
        // so the rest must really have been saved and not just held in memory.
        engine().ApplicationQuit();
        Destroy(*root);
        StepFrames(1);
        closed += away;
        Prefs::Load();
        Make(period, true);
    }

    bool Free() const { return button->interactable(); }
    // One leftover key is enough for true, so a false result proves that both are gone.
    bool KeysKept() const { return Prefs::HasKey(SAVED_KEY) || Prefs::HasKey(LEFT_KEY); }

    double closed = 0;
    int presses = 0;
    Button* button = nullptr;
    Text* text = nullptr;
    RectTransform* hidden = nullptr;
    PreventMultipleClicks* guard = nullptr;
    SceneObject* root = nullptr;
};

TEST_F(ClickGuard, APlainGuardRestsExactlyItsPeriodAndStoresNothing) {
    for (float period : {2.0f, 0.5f}) {
        SCOPED_TRACE(period);
        // The fixture lives through both rounds of the loop, so the count has to start afresh.
        presses = 0;
        Make(period, false);
        button->Press();
        button->Press();
        EXPECT_EQ(presses, 1);
        EXPECT_FALSE(Free());
        // Stops two steps short of the period; the three steps further down end one step past it.
        // The end of the rest is thus pinned to a few frames.
        StepSeconds(period - 2 * step());
        button->Press();
        EXPECT_EQ(presses, 1) << "still resting just before the period ends";
        StepSeconds(3 * step());
        EXPECT_TRUE(Free());
        button->Press();
        EXPECT_EQ(presses, 2);
        EXPECT_FALSE(KeysKept());
        EXPECT_FLOAT_EQ(hidden->transform().localScale().x, 1) << "a plain guard shows no timer";
        Destroy(*root);
        StepFrames(1);
    }
}

TEST_F(ClickGuard, ACountdownShowsMinutesAndSecondsWithoutHours) {
    struct Case {
        float period;
        const char* start;
        const char* afterOne;
    };
    // 3700 s is 61 min 40 s and shows as 01:40, because whole hours are dropped. 59.5 s is cut
    // down to 00:59, not rounded up to 01:00, and a second later 58.5 s shows as 00:58.
    for (const Case& c : {Case{600, "10:00", "09:59"}, Case{3700, "01:40", "01:39"}, Case{59.5f, "00:59", "00:58"}}) {
        SCOPED_TRACE(c.period);
        Make(c.period, true);
        button->Press();
        EXPECT_EQ(text->text(), c.start);
        StepSeconds(1);
        EXPECT_EQ(text->text(), c.afterOne);
        Destroy(*root);
        StepFrames(1);
        // The guard was destroyed in the middle of its rest and may have stored it; the next case
        // uses the same id and would take that rest up.
        Prefs::DeleteAll();
    }
}

// The timer grows in over 1 s as the caption shrinks away over 1 s; at the
// end the caption grows back over 1 s and the timer shrinks away in 0.5 s.
TEST_F(ClickGuard, ACountdownRunsDownToZeroThenFreesTheButtonAndHidesTheTimer) {
    Make(600, true);
    EXPECT_FLOAT_EQ(text->transform().localScale().x, 0) << "the countdown text starts hidden";
    auto scale = [](const Component* c) { return c->transform().localScale().x; };
    // The margins at both ends make a scale that jumped straight to 0 or 1 fail.
    auto partway = [](float v) { return v > 0.02f && v < 0.98f; };
    button->Press();
    const float pressed = Time::time;
    StepSeconds(0.6f);
    EXPECT_PRED1(partway, scale(text));
    EXPECT_PRED1(partway, scale(hidden));
    // 0.6 + 0.45 = 1.05 s after the press, just past the one-second animations.
    StepSeconds(0.45f);
    EXPECT_FLOAT_EQ(scale(text), 1);
    EXPECT_FLOAT_EQ(scale(hidden), 0);
    // The limit is 601 s at 60 steps a second, one second more than the rest.
    ASSERT_TRUE(StepUntil([&] { return Free(); }, 601 * 60));
    EXPECT_NEAR(Time::time - pressed, 600, 0.05f);
    EXPECT_EQ(text->text(), "00:00");
    StepSeconds(0.3f);
    EXPECT_PRED1(partway, scale(text));
    EXPECT_PRED1(partway, scale(hidden));
    // 0.55 s after the end: the timer's half second is over, while the caption is only about
    // halfway through its full second.
    StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(scale(text), 0);
    EXPECT_PRED1(partway, scale(hidden));
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(scale(hidden), 1);
    EXPECT_FALSE(KeysKept());
}

TEST_F(ClickGuard, ARestLeftWhenTheGameClosesGoesOnWhenItOpensLessTheTimeItWasClosed) {
    Make(600, true);
    button->Press();
    StepSeconds(100);
    // 600 s less 100 played and 200 closed leaves 300. The value can land just under that, and as
    // the display cuts off fractions, both 05:00 and 04:59 are right.
    Restart(200, 600);
    EXPECT_FALSE(Free());
    EXPECT_TRUE(text->text() == "05:00" || text->text() == "04:59") << text->text();
    EXPECT_NEAR(guard->timeLeft, 300, 0.1f);
    EXPECT_FALSE(KeysKept()) << "written again only when the button goes";
    StepSeconds(299);
    EXPECT_FALSE(Free());
    StepSeconds(1.2f);
    EXPECT_TRUE(Free());
    EXPECT_FALSE(KeysKept());
    // Loading again drops what is in memory, so this shows that the removal was saved as well.
    Prefs::Load();
    EXPECT_FALSE(KeysKept()) << "gone from the file too";
}

TEST_F(ClickGuard, ARestThatRanOutWhileClosedEndsSilentlyAndLeavesNoKeys) {
    Make(600, true);
    button->Press();
    StepSeconds(100);
    // Quits here so that the keys can be seen before the restart. Restart quits a second time, and
    // that must not disturb the stored rest.
    engine().ApplicationQuit();
    EXPECT_TRUE(Prefs::HasKey(SAVED_KEY) && Prefs::HasKey(LEFT_KEY));
    // 100 s played and 500.5 s closed make 600.5, half a second more than the period.
    Restart(500.5f, 600);
    EXPECT_TRUE(Free());
    EXPECT_FLOAT_EQ(text->transform().localScale().x, 0);
    EXPECT_FALSE(KeysKept());
}

TEST_F(ClickGuard, AHiddenButtonKeepsItsRestAndShowsWhatIsLeftWhenShownAgain) {
    Make(600, true);
    button->Press();
    StepSeconds(100);
    root->SetActive(false);
    StepFrames(1);
    EXPECT_TRUE(Prefs::HasKey(LEFT_KEY));
    StepSeconds(50);
    root->SetActive(true);
    StepFrames(1);
    EXPECT_FALSE(Free());
    EXPECT_NEAR(guard->timeLeft, 450, 0.2f);
    // About 450 s are left, but the frames stepped around hiding and showing put it slightly
    // below, so the cut-off display reads 07:29 and not 07:30.
    EXPECT_EQ(text->text(), "07:29");
    StepSeconds(451);
    EXPECT_TRUE(Free());
    EXPECT_FALSE(KeysKept());
}

TEST_F(ClickGuard, ARestThatEndsWhileTheButtonIsHiddenLeavesNoKeys) {
    Make(600, true);
    button->Press();
    StepSeconds(100);
    root->SetActive(false);
    StepFrames(1);
    ASSERT_TRUE(KeysKept());
    // Some 500 s were left when the button was hidden, so the rest ends during this wait. The keys
    // have to go without the button being shown again.
    StepSeconds(501);
    EXPECT_FALSE(KeysKept());
    Prefs::Load();
    EXPECT_FALSE(KeysKept()) << "nor in the file";
    root->SetActive(true);
    StepFrames(1);
    EXPECT_TRUE(Free());
}

// What the preferences hold is outside input: a clock set back adds no time,
// and no stored rest outlasts the period.
TEST_F(ClickGuard, StoredRestsNeverOutlastThePeriod) {
    struct Case {
        const char* saved;
        const char* left;
        float expected;  // 0: no countdown
    };
    // Roughly the fixture's calendar at this point, whose base is 1.7e9 plus game time. The
    // tolerance of one second below absorbs the difference.
    const double now = 1.7e9 + 1.0;
    // std::to_string writes a double in fixed notation with six decimals, so the whole seconds of
    // such a large number are kept.
    const std::string future = std::to_string(now + 5000);
    const std::string past = std::to_string(now - 100);
    // A start 5000 s in the future counts as no time passed, so 120 stays 120. 1e30 is first cut
    // to the period of 600 and then loses the 100 s passed, giving 500; cutting afterwards would
    // give 600. Text that is no number, empty values and a rest of 0.005 s start no countdown.
    // "nan" needs care of its own, since every ordering comparison with it is false and a plain
    // upper limit would let it through.
    for (const Case& c : {Case{future.c_str(), "120", 120}, Case{past.c_str(), "1e30", 500},
                          Case{past.c_str(), "nonsense", 0}, Case{"", "", 0}, Case{past.c_str(), "nan", 0},
                          Case{future.c_str(), "0.005", 0}}) {
        SCOPED_TRACE(std::string(c.saved) + " " + c.left);
        Prefs::SetString(SAVED_KEY, c.saved);
        Prefs::SetString(LEFT_KEY, c.left);
        Make(600, true);
        EXPECT_NEAR(guard->timeLeft, c.expected, 1.0f);
        EXPECT_EQ(Free(), c.expected == 0);
        // Unusable values are removed too, not just those that started a countdown.
        EXPECT_FALSE(KeysKept());
        Destroy(*root);
        StepFrames(1);
        Prefs::DeleteAll();
    }
}

}  // namespace
}  // namespace wl::test

namespace wl::test {
namespace {

// The guards as the shipped scenes place them.
class ShippedClickGuards : public HeadlessGame {
protected:
    // The clock is replaced before the game starts, so guards that read it on start-up get the
    // test's time. It stands still at `wall` while frames are stepped; a test has to move it by
    // hand. The checks are EXPECT because a gtest ASSERT cannot be used in a constructor.
    ShippedClickGuards() {
        Screen::SetResolution(1080, 1920);
        WallClock::source = [this] { return wall; };
        EXPECT_TRUE(RegisterGame({}).empty());
        StartGame({});
        EXPECT_TRUE(StepUntil([] { return MainMenu::ready; }, 600));
    }
    // The guard of the button called `name` (under an object called `under`), active or not.
    static PreventMultipleClicks* GuardOf(const std::string& name, const std::string& under = "") {
        // Returns the first match, or null if there is none. `under` is compared with the direct
        // parent only, not with objects further up; when empty, any place will do.
        for (PreventMultipleClicks* g : FindObjectsOfType<PreventMultipleClicks>(true)) {
            if (g->sceneObject().name != name) continue;
            const Transform* parent = g->transform().parent();
            if (under.empty() || (parent && parent->sceneObject().name == under)) return g;
        }
        return nullptr;
    }
    // The lambda set in the constructor reads `wall` through this fixture, so it is replaced
    // before that member goes away.
    ~ShippedClickGuards() override { WallClock::source = [] { return 1.7e9; }; }
    double wall = 1.7e9;
};

TEST_F(ShippedClickGuards, ButtonsWhoseRepeatDoesHarmRestTwoSeconds) {
    for (const char* name : {"Start", "Leaderboard", "Play Again", "Menu", "Watch Video", "Back To Menu Button"}) {
        SCOPED_TRACE(name);
        PreventMultipleClicks* g = GuardOf(name);
        ASSERT_NE(g, nullptr);
        EXPECT_FALSE(g->showCountDown);
        EXPECT_FLOAT_EQ(g->refactoryPeriod, 2);
    }
    int purchases = 0;
    for (economy::PurchaseButton* p : FindObjectsOfType<economy::PurchaseButton>(true)) {
        SCOPED_TRACE(p->transactionKey);
        PreventMultipleClicks* g = p->GetComponent<PreventMultipleClicks>();
        ASSERT_NE(g, nullptr);
        EXPECT_FALSE(g->showCountDown);
        ++purchases;
    }
    // A lower bound, so that a search finding no purchase buttons cannot pass with its loop body
    // unused.
    EXPECT_GE(purchases, 3) << "boats, coin packs and the upgrade rows";
}

TEST_F(ShippedClickGuards, AGuardedTapClicksOnce) {
    ASSERT_TRUE(UIAudioManager::Instance && UIAudioManager::Instance->source);
    const AudioSource& sound = *UIAudioManager::Instance->source;
    // Lets sounds from the start of the game run out; from a count of zero, the next check
    // measures this tap alone.
    StepSeconds(2);
    ASSERT_EQ(sound.playingOneShots(), 0);
    GuardOf("Leaderboard", "Buttons")->GetComponent<Button>()->Press();
    EXPECT_EQ(sound.playingOneShots(), 1) << "the guard and the menu both answer the tap";
    // The first click has to finish in this time, or the count below would include it and come to
    // 2.
    StepSeconds(2);
    FindObjectOfType<MainMenu>()->OnClickStore();
    EXPECT_EQ(sound.playingOneShots(), 1) << "a later tap clicks again";
}

TEST_F(ShippedClickGuards, TheStoresVideoOffersCountTenMinutesDownThroughAHiddenPanel) {
    PreventMultipleClicks* coins = GuardOf("Watch", "Rewarded Coins");
    PreventMultipleClicks* gems = GuardOf("Watch", "Rewarded Gems");
    ASSERT_TRUE(coins && gems);
    // With a shared id both offers would store their rest under the same keys, and one would take
    // up the other's.
    EXPECT_NE(coins->timeLeftPrefId, gems->timeLeftPrefId);
    for (PreventMultipleClicks* g : {coins, gems}) {
        EXPECT_TRUE(g->showCountDown);
        EXPECT_FLOAT_EQ(g->refactoryPeriod, 600);
        ASSERT_TRUE(g->countdown);
        EXPECT_TRUE(g->countdown->transform().IsChildOf(g->transform())) << "shown on the button";
    }
    MainMenu* menu = FindObjectOfType<MainMenu>();
    menu->OnClickStore();
    StepSeconds(1);
    for (TabButton* tab : FindObjectsOfType<TabButton>())
        if (tab->sceneObject().name == "Free") tab->Click();
    StepFrames(1);
    coins->GetComponent<Button>()->Press();
    ASSERT_FALSE(coins->GetComponent<Button>()->interactable());
    EXPECT_EQ(coins->countdown->text(), "10:00");
    StepSeconds(1);
    EXPECT_EQ(coins->countdown->text(), "09:59");
    // The same call that opened the store closes it, as the check after the wait confirms.
    menu->OnClickStore();
    StepSeconds(1);
    EXPECT_FALSE(menu->store->activeSelf());
    coins->SetKeys();
    EXPECT_TRUE(Prefs::HasKey(coins->timeLeftKey)) << "the rest is stored while the panel is hidden";
    // Stands for a minute on the calendar while the panel is hidden; stepping frames does not move
    // this clock.
    wall += 60;
    menu->OnClickStore();
    StepFrames(1);
    EXPECT_FALSE(coins->GetComponent<Button>()->interactable());
    // 600 s less about 2 s of game time and the 60 s added to the calendar gives 538. The
    // tolerance of 1 covers the moment within the closing second at which the panel really goes
    // inactive.
    EXPECT_NEAR(coins->timeLeft, 538, 1);
    EXPECT_TRUE(gems->GetComponent<Button>()->interactable()) << "each offer rests on its own";
}

}  // namespace
}  // namespace wl::test
