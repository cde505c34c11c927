// The day cycle and the clouds: how fast the day goes and what sets its pace,
// the sun's turn about the world's x axis and its snap back at the end of the
// day, its light following the curves, one sun at a time, and the clouds'
// sunrise and sunset tint, which stays off unless switched on.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/meshes/ProceduralMeshes.h"
#include "game/scenery/Cloud.h"
#include "game/scenery/Sun.h"
#include "tests/support/HeadlessGame.h"

namespace wl {
namespace {

// Puts suns and clouds on bare objects, steps the headless clock and compares the outcome with
// figures worked out by hand. A living sun advances its currentDayPercent and publishes it as the
// static Sun::TimeOfDay, which the clouds read. The cloud tests have no sun, so they write that
// static themselves and it stays where they put it. The tint switch is static too, and the last
// test counts on finding it off.
class DayCycle : public test::HeadlessGame {
protected:
    // Speed and curve are assigned after AddComponent but before any frame is stepped, so a test
    // must step one before it reads the sun's values. The tilted starting angles matter to the
    // rotation test: from an unturned start, a turn about the world's x axis and one about the
    // sun's own would look the same.
    Sun& MakeSun(float speedMult, AnimationCurve speedCurve) {
        SceneObject& o = SceneObject::Create("Sun");
        o.transform().SetEulerAngles({50, -30, 0});
        o.AddComponent<Light>();
        Sun& sun = o.AddComponent<Sun>();
        sun.speedMult = speedMult;
        sun.rotationSpeedCurve = std::move(speedCurve);
        return sun;
    }
};

// The expected rate is speedMult times the curve's value, divided by 360. With 0.5 and a curve of
// 3 that is 1.5 degrees a second, so 60 s move the day by 90 / 360 = 0.25.
TEST_F(DayCycle, TheDayAdvancesBySpeedMultTimesTheSpeedCurveDegreesASecondOutOf360) {
    struct Case {
        float speedMult;
        AnimationCurve curve;
        float perSecond;
    };
    // The shipped pace first: half a degree a second, a 720 s day.
    const Case cases[] = {
        {0.5f, AnimationCurve::Constant(0, 1, 1), 1.0f / 720},
        {2.0f, AnimationCurve::Constant(0, 1, 1), 2.0f / 360},
        {0.5f, AnimationCurve::Constant(0, 1, 3), 1.5f / 360},
        {0.5f, AnimationCurve{}, 1.0f / 720},  // no curve: the speed factor is 1
    };
    for (const Case& c : cases) {
        Sun& sun = MakeSun(c.speedMult, c.curve);
        // Lets the new sun start, so that the measured minute begins from a time it has published
        // itself.
        StepFrames(1);
        const float start = Sun::TimeOfDay;
        StepSeconds(60);
        EXPECT_NEAR(Sun::TimeOfDay - start, 60 * c.perSecond, 1e-4f) << "speedMult " << c.speedMult;
        EXPECT_FLOAT_EQ(Sun::TimeOfDay, sun.currentDayPercent) << "the published time of day is the sun's";
        // The old sun has to be gone before the next case makes its own, because a second sun
        // removes itself. The extra frame lets the destruction take effect.
        engine().Destroy(sun.sceneObject());
        StepFrames(1);
    }
}

TEST_F(DayCycle, TheSunTurnsAboutTheWorldXAxisAndSnapsBackWhenTheDayEnds) {
    Sun& sun = MakeSun(0.5f, AnimationCurve::Constant(0, 1, 1));
    const Quaternion start = sun.transform().rotation();
    StepFrames(1);
    // One frame has already turned the sun. Dividing the degrees covered by 0.5 degrees a second
    // gives that time back, about 1/60 s, so the total below comes to roughly 50.008 degrees.
    const float before = sun.currentDayPercent * 360 / 0.5f;  // seconds already turned
    StepSeconds(100);
    const float turned = 0.5f * (before + 100);
    // The turn stands to the left of the starting rotation, which makes it a turn about the
    // world's axis. On the right it would go about the sun's own tilted one.
    const Quaternion expected = Quaternion::AngleAxis(turned, {1, 0, 0}) * start;
    EXPECT_LT(Quaternion::Angle(sun.transform().rotation(), expected), 0.05f) << "turned " << turned << " degrees";

    // A frame adds 0.5 / 360 / 60, about 0.000023, far more than the 0.000001 left, so the next
    // step must end the day. The time is then exactly 0: the overshoot is dropped, not carried
    // into the new day.
    sun.currentDayPercent = 1 - 1e-6f;  // the last moment of the day
    StepFrames(1);
    EXPECT_EQ(Sun::TimeOfDay, 0);
    EXPECT_LT(Quaternion::Angle(sun.transform().rotation(), start), 1e-3f) << "back to where the day began";
    StepFrames(1);
    EXPECT_GT(Sun::TimeOfDay, 0) << "and a new day begins";
}

TEST_F(DayCycle, TheLightsBrightnessAndColourFollowTheTimeOfDay) {
    Sun& sun = MakeSun(0.5f, AnimationCurve::Constant(0, 1, 1));
    sun.brightnessCurve = AnimationCurve::Linear(0, 0.2f, 1, 1.2f);
    const GradientColorKey keys[] = {{Color(1, 0, 0, 1), 0}, {Color(0, 0, 1, 1), 1}};
    sun.color.SetKeys(keys, {});
    auto* light = sun.GetComponent<Light>();
    StepFrames(1);
    // A quarter through the day the line from 0.2 to 1.2 gives 0.2 + 0.25 = 0.45, and the red to
    // blue gradient gives 0.75 red and 0.25 blue.
    sun.currentDayPercent = 0.25f;
    StepFrames(1);  // the light is set from the time of day at the frame's start
    EXPECT_NEAR(light->intensity, 0.45f, 1e-4f);
    EXPECT_NEAR(light->color.r, 0.75f, 1e-4f);
    EXPECT_NEAR(light->color.b, 0.25f, 1e-4f);
}

TEST_F(DayCycle, ASecondSunRemovesItselfAndTheFirstKeepsTheDay) {
    Sun& first = MakeSun(0.5f, AnimationCurve::Constant(0, 1, 1));
    SceneObject& other = SceneObject::Create("Second Sun");
    // At this speed ten seconds would cover 1000 degrees, nearly three days, so any influence of
    // the second sun would show against the expected 0.0139.
    other.AddComponent<Sun>().speedMult = 100;
    StepFrames(1);
    EXPECT_EQ(Sun::Instance, &first);
    EXPECT_EQ(other.GetComponent<Sun>(), nullptr) << "the component goes, its object stays";
    EXPECT_TRUE(Ref<SceneObject>(&other));
    StepSeconds(10);
    EXPECT_NEAR(Sun::TimeOfDay, 10.0f / 720, 1e-3f) << "only the first sun moves the day";
}

// The position is the distance from the window's start over its length: (0.15 - 0.1) / 0.2 = 0.25.
// A window of one instant has length 0, where that division has no usable result, yet its position
// must be 0.
TEST(CloudWindow, PositionWithinASunriseOrSunsetWindow) {
    struct Case {
        float timeOfDay;
        Vector2 range;
        std::optional<float> position;
    };
    const Case cases[] = {
        {0.10f, {0.1f, 0.3f}, 0.0f},  // both ends belong to the window
        {0.30f, {0.1f, 0.3f}, 1.0f},
        {0.15f, {0.1f, 0.3f}, 0.25f},
        {0.09f, {0.1f, 0.3f}, std::nullopt},
        {0.31f, {0.1f, 0.3f}, std::nullopt},
        {0.50f, {0.5f, 0.5f}, 0.0f},  // a window of one instant
    };
    for (const Case& c : cases) {
        const std::optional<float> got = Cloud::WindowPosition(c.timeOfDay, c.range);
        // Must be an ASSERT: past it, a value in one optional means a value in the other, so both
        // can be dereferenced.
        ASSERT_EQ(got.has_value(), c.position.has_value()) << "time " << c.timeOfDay;
        if (got) {
            EXPECT_NEAR(*got, *c.position, 1e-5f) << "time " << c.timeOfDay;
        }
    }
}

class Clouds : public test::HeadlessGame {
protected:
    // The gradient runs from black to white, so the red of a finished tint is the window position
    // itself. The windows overlap from 0.2 to 0.3, which lets a test see which one wins.
    Cloud& MakeCloud(bool update, std::shared_ptr<Material> material) {
        SceneObject& o = SceneObject::Create("Cloud");
        auto& r = o.AddComponent<MeshRenderer>();
        r.mesh = ProceduralMeshes::Quad();
        r.SetSharedMaterial(std::move(material));
        Cloud& c = o.AddComponent<Cloud>();
        const GradientColorKey keys[] = {{Color(0, 0, 0, 1), 0}, {Color(1, 1, 1, 1), 1}};
        c.colorGradient.SetKeys(keys, {});
        c.sunriseRange = {0.1f, 0.3f};
        c.sunsetRange = {0.2f, 0.6f};
        c.update = update;
        c.updateInterval = 2;
        return c;
    }
    static Color Tint(Cloud& c) { return c.GetComponent<MeshRenderer>()->material().GetColor(Cloud::COLOR_PROPERTY); }
};

// At 0.25 the sunrise position is 0.15 / 0.2 = 0.75 and the sunset one 0.05 / 0.4 = 0.125. The
// looks fall about two seconds apart, each followed by a one second fade, and the steps below are
// sized around that.
TEST_F(Clouds, SwitchedOnTheyFadeToTheWindowsColourOverASecondAndBackOutsideIt) {
    Cloud::COLOR_CHANGE_ENABLED = true;
    auto material = std::make_shared<Material>("Standard");
    material->SetColor(Cloud::COLOR_PROPERTY, Color(0.2f, 0.4f, 0.6f, 1));
    Sun::TimeOfDay = 0.25f;  // in both windows: the sunrise one counts, three quarters through
    Cloud& cloud = MakeCloud(true, material);
    StepSeconds(0.5f);
    const Color halfway = Tint(cloud);
    EXPECT_GT(halfway.r, 0.3f);
    EXPECT_LT(halfway.r, 0.7f) << "half a second into a one second fade";
    Sun::TimeOfDay = 0.4f;  // sunset only, half way through
    StepSeconds(0.6f);
    EXPECT_NEAR(Tint(cloud).r, 0.75f, 1e-3f) << "the sunrise window's position, not the sunset one's (0.125)";
    EXPECT_FLOAT_EQ(cloud.t, 0.25f) << "not looked again before the interval is up";
    // Brings the clock to 2.1 s, just past the second look. The sunset position is now 0.2 / 0.4 =
    // 0.5, which the next second fades to.
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(cloud.t, 0.4f) << "looked again one interval after the first look";
    StepSeconds(1.0f);
    EXPECT_NEAR(Tint(cloud).r, 0.5f, 1e-3f);
    Sun::TimeOfDay = 0.8f;  // outside both: back to its own colour
    StepSeconds(2.0f);
    EXPECT_NEAR(Tint(cloud).r, 0.2f, 1e-3f);
    // Blue is checked as well because the gradient holds only greys: red 0.2 with blue 0.6 can
    // only be the material's own colour.
    EXPECT_NEAR(Tint(cloud).b, 0.6f, 1e-3f);
}

TEST_F(Clouds, WithoutARecheckTheyKeepTheirFirstColourAndAnUntintedMaterialComesBackWhite) {
    Cloud::COLOR_CHANGE_ENABLED = true;
    Sun::TimeOfDay = 0.9f;  // outside both windows
    Cloud& still = MakeCloud(false, std::make_shared<Material>("Standard"));
    StepSeconds(1.1f);
    EXPECT_EQ(Tint(still), Color::white()) << "a material without a tint is white, not clear";
    Sun::TimeOfDay = 0.2f;
    // Long enough for two intervals. A recheck at 0.2 would find the middle of the sunrise window
    // and turn the cloud grey.
    StepSeconds(5);
    EXPECT_EQ(Tint(still), Color::white()) << "no recheck without update";
}

TEST_F(Clouds, SwitchedOffTheirMaterialIsNeverTouched) {
    auto material = std::make_shared<Material>("Standard");
    // Inside both windows and with update on, so only the switch keeps the tint away.
    Sun::TimeOfDay = 0.2f;
    Cloud& cloud = MakeCloud(true, material);
    StepSeconds(5);
    auto* r = cloud.GetComponent<MeshRenderer>();
    EXPECT_EQ(r->sharedMaterial(), material) << "no material of its own was made";
    EXPECT_FALSE(material->HasProperty(Cloud::COLOR_PROPERTY));
}

}  // namespace
}  // namespace wl
