// Tweens driven by the frame loop: timing, options, loops, targets and callbacks.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Color.h"
#include "engine/tween/Tweens.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/ComponentTweens.h"
#include "tests/support/HeadlessGame.h"

using namespace wl;

namespace {

// Frames of exactly 1/8 s, so times add up without rounding.
constexpr float FRAME = 0.125f;

// Each frame advances the clock by the same fixed step, so a test can name a time and expect the
// exact tween value there.
class TweenTest : public test::HeadlessGame {
protected:
    TweenTest() {
        platform().clock().SetStep(FRAME);
    }
    // Rounds to whole frames, so Play(0.5f) steps 4 of them. Times should be multiples of FRAME,
    // otherwise the tween is sampled at a slightly different time than the one written.
    void Play(float seconds) { StepFrames(static_cast<int>(std::lround(seconds / FRAME))); }

    // Tweens the fixture's value. The linear ease replaces the default OutQuad, so the expected
    // numbers are plain proportions. The tween is returned so that a test can chain more options,
    // and a later Ease call overrides this one.
    Tween Linear(float endValue, float duration) {
        return Tween::To([this] { return value; }, [this](float v) { value = v; }, endValue, duration)
            .Ease(Ease::Linear);
    }
    // Shared by getter and setter of the Linear tweens; tests write to it directly to choose where
    // a tween starts.
    float value = 0;
};

TEST_F(TweenTest, StartIsReadAfterTheDelay) {
    Linear(10, 1).Delay(0.5f);
    Play(0.25f);
    EXPECT_EQ(value, 0);
    value = 6;  // changed during the delay: the tween starts from here
    // The first 0.25 s uses up the rest of the delay and the other 0.5 s is half of the tween: 6 +
    // (10 - 6) * 0.5 = 8. Had the start been read at creation, the value would be 5.
    Play(0.25f + 0.5f);
    EXPECT_FLOAT_EQ(value, 8);
    Play(0.5f);
    EXPECT_EQ(value, 10);
    EXPECT_EQ(Tweens::Count(), 0);
}

TEST_F(TweenTest, RelativeAndFromChooseStartAndEnd) {
    struct Case {
        const char* name;
        void (*options)(Tween&);
        float initial, atHalf, atEnd;
    };
    // The tween is built with end value 5 while the current value is 2. Relative runs 2 to 7,
    // passing 4.5 half way. From(20) runs 20 to 2, passing 11. From() swaps the ends and runs 5 to
    // 2, passing 3.5. From(4) with Relative starts at 2 + 4 = 6 and runs to 2, passing 4.
    const Case cases[] = {
        {"relative: end is start plus value", [](Tween& t) { t.Relative(); }, 2, 4.5f, 7},
        {"from a value to the current one", [](Tween& t) { t.From(20.0f); }, 2, 11, 2},
        {"from the end value to the current one", [](Tween& t) { t.From(); }, 2, 3.5f, 2},
        {"relative from: start is current plus value", [](Tween& t) { t.From(4.0f).Relative(); }, 2, 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Keeps a tween left over from an earlier case from writing to the value this case
        // measures.
        Tweens::KillAll();
        value = c.initial;
        Tween t = Linear(5, 1);
        // Options go in before the first frame is stepped, since that is when the tween begins to
        // run.
        c.options(t);
        Play(0.5f);
        EXPECT_FLOAT_EQ(value, c.atHalf);
        Play(0.5f);
        EXPECT_FLOAT_EQ(value, c.atEnd);
    }
}

TEST_F(TweenTest, LoopTypesAtChosenTimes) {
    struct Case {
        LoopType type;
        Ease ease;
        float at0_25, at1_25, at2_25, atEnd;
    };
    // The samples lie a quarter into each of the three loops. For Yoyo with InQuad they are 0.25^2
    // = 0.0625 going out and 0.75^2 = 0.5625 coming back, and an odd number of legs ends at 1.
    // Incremental begins each loop where the last one ended, hence 1.25, 2.25 and a final 3.
    const Case cases[] = {
        {LoopType::Restart, Ease::Linear, 0.25f, 0.25f, 0.25f, 1},
        // Back legs play the same ease reversed in time: InQuad at 0.75 on the way back.
        {LoopType::Yoyo, Ease::InQuad, 0.0625f, 0.5625f, 0.0625f, 1},
        {LoopType::Incremental, Ease::Linear, 0.25f, 1.25f, 2.25f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        value = 0;
        int completions = 0;
        // Three loops of 1 s make 3 s in all, so the tween is over before the counter it refers to
        // goes out of scope at the end of the case.
        Linear(1, 1).Ease(c.ease).Loops(3, c.type).OnComplete([&] { ++completions; });
        Play(0.25f);
        EXPECT_FLOAT_EQ(value, c.at0_25);
        Play(1);
        EXPECT_FLOAT_EQ(value, c.at1_25);
        Play(1);
        EXPECT_FLOAT_EQ(value, c.at2_25);
        Play(1);
        EXPECT_FLOAT_EQ(value, c.atEnd);
        // Runs on past the end to show that the value holds and that completion is not reported
        // again.
        Play(1);
        EXPECT_FLOAT_EQ(value, c.atEnd);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenTest, EvenYoyoLoopsEndWhereTheyStarted) {
    value = 3;
    // Out from 3 to 5 and back takes 2 * 0.5 = 1 s; the 2 s played below go well past that, so the
    // value seen is the settled one.
    Linear(5, 0.5f).Loops(2, LoopType::Yoyo);
    Play(2);
    EXPECT_EQ(value, 3);
}

TEST_F(TweenTest, OnCompleteFiresOnceAndEndlessLoopsNeverComplete) {
    int finite = 0, endless = 0;
    Tween a = Linear(1, 0.5f).OnComplete([&] { ++finite; });
    float other = 0;
    // Captures by reference are fine here although this tween outlives the frames played: no frame
    // is stepped after the locals are gone.
    Tween b = Tween::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 0.5f)
                  .Loops(Tween::ENDLESS, LoopType::Yoyo)
                  .OnComplete([&] { ++endless; });
    Play(60);
    EXPECT_EQ(finite, 1);
    EXPECT_FALSE(a.IsActive());
    EXPECT_EQ(endless, 0);
    EXPECT_TRUE(b.IsActive());
    // Elapsed time runs on across loops and does not start again with each one: 60 s here,
    // although a single leg lasts 0.5 s.
    EXPECT_FLOAT_EQ(b.Elapsed(), 60);
    EXPECT_EQ(Tweens::Count(), 1);
}

TEST_F(TweenTest, ZeroDurationAppliesTheEndOnTheNextUpdate) {
    int completions = 0;
    Linear(7, 0).OnComplete([&] { ++completions; });
    // Creating the tween writes nothing, not even with a zero duration; the value moves with the
    // first frame.
    EXPECT_EQ(value, 0);
    StepFrames(1);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tweens::Count(), 0);
}

TEST_F(TweenTest, PausedTweensHoldTheirValue) {
    Tween t = Linear(1, 1);
    Play(0.25f);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    // A whole second would have finished the tween had its time run on. After Play it goes on from
    // 0.25, so another 0.25 s gives 0.5 with no jump.
    Play(1);
    EXPECT_FLOAT_EQ(value, 0.25f);
    t.Play();
    Play(0.25f);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweens) {
    Transform& a = SceneObject::Create("a").transform();
    Transform& b = SceneObject::Create("b").transform();
    // The shortcut makes the transform the tween's target by itself, while the Linear tween below
    // is tied to the same transform by hand. Both must be found by one Kill.
    Tweens::MoveX(a, 8, 1).Ease(Ease::Linear);
    int completions = 0;
    Linear(4, 1).SetTarget(&a).OnComplete([&] { ++completions; });
    Tweens::MoveX(b, 8, 1).Ease(Ease::Linear);
    Play(0.5f);

    // Passing true finishes the tweens before removing them: the end values are written and
    // OnComplete fires. The result is the number of tweens killed.
    EXPECT_EQ(Tweens::Kill(&a, true), 2);
    EXPECT_EQ(a.position().x, 8);  // completed: jumped to the end
    EXPECT_EQ(value, 4);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tweens::Count(), 1);

    // Without the flag the tween is dropped where it stands, half way at 8 * 0.5 = 4, and later
    // frames leave it there.
    EXPECT_EQ(Tweens::Kill(&b), 1);
    const float stopped = b.position().x;
    Play(0.5f);
    EXPECT_EQ(b.position().x, stopped);
    EXPECT_FLOAT_EQ(stopped, 4);
    EXPECT_EQ(Tweens::Count(), 0);
}

TEST_F(TweenTest, TweenStopsSilentlyWhenItsTargetIsDestroyed) {
    SceneObject& boat = SceneObject::Create("boat");
    Tweens::Move(boat.transform(), {10, 0, 0}, 1);
    Tweens::PunchScale(boat.transform(), {1, 1, 1}, 1);
    // This one is tied to the object and not to its transform, so both kinds of target are
    // covered. Its setter writes to the fixture, so any update after the destruction would show in
    // value.
    Tween byObject = Linear(10, 1).SetTarget(&boat);
    Play(0.25f);
    const float before = value;
    // Proves that the tween was really running; otherwise an unchanged value below would mean
    // nothing.
    EXPECT_GT(before, 0);

    Destroy(boat);
    Play(1);  // the transform's memory is gone after the first of these frames
    EXPECT_EQ(value, before);
    EXPECT_FALSE(byObject.IsActive());
    EXPECT_EQ(Tweens::Count(), 0);
}

TEST_F(TweenTest, UnscaledTweenRunsWhileTimeIsStopped) {
    Time::timeScale = 0;
    float scaled = 0;
    // No options beyond the defaults, so this tween follows the scaled clock and has to stand
    // still.
    Tween::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1);
    Linear(1, 1).Unscaled();
    Play(0.5f);
    EXPECT_EQ(scaled, 0);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenTest, PunchesSwingAndSettleExactlyOnTheStart) {
    Transform& t = SceneObject::Create("buoy").transform();
    // Uneven starting values, so that settling on the start cannot be confused with settling on
    // scale one or no rotation.
    t.SetLocalScale({1.5f, 2, 0.75f});
    t.SetLocalEulerAngles({10, 20, 30});
    const Vector3 scale = t.localScale();
    const Quaternion rotation = t.localRotation();
    Tweens::PunchScale(t, {0.5f, 0.5f, 0.5f}, 1, 4);
    Tweens::PunchRotation(t, {0, 45, 0}, 1, 4);

    float maxScale = 0, minScale = 10, maxAngle = 0;
    // Seven frames reach 0.875 s, just short of the 1 s the punch lasts, so the extremes are
    // collected while it still swings. The eighth frame below lands on the end.
    for (int i = 0; i < 7; ++i) {
        StepFrames(1);
        maxScale = std::max(maxScale, t.localScale().x);
        minScale = std::min(minScale, t.localScale().x);
        maxAngle = std::max(maxAngle, Quaternion::Angle(rotation, t.localRotation()));
    }
    EXPECT_GT(maxScale, scale.x + 0.1f);
    EXPECT_LT(minScale, scale.x - 0.1f);  // elasticity 1 swings back past the start
    EXPECT_GT(maxAngle, 10);
    StepFrames(1);
    EXPECT_EQ(t.localScale(), scale);
    // Compared component by component, without tolerance, which is stricter than asking for a zero
    // angle between the two.
    EXPECT_EQ(glm::quat(t.localRotation()), glm::quat(rotation));
}

