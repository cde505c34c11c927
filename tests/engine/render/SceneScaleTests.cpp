// The scene's drawing scale follows the frames' median work against their
// budget, a window of frames at a time, between its floor and the whole window.
#include <gtest/gtest.h>

#include "engine/render/SceneScale.h"

namespace wl {
namespace {

constexpr double BUDGET = 33.3;

class SceneScaleTest : public ::testing::Test {
protected:
    void SetUp() override { SceneScale::SetActive(true); }
    void TearDown() override { SceneScale::SetActive(false); }
    // `windows` windows of frames that each take `ms`.
    static void Frames(double ms, int windows = 1) {
        for (int i = 0; i < windows * SceneScale::WINDOW; ++i) SceneScale::AddFrame(ms, BUDGET);
    }
};

TEST_F(SceneScaleTest, LongFramesLowerItAWindowAtATimeDownToTheFloorAndQuickOnesRaiseIt) {
    struct Case { double ms; int windows; float scale; };
    const Case cases[] = {
        {40, 1, 0.7f},   // long: from the whole window straight to the largest small scale
        {25, 3, 0.7f},   // between quick and long: stays
        {40, 1, 0.65f},  // then a twentieth at a time
        {40, 5, 0.6f},   // no lower than the floor
        {18, 1, 0.65f},  // quick: a twentieth up
        {18, 3, 0.7f},   // but not on to the whole window
        {12, 1, 1.0f},   // quick enough for twice the pixels
        {12, 3, 1.0f},   // no higher than the whole window
    };
    for (const Case& c : cases) {
        Frames(c.ms, c.windows);
        EXPECT_FLOAT_EQ(SceneScale::scale(), c.scale) << c.windows << " windows of " << c.ms << " ms";
    }
}

TEST_F(SceneScaleTest, OnlyAWholeWindowCountsAndItsMedianNotOneLongFrame) {
    for (int i = 0; i < SceneScale::WINDOW - 1; ++i) SceneScale::AddFrame(100, BUDGET);
    EXPECT_FLOAT_EQ(SceneScale::scale(), 1.0f) << "the window is not complete yet";
    SceneScale::AddFrame(100, BUDGET);
    EXPECT_FLOAT_EQ(SceneScale::scale(), 0.7f);

    // A scene load's long frame among steady ones.
    SceneScale::AddFrame(300, BUDGET);
    Frames(25);
    EXPECT_FLOAT_EQ(SceneScale::scale(), 0.7f);
}

TEST_F(SceneScaleTest, OffItStaysWholeAndCannotLowerAndTheWatchdogsTurnComesAtTheFloor) {
    EXPECT_TRUE(SceneScale::CanLower());
    Frames(60, 2);
    EXPECT_TRUE(SceneScale::CanLower()) << "0.65 can still go lower";
    Frames(60, 1);
    EXPECT_FLOAT_EQ(SceneScale::scale(), 0.6f);
    EXPECT_FALSE(SceneScale::CanLower());

    SceneScale::SetActive(false);
    EXPECT_FLOAT_EQ(SceneScale::scale(), 1.0f);
    Frames(60, 3);
    EXPECT_FLOAT_EQ(SceneScale::scale(), 1.0f);
    EXPECT_FALSE(SceneScale::CanLower());
}

}  // namespace
}  // namespace wl
