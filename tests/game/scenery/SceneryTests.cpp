// The scenery's ripple pieces and the small interface behaviours: ripple
// sources hidden and brought back, the menu's ripple emitter following its
// element and calming at the menu's close, the quality re-check of a ripple
// emitter, the text material values and the capped scroll text.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/math/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/scenery/FixRotation.h"
#include "game/scenery/RandomAnimOffset.h"
#include "game/scenery/Ripples.h"
#include "game/scenery/RipplesOff.h"
#include "game/scenery/RotateOverTime.h"
#include "game/scenery/ScrollTextSizeController.h"
#include "game/scenery/StayAtPosition.h"
#include "game/scenery/TextMaterialProps.h"
#include "game/scenery/UIRipples.h"
#include "game/ui/MainMenu.h"
#include "game/ui/OptionsManager.h"
#include "tests/support/HeadlessGame.h"

namespace wl {
namespace {

// An empty fixture that gives the tests a suite of their own and a base for MenuRipples.
// GoogleTest makes a new fixture object for each test, so what MenuRipples builds in its
// constructor is built anew every time.
class Scenery : public test::HeadlessGame {};

SceneObject& RippleSource(const char* name) {
    SceneObject& o = SceneObject::Create(name);
    o.tag = "Ripples";
    return o;
}

TEST_F(Scenery, RandomAnimOffsetsDifferAndLeaveTheRunsRandomStreamAlone) {
    // One controller is shared by all three animators while the offset is read back per animator,
    // so a value kept in the controller would fail the last check.
    auto controller = std::make_shared<AnimatorController>();
    controller->AddFloat(RandomAnimOffset::OFFSET_PARAMETER);
    std::vector<Animator*> animators;
    for (int i = 0; i < 3; ++i) {
        SceneObject& o = SceneObject::Create("Icon");
        Animator& a = o.AddComponent<Animator>();
        a.SetController(controller);
        o.AddComponent<RandomAnimOffset>().anim = &a;
        animators.push_back(&a);
    }
    // Taken after the components are added and right before the step, so the comparison covers
    // what that one frame draws from the shared stream.
    const RandomStream::State before = Random::GetState();
    StepFrames(1);
    EXPECT_EQ(Random::GetState(), before) << "the spawns of a seeded run come out the same";
    for (Animator* a : animators) {
        EXPECT_GE(a->GetFloat(RandomAnimOffset::OFFSET_PARAMETER), 0.0f);
        EXPECT_LE(a->GetFloat(RandomAnimOffset::OFFSET_PARAMETER), 1.0f);
    }
    // The range check alone would let a constant offset such as 0.5 pass for every icon.
    EXPECT_NE(animators[0]->GetFloat(RandomAnimOffset::OFFSET_PARAMETER),
              animators[1]->GetFloat(RandomAnimOffset::OFFSET_PARAMETER));
}

TEST_F(Scenery, RipplesOffHidesTheRippleSourcesWhileItLivesAndBringsBackExactlyThose) {
    SceneObject& boat = RippleSource("Boat Ripples");
    SceneObject& menu = RippleSource("Menu Ripples");
    SceneObject& other = SceneObject::Create("Untagged");
    SceneObject& off = SceneObject::Create("Ripples Off");
    off.AddComponent<RipplesOff>();
    StepFrames(1);
    EXPECT_FALSE(boat.activeInHierarchy());
    EXPECT_FALSE(menu.activeInHierarchy());
    EXPECT_TRUE(other.activeInHierarchy());

    // Tagged like the others but created after the hiding and already inactive, so it tells
    // bringing back the hidden objects apart from showing everything with the tag.
    SceneObject& late = RippleSource("Late Ripples");
    late.SetActive(false);  // hidden by someone else: not ours to show again
    engine().Destroy(off);
    StepFrames(1);
    EXPECT_TRUE(boat.activeInHierarchy());
    EXPECT_TRUE(menu.activeInHierarchy());
    EXPECT_FALSE(late.activeInHierarchy());
}

class MenuRipples : public Scenery {
protected:
    MenuRipples() {
        SceneObject& camObj = SceneObject::Create("Main Camera");
        camObj.tag = "MainCamera";
        camObj.transform().SetPosition({0, 0, -20});
        camObj.AddComponent<Camera>();
        Canvas& canvas = Canvas::Create("Menu Canvas");
        element = &RectTransform::Create("Start Button", &canvas.rectTransform());
        element->SetSizeDelta({200, 100});  // centred: the ray goes straight down the view
        // The emitter starts out as a child of the button, and UIRipples is added last, when
        // parent, scale and particle system are in place. The first test finds the parent already
        // gone before it steps a frame.
        SceneObject& emitterObj = SceneObject::Create("UI Ripples", &element->transform());
        emitterObj.transform().SetLocalScale({2, 2, 2});
        particles = &emitterObj.AddComponent<ParticleSystem>();
        // Both rates stay exact when divided by four twice: 40 goes to 10 and 2.5, 8 goes to 2 and
        // 0.5.
        particles->emission.rateOverTime = 40;
        particles->emission.rateOverDistance = 8;
        // Left to play by itself, the system would add particles of its own to the burst counts:
        // at 10 a second, about 4 in the 0.4 seconds that must stay empty.
        particles->main.playOnAwake = false;
        ripples = &emitterObj.AddComponent<UIRipples>();
        // Negative z points back towards the camera at z -20, so the emitter floats in front of
        // the surface it finds.
        ripples->offset = {0, 0, -0.5f};
    }

