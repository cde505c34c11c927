/*
 * Keeps one upgrade row in step with the levels held in UpgradeManager. While enabled, the row
 * listens for successful transactions across the whole economy and asks UpgradeManager to
 * recompute; the resulting OnUpdateUpgrades event leads to UpdateWithNextUpgrade, which redraws
 * the row and points its store item at the next level. Failures are heard only from the row's own
 * purchase button and go to StoreManager.
 */
#include "game/economy/UpgradeUI.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/economy/StoreManager.h"
#include "game/services/AnalyticsManager.h"
#include "kit/economy/Economy.h"
#include "kit/economy/PurchaseButton.h"
#include "kit/economy/StoreItem.h"

namespace wl {

void UpgradeUI::OnCreate() {
    // The bar starts dark because the level is not read until the first update.
    EmptyBars();
    transactionItemView = GetComponent<economy::StoreItem>();
}

// Uses the store item found in OnCreate. A row without one, or without a purchase button, still
// follows level changes but reports no failures.
void UpgradeUI::OnEnable() {
    succeeded_ = economy::Economy::onTransactionSucceeded.Connect(
        [this](const economy::TransactionDefinition& t, const economy::TransactionResult& r) {
            OnTransactionSucceeded(t, r);
        });
    // A press the wallet cannot pay for says why, as a press of UpgradeButton does.
    if (economy::PurchaseButton* buy = transactionItemView ? transactionItemView->purchaseButton() : nullptr)
        failed_ = buy->onPurchaseFailed.Connect([](const economy::TransactionDefinition& t, const std::string& error) {
            StoreManager::Refused("Upgrade " + t.key + " not bought: " + error, t, error);
        });
    UpgradeManager::OnUpdateUpgrades.Add(this, &UpgradeUI::UpdateWithNextUpgrade);
}

void UpgradeUI::OnDisable() {
    // Both connections are dropped here because OnEnable makes them anew each time, and the
    // success handler captures this row.
    succeeded_.Reset();
    failed_.Reset();
    UpgradeManager::OnUpdateUpgrades.Remove(this, &UpgradeUI::UpdateWithNextUpgrade);
}

// A coins row at level 2 lights its first two segments and offers "coinsPerPickupLevel3".
void UpgradeUI::UpdateWithNextUpgrade() {
    const bool coins = upgradeType == UpgradeType::CoinsPerPickup;
    level = coins ? UpgradeManager::LevelCoinsPerPickup : UpgradeManager::LevelGemsPerPickup;
    const std::string prefix = coins ? UpgradeManager::UPGRADE_NAME_PICKUP_COINS_TRANSACTION
                                     : UpgradeManager::UPGRADE_NAME_PICKUP_GEMS_TRANSACTION;
    const int maximum = coins ? UpgradeManager::NUM_PICKUP_COIN_UPGRADES : UpgradeManager::NUM_PICKUP_GEM_UPGRADES;
    // The amount without the temporary multiplier: the row shows what the level gives.
    const int amount = coins ? UpgradeManager::BaseCoinsPerPickup : UpgradeManager::GemsPerPickup;
    if (levelLabel) levelLabel->SetText("+" + std::to_string(amount));

    if (fullBar) {
        int i = 0;
        for (Transform* child : fullBar->children()) {
            // Untagged children are skipped without being counted, so decorations may sit among
            // the segments. A tagged child without a canvas group still takes up a level.
            if (child->sceneObject().tag != SEGMENT_TAG) continue;
            if (auto* group = child->sceneObject().GetComponent<CanvasGroup>()) {
                // A fade left from an earlier update would otherwise go on changing the alpha set
                // here.
                Tweens::Kill(group);
                if (i < level) UiTweens::Fade(*group, 1, SEGMENT_FADE);
                else group->SetAlpha(0);
            }
            ++i;
        }
    }

    if (!transactionItemView) return;
    // With a maximum of 6, level 5 still offers level 6. At level 6 no next transaction is set and
    // the button is hidden.
    if (maximum < level + 1) {
        if (economy::PurchaseButton* buy = transactionItemView->purchaseButton()) buy->sceneObject().SetActive(false);
    } else {
        transactionItemView->SetTransactionKey(prefix + std::to_string(level + 1));
    }
}

void UpgradeUI::EmptyBars() {
    if (!fullBar) return;
    for (Transform* child : fullBar->children())
        if (child->sceneObject().tag == SEGMENT_TAG)
            if (auto* group = child->sceneObject().GetComponent<CanvasGroup>()) group->SetAlpha(0);
}

void UpgradeUI::OnTransactionSucceeded(const economy::TransactionDefinition& transaction,
                                       const economy::TransactionResult&) {
    // The levels are recomputed from what is owned rather than raised by one, so a purchase
    // unrelated to this row does it no harm.
    UpgradeManager::ResetUpgrades();
    AnalyticsManager::LogDesign("buyUpgrade_" + transaction.key, 1);
}

}  // namespace wl
