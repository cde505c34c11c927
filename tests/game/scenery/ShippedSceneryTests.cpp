// The scenery and the small behaviours as the shipped scenes place them: the
// day's pace and light from the tuning file, clouds left untinted, the
// development frame-rate readout, the menu title's swell, and a finger that
// lands on the run's interface never steering the boat.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputBackend.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/storage/Application.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameApp.h"
#include "game/player/Player.h"
#include "game/run/GameManager.h"
#include "game/scenery/Cloud.h"
#include "game/scenery/RandomAnimOffset.h"
#include "game/scenery/Sun.h"
#include "game/scenery/TextMaterialProps.h"
#include "game/scenes/Art.h"
#include "game/scenes/Tuning.h"
#include "game/ui/MainMenu.h"
#include "tests/support/HeadlessGame.h"

namespace wl {
namespace {

class ShippedScenery : public test::HeadlessGame {
protected:
    void OpenMenu() {
        Screen::SetResolution(1080, 1920);
        ASSERT_TRUE(RegisterGame({}).empty());
        StartGame({});
        ASSERT_TRUE(StepUntil([] { return MainMenu::ready; }));
    }
    void BeginRun() {
        OpenMenu();
        MainMenu* menu = FindObjectOfType<MainMenu>();
        ASSERT_NE(menu, nullptr);
        menu->OnClickStart();
        ASSERT_TRUE(StepUntil([] { return GameManager::Instance && GameManager::Instance->playing && Player::Instance; }));
    }
};

TEST_F(ShippedScenery, TheDayGoesAtTheTunedPaceAndTheSunsLightFollowsTheTunedCurve) {
    OpenMenu();
    ASSERT_NE(Sun::Instance, nullptr);
    const SceneryTuning& tuned = TuningFile::current.scenery;
    const float start = Sun::TimeOfDay;
    StepSeconds(120);
    // The shipped speed curve is 1 all day: the pace is the multiplier, in degrees a second out of 360.
    EXPECT_NEAR(Sun::TimeOfDay - start, 120 * tuned.sunSpeedMult / 360, 1e-3f);
    const Light* light = Sun::Instance->GetComponent<Light>();
    ASSERT_NE(light, nullptr);
    EXPECT_NEAR(light->intensity, tuned.sunBrightness.Evaluate(Sun::TimeOfDay), 1e-3f);
    const Color c = tuned.sunColor.Evaluate(Sun::TimeOfDay);
    EXPECT_NEAR(light->color.g, c.g, 1e-3f);
    EXPECT_NEAR(light->color.b, c.b, 1e-3f);
}

TEST_F(ShippedScenery, TheCloudsAreNeverTintedInThisGame) {
    OpenMenu();
    const std::vector<Cloud*> clouds = FindObjectsOfType<Cloud>();
    ASSERT_FALSE(clouds.empty());
    Sun::Instance->currentDayPercent = 0.05f;  // dawn, inside the clouds' sunrise window
    StepSeconds(5);
    for (Cloud* c : clouds) {
        const auto* r = c->GetComponent<MeshRenderer>();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->sharedMaterial(), Art::CloudMaterial()) << "still the shared cloud material";
        EXPECT_FALSE(r->sharedMaterial()->HasProperty(Cloud::COLOR_PROPERTY));
    }
}

// Grey clouds would pass for the grey rocks: even a cloud's face turned
// from the sun (lit by the sky alone, plus its glow) is light and bluish,
// where a rock's is dark and neutral.
TEST_F(ShippedScenery, ACloudsShadedSideStaysLightAndCoolApartFromTheRocks) {
    OpenMenu();
    const std::vector<Cloud*> clouds = FindObjectsOfType<Cloud>();
    ASSERT_FALSE(clouds.empty());
    const Color ambient = RenderSettings::ambientLight;
    const Color rock = TuningFile::current.scenery.rock * ambient;
    for (Cloud* c : clouds) {
        const auto* r = c->GetComponent<MeshRenderer>();
        ASSERT_TRUE(r && r->mesh && r->sharedMaterial());
        const Color glow = r->sharedMaterial()->GetColor("_EmissionColor");
        for (const Color& v : r->mesh->colors()) {
            const Color shade = v * ambient + glow;
            ASSERT_GT(shade.grayscale(), rock.grayscale() + 0.35f);
            ASSERT_GT(shade.b - shade.r, rock.b - rock.r + 0.1f) << "bluer than a rock's shade";
        }
    }
}

class FrameRateReadout : public ShippedScenery, public ::testing::WithParamInterface<bool> {};

TEST_P(FrameRateReadout, ShowsOverTheMenuInDevelopmentBuildsOnly) {
    const bool dev = GetParam();
    Application::isDevelopmentBuild = dev;
    OpenMenu();
    StepSeconds(1);
    SceneObject* readout = SceneObject::Find("FPS");
    if (!dev) {
        EXPECT_EQ(readout, nullptr) << "a player's build has no readout";
        return;
    }
    ASSERT_NE(readout, nullptr);
    ASSERT_TRUE(readout->activeInHierarchy());
    const auto* text = readout->GetComponent<Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "60 fps") << "the headless clock steps 60 frames a second";
}

