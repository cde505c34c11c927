#pragma once
// The after-run offer to get the run's coins once more for a video: a panel
// that drops into view on the game-over screen with the coins counting up,
// and its watch-video button. It starts hidden, hideYPos above its place.
#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace wl {

class Button;
class CurrencyText;
class RectTransform;

class DoubleCoinsReward : public Component {
public:
    static constexpr float COUNT_SECONDS = 1;
    static constexpr float COUNT_DELAY = 1.8f;

    static inline DoubleCoinsReward* Instance = nullptr;

    bool shown = false;
    float hideYPos = 300;
    float animTime = 1;
    float animDelay = 1;
    Ref<RectTransform> rt;
    Ref<CurrencyText> text;
    Ref<Button> button;

    void OnCreate() override;
    void OnDestroy() override;
    void Show();
    void Hide();
    void OnClick();

    WL_STATICS_RESET(DoubleCoinsReward);

private:
    Tween slide_;
};

}  // namespace wl
