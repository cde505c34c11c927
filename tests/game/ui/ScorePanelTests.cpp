/*
 * Plays the end-of-run tally and samples its texts and positions at chosen times. The fixture
 * builds the run panels, and Play writes the run's results into GameManager's static fields before
 * starting the animation, which reads them from there. The tests then step time relative to the
 * panel's own start times for coins, meters and score. The text helpers are tested apart, without
 * an engine.
 */
#include <gtest/gtest.h>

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
        // Hidden first, so that finding the offer shown later can only be the tally's doing.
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
    // Time already stepped since Play. Until takes absolute times and steps just the difference:
    // going from COINS_AT - 0.05 to COINS_AT + 0.4 steps 0.45 s. Its calls must therefore come in
    // rising order.
    float elapsed_ = 0;
};

TEST_F(Tally, CountsTheThreeNumbersOneAfterTheOtherInFixedTimes) {
    UpgradeManager::CoinScoreMultiplier = 1.5f;
    Play(40, 57.9f, 117);
    EXPECT_EQ(panel->coinScoreMultiplierText->text(), "x1.5");
    Until(ScorePanel::COINS_AT - 0.05f);
    EXPECT_EQ(panel->coinText->text(), "0");
    // In the middle of the count the text must be neither the start nor the end value, which
    // proves that it runs through numbers in between.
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

TEST_F(Tally, AllNumbersLastTheSameTimeWhateverTheirSize) {
    // These are far larger than the 40 coins and 117 points above, yet must finish by nearly the
    // same deadlines.
    Play(250000, 9999.5f, 12345);
    // Each wait ends on a frame, so allow a frame's lag per step of the tally.
    Until(ScorePanel::SCORE_AT + 1.1f + 0.15f);
    EXPECT_EQ(panel->coinText->text(), "250.0K");
    EXPECT_EQ(panel->meterText->text(), "9999m");
    EXPECT_EQ(panel->scoreText->text(), "12.3K");
}

TEST_F(Tally, WithNoCoinsThereIsNoOfferButThePlusStillPops) {
    Play(0, 12, 12);
    RectTransform& plus = *panel->plusRT;
    float biggest = 0;
    Until(ScorePanel::COINS_AT + 0.85f);
    // The pop grows and falls back, so the peak is collected over 40 frames, about 0.67 s. A
    // single reading could miss it.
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
        // Positions far from both ends: if the tally did not set its own start, the values read
        // after 0.1 s would give it away.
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
        // Lets the rest of the tally run out, 7.6 s in all, before the next round starts on the
        // same panel.
        StepSeconds(4);
    }
}

TEST(TallyText, ShortensLargeNumbersAndPrintsTheMultiplierInShortestForm) {
    EXPECT_EQ(ScorePanel::Shorten(9999), "9999");
    // Shortening begins at 10000, with one decimal kept even when it is zero. ShortDecimal, in
    // contrast, drops a zero fraction.
    EXPECT_EQ(ScorePanel::Shorten(10000), "10.0K");
    EXPECT_EQ(ScorePanel::Shorten(2500000), "2.5M");
    EXPECT_EQ(ScorePanel::ShortDecimal(2), "2");
    EXPECT_EQ(ScorePanel::ShortDecimal(1.5f), "1.5");
}

}  // namespace
}  // namespace wl::test
