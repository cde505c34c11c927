/*
 * Checks how a CurrencyText counts a shown number towards a target: its pace, its rounding, its
 * format, its tick sound and its restart when a balance changes. Make builds the text, either
 * bare, where a test starts counts through UpdateQuantity, or bound to a currency, where changes
 * in EconomyManager start them. Follow then steps frames until the count ends and returns the
 * texts with their times for comparison. Tests with a bound text call MakeServices before Make, so
 * the service is there before the first balance change.
 */
#include <algorithm>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/CurrencyText.h"
#include "kit/economy/CurrencyDisplay.h"
#include "tests/game/economy/EconomyFixture.h"

namespace wl::test {
namespace {

class Counting : public EconomyFixture {
protected:
    // An empty currency gives a text that stays idle until the test calls UpdateQuantity or
    // SetText, because beginOnStart is then false. The object is assembled inside one construction
    // bracket, so the flag has its value before EndConstruction.
    CurrencyText& Make(const std::string& currency = "") {
        engine().BeginConstruction();
        // Bound: a currency display with the count on its balance text; unbound: a bare text.
        SceneObject* textObject = nullptr;
        if (!currency.empty()) {
            auto& display = economy::CurrencyDisplay::Build(Canvas::Create("hud").rectTransform(), currency, "coin");
            textObject = &display.text()->sceneObject();
        } else {
            textObject = &RectTransform::Create("Run Result").sceneObject();
            textObject->AddComponent<Text>();
        }
        auto& t = textObject->AddComponent<CurrencyText>();
        t.beginOnStart = !currency.empty();
        engine().EndConstruction();
        return t;
    }

    // Each text shown, with the time it first showed, until the count ends.
    std::vector<std::pair<std::string, float>> Follow(CurrencyText& t, int maxFrames = 600) {
        // The list starts with the text already on show, so a first step written by UpdateQuantity
        // itself is recorded too. A count that never ends stops the loop after maxFrames, and
        // `updating` is then still true.
        std::vector<std::pair<std::string, float>> shown{{t.text(), Time::time}};
        for (int i = 0; i < maxFrames && t.updating; ++i) {
            StepFrames(1);
            if (t.text() != shown.back().first) shown.push_back({t.text(), Time::time});
        }
        return shown;
    }
};

TEST_F(Counting, ALargeCountTakesOneStepPerFrameAndEndsOnTheTarget) {
    StepFrames(2);
    CurrencyText& t = Make();
    t.UpdateQuantity(0, 1000, 1);
    const auto shown = Follow(t);
    // The first step is written at once, then one per frame: a sixtieth of
    // the distance each, the remainder spread over them, the last on 1000.
    ASSERT_EQ(shown.size(), 60u);
    // 1000 / 60 is about 16.67, so the totals after one, two and three steps are 16.67, 33.33 and
    // 50, shown without their fractions.
    EXPECT_EQ(shown[0].first, "16");
    EXPECT_EQ(shown[1].first, "33");
    EXPECT_EQ(shown[2].first, "50");
    EXPECT_EQ(shown.back().first, "1000");
    EXPECT_EQ(t.currentValue, 1000);
    EXPECT_FALSE(t.updating);
}

// Whatever the distance, a count reaches its target within its time: steps
// longer than a frame keep to their schedule, steps of one frame grow enough.
TEST_F(Counting, ACountEndsWithinItsTimeWhateverTheDistance) {
    struct Case {
        std::int64_t to;
        float time;
    };
    StepFrames(2);
    CurrencyText& t = Make();
    // The cases lie on both sides of one frame (about 0.0167 s) per unit: 3 in 1 s gives steps of
    // 0.33 s, 40 in 0.85 s steps of 0.021 s, while 117 in 1.1 s would need steps of 0.009 s and so
    // must take more than one unit at a time.
    for (const Case& c : {Case{3, 1}, Case{40, 0.85f}, Case{117, 1.1f}, Case{1000, 1}, Case{250000, 0.85f}}) {
        const float start = Time::time;
        t.UpdateQuantity(0, c.to, c.time);
        const auto shown = Follow(t);
        EXPECT_EQ(shown.back().first, std::to_string(c.to));
        const float took = shown.back().second - start;
        const float frame = 1.0f / 60;
        EXPECT_LE(took, c.time + frame / 2) << c.to;
        // The first step shows at once, so a count may end one step before its full time. For 3 in
        // 1 s the texts come at 0, 0.33 and 0.67 s, and the bound is 1 - 0.33 - 0.017, about 0.65
        // s.
        EXPECT_GE(took, c.time - std::max(c.time / static_cast<float>(c.to), frame) - frame) << c.to << ": not hurried either";
    }
}

TEST_F(Counting, ASmallCountDownStepsByOneAndTicksOnEveryThirdStep) {
    CurrencyText& t = Make();
    auto tick = AudioClip::Silent("tick", 0.05f);
    t.UpdateQuantity(5, 2, 1, false, "", "", tick, 3);
    const auto shown = Follow(t);
    // 5, then at once 4; 3 and 2 follow a third of a second apart.
    ASSERT_EQ(shown.size(), 3u);
    for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i].first, std::to_string(4 - i));
    EXPECT_NEAR(shown[2].second - shown[1].second, 1.0f / 3, 1.0f / 60 + 1e-4f);
    // The count makes three steps, to 4, 3 and 2, and the last argument asks for a tick at each
    // third one, which leaves a single tick.
    EXPECT_EQ(t.ticksPlayed, 1);
}

