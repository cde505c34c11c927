#pragma once
// One row of the upgrades tab: a bar of level segments lit for the levels
// bought, "+" and the amount per pickup, and the store item widget offering
// the next level (its purchase button hidden once every level is bought).
// After any successful purchase the row has the levels recomputed, which
// refreshes every row.
#include "engine/base/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/economy/UpgradeManager.h"

namespace wl {

class Text;
class Transform;

namespace economy {
class StoreItem;
struct TransactionDefinition;
struct TransactionResult;
}  // namespace economy

class UpgradeUI : public Component {
public:
    static constexpr const char* SEGMENT_TAG = "UpgradeLevelUI";
    static constexpr float SEGMENT_FADE = 0.6f;

    UpgradeType upgradeType = UpgradeType::CoinsPerPickup;
    // Its direct children tagged SEGMENT_TAG are the segments, each with a canvas group.
    Ref<Transform> fullBar;
    Ref<Text> levelLabel;
    int level = 0;
    Ref<economy::StoreItem> transactionItemView;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    void UpdateWithNextUpgrade();
    void EmptyBars();
    void OnTransactionSucceeded(const economy::TransactionDefinition& transaction,
                                const economy::TransactionResult& result);

private:
    ScopedConnection succeeded_;
    ScopedConnection failed_;
};

}  // namespace wl
