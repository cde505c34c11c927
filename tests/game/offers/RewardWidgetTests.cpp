/*
 * Checks the two kinds of offer widget: the double-coins panel of the game-over screen and the
 * coin and gem offers of the store. DoubleCoins builds the panel by hand with the children the
 * widget looks for, then the tests call Show or OnClick, step time past the slide and the count,
 * and read the position, the text and the network's load counts. The store test creates one widget
 * per currency in a loop and follows its click to the placement and the analytics event.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/CurrencyText.h"
#include "engine/ui/UiTweens.h"
#include "game/offers/DoubleCoinsReward.h"
#include "game/offers/RewardedCurrency.h"
#include "game/run/GameManager.h"
#include "tests/game/offers/OffersFixture.h"

namespace wl::test {
namespace {

class DoubleCoins : public OffersFixture {
protected:
    DoubleCoins() {
        engine().BeginConstruction();
        Canvas& c = Canvas::Create("Game Over");
        RectTransform& panel = RectTransform::Create("Double Coins", &c.rectTransform());
        panel.SetAnchoredPosition({0, -330});
        SceneObject& amount = RectTransform::Create("Amount", &panel).sceneObject();
        amount.AddComponent<Text>();
        auto& counter = amount.AddComponent<CurrencyText>();
        counter.isCurrency = false;
        // The count must wait for Show; a counter that began by itself would already have moved
        // when the tests expect "+0".
        counter.beginOnStart = false;
        RectTransform::Create("Watch", &panel).sceneObject().AddComponent<Button>();
        offer = &panel.sceneObject().AddComponent<DoubleCoinsReward>();
        engine().EndConstruction();
        StepFrames(1);
    }
    float Y() const { return offer->rt->anchoredPosition().y; }
    std::string Amount() const { return offer->text->text(); }
    DoubleCoinsReward* offer = nullptr;
};

TEST_F(DoubleCoins, StartsHiddenAboveThenDropsInWithTheRunsCoinsCountingUpOnce) {
    // The panel was placed at -330 and the widget moved it up by 300 when it started, so it waits
    // at -30.
    EXPECT_FLOAT_EQ(Y(), -330 + 300);
    GameManager::coinsThisRun = 57;
    offer->Show();
    EXPECT_EQ(Amount(), "+0");
    StepSeconds(1.5f);
    // This second Show comes at 1.5 s. The first count is due at 1.8 s and is running by 2.3 s; a
    // restarted one would wait until 3.3 s and still read "+0" at the next check.
    offer->Show();
    EXPECT_EQ(Amount(), "+0") << "the count waits 1.8 s";
    StepSeconds(0.8f);
    EXPECT_NE(Amount(), "+0");
    StepSeconds(1.5f);
    EXPECT_EQ(Amount(), "+57") << "a repeated Show does not restart the count";
    EXPECT_NEAR(Y(), -330, 0.5f);
}

TEST_F(DoubleCoins, PressingHidesAtOnceAndAsksForTheCoinsVideo) {
    GameManager::coinsThisRun = 12;
    offer->Show();
    StepSeconds(3);
    offer->OnClick();
    EXPECT_FALSE(offer->shown);
    EXPECT_FALSE(offer->button->interactable());
    StepSeconds(1.2f);
    EXPECT_NEAR(Y(), -30, 0.5f);
    EXPECT_EQ(network->loads("Rewarded Coins"), 1);
}

// The game-over panel scales each of its parts in while the offer starts
// to drop: the offer must still reach full size.
TEST_F(DoubleCoins, ShowingStopsOnlyTheOffersOwnSlide) {
    // The scale runs from 0 to 1 over 1.24 s and is 0.2 s in when Show starts the slide. If Show
    // stopped every tween on the rect, the panel would stay at a fraction of its size.
    offer->transform().SetLocalScale(Vector3(0.0f));
    UiTweens::Scale(*offer->rt, 1.0f, 1.24f);
    StepSeconds(0.2f);
    GameManager::coinsThisRun = 5;
    offer->Show();
    StepSeconds(2.2f);
    EXPECT_FLOAT_EQ(offer->transform().localScale().x, 1.0f);
    EXPECT_NEAR(Y(), -330, 0.5f);
}

TEST_F(DoubleCoins, WithNoCoinsTheCountStaysAtZero) {
    GameManager::coinsThisRun = 0;
    offer->Show();
    StepSeconds(3.5f);
    EXPECT_EQ(Amount(), "+0");
}

TEST_F(OffersFixture, StoreOffersShowTheirAmountAndAskForTheirOwnVideo) {
    ad->coinRewardAmount = 250;
    ad->gemRewardAmount = 8;
    struct Case {
        RewardedCurrencyType type;
        const char* amount;
        const char* placement;
        const char* uiEvent;
    };
    std::vector<std::string> ui;
    ScopedConnection c = AnalyticsManager::sent.Connect([&](const AnalyticsEvent& e) {
        if (e.kind == "design") ui.push_back(e.name);
    });
    for (const Case& k : {Case{RewardedCurrencyType::Coins, "250", "Rewarded Coins", "storeRewardWithCoinsAd"},
                          Case{RewardedCurrencyType::Gems, "8", "Rewarded Gems", "storeRewardWithGemsAd"}}) {
        SceneObject& o = SceneObject::Create(k.placement);
        auto& label = o.AddComponent<Text>();
        auto& offer = o.AddComponent<RewardedCurrency>();
        offer.type = k.type;
        offer.amtText = &label;
        StepFrames(1);
        EXPECT_EQ(label.text(), k.amount);
        // Cleared just before the click, so the list compared below holds what this click sent and
        // nothing from the widget's start or the previous case.
        ui.clear();
        offer.OnClick();
        EXPECT_EQ(network->loads(k.placement), 1);
        EXPECT_EQ(ui, std::vector<std::string>{k.uiEvent});
        StepSeconds(1);  // one video at a time: this one ends before the next offer
    }
}

}  // namespace
}  // namespace wl::test