TEST_F(TweenTest, PunchWithoutElasticityNeverSwingsBackPastTheStart) {
    Transform& t = SceneObject::Create("buoy").transform();
    // The last argument is the elasticity; zero takes away the backward half of the swing.
    Tweens::PunchScale(t, {1, 1, 1}, 1, 6, 0);
    float minScale = 10;
    for (int i = 0; i < 8; ++i) {
        StepFrames(1);
        minScale = std::min(minScale, t.localScale().x);
    }
    // The scale starts at 1 and the eighth frame settles there again, so any dip below the start
    // would make the minimum smaller than 1.
    EXPECT_EQ(minScale, 1);
}

TEST_F(TweenTest, VectorColourAndRotationValues) {
    Transform& t = SceneObject::Create("gull").transform();
    Tweens::LocalMove(t, {4, -8, 2}, 1).Ease(Ease::Linear);
    Tweens::RotateQuaternion(t, Quaternion::AngleAxis(90, {0, 1, 0}), 1).Ease(Ease::Linear);
    Color tint = Color::white();
    // White is (1, 1, 1, 1), so half way red is 0.5, green 0.75 and alpha 0.5: each channel moves
    // by itself.
    Tween::To([&] { return tint; }, [&](Color c) { tint = c; }, Color(0, 0.5f, 1, 0), 1).Ease(Ease::Linear);
    Play(0.5f);
    EXPECT_EQ(t.localPosition(), Vector3(2, -4, 1));
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), t.rotation()), 45, 1e-3f);
    EXPECT_FLOAT_EQ(tint.r, 0.5f);
    EXPECT_FLOAT_EQ(tint.g, 0.75f);
    EXPECT_FLOAT_EQ(tint.a, 0.5f);
}

