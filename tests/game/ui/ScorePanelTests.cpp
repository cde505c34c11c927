/*
 * Plays the end-of-run tally with chosen results and reads its labels, scales, positions and
 * ticking sounds as time is stepped. The fixture builds the panels, puts the run's figures into
 * GameManager's static fields and then starts the animation, which counts coins, metres and score
 * in that order. Many looks are timed against the panel's own start constants. The fixture
 * remembers how far it has stepped, so a test must ask for its moments in rising order.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/UpgradeManager.h"
#include "game/offers/DoubleCoinsReward.h"
#include "game/run/GameManager.h"
#include "game/ui/RunPanels.h"
#include "game/ui/ScorePanel.h"
#include "tests/engine/ui/UiFixture.h"

namespace wl::test {
namespace {

class Tally : public UiGame {
protected:
    Tally() {
        RunPanels::Build();
        panel = ScorePanel::Instance;
        // The offer starts hidden, so one that is shown later comes from the tally.
        DoubleCoinsReward::Instance->Hide();
    }
    void Play(int coins, float meters, int score) {
        GameManager::coinsThisRun = coins;
        GameManager::meters = meters;
        GameManager::score = score;
        ScorePanel::DoAnimation();
    }
    // Seconds from the call, stepping past the routine's first end of frame.
    void Until(float seconds) { StepSeconds(seconds - elapsed_), elapsed_ = seconds; }
    ScorePanel* panel = nullptr;
    // The time Until has reached; it steps only the difference, so Until(2) after Until(1.5) steps
    // 0.5 s. Play does not reset it, which is why the test that plays twice uses StepSeconds.
    float elapsed_ = 0;
};

TEST_F(Tally, CountsTheThreeNumbersOneAfterTheOtherInFixedTimes) {
    UpgradeManager::CoinScoreMultiplier = 1.5f;
    Play(40, 57.9f, 117);
    EXPECT_EQ(panel->coinScoreMultiplierText->text(), "x1.5");
    Until(ScorePanel::COINS_AT - 0.05f);
    EXPECT_EQ(panel->coinText->text(), "0");
    // In mid-count the label has left 0 but not yet reached 40; 0.9 s after the start the count is
    // done while the metres still wait at 0.
    Until(ScorePanel::COINS_AT + 0.4f);
    EXPECT_NE(panel->coinText->text(), "0");
    EXPECT_NE(panel->coinText->text(), "40");
    Until(ScorePanel::COINS_AT + 0.9f);
    EXPECT_EQ(panel->coinText->text(), "40");
    EXPECT_EQ(panel->meterText->text(), "0");
    Until(ScorePanel::METERS_AT + 0.9f);
    EXPECT_EQ(panel->meterText->text(), "57m") << "whole meters, cut towards zero";
    EXPECT_EQ(panel->scoreText->text(), "0");
    Until(ScorePanel::SCORE_AT + 1.15f);
    EXPECT_EQ(panel->scoreText->text(), "117");
    EXPECT_TRUE(DoubleCoinsReward::Instance->shown) << "a run with coins gets the offer";
}

TEST_F(Tally, AllNumbersLastTheSameTimeWhateverTheirSizeAndLargeOnesShowAsThousands) {
    Play(250000, 12345.6f, 9999);
    // Each wait ends on a frame, so allow a frame's lag per step of the tally.
    Until(ScorePanel::SCORE_AT + 1.1f + 0.15f);
    // The thousands form ends in a space, hence "12K m" here but "57m" for a short run. 9999 is
    // still written out in full.
    EXPECT_EQ(panel->coinText->text(), "250K ");
    EXPECT_EQ(panel->meterText->text(), "12K m");
    EXPECT_EQ(panel->scoreText->text(), "9999");
}

// Each count ticks at once as it starts and pulses its number up and back
// while it counts.
TEST_F(Tally, EachCountTicksFromItsFirstStepAndPulsesItsNumber) {
    Play(40, 60, 120);
    struct Count {
        const char* name;
        Ref<Text> text;
        float at;
        float settled;  // the pulse is over, before the next pop
    };
    // Listed in the order in which the counts run, as Until cannot go back in time.
    for (const Count& c : {Count{"coins", panel->coinText, ScorePanel::COINS_AT, 0.84f},
                           Count{"meters", panel->meterText, ScorePanel::METERS_AT, 0.84f},
                           Count{"score", panel->scoreText, ScorePanel::SCORE_AT, 1.08f}}) {
        auto* source = c.text->GetComponent<AudioSource>();
        ASSERT_NE(source, nullptr) << c.name;
        Until(c.at - 0.02f);
        EXPECT_EQ(source->playingOneShots(), 0) << c.name;
        Until(c.at + step());
        EXPECT_EQ(source->playingOneShots(), 1) << c.name << ": a tick with the first number";
        const float start = elapsed_;
        float biggest = 0;
        // Looks after every step and keeps the largest scale, because the test does not rely on
        // the exact frame of the peak.
        while (elapsed_ < start + 0.6f) {
            Until(elapsed_ + step());
            biggest = std::max(biggest, c.text->transform().localScale().x);
        }
        EXPECT_GT(biggest, 1.1f) << c.name;
        Until(start + c.settled);
        EXPECT_NEAR(c.text->transform().localScale().x, 1, 0.02f) << c.name << ": back to its size";
    }
}

TEST_F(Tally, WithNoCoinsThereIsNoOfferButThePlusStillPops) {
    Play(0, 12, 12);
    RectTransform& plus = *panel->plusRT;
    float biggest = 0;
    // The pop is expected after the coin count's time is up, even with 0 coins to count, so the 40
    // sampled frames start here.
    Until(ScorePanel::COINS_AT + 0.85f);
    for (int i = 0; i < 40; ++i) {
        StepFrames(1);
        biggest = std::max(biggest, plus.transform().localScale().x);
    }
    EXPECT_GT(biggest, 1.1f);
    EXPECT_EQ(panel->coinText->text(), "0");
    EXPECT_FALSE(DoubleCoinsReward::Instance->shown);
}

TEST_F(Tally, TitleAndLeaderboardSlideInFromTheirStartWhereverTheLastTallyLeftThem) {
    for (int round = 0; round < 2; ++round) {
        // Puts both parts far from their places, like leftovers of an earlier tally. At 0.1 s they
        // must stand at the fixed starts, 356 and 55, with the title still scaled to 0.
        panel->titlePanel->SetAnchoredPositionX(-999);
        panel->leaderboardRT->SetAnchoredPositionX(999);
        Play(1, 5, 7);
        StepSeconds(0.1f);
        EXPECT_FLOAT_EQ(panel->titlePanel->anchoredPosition().x, 356);
        EXPECT_FLOAT_EQ(panel->leaderboardRT->anchoredPosition().x, 55);
        EXPECT_EQ(panel->titlePanel->transform().localScale().x, 0);
        StepSeconds(3.5f);
        EXPECT_FLOAT_EQ(panel->titlePanel->anchoredPosition().x, 217);
        EXPECT_FLOAT_EQ(panel->leaderboardRT->anchoredPosition().x, -152);
        EXPECT_FLOAT_EQ(panel->titlePanel->transform().localScale().x, 1);
        EXPECT_FLOAT_EQ(panel->leaderboardRT->transform().localScale().x, 1);
        StepSeconds(4);
    }
}

TEST(TallyText, PrintsTheMultiplierInShortestForm) {
    EXPECT_EQ(ScorePanel::ShortDecimal(2), "2");
    EXPECT_EQ(ScorePanel::ShortDecimal(1.5f), "1.5");
}

}  // namespace
}  // namespace wl::test
