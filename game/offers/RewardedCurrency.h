#pragma once
// A store button that offers a fixed amount of coins or gems for a video.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace wl {

class Text;

enum class RewardedCurrencyType { Coins = 0, Gems = 1 };

class RewardedCurrency : public Component {
public:
    RewardedCurrencyType type = RewardedCurrencyType::Coins;
    Ref<Text> amtText;

    void OnStart() override;
    void OnClick();
};

}  // namespace wl