TEST_F(Counting, WritesValuesWithShorteningAndAffixes) {
    struct Case {
        std::int64_t value;
        bool shorten;
        std::string prefix, postfix, text;
    };
    CurrencyText& t = Make();
    // Shortening begins at 10000, drops the rest of the thousand (12345 gives 12K) and puts a
    // space after the K, ahead of any postfix. Negative values stay in full, however large.
    for (const Case& c : {Case{10000, true, "", "", "10K "}, Case{9999, true, "", "", "9999"},
                          Case{12345, true, "", "", "12K "}, Case{10000, true, "+", "", "+10K "},
                          Case{-20000, true, "", "", "-20000"}, Case{12345, false, "", "m", "12345m"}}) {
        t.mShortenLargeNumbers = c.shorten;
        t.mPrefix = c.prefix;
        t.mPostfix = c.postfix;
        t.SetText(c.value);
        EXPECT_EQ(t.text(), c.text) << c.value;
    }
}

TEST_F(Counting, ABalanceChangeDuringACountRestartsFromItsOldBalance) {
    MakeServices();
    CurrencyText& t = Make("coins");
    StepFrames(1);
    // The count runs from 0 to 100 and must still be under way ten frames later, or the second
    // change would not interrupt anything.
    EconomyManager::AddBalance("coins", 100);
    StepFrames(10);
    ASSERT_TRUE(t.updating);
    EconomyManager::AddBalance("coins", 50);
    EXPECT_EQ(t.text(), "101") << "restarted from 100, first step written at once";
    Follow(t);
    EXPECT_EQ(t.text(), "150");
    EXPECT_EQ(t.currentValue, 150);

    EconomyManager::AddBalance("gems", 5);
    EXPECT_FALSE(t.updating) << "other currencies are not shown";
}

TEST_F(Counting, AReloadWithFewerCoinsCountsDownToTheLoadedBalance) {
    MakeServices();
    EconomyManager::AddBalance("coins", 40);
    EconomyManager::Save();
    CurrencyText& t = Make("coins");
    StepFrames(1);
    // These 60 coins come after the Save and are in memory only, so the reload replaces 100 with
    // the file's 40.
    EconomyManager::AddBalance("coins", 60);
    Follow(t);
    ASSERT_EQ(t.text(), "100");

    EconomyManager::LoadFromDisk();
    const auto shown = Follow(t);
    EXPECT_EQ(shown.front().first, "99") << "down from the 100 shown";
    EXPECT_EQ(t.text(), "40");
    EXPECT_EQ(Coins(), 40);
}

}  // namespace
}  // namespace wl::test
