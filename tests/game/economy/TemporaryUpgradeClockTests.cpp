// The temporary x2 coins against a calendar clock that jumps: across a
// restart it goes on with what is left, is never paid twice, never freezes,
// and never has negative time left; within a game the jumps do not reach it.
#include <cmath>
#include <limits>
#include <string>

#include "engine/base/WallClock.h"
#include "engine/storage/Prefs.h"
#include "tests/game/economy/EconomyFixture.h"

namespace wl::test {
namespace {

constexpr double DAY = 24 * 3600.0;
const UpgradeManager::Getter COINS = &UpgradeManager::GetCoinsPerPickupMultiplier;

class TempUpgradeClock : public EconomyFixture {
protected:
    TempUpgradeClock() {
        WallClock::source = [this] { return wall; };
        MakeServices();
    }

    void BeginDoubleCoins() {
        UpgradeManager::BeginTemporary(COINS, &UpgradeManager::SetCoinsPerPickupMultiplier, 1, 300);
    }
    // Plays `seconds` of game time with the calendar clock keeping pace.
    void Play(float seconds) {
        const int frames = static_cast<int>(std::ceil(seconds / step() - 1e-4f));
        for (int i = 0; i < frames; ++i) {
            wall += step();
            StepFrames(1);
        }
    }
    // Quits the game (the quit saves the preferences) and starts it again
    // `closedFor` calendar seconds later.
    void Restart(double closedFor) {
        ASSERT_TRUE(Prefs::Save());
        Destroy(UpgradeManager::Instance->sceneObject());
        StepFrames(1);
        UpgradeManager::ResetStatics();
        Prefs::ResetStatics();
        wall += closedFor;
        SceneObject::Create("Upgrades").AddComponent<UpgradeManager>();
        StepFrames(1);
    }
    float Left() { return UpgradeManager::upgradeTimeLeft[COINS].first; }
    bool Doubled() const { return UpgradeManager::CoinsPerPickupMultiplier == 2.0f; }

    double wall = 1.8e9;
};

TEST_F(TempUpgradeClock, ARestartGoesOnWithWhatIsLeftWhateverTheClockDidMeanwhile) {
    struct Case {
        const char* label;
        double closedFor;   // calendar seconds between quit and start; negative: set back
        float leftAfter;    // 0: over
    };
    // 100 s were played, so 200 (199 after this second's tick) were left at quit.
    for (const Case& c : {Case{"closed a minute", 60, 140}, Case{"clock set back three days", -3 * DAY, 200},
                          Case{"clock set back a second", -1, 200}, Case{"clock set forward three days", 3 * DAY, 0},
                          Case{"closed exactly as long as was left", 200, 0}}) {
        SCOPED_TRACE(c.label);
        BeginDoubleCoins();
        Play(100);
        ASSERT_TRUE(Doubled());
        Restart(c.closedFor);
        if (c.leftAfter == 0) {
            EXPECT_FALSE(Doubled()) << "an upgrade whose time ran out while closed is over";
            EXPECT_FALSE(Prefs::HasKey(UpgradeManager::TEMP_COINS_LEFT_KEY));
            continue;
        }
        EXPECT_TRUE(Doubled());
        EXPECT_EQ(UpgradeManager::CoinsPerPickupMultiplier, 2.0f) << "the boost is applied once, not on top";
        EXPECT_NEAR(Left(), c.leftAfter - 1, 1.01f) << "never more than was left at quit";
        EXPECT_EQ(UpgradeManager::upgradeTimeLeft[COINS].second, 300.0f) << "the offer's fill keeps its full length";

        // It counts down in game time from here, even with the clock set back.
        Play(c.leftAfter - 2);
        EXPECT_TRUE(Doubled());
        EXPECT_GE(Left(), 0.0f);
        Play(3);
        EXPECT_FALSE(Doubled()) << "never frozen";
        EXPECT_EQ(Left(), 0.0f);

        // Over means over: the next start pays nothing again.
        Restart(-3 * DAY);
        EXPECT_FALSE(Doubled());
        EXPECT_EQ(Left(), 0.0f);
    }
}

TEST_F(TempUpgradeClock, JumpsWithinAGameNeitherLengthenNorShortenTheUpgrade) {
    BeginDoubleCoins();
    Play(50);
    wall -= 5 * DAY;
    Play(100);
    wall += 9 * DAY;
    Play(148.5f);
    EXPECT_TRUE(Doubled());
    Play(1.6f);
    EXPECT_FALSE(Doubled()) << "300 s of play, whatever the calendar said";
    EXPECT_EQ(UpgradeManager::upgradeTimeLeft[COINS], std::make_pair(0.0f, 300.0f));
}

// A quit noted mid-countdown, then a damaged or edited preference file: no
// upgrade from nothing, none longer than its own length, no negative time.
TEST_F(TempUpgradeClock, DamagedNotesResumeNothingOrAtMostTheFullLength) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* label;
        float left, total, boost;
        std::string notedAt;
        float leftAfter;  // 0: nothing resumed
    };
    const std::string now = std::to_string(1.8e9);
    for (const Case& c : {Case{"negative time left", -50, 300, 1, now, 0}, Case{"NaN time left", nan, 300, 1, now, 0},
                          Case{"infinite time left", inf, 300, 1, now, 300},
                          Case{"more left than its length", 1e9f, 300, 1, now, 300},
                          Case{"no length", 100, 0, 1, now, 0}, Case{"no boost", 100, 300, 0, now, 0},
                          Case{"unreadable note time", 100, 300, 1, "soon", 0},
                          Case{"noted in the far future", 100, 300, 1, std::to_string(1e12), 100}}) {
        SCOPED_TRACE(c.label);
        wall = 1.8e9;
        Prefs::SetFloat(UpgradeManager::TEMP_COINS_LEFT_KEY, c.left);
        Prefs::SetFloat(UpgradeManager::TEMP_COINS_TOTAL_KEY, c.total);
        Prefs::SetFloat(UpgradeManager::TEMP_COINS_BOOST_KEY, c.boost);
        Prefs::SetString(UpgradeManager::TEMP_COINS_NOTED_KEY, c.notedAt);
        Restart(0);
        if (c.leftAfter == 0) {
            EXPECT_FALSE(Doubled());
            EXPECT_FALSE(Prefs::HasKey(UpgradeManager::TEMP_COINS_LEFT_KEY)) << "the bad note is dropped";
            continue;
        }
        EXPECT_TRUE(Doubled());
        EXPECT_NEAR(Left(), c.leftAfter - 1, 0.01f);
        Play(c.leftAfter + 1);
        EXPECT_FALSE(Doubled());
    }
}

}  // namespace
}  // namespace wl::test
