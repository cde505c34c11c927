// Taps through the shipped scenes as soon as a control is drawn: the Start
// button takes a tap while the menu is still fading in, at a desktop's frame
// rate and at a slow phone's, and a first launch's consent answer is on the
// disk the moment "Save my choices" is tapped.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/input/InputBackend.h"
#include "engine/render/Screen.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/GameApp.h"
#include "game/run/GameManager.h"
#include "game/services/AppConsent.h"
#include "game/ui/MainMenu.h"
#include "kit/privacy/ConsentDialog.h"
#include "tests/support/HeadlessGame.h"

namespace wl {
namespace {

struct EarlyTap {
    const char* name;
    double frameStep;
    float after;  // seconds after the menu appears
};

class TapsInTheShippedGame : public test::HeadlessGame {
protected:
    void Start(double frameStep) {
        platform().clock().SetStep(frameStep);
        Screen::SetResolution(1080, 1920);
        GameOptions options;
        ASSERT_TRUE(RegisterGame(options).empty());
        StartGame(options);
    }
    void Tap(RectTransform& rt) {
        const auto corners = rt.GetCorners();
        const Vector2 middle = (corners[0] + corners[2]) * 0.5f;
        InputBackend::TouchBegan(0, middle);
        StepFrames(1);
        InputBackend::TouchEnded(0, middle);
        StepFrames(1);
    }
};

class StartTappedEarly : public TapsInTheShippedGame, public ::testing::WithParamInterface<EarlyTap> {};

TEST_P(StartTappedEarly, StartsARun) {
    const EarlyTap& c = GetParam();
    Start(c.frameStep);
    ASSERT_TRUE(StepUntil([] { return FindObjectOfType<MainMenu>() != nullptr; }, 600));
    StepSeconds(c.after);
    MainMenu* menu = FindObjectOfType<MainMenu>();
    ASSERT_TRUE(menu && menu->startButton);
    ASSERT_FALSE(MainMenu::ready) << "the tap is meant to land while the menu still comes in";
    Tap(menu->startButton->rectTransform());
    EXPECT_TRUE(menu->starting()) << "the tap on Start was lost";
    EXPECT_TRUE(StepUntil([] { return GameManager::Instance && GameManager::Instance->playing; }, 600));
}

INSTANTIATE_TEST_SUITE_P(Taps, StartTappedEarly,
                         ::testing::Values(EarlyTap{"Desktop_0_2s", 1.0 / 60, 0.2f},
                                           EarlyTap{"Phone_0_2s", 1.0 / 16, 0.2f},
                                           EarlyTap{"Phone_1s", 1.0 / 16, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TapsInTheShippedGame, AConsentAnswerIsStoredTheMomentItIsTapped) {
    Prefs::DeleteKey(AppConsent::StorageKey);
    Start(1.0 / 16);
    privacy::ConsentDialog* dialog = nullptr;
    ASSERT_TRUE(StepUntil([&] {
        dialog = privacy::ConsentDialog::open > 0 ? FindObjectOfType<privacy::ConsentDialog>() : nullptr;
        return dialog && dialog->confirmButton;
    }, 1200));
    Tap(dialog->confirmButton->rectTransform());
    // The page reloaded at once: the preferences come back from the disk alone.
    Prefs::Load();
    EXPECT_TRUE(Prefs::HasKey(AppConsent::StorageKey)) << "the answer would be asked for again";
}

}  // namespace
}  // namespace wl
