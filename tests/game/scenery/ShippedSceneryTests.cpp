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
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/storage/Application.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameApp.h"
#include "game/player/Player.h"
#include "game/run/GameManager.h"
#include "game/hazards/Pickup.h"
#include "game/scenery/Cloud.h"
#include "game/scenery/Float.h"
#include "game/scenery/RandomAnimOffset.h"
#include "game/scenery/Sun.h"
#include "game/scenery/TextMaterialProps.h"
#include "game/scenery/WorldCanvas.h"
#include "game/scenes/Art.h"
#include "game/scenes/Tuning.h"
#include "game/ui/MainMenu.h"
#include "tests/support/HeadlessGame.h"

namespace wl {
namespace {

// Shared start-up for the tests below, which run the whole game headless. The helpers return void
// because gtest's ASSERT macros need it, and a failed ASSERT leaves just the helper it stands in.
class ShippedScenery : public test::HeadlessGame {
protected:
    // The resolution is set before the game starts, so the menu is built for the window under test
    // from its first frame. The default is a portrait phone screen. The wait on MainMenu::ready
    // matters because tests look up menu objects straight afterwards.
    void OpenMenu(int width = 1080, int height = 1920) {
        Screen::SetResolution(width, height);
        ASSERT_TRUE(RegisterGame({}).empty());
        StartGame({});
        ASSERT_TRUE(StepUntil([] { return MainMenu::ready; }));
    }
    void BeginRun() {
        OpenMenu();
        BeginRunOnTheOpenMenu();
    }
    // Kept apart from BeginRun so that a test can first open the menu at its own window size, or
    // work on the menu scene, and then start the run from there.
    void BeginRunOnTheOpenMenu() {
        MainMenu* menu = FindObjectOfType<MainMenu>();
        ASSERT_NE(menu, nullptr);
        menu->OnClickStart();
        // The null check on GameManager::Instance comes first, as the condition is also evaluated
        // in frames where the manager does not exist yet. Player::Instance is part of it because
        // the tests dereference the boat right after this returns.
        ASSERT_TRUE(StepUntil([] { return GameManager::Instance && GameManager::Instance->playing && Player::Instance; }));
    }
};

TEST_F(ShippedScenery, TheDayGoesAtTheTunedPaceAndTheSunsLightFollowsTheTunedCurve) {
    OpenMenu();
    ASSERT_NE(Sun::Instance, nullptr);
    const SceneryTuning& tuned = TuningFile::current.scenery;
    const float start = Sun::TimeOfDay;
    // Two minutes make the movement large against the 1e-3 tolerance. With a multiplier of 1.5 the
    // expected change is 120 * 1.5 / 360 = 0.5 of a day. The plain difference holds as long as the
    // time of day does not start over in between.
    StepSeconds(120);
    // The shipped speed curve is 1 all day: the pace is the multiplier, in degrees a second out of 360.
    EXPECT_NEAR(Sun::TimeOfDay - start, 120 * tuned.sunSpeedMult / 360, 1e-3f);
    const Light* light = Sun::Instance->GetComponent<Light>();
    ASSERT_NE(light, nullptr);
    // Both curves are evaluated at the time of day after the wait, the same moment the light was
    // last set for, so the check holds wherever in the day the game starts.
    EXPECT_NEAR(light->intensity, tuned.sunBrightness.Evaluate(Sun::TimeOfDay), 1e-3f);
    const Color c = tuned.sunColor.Evaluate(Sun::TimeOfDay);
    EXPECT_NEAR(light->color.g, c.g, 1e-3f);
    EXPECT_NEAR(light->color.b, c.b, 1e-3f);
}

TEST_F(ShippedScenery, TheCloudsAreNeverTintedInThisGame) {
    OpenMenu();
    const std::vector<Cloud*> clouds = FindObjectsOfType<Cloud>();
    ASSERT_FALSE(clouds.empty());
    // The day is moved first and then given five seconds of frames, so the clouds update
    // repeatedly at an hour when a tint would show.
    Sun::Instance->currentDayPercent = 0.05f;  // dawn, inside the clouds' sunrise window
    StepSeconds(5);
    for (Cloud* c : clouds) {
        const auto* r = c->GetComponent<MeshRenderer>();
        ASSERT_NE(r, nullptr);
        // This compares pointers, not colours: a cloud that had been given a material of its own
        // would fail here even if it looked the same.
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
    // Colour times ambient is a face that gets no sunlight. The rock's is worked out once as the
    // yardstick, and the clouds' vertex colours get the same treatment below, plus their emission.
    const Color rock = TuningFile::current.scenery.rock * ambient;
    for (Cloud* c : clouds) {
        const auto* r = c->GetComponent<MeshRenderer>();
        ASSERT_TRUE(r && r->mesh && r->sharedMaterial());
        const Color glow = r->sharedMaterial()->GetColor("_EmissionColor");
        for (const Color& v : r->mesh->colors()) {
            const Color shade = v * ambient + glow;
            // The margins are absolute: if the rock's shade had a grayscale of 0.2, each cloud
            // vertex would have to come out above 0.55. ASSERT ends the test at the first vertex
            // that fails instead of printing a line for each one in the mesh.
            ASSERT_GT(shade.grayscale(), rock.grayscale() + 0.35f);
            ASSERT_GT(shade.b - shade.r, rock.b - rock.r + 0.1f) << "bluer than a rock's shade";
        }
    }
}

class FrameRateReadout : public ShippedScenery, public ::testing::WithParamInterface<bool> {};

TEST_P(FrameRateReadout, ShowsOverTheMenuInDevelopmentBuildsOnly) {
    const bool dev = GetParam();
    // Set before OpenMenu, so the flag already holds while the game starts and builds its scene.
    Application::isDevelopmentBuild = dev;
    OpenMenu();
    StepSeconds(1);
    SceneObject* readout = SceneObject::Find("FPS");
    if (!dev) {
        EXPECT_EQ(readout, nullptr) << "a player's build has no readout";
        // The player's build ends here, since the checks that follow dereference the readout.
        return;
    }
    ASSERT_NE(readout, nullptr);
    ASSERT_TRUE(readout->activeInHierarchy());
    const auto* text = readout->GetComponent<Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "60 fps") << "the headless clock steps 60 frames a second";
}

// Bool() runs the test with false and with true, and the lambda turns these into the name endings
// Player and Development.
INSTANTIATE_TEST_SUITE_P(Builds, FrameRateReadout, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Development" : "Player"; });

TEST_F(ShippedScenery, TheMenuTitleSwellsWhileTheMenuWaits) {
    OpenMenu();
    SceneObject* titleObj = SceneObject::Find("Title");
    ASSERT_NE(titleObj, nullptr);
    ASSERT_NE(titleObj->GetComponent<TextMaterialProps>(), nullptr);
    const auto* title = titleObj->GetComponent<Text>();
    // The start values are the wrong way round on purpose: the first sample between -1 and 1
    // replaces both, and from then on they hold the real extremes.
    float least = 1, most = -1;
    for (int i = 0; i < 6 * 60; ++i) {
        StepFrames(1);
        least = std::min(least, title->faceDilation());
        most = std::max(most, title->faceDilation());
    }
    // Both bounds together prove movement. A title with a fixed dilation would fail one or the
    // other, whatever its value.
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
    // The spread measured below means nothing without several icons, so a short list ends the test
    // here.
    ASSERT_GE(icons.size(), 7u) << "one on every main menu button's icon";
    float widestSpread = 0;
    for (int i = 0; i < 3 * 60; ++i) {
        StepFrames(1);
        // Reset in each frame, because the spread has to compare icons at the same moment.
        // Extremes kept over the whole run would differ even if the icons all moved together.
        float least = 2, most = 0;
        for (Transform* t : icons) {
            least = std::min(least, t->localScale().x);
            most = std::max(most, t->localScale().x);
        }
        EXPECT_GE(least, 1 - 1e-4f);
        EXPECT_LE(most, 1.08f + 1e-4f);
        // Icons in step would give a spread of 0 in every frame. The scale runs from 1 to 1.08, so
        // the 0.04 asked for below means that at some moment two icons are more than half the bob
        // apart.
        widestSpread = std::max(widestSpread, most - least);
    }
    EXPECT_GT(widestSpread, 0.04f) << "the icons bob, each at its own point of the bob";
}

// The clouds bob in and out of the water on a sine of the shipped amplitude
// and pace, the four over the portrait field each from a random point of
// its own, the side ones from fixed points.
TEST_F(ShippedScenery, TheCloudsBobOnASineEachFromItsOwnPoint) {
    OpenMenu();
    const std::vector<Float*> floats = FindObjectsOfType<Float>();
    // Twelve in all, of which four must have a random offset, as checked below. That leaves eight
    // with fixed ones.
    ASSERT_EQ(floats.size(), 12u);
    std::vector<float> randomPoints;
    for (Float* f : floats) {
        ASSERT_NE(f->GetComponent<Cloud>(), nullptr);
        if (f->randomizeOffset) {
            EXPECT_LE(std::abs(f->startOffset), 1.5f) << "1 times a random number from -1.5 to 1.5";
            randomPoints.push_back(f->startOffset);
        }
    }
    ASSERT_EQ(randomPoints.size(), 4u);
    // std::unique drops only equal neighbours, so the points are sorted first. It returns the end
    // of the range exactly when no two were the same.
    std::sort(randomPoints.begin(), randomPoints.end());
    EXPECT_EQ(std::unique(randomPoints.begin(), randomPoints.end()), randomPoints.end())
        << "the portrait clouds do not bob in step";

    constexpr float AMPLITUDE = 0.3f, RATE = 0.4f, PI = 3.14159265f;
    struct Sample {
        Vector3 at;
        float least = 1e9f, most = -1e9f;
    };
    std::vector<Sample> samples;
    for (Float* f : floats) samples.push_back({f->transform().position()});
    // A sine of 0.4 radians a second takes PI / 0.4 = 7.854 seconds for half a period. At 60 steps
    // a second that is 471.24, rounded to 471 frames, and the 0.01 tolerance below covers the
    // rounding.
    const int halfPeriod = static_cast<int>(std::lround(PI / RATE / step()));
    for (int frame = 0; frame < 2 * halfPeriod; ++frame) {
        // Tested before the frame's step, when exactly halfPeriod steps have passed since the
        // samples were taken. After StepFrames it would be one frame late.
        if (frame == halfPeriod)
            for (std::size_t i = 0; i < floats.size(); ++i) {
                const float z = floats[i]->transform().position().z, h = floats[i]->startHeight;
                // Half a period flips the sign of a sine, so a cloud that began 0.2 above its
                // startHeight must now be 0.2 below it. This works from any starting point and
                // needs no knowledge of the offset.
                EXPECT_NEAR(z - h, -(samples[i].at.z - h), 0.01f) << "half a period later, the other side";
            }
        StepFrames(1);
        for (std::size_t i = 0; i < floats.size(); ++i) {
            const Vector3 p = floats[i]->transform().position();
            // Exact equality is meant: the bob may touch z alone, and x and y must not pick up
            // even a rounding error.
            EXPECT_EQ(p.x, samples[i].at.x);
            EXPECT_EQ(p.y, samples[i].at.y);
            samples[i].least = std::min(samples[i].least, p.z - floats[i]->startHeight);
            samples[i].most = std::max(samples[i].most, p.z - floats[i]->startHeight);
        }
    }
    // The loop covers a full period, so each cloud has passed its top and its bottom wherever it
    // began. The phase moves by about 0.0067 radians a frame, so the frame nearest a peak misses
    // it by far less than 0.002.
    for (const Sample& s : samples) {
        EXPECT_NEAR(s.least, -AMPLITUDE, 0.002f);
        EXPECT_NEAR(s.most, AMPLITUDE, 0.002f);
    }
}

// The floating pickup texts' canvas: one only, as wide as the view at its
// height whatever the window's shape, and forgotten by the pickups when it goes.
class WorldCanvasOfTheRun : public ShippedScenery, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(WorldCanvasOfTheRun, IsTheOnlyOneAndAsWideAsTheViewAtItsHeight) {
    const auto [width, height] = GetParam();
    OpenMenu(width, height);
    WorldCanvas* canvas = WorldCanvas::Instance;
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(FindObjectsOfType<WorldCanvas>().size(), 1u);
    const auto& rect = RectTransform::Of(canvas->sceneObject()).rect();
    ASSERT_NE(Camera::main(), nullptr);
    // Checked against the camera's aspect and then against the window's own ratio, so a wrong
    // aspect cannot hide behind a canvas that follows it. At 1080 by 1920 the ratio is 0.5625, so
    // a height of 10 needs a width of 5.625.
    EXPECT_NEAR(rect.width, rect.height * Camera::main()->aspect(), 0.01f);
    EXPECT_NEAR(rect.width, rect.height * static_cast<float>(width) / static_cast<float>(height), 0.01f);

    SceneObject& second = SceneObject::Create("Second World Canvas");
    second.AddComponent<WorldCanvas>();
    // One frame lets the newcomer notice the first canvas and be removed before the count is
    // taken.
    StepFrames(1);
    EXPECT_EQ(WorldCanvas::Instance, canvas) << "the first one stays";
    EXPECT_EQ(FindObjectsOfType<WorldCanvas>().size(), 1u) << "the second took itself away";

    BeginRunOnTheOpenMenu();
    ASSERT_TRUE(StepUntil([] { return PickupCoin::canvas.get() != nullptr; }, 60 * 60)) << "a pickup came";
    EXPECT_EQ(PickupCoin::canvas.get(), &canvas->transform()) << "the run's pickups float their texts there";
    // The pickups' reference was seen to be set just above, so finding it null after this shows it
    // was cleared. Destruction is given a frame to take effect.
    Destroy(canvas->sceneObject());
    StepFrames(1);
    EXPECT_EQ(WorldCanvas::Instance, nullptr);
    EXPECT_EQ(PickupCoin::canvas.get(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Windows, WorldCanvasOfTheRun,
                         ::testing::Values(std::pair{1080, 1920}, std::pair{1920, 1080}),
                         [](const auto& info) { return info.param.first < info.param.second ? "Portrait" : "Landscape"; });

// A phone's finger or a desktop's left mouse button.
class PressOnTheInterface : public ShippedScenery, public ::testing::WithParamInterface<bool> {
protected:
    bool touch() const { return GetParam(); }
    // A touch gets a new finger number at each press, 1 and then 2 in this test, while Move and Up
    // reuse the current one. For the mouse the position is set before the button, so that the
    // press lands at the given point and not where the pointer was.
    void Down(Vector2 at) {
        if (touch()) return InputBackend::TouchBegan(++finger_, at);
        InputBackend::SetMousePosition(at);
        InputBackend::MouseButton(0, true);
    }
    void Move(Vector2 at) {
        if (touch()) return InputBackend::TouchMoved(finger_, at);
        InputBackend::SetMousePosition(at);
    }
    // The mouse is moved before its button is let go, so the release happens at the given point,
    // as it does for a finger.
    void Up(Vector2 at) {
        if (touch()) return InputBackend::TouchEnded(finger_, at);
        InputBackend::SetMousePosition(at);
        InputBackend::MouseButton(0, false);
    }
    int finger_ = 0;
};

TEST_P(PressOnTheInterface, NeverSteersTheBoatEvenWhenItSlidesOntoTheWater) {
    // Set before the run begins, so the game is on the matching kind of platform from its start.
    Application::isMobilePlatform = touch();
    BeginRun();
    StepSeconds(1);
    SceneObject* back = SceneObject::FindWithTag("BackToMenuButton");
    ASSERT_NE(back, nullptr);
    const Vector2 onButton = RectTransform::Of(*back).position();
    // The window is 1080 wide, so x = 900 lies well right of the middle. A press there that steers
    // has to move the target towards larger x, which the last part of the test relies on.
    const Vector2 water{900, 700};
    Player& boat = *Player::Instance;
    const float target = boat.followTarget->position().x;
    const float boatX = boat.transform().position().x;
    const float rushing = GameManager::gameSpeed;

    Down(onButton);
    StepFrames(5);
    Move(water);  // off the button, onto the water
    StepSeconds(1);
    // The target must be exactly where it was, while the boat itself is allowed half a unit of
    // drift.
    EXPECT_EQ(boat.followTarget->position().x, target) << "the steering target did not move";
    EXPECT_NEAR(boat.transform().position().x, boatX, 0.5f);
    EXPECT_FLOAT_EQ(GameManager::gameSpeed, rushing) << "nor did the press slow the game";
    Up(water);  // let go away from the button: no click
    StepFrames(2);
    // Had the release counted as a click on the back button, the run would have been left.
    ASSERT_TRUE(GameManager::Instance->playing);
    const float released = GameManager::gameSpeed;

    // The counterpart to the first half: the same point does steer when the press begins there, so
    // the target stood still earlier because of where that press started.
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