    // Plain pointers to objects the scene owns. Hiding the element destroys the emitter, and from
    // then on particles and ripples must not be used.
    RectTransform* element;
    ParticleSystem* particles;
    UIRipples* ripples;
};

TEST_F(MenuRipples, LeavesTheElementKeepingItsScaleAndSitsOnWhatTheElementCoversOnScreen) {
    EXPECT_EQ(ripples->transform().parent(), nullptr);
    EXPECT_EQ(ripples->transform().localScale(), Vector3(2, 2, 2));
    const Vector3 before = ripples->transform().position();

    StepFrames(2);
    EXPECT_EQ(ripples->transform().position(), before) << "nothing under the element: the emitter stays";

    SceneObject& water = SceneObject::Create("Water");
    water.transform().SetPosition({0, 0, 1});
    // The box is centred on z 1 and 0.2 thick, so its near face lies at 0.9 and the emitter should
    // settle at 0.4. At 40 units across it covers the middle of the view, where the button sits.
    water.AddComponent<BoxCollider>(Vector3(40, 40, 0.2f));
    StepFrames(2);
    const Vector3 p = ripples->transform().position();
    EXPECT_NEAR(p.x, 0, 1e-3f);
    EXPECT_NEAR(p.y, 0, 1e-3f);
    EXPECT_NEAR(p.z, 0.9f - 0.5f, 1e-3f) << "the near face of the water plus the offset";
}

TEST_F(MenuRipples, GoesWhenItsElementIsHidden) {
    StepFrames(1);
    // The reference turns false once the object is destroyed, which the plain ripples pointer
    // could not tell.
    const Ref<SceneObject> emitter(&ripples->sceneObject());
    // The emitter is no longer a child of the element, so switching the element off does not reach
    // it through the hierarchy; it has to notice by itself.
    element->sceneObject().SetActive(false);
    StepFrames(2);
    EXPECT_FALSE(emitter);
}

TEST_F(MenuRipples, EachMenuCloseQuartersBothRatesAndSplashesOnceAfterThePunch) {
    StepFrames(1);
    // The rates are checked with no frame in between, so the listener must lower them during the
    // raise itself. The 0.5 is the delay before the splash: none at 0.4 seconds, all of it by 0.6.
    MainMenu::OnClose.Raise(0.5f);
    EXPECT_FLOAT_EQ(particles->emission.rateOverTime, 10);
    EXPECT_FLOAT_EQ(particles->emission.rateOverDistance, 2);
    StepSeconds(0.4f);
    EXPECT_EQ(particles->particleCount(), 0);
    StepSeconds(0.2f);
    EXPECT_EQ(particles->particleCount(), UIRipples::BURST_COUNT);

    // The second close divides the rates already lowered, 10 to 2.5 and 2 to 0.5; working from the
    // starting rates would give 10 and 2 again.
    MainMenu::OnClose.Raise(0.5f);
    EXPECT_FLOAT_EQ(particles->emission.rateOverTime, 40.0f / 16);
    EXPECT_FLOAT_EQ(particles->emission.rateOverDistance, 8.0f / 16);

    ripples->SetEnabled(false);
    // A listener still attached would bring the rate down to 40 / 64, or 0.625.
    MainMenu::OnClose.Raise(0.5f);
    EXPECT_FLOAT_EQ(particles->emission.rateOverTime, 40.0f / 16) << "a disabled emitter no longer listens";
}

TEST_F(Scenery, ARippleEmitterEnabledAgainCatchesUpWithTheQuality) {
    Prefs::DeleteAll();
    // Stored before the OptionsManager is created, so the value is there whenever it first reads
    // it. The checks below show that 0 selects the simple ripples.
    Prefs::SetInt(OptionsManager::PREF_QUALITY, 0);
    SceneObject::Create("Options").AddComponent<OptionsManager>();
    SceneObject& low = SceneObject::Create("Simple Ripples");
    SceneObject& emitterObj = SceneObject::Create("Ripples");
    auto& particles = emitterObj.AddComponent<ParticleSystem>();
    auto& ripples = emitterObj.AddComponent<Ripples>();
    ripples.lowQualityRipples = &low;
    ripples.highQualityRipples = &particles;
    // Both targets were assigned after the component was added, so whatever ran on adding could
    // not reach them; this call applies the quality to them.
    ripples.CheckQuality();
    StepFrames(1);
    ASSERT_TRUE(low.activeSelf());
    ASSERT_FALSE(particles.emission.enabled);

    // Something showed the particles while the emitter was switched off.
    ripples.SetEnabled(false);
    // Puts the display at odds with the stored quality while the component is off. Enabling it
    // must correct that at once, as no frame is stepped before the checks.
    ripples.SwitchToHighQuality();
    ripples.SetEnabled(true);
    EXPECT_TRUE(low.activeSelf());
    EXPECT_FALSE(particles.emission.enabled);
}

TEST_F(Scenery, TextMaterialValuesApplyOnTheFirstFrameAndFollowWhatTheTextAccepts) {
    Canvas& canvas = Canvas::Create("Canvas");
    RectTransform& rect = RectTransform::Create("Title", &canvas.rectTransform());
    auto& text = rect.sceneObject().AddComponent<Text>();
    auto& props = rect.sceneObject().AddComponent<TextMaterialProps>();
    StepFrames(1);
    // Nothing was set on the props, so these are the component's own starting values, carried to
    // the text by the first step.
    EXPECT_FLOAT_EQ(text.faceDilation(), 0.01f);
    EXPECT_FLOAT_EQ(text.weight(), 1);

    // The text limits 3 to 1, and the accepted value comes back into both the wish and the
    // remembered copy. With the two equal, the next frame sees no change to write.
    props.faceDilation = 3;  // beyond what the text takes
    props.fontWeight = -0.25f;
    StepFrames(1);
    EXPECT_FLOAT_EQ(text.faceDilation(), 1);
    EXPECT_FLOAT_EQ(props.faceDilation, 1);
    EXPECT_FLOAT_EQ(props._faceDilation, 1);
    EXPECT_FLOAT_EQ(text.weight(), -0.25f);

    // Set on the text directly, past the props, whose wish is still 1. Writing every frame would
    // put the text back to 1.
    text.SetFaceDilation(0.5f);  // unchanged wishes are not written again
    StepFrames(1);
    EXPECT_FLOAT_EQ(text.faceDilation(), 0.5f);
}

TEST_F(Scenery, AScrollTextPrefersItsOwnHeightUpToTheCap) {
    Canvas& canvas = Canvas::Create("Canvas");
    RectTransform& view = RectTransform::Create("Scroll Text", &canvas.rectTransform());
    auto& layout = view.sceneObject().AddComponent<LayoutElement>();
    RectTransform& textRect = RectTransform::Create("Text", &view);
    textRect.sceneObject().AddComponent<Text>();
    auto& sizer = view.sceneObject().AddComponent<ScrollTextSizeController>();
    sizer.maxHeight = 500;
    // One height below the cap, one above it and one exactly on it. The same text is resized each
    // time, so the preferred height must also come back down or stay put as the text changes.
    for (const auto& [height, preferred] : {std::pair{320.0f, 320.0f}, {800.0f, 500.0f}, {500.0f, 500.0f}}) {
        textRect.SetSizeDelta({300, height});
        StepFrames(1);
        EXPECT_FLOAT_EQ(layout.preferredHeight(), preferred) << "text height " << height;
    }
}

// Slides along x in its every-frame step.
struct Slide : Component {
    // The move is 0.5 per frame, not scaled by time, so even a single frame left uncorrected shows
    // clearly.
    void OnUpdate() override { transform().SetPosition(transform().position() + Vector3(0.5f, 0, 0)); }
};

// Under a parent that turns and slides in its every-frame step, one child
// keeps its world rotation (and goes along with the parent), the other its
// world position (and turns with it).
TEST_F(Scenery, FixedChildrenKeepTheirWorldRotationOrPositionUnderATurningSlidingParent) {
    SceneObject& parent = SceneObject::Create("Raft");
    parent.transform().SetEulerAngles({0, 0, 10});
    SceneObject& flag = SceneObject::Create("Flag", &parent.transform());
    flag.transform().SetLocalPosition({2, 0, 0});
    flag.AddComponent<FixRotation>();
    SceneObject& buoy = SceneObject::Create("Buoy", &parent.transform());
    buoy.transform().SetLocalPosition({0, 3, 0});
    buoy.AddComponent<StayAtPosition>();
    // The parent's steps come after the children's, so only a step that runs
    // after every update can undo the slide.
    auto& spin = parent.AddComponent<RotateOverTime>();
    spin.amt = {0, 0, 90};
    parent.AddComponent<Slide>();
    StepFrames(1);
    // The poses to hold are read after the first frame, once every component has run, and the
    // later checks measure drift from there.
    const Quaternion flagTurn = flag.transform().rotation();
    const Vector3 buoyAt = buoy.transform().position();
    const Quaternion buoyTurn = buoy.transform().rotation();
    StepSeconds(1);
    // Had the parent stood still, the flag would keep its rotation without any help, so the test
    // stops here in that case.
    ASSERT_GT(Quaternion::Angle(parent.transform().rotation(), flagTurn), 45) << "the parent turned";
    EXPECT_LT(Quaternion::Angle(flag.transform().rotation(), flagTurn), 0.01f);
    // The expected place is the flag's local offset taken through the parent's present pose, so
    // holding the rotation must not disturb the position.
    EXPECT_LT(glm::distance(flag.transform().position(), parent.transform().TransformPoint({2, 0, 0})), 1e-3f)
        << "the flag goes with the raft";
    // One frame of slide is 500 times the tolerance, so a correction made before the parent moves
    // would fail here.
    EXPECT_LT(glm::distance(buoy.transform().position(), buoyAt), 1e-3f);
    EXPECT_GT(Quaternion::Angle(buoy.transform().rotation(), buoyTurn), 45) << "the buoy turns with the raft";
}

}  // namespace
}  // namespace wl
