/*
 * Exercises the coin and gem upgrade rows as StorePanels builds them, from purchase to refreshed
 * display. A purchase makes each enabled row recompute the upgrades and log the event, after which
 * the segments, the label and the offered transaction follow the new level. The label shows the
 * amount at the current level, while the transaction key names the next level to buy.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/storage/Prefs.h"
#include "game/economy/UpgradeButton.h"
#include "game/economy/UpgradeUI.h"
#include "game/scenes/StorePanels.h"
#include "game/services/AnalyticsManager.h"
#include "tests/support/Consent.h"
#include "kit/economy/Economy.h"
#include "kit/economy/PurchaseButton.h"
#include "kit/economy/StoreItem.h"
#include "tests/game/economy/EconomyFixture.h"

namespace wl::test {
namespace {

// Both upgrade rows as the upgrades tab has them, plus an untagged child in the coin bar.
class UpgradeRows : public EconomyFixture {
protected:
    // Consent is granted and the listener connected before any row exists, so no purchase event
    // can be missed. The rows get one frame to start before ResetUpgrades brings them to the
    // current level.
    UpgradeRows() {
        GrantConsent();
        logged = AnalyticsManager::sent.Connect([this](const AnalyticsEvent& e) {
            // rfind with position 0 can match only at the start, so this is a prefix test.
            if (e.name.rfind("buyUpgrade_", 0) == 0) bought.push_back(e.name);
        });
        MakeServices();
        engine().BeginConstruction();
        Canvas& canvas = Canvas::Create("Canvas");
        coins = &StorePanels::BuildUpgradeRow(canvas.rectTransform(), UpgradeType::CoinsPerPickup, {0, 0});
        gems = &StorePanels::BuildUpgradeRow(canvas.rectTransform(), UpgradeType::GemsPerPickup, {0, -300});
        // Has a CanvasGroup like a segment but no tag, so code that went by the component alone
        // would count seven segments in place of six.
        RectTransform& stray = RectTransform::Create("Decoration", &RectTransform::Of(coins->fullBar->sceneObject()));
        stray.sceneObject().AddComponent<CanvasGroup>();
        engine().EndConstruction();
        StepFrames(1);
        UpgradeManager::ResetUpgrades();
    }

    // Returns the alphas in child order and skips children without the segment tag.
    static std::vector<float> Segments(UpgradeUI& row) {
        std::vector<float> alphas;
        for (Transform* c : row.fullBar->children())
            if (c->sceneObject().tag == UpgradeUI::SEGMENT_TAG)
                alphas.push_back(c->sceneObject().GetComponent<CanvasGroup>()->alpha());
        return alphas;
    }
    static int Lit(UpgradeUI& row) {
        int lit = 0;
        // The threshold leaves room for a fade that ends marginally below full alpha.
        for (float a : Segments(row)) lit += a > 0.99f ? 1 : 0;
        return lit;
    }
    // Uses the button's own active flag, so a hidden parent does not affect the answer.
    static bool BuyShown(UpgradeUI& row) {
        return row.transactionItemView->purchaseButton()->sceneObject().activeSelf();
    }

    UpgradeUI* coins = nullptr;
    UpgradeUI* gems = nullptr;
    std::vector<std::string> bought;
    // Declared after bought and so destroyed first, which ends the callback before the vector it
    // fills is gone.
    ScopedConnection logged;
};

TEST_F(UpgradeRows, AtLevelZeroNothingIsLitAndTheFirstLevelIsOffered) {
    EXPECT_EQ(Segments(*coins), std::vector<float>(6, 0.0f));
    EXPECT_EQ(coins->levelLabel->text(), "+1");
    EXPECT_EQ(coins->transactionItemView->transactionKey(), "coinsPerPickupLevel1");
    EXPECT_EQ(gems->transactionItemView->transactionKey(), "gemsPerPickupLevel1");
    EXPECT_TRUE(BuyShown(*coins));
}

TEST_F(UpgradeRows, APurchaseRefreshesEveryRowAndEachRowLogsIt) {
    EconomyManager::AddBalance("coins", 100);
    int recomputed = 0;
    ScopedConnection counting = UpgradeManager::OnUpdateUpgrades.Connect([&] { ++recomputed; });
    coins->transactionItemView->purchaseButton()->Purchase();
    // One purchase reaches both rows, and each recomputes and logs, so the same event name appears
    // twice in the list as well.
    EXPECT_EQ(recomputed, 2) << "once per enabled row";
    EXPECT_EQ(bought, (std::vector<std::string>{"buyUpgrade_coinsPerPickupLevel1", "buyUpgrade_coinsPerPickupLevel1"}));
    // Gives the segment's fade time to finish; Lit counts only segments at practically full alpha.
    StepSeconds(0.7f);
    EXPECT_EQ(Lit(*coins), 1) << "the untagged child is no segment";
    EXPECT_EQ(coins->levelLabel->text(), "+2");
    EXPECT_EQ(coins->transactionItemView->transactionKey(), "coinsPerPickupLevel2");
    EXPECT_EQ(Lit(*gems), 0);
}

TEST_F(UpgradeRows, TheLastLevelLightsEverySegmentAndHidesThePurchaseButton) {
    // Ownership is granted directly, without paying. With the multiplier at 2 the pickup amount
    // would be 14, so a label of "+7" shows that the row leaves the multiplier out.
    for (int n = 1; n <= 6; ++n) economy::Economy::inventory().AddItem("coinPickup" + std::to_string(n));
    UpgradeManager::SetCoinsPerPickupMultiplier(2);
    UpgradeManager::ResetUpgrades();
    StepSeconds(0.7f);
    EXPECT_EQ(Lit(*coins), 6);
    EXPECT_EQ(coins->levelLabel->text(), "+7") << "the amount without the temporary multiplier";
    EXPECT_FALSE(BuyShown(*coins));
    EXPECT_TRUE(BuyShown(*gems));
}

TEST_F(UpgradeRows, TheRowsOwnButtonSaysWhyAPurchaseFailed) {
    // The wallet is empty here, so the purchase must fail with a logged reason, and no purchase
    // event may be sent.
    coins->transactionItemView->purchaseButton()->Purchase();
    EXPECT_TRUE(Logged("not enough coins"));
    EXPECT_TRUE(Logged("coinsPerPickupLevel1"));
    EXPECT_EQ(UpgradeManager::LevelCoinsPerPickup, 0);
    EXPECT_TRUE(bought.empty());
}

TEST_F(UpgradeRows, AnUpgradeButtonBuysItsLevelAndAFailedPurchaseChangesNothing) {
    UpgradeButton& button = coins->sceneObject().AddComponent<UpgradeButton>();
    // Lets the newly added button start before it is given a key and clicked.
    StepFrames(1);
    button.SetTransactionKey("coinsPerPickupLevel1");
    button.OnClick();
    StepFrames(2);
    EXPECT_TRUE(Logged("not enough coins")) << "the error is logged";
    EXPECT_EQ(UpgradeManager::LevelCoinsPerPickup, 0);

    // Exactly the price of level 1. The same button is clicked again, so the earlier failure must
    // not have left it unusable.
    EconomyManager::AddBalance("coins", 100);
    button.OnClick();
    StepFrames(2);
    EXPECT_EQ(UpgradeManager::LevelCoinsPerPickup, 1);
    EXPECT_EQ(Coins(), 0);
}

}  // namespace
}  // namespace wl::test