TEST_F(TweenTest, RotateTakesTheShortWayRoundUnlessRelative) {
    Transform& a = SceneObject::Create("a").transform();
    Transform& b = SceneObject::Create("b").transform();
    a.SetEulerAngles({0, 350, 0});
    // From 350 to 10 degrees the short way is 20 degrees through zero, so half way the angle is 0.
    // Blending the raw numbers would give 180.
    Tweens::Rotate(a, {0, 10, 0}, 1).Ease(Ease::Linear);
    // As an orientation 720 degrees equals no turn at all; only a relative rotation keeps the two
    // whole turns. At 0.625 s it has gone 0.625 * 720 = 450 degrees, which is 90 past a full
    // circle.
    Tweens::Rotate(b, {0, 720, 0}, 1).Ease(Ease::Linear).Relative();
    Play(0.5f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), a.rotation()), 0, 1e-3f);
    Play(0.125f);  // 450 degrees in: a quarter turn on from a whole one
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), b.rotation()), 90, 1e-2f);
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
    std::vector<float> trail;
    float second = 0;
    Linear(1, 0.25f).OnComplete([&] {
        // Enough new tweens to grow the pool while the callback runs.
        for (int i = 0; i < 300; ++i) Tweens::Float([&](float v) { trail.push_back(v); }, 0, 1, 10);
        // Started after the pool has grown, in the same callback, so it also shows that the tween
        // system still works from there on.
        Tween::To([&] { return second; }, [&](float v) { second = v; }, 2.0f, 0.25f).Ease(Ease::Linear);
    });
    // Declared before it is assigned because the callback refers to it; it holds its handle by the
    // time the first update runs.
    Tween self;
    int updates = 0;
    float killed = 0;
    self = Tween::To([&] { return killed; }, [&](float v) { killed = v; }, 1.0f, 1).OnUpdate([&] {
        ++updates;
        // The tween removes itself in the middle of its own update, on the first frame, so the
        // callback must have run exactly once.
        self.Kill();
    });

    Play(0.25f);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(second, 0);  // tweens started during an update wait for the next one
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(self.IsActive());
    Play(0.25f);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(updates, 1);
    // Two frames for each of the 300 tweens. Neither starting them nor the frame they were started
    // in adds an entry.
    EXPECT_EQ(trail.size(), 300u * 2);
    // The short tween has ended; the 300 last 10 s and are still running.
    EXPECT_EQ(Tweens::Count(), 300);
}