INSTANTIATE_TEST_SUITE_P(Builds, FrameRateReadout, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Development" : "Player"; });

TEST_F(ShippedScenery, TheMenuTitleSwellsWhileTheMenuWaits) {
    OpenMenu();
    SceneObject* titleObj = SceneObject::Find("Title");
    ASSERT_NE(titleObj, nullptr);
    ASSERT_NE(titleObj->GetComponent<TextMaterialProps>(), nullptr);
    const auto* title = titleObj->GetComponent<Text>();
    float least = 1, most = -1;
    for (int i = 0; i < 6 * 60; ++i) {
        StepFrames(1);
        least = std::min(least, title->faceDilation());
        most = std::max(most, title->faceDilation());
    }
    EXPECT_LT(least, 0.03f);
    EXPECT_GT(most, 0.1f) << "the idle sway fills the letters out";
}

TEST_F(ShippedScenery, TheMenuButtonsIconsBobOutOfStep) {
    OpenMenu();
    std::vector<Transform*> icons;
    for (RandomAnimOffset* r : FindObjectsOfType<RandomAnimOffset>()) {
        ASSERT_TRUE(r->anim) << r->sceneObject().name;
        EXPECT_EQ(r->anim->controller(), r->GetComponent<Animator>()->controller());
        icons.push_back(&r->transform());
    }
    ASSERT_GE(icons.size(), 7u) << "one on every main menu button's icon";
    float widestSpread = 0;
    for (int i = 0; i < 3 * 60; ++i) {
        StepFrames(1);
        float least = 2, most = 0;
        for (Transform* t : icons) {
            least = std::min(least, t->localScale().x);
            most = std::max(most, t->localScale().x);
        }
        EXPECT_GE(least, 1 - 1e-4f);
        EXPECT_LE(most, 1.08f + 1e-4f);
        widestSpread = std::max(widestSpread, most - least);
    }
    EXPECT_GT(widestSpread, 0.04f) << "the icons bob, each at its own point of the bob";
}

// A phone's finger or a desktop's left mouse button.
class PressOnTheInterface : public ShippedScenery, public ::testing::WithParamInterface<bool> {
protected:
    bool touch() const { return GetParam(); }
    void Down(Vector2 at) {
        if (touch()) return InputBackend::TouchBegan(++finger_, at);
        InputBackend::SetMousePosition(at);
        InputBackend::MouseButton(0, true);
    }
    void Move(Vector2 at) {
        if (touch()) return InputBackend::TouchMoved(finger_, at);
        InputBackend::SetMousePosition(at);
    }
    void Up(Vector2 at) {
        if (touch()) return InputBackend::TouchEnded(finger_, at);
        InputBackend::SetMousePosition(at);
        InputBackend::MouseButton(0, false);
    }
    int finger_ = 0;
};

TEST_P(PressOnTheInterface, NeverSteersTheBoatEvenWhenItSlidesOntoTheWater) {
    Application::isMobilePlatform = touch();
    BeginRun();
    StepSeconds(1);
    SceneObject* back = SceneObject::FindWithTag("BackToMenuButton");
    ASSERT_NE(back, nullptr);
    const Vector2 onButton = RectTransform::Of(*back).position();
    const Vector2 water{900, 700};
    Player& boat = *Player::Instance;
    const float target = boat.followTarget->position().x;
    const float boatX = boat.transform().position().x;
    const float rushing = GameManager::gameSpeed;

    Down(onButton);
    StepFrames(5);
    Move(water);  // off the button, onto the water
    StepSeconds(1);
    EXPECT_EQ(boat.followTarget->position().x, target) << "the steering target did not move";
    EXPECT_NEAR(boat.transform().position().x, boatX, 0.5f);
    EXPECT_FLOAT_EQ(GameManager::gameSpeed, rushing) << "nor did the press slow the game";
    Up(water);  // let go away from the button: no click
    StepFrames(2);
    ASSERT_TRUE(GameManager::Instance->playing);
    const float released = GameManager::gameSpeed;

    Down(water);  // a press that lands on the water steers
    StepSeconds(1);
    EXPECT_GT(boat.followTarget->position().x, target + 1);
    EXPECT_LT(GameManager::gameSpeed, released);
    Up(water);
}

INSTANTIATE_TEST_SUITE_P(Pointers, PressOnTheInterface, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Finger" : "Mouse"; });

}  // namespace
}  // namespace wl
