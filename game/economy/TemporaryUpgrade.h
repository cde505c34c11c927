#pragma once
// The upgrade bar's offer of a temporary upgrade ("×2 coins" per pickup for
// five minutes) for a rewarded video. Idle it shows a dimmed icon and a
// bouncing video hint; once the upgrade begins it shows the time left, a
// draining fill and a gentle pulse, and goes idle again when the time is up.
// The countdown lives in the UpgradeManager, so a widget made while an
// upgrade runs picks up the time left.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/economy/UpgradeManager.h"

namespace wl {

class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Text;

enum class TempUpgradeType { CoinsMultiplier = 0 };

class TemporaryUpgrade : public Component {
public:
    static constexpr float IDLE_ICON_ALPHA = 0.65f;
    // What the coins multiplier gives, on its label.
    static constexpr const char* COINS_CAPTION = "\u00d72 coins";

    TempUpgradeType type = TempUpgradeType::CoinsMultiplier;
    Ref<Text> timeLabel;
    // Shown by scaling its width from 0 to 1.
    Ref<RectTransform> timePanel;
    Ref<Text> upgradeLabel;
    // Fill = time left / total time.
    Ref<Image> percentImage;
    Ref<CanvasGroup> iconGroup;
    bool doVideoAnim = false;
    Ref<RectTransform> videoRT;

    UpgradeManager::Getter field = nullptr;
    float totalTime = 0;
    bool isActive = false;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    // The offer button's handler: the button waits until the video's outcome enables it again.
    void OnClick(Button& button);
    void OnUpdateTempUpgrades(UpgradeManager::Getter getter, UpgradeManager::Setter setter, float boost, float time);

    void ActiveUI();
    void InactiveUI();
    // Slide out of the bar (which then closes the gap) and back in.
    void Hide();
    void Show();
    void DoVideoAnimOpen();
    void DoVideoAnimClose();
    // "MM:SS" and the fill.
    void UpdateUI(float timeLeft);

    // `total` below 0 means the time left is the total.
    Routine CountDown(float timeLeft, float total);

private:
    void StartCountDown(float timeLeft, float total);
    RoutineHandle countDown_;
};

}  // namespace wl