TEST_F(TweenTest, VirtualFloatAndFloatFrom) {
    float seen = -1;
    // This form has no getter: it runs from 10 to 20 and only reports, giving 12.5 after a
    // quarter. The -1 lies outside that range, so a setter that was not called would be noticed.
    Tweens::Float([&](float v) { seen = v; }, 10, 20, 1).Ease(Ease::Linear);
    // Here the start is given together with a getter, and it is written at creation. A quarter of
    // the way from 5 to 9 is 6.
    Tweens::Float([this] { return value; }, [this](float v) { value = v; }, 5, 9, 1).Ease(Ease::Linear);
    EXPECT_EQ(value, 5);  // set at once
    Play(0.25f);
    EXPECT_FLOAT_EQ(seen, 12.5f);
    EXPECT_FLOAT_EQ(value, 6);
}

}  // namespace

TEST_F(TweenTest, VolumeAndMaterialColourShortcutsStopWithTheirComponent) {
    auto& o = SceneObject::Create("speaker");
    auto& source = o.AddComponent<AudioSource>();
    auto& renderer = o.AddComponent<MeshRenderer>();
    source.SetVolume(1.0f);
    ComponentTweens::Volume(source, 0.0f, 1.0f).Ease(Ease::Linear);
    ComponentTweens::MaterialColor(renderer, "_EmissionColor", Color(1, 0, 0, 1), 1.0f).Ease(Ease::Linear);
    Play(0.5f);
    EXPECT_NEAR(source.volume(), 0.5f, 1e-4f);
    EXPECT_NEAR(renderer.material().GetColor("_EmissionColor").r, 0.5f, 1e-4f);
    // Only the renderer goes; its object and the audio source stay, so the colour tween must end
    // while the volume tween goes on to 1 - 0.75 = 0.25.
    Destroy(renderer);
    Play(0.25f);
    EXPECT_NEAR(source.volume(), 0.25f, 1e-4f);
    EXPECT_EQ(Tweens::Count(), 1);
}
