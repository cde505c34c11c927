/*
 * Checks the widget that offers a temporary upgrade and shows its countdown. The remaining time
 * lives in UpgradeManager's static map, and the widget mirrors it in its label, fill, icon and
 * button. The tests cover a widget built while an upgrade is running, an upgrade begun while the
 * widget is idle, and a tap on the offer.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/TemporaryUpgrade.h"
#include "game/economy/UpgradeManager.h"
#include "tests/support/HeadlessGame.h"

namespace wl::test {
namespace {

class TempOffer : public HeadlessGame {
protected:
    // The manager is made before a widget exists, because it runs the countdown that the widget
    // shows.
    TempOffer() { SceneObject::Create("Upgrades").AddComponent<UpgradeManager>(); }

    TemporaryUpgrade& Make(bool videoAnim) {
        engine().BeginConstruction();
        Canvas& canvas = Canvas::Create("Canvas");
        RectTransform& root = RectTransform::Create("Offer", &canvas.rectTransform());
        auto part = [&root](const char* name) -> RectTransform& { return RectTransform::Create(name, &root); };
        button = &part("Button").sceneObject().AddComponent<Button>();
        // The button is the one part not assigned to the widget below. It is created first and
        // under the same root, yet the tests expect the widget to enable and disable it.
        TemporaryUpgrade& w = root.sceneObject().AddComponent<TemporaryUpgrade>();
        RectTransform& panel = part("Time Panel");
        w.timePanel = &panel;
        w.timeLabel = &RectTransform::Create("Time", &panel).sceneObject().AddComponent<Text>();
        w.upgradeLabel = &part("Label").sceneObject().AddComponent<Text>();
        w.percentImage = &part("Fill").sceneObject().AddComponent<Image>();
        w.iconGroup = &part("Icon").sceneObject().AddComponent<CanvasGroup>();
        w.videoRT = &part("Video");
        w.doVideoAnim = videoAnim;
        engine().EndConstruction();
        return w;
    }
    Button* button = nullptr;
};

TEST_F(TempOffer, AWidgetMadeDuringAnUpgradeResumesItsCountdown) {
    // The key is the multiplier's getter and the pair holds seconds left and full length. 200
    // seconds read as 03:20, since 3 * 60 + 20 = 200.
    UpgradeManager::upgradeTimeLeft[&UpgradeManager::GetCoinsPerPickupMultiplier] = {200, 300};
    TemporaryUpgrade& w = Make(false);
    StepFrames(1);
    EXPECT_TRUE(w.isActive);
    EXPECT_EQ(w.timeLabel->text(), "03:20");
    EXPECT_EQ(w.upgradeLabel->text(), "\u00d72 coins");
    EXPECT_FALSE(button->interactable());
    // Slightly over a second, so that one whole-second tick has surely passed: 200 becomes 199,
    // shown as 03:19.
    StepSeconds(1.05f);
    EXPECT_EQ(w.timeLabel->text(), "03:19");
    EXPECT_NEAR(w.percentImage->fillAmount(), 200.0f / 300.0f, 0.01f);
    EXPECT_EQ(w.videoRT->anchoredPosition(), Vector2(0)) << "no video hint without doVideoAnim";
    StepSeconds(199.5f);
    EXPECT_FALSE(w.isActive);
    EXPECT_TRUE(button->interactable()) << "the offer comes back when the time is up";
    EXPECT_FLOAT_EQ(w.iconGroup->alpha(), TemporaryUpgrade::IDLE_ICON_ALPHA);
}

TEST_F(TempOffer, AnUpgradeBegunWhileIdleCountsDownToIdleOnTheLastSecond) {
    TemporaryUpgrade& w = Make(true);
    StepFrames(1);
    EXPECT_FALSE(w.isActive);
    StepSeconds(1.2f);
    EXPECT_EQ(w.videoRT->anchoredPosition(), Vector2(0)) << "the hint has moved in";
    UpgradeManager::BeginTemporary(&UpgradeManager::GetCoinsPerPickupMultiplier,
                                   &UpgradeManager::SetCoinsPerPickupMultiplier, 1, 1);
    // Checked before a frame is stepped, so the widget must learn of the start during the
    // BeginTemporary call itself.
    EXPECT_TRUE(w.isActive);
    StepFrames(1);
    EXPECT_EQ(w.timeLabel->text(), "00:01");
    StepSeconds(1.05f);
    EXPECT_FALSE(w.isActive);
    EXPECT_FLOAT_EQ(w.percentImage->fillAmount(), 0);
}

TEST_F(TempOffer, ATapDisablesTheOfferAndLeavesTheUpgradeToTheVideo) {
    TemporaryUpgrade& w = Make(false);
    StepFrames(1);
    // The tap takes the offer away but starts nothing: the multiplier stays at 1 and the widget
    // stays idle.
    w.OnClick(*button);
    EXPECT_FALSE(button->interactable());
    EXPECT_FALSE(w.isActive);
    EXPECT_FLOAT_EQ(UpgradeManager::CoinsPerPickupMultiplier, 1);
}

}  // namespace
}  // namespace wl::test
