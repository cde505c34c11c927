/*
 * Tests the animator by building small controllers in code and stepping them, then reading back
 * the state name, the playhead, the moved transforms and the events received. The fixture puts one
 * animator on a boat object; a test adds parameters, states and transitions to a controller, hands
 * it to Run, and only then sets parameters and advances time. Time advances either by whole engine
 * frames, which also exercise the component's place in the game loop, or by calling Evaluate with
 * an exact number of seconds. The first state added is the one a controller starts in, so the
 * order of the AddState calls matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "tests/support/HeadlessGame.h"

using namespace wl;

namespace {

// Counts the animation events that reach the object.
class EventProbe : public Component {
public:
    // Names in the order they arrived, so tests can check order as well as number.
    std::vector<std::string> calls;
    void OnDeathAnimEnd() { calls.push_back("OnDeathAnimEnd"); }
    void OnSplash() { calls.push_back("OnSplash"); }
    const InvocableTable* Invocables() const override {
        // Static, so the table is built once and the returned pointer stays valid after the call.
        static const InvocableTable table =
            InvocableTable::Of<EventProbe>({{"OnDeathAnimEnd", &EventProbe::OnDeathAnimEnd},
                                            {"OnSplash", &EventProbe::OnSplash}});
        return &table;
    }
    int Count(const std::string& name) const { return static_cast<int>(std::count(calls.begin(), calls.end(), name)); }
};

class AnimatorTest : public test::HeadlessGame {
protected:
    // The boat is declared before the animator, so it exists by the time the component is added to
    // it. Swapping the two members would use an unset reference.
    AnimatorTest() : boat(SceneObject::Create("Boat")), animator(boat.AddComponent<Animator>()) {}

    // The fixture keeps its own reference to the controller. The copy has to come before the move,
    // which leaves c empty.
    void Run(std::shared_ptr<AnimatorController> c) {
        controller = c;
        animator.SetController(std::move(c));
    }

    SceneObject& boat;
    Animator& animator;
    std::shared_ptr<AnimatorController> controller;
};

std::shared_ptr<AnimationClip> Clip(const char* name, float length, ClipWrap wrap = ClipWrap::Once) {
    return std::make_shared<AnimationClip>(name, length, wrap);
}

// Walks one controller through its states a few frames at a time. At most one transition is taken
// per frame, which is what makes the intermediate states visible.
TEST_F(AnimatorTest, BoolAndTriggerTransitionsAndTheTriggerIsConsumed) {
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("DoIdle");
    c->AddTrigger("Die");
    c->AddTrigger("Jump");
    c->AddState("Still");
    c->AddState("Bob");
    c->AddState("Dead");
    c->AddState("Gone");
    c->AddState("Air");
    c->AddTransition("Still", "Bob").When(AnimatorCondition::Bool("DoIdle", true));
    c->AddTransition("Bob", "Still").When(AnimatorCondition::Bool("DoIdle", false));
    c->AddTransition("Bob", "Air").When(AnimatorCondition::Trigger("Jump"));
    // Can be taken from whichever state is current; below it fires from Air, which has no
    // transition of its own.
    c->AddAnyStateTransition("Dead").When(AnimatorCondition::Trigger("Die"));
    // Would be taken at once if the trigger that led into Dead were left set.
    c->AddTransition("Dead", "Gone").When(AnimatorCondition::Trigger("Die"));
    Run(c);

    EXPECT_EQ(animator.GetCurrentStateName(), "Still");
    StepFrames(3);
    EXPECT_EQ(animator.GetCurrentStateName(), "Still");

    animator.SetBool("DoIdle", true);
    StepFrames(1);
    EXPECT_EQ(animator.GetCurrentStateName(), "Bob");
    animator.SetBool("DoIdle", false);
    StepFrames(1);
    EXPECT_EQ(animator.GetCurrentStateName(), "Still");

    // A trigger with no transition out of the current state waits for one.
    animator.SetTrigger("Jump");
    // Still has no transition on Jump, so the trigger stays set. Once DoIdle leads to Bob, the
    // next frame takes Jump on to Air without it being set again.
    StepFrames(2);
    EXPECT_EQ(animator.GetCurrentStateName(), "Still");
    animator.SetBool("DoIdle", true);
    StepFrames(1);
    EXPECT_EQ(animator.GetCurrentStateName(), "Bob");
    StepFrames(1);
    EXPECT_EQ(animator.GetCurrentStateName(), "Air");

    animator.SetTrigger("Die");
    StepFrames(1);
    EXPECT_EQ(animator.GetCurrentStateName(), "Dead");
    // Five frames leave ample time for the transition to Gone, which must not happen because
    // entering Dead used up the trigger.
    StepFrames(5);
    EXPECT_EQ(animator.GetCurrentStateName(), "Dead");

    // A reset trigger is not taken.
    animator.SetTrigger("Die");
    animator.ResetTrigger("Die");
    StepFrames(2);
    EXPECT_EQ(animator.GetCurrentStateName(), "Dead");
}

// Checks that Greater is strict, that Less leads back, and that setting a parameter under the
// wrong type or an unknown name is warned about and otherwise ignored.
TEST_F(AnimatorTest, FloatAndIntConditionsAndParameterTypesAreChecked) {
    auto c = std::make_shared<AnimatorController>();
    c->AddFloat("Offset", 0.25f);
    c->AddInteger("Lane", 1);
    c->AddState("Centre");
    c->AddState("Right");
    c->AddState("Lane2");
    c->AddTransition("Centre", "Right").When(AnimatorCondition::Greater("Offset", 0.5f));
    c->AddTransition("Right", "Centre").When(AnimatorCondition::Less("Offset", 0.5f));
    c->AddTransition("Centre", "Lane2").When(AnimatorCondition::IntEquals("Lane", 2));
    Run(c);
    EXPECT_FLOAT_EQ(animator.GetFloat("Offset"), 0.25f);
    EXPECT_EQ(animator.GetInteger("Lane"), 1);

    animator.SetFloat("Offset", 0.5f);  // not greater
    StepFrames(1);
    EXPECT_EQ(animator.GetCurrentStateName(), "Centre");
    animator.SetFloat("Offset", 0.75f);
    StepFrames(1);
    EXPECT_EQ(animator.GetCurrentStateName(), "Right");
    animator.SetFloat("Offset", 0.1f);
    StepFrames(1);
    EXPECT_EQ(animator.GetCurrentStateName(), "Centre");

    // The count is shared by the whole process, so it is compared with its value just before the
    // two bad calls.
    const int warnings = Log::Count(LogType::Warning);
    animator.SetBool("Lane", true);  // wrong type
    animator.SetInteger("Lanes", 2);  // no such parameter
    EXPECT_EQ(Log::Count(LogType::Warning), warnings + 2);
    // Still 1: the refused bool was not converted and stored.
    EXPECT_EQ(animator.GetInteger("Lane"), 1);
    StepFrames(1);
    EXPECT_EQ(animator.GetCurrentStateName(), "Centre");

    animator.SetInteger("Lane", 2);
    StepFrames(1);
    EXPECT_EQ(animator.GetCurrentStateName(), "Lane2");
}

// Exit times are fractions of the clip's length, not seconds: 1 on the 0.5 s slide is reached at
// 0.5 s, and 0.5 on the 1 s loop is reached at 0.5 s, 1.5 s and so on.
TEST_F(AnimatorTest, ExitTimeWaitsForTheClipAndOnALoopForTheNextPass) {
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("Hit");
    c->AddState("SlideOut", Clip("slide", 0.5f));
    c->AddState("Hidden");
    c->AddState("Bob", Clip("bob", 1.0f, ClipWrap::Loop));
    c->AddState("Flinch");
    c->AddTransition("SlideOut", "Hidden").ExitTime(1);
    c->AddTransition("Bob", "Flinch").ExitTime(0.5f).When(AnimatorCondition::Trigger("Hit"));
    Run(c);

    animator.Evaluate(0.45f);
    EXPECT_EQ(animator.GetCurrentStateName(), "SlideOut");
    // 0.45 s of a 0.5 s clip is 0.9, just short of the exit time of 1.
    EXPECT_NEAR(animator.normalizedTime(), 0.9f, 1e-5f);
    // Brings the slide to 0.55 s, past its end. The transition has no condition, so the exit time
    // alone triggers it.
    animator.Evaluate(0.1f);
    EXPECT_EQ(animator.GetCurrentStateName(), "Hidden");
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 0);

    // Play enters a state directly, without a transition leading there.
    ASSERT_TRUE(animator.Play("Bob"));
    animator.Evaluate(0.6f);
    animator.SetTrigger("Hit");
    // Past 0.5 of this loop already: the next chance is at 1.5.
    animator.Evaluate(0.5f);
    EXPECT_EQ(animator.GetCurrentStateName(), "Bob");
    // The playhead goes from 1.1 to 1.4, still short of 1.5; the next step takes it to 1.6 and the
    // waiting trigger is used.
    animator.Evaluate(0.3f);
    EXPECT_EQ(animator.GetCurrentStateName(), "Bob");
    animator.Evaluate(0.2f);
    EXPECT_EQ(animator.GetCurrentStateName(), "Flinch");

    // Speeds scale the playhead.
    animator.Play("SlideOut");
    animator.speed = 2;
    // 0.2 s at double speed is 0.4 s of the 0.5 s clip, hence 0.8.
    animator.Evaluate(0.2f);
    EXPECT_NEAR(animator.normalizedTime(), 0.8f, 1e-5f);
}

TEST_F(AnimatorTest, ClipCurvesMoveChildrenAndDriveRegisteredProperties) {
    auto& hull = SceneObject::Create("Hull", &boat.transform());
    auto& flag = SceneObject::Create("Flag", &hull.transform());
    auto& spray = SceneObject::Create("Spray", &boat.transform());
    // A value the curve never yields, so a setter that is never called is noticed.
    float foam = -1;
    AnimatedProperties::Register("Wake.foam", [&](SceneObject& o, float v) {
        if (&o == &boat) foam = v;
    });

    auto clip = Clip("capsize", 1.0f);
    // Paths are relative to the animator's object, with a slash between parent and child; the
    // empty path used for Wake.foam is the boat itself.
    ASSERT_TRUE(clip->AddFloatCurve("Hull/Flag", "localPosition.y", AnimationCurve::Linear(0, 0, 1, 2)));
    ASSERT_TRUE(clip->AddFloatCurve("Hull", "localScale.x", AnimationCurve::Linear(0, 1, 1, 3)));
    ASSERT_TRUE(clip->AddFloatCurve("Hull", "localEulerAngles.x", AnimationCurve::Linear(0, 0, 1, 180)));
    // The infinite tangent makes a step: the value holds at 1 until the key at 0.75 s and is 0
    // from there, so the spray is switched off between the two checks at 0.6 s and 0.8 s.
    ASSERT_TRUE(clip->AddFloatCurve("Spray", "active", AnimationCurve({{0, 1, 0, INFINITY}, {0.75f, 0}})));
    ASSERT_TRUE(clip->AddFloatCurve("", "Wake.foam", AnimationCurve::Linear(0, 0, 1, 10)));
    // A path to no existing child is accepted, since the clip knows no scene when the curve is
    // added. An unknown property, as on the next line, is refused.
    EXPECT_TRUE(clip->AddFloatCurve("Missing/Child", "localPosition.x", AnimationCurve::Linear(0, 0, 1, 1)));
    EXPECT_FALSE(clip->AddFloatCurve("Hull", "localPosition.w", AnimationCurve::Linear(0, 0, 1, 1)));

    auto c = std::make_shared<AnimatorController>();
    c->AddState("Capsize", clip);
    Run(c);

    // At 0.6 of the way the curves give 2 x 0.6 = 1.2 for the flag, 1 + 2 x 0.6 = 2.2 for the
    // scale, 180 x 0.6 = 108 degrees for the hull and 10 x 0.6 = 6 for the foam.
    StepFrames(36);  // 0.6 s
    EXPECT_NEAR(flag.transform().localPosition().y, 1.2f, 1e-3f);
    EXPECT_NEAR(hull.transform().localScale().x, 2.2f, 1e-3f);
    // Past 90 degrees the hull keeps turning about x alone.
    EXPECT_LT(Quaternion::Angle(hull.transform().localRotation(), Quaternion::Euler(108, 0, 0)), 0.2f);
    EXPECT_TRUE(spray.activeSelf());
    EXPECT_NEAR(foam, 6.0f, 1e-2f);
    // No curve moves the boat itself, so its position must be untouched.
    EXPECT_EQ(boat.transform().localPosition(), Vector3(0.0f));

    StepFrames(12);  // 0.8 s
    EXPECT_FALSE(spray.activeSelf());
    StepFrames(30);  // past the end: holds the last frame
    EXPECT_NEAR(flag.transform().localPosition().y, 2.0f, 1e-4f);
    EXPECT_LT(Quaternion::Angle(hull.transform().localRotation(), Quaternion::Euler(180, 0, 0)), 0.2f);
}

TEST_F(AnimatorTest, LoopingClipWrapsItsCurves) {
    auto clip = Clip("bob", 1.0f, ClipWrap::Loop);
    clip->AddFloatCurve("", "localPosition.y", AnimationCurve::Linear(0, 0, 1, 1));
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Bob", clip);
    Run(c);
    // The curve is read at 2.25 - 2 = 0.25, while normalizedTime keeps the laps and reads 2.25.
    // Exit times on loops rely on that running count.
    animator.Evaluate(2.25f);
    EXPECT_NEAR(boat.transform().localPosition().y, 0.25f, 1e-4f);
    EXPECT_NEAR(animator.normalizedTime(), 2.25f, 1e-5f);
}

// A state that names a cycle-offset parameter starts its clip that far into it
// and loops from there; the state's own time (and so its exit times) does not shift.
TEST_F(AnimatorTest, CycleOffsetStartsTheClipPartWayAndLoopsFromThere) {
    struct Case {
        float offset;
        float atStart;     // the curve's value on the first frame
        float afterOneS;   // and 1 s later, on a 2 s clip
    };
    // Offsets are fractions of the clip, and 1 s is half of the 2 s clip. So 0.5 starts at 0.5 and
    // wraps to 0, 0.99 goes on to 1.49 and reads 0.49, and -0.25 wraps to 0.75 and then reads
    // 0.25.
    const Case cases[] = {{0, 0, 0.5f}, {0.5f, 0.5f, 0}, {0.99f, 0.99f, 0.49f}, {-0.25f, 0.75f, 0.25f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.offset);
        auto clip = Clip("bob", 2.0f, ClipWrap::Loop);
        clip->AddFloatCurve("", "localPosition.y", AnimationCurve::Linear(0, 0, 2, 1));
        auto c = std::make_shared<AnimatorController>();
        c->AddFloat("Offset");
        c->AddState("Bob", clip).cycleOffsetParameter = "Offset";
        Run(c);
        // Set after Run, because the parameter belongs to the controller just given, and before
        // the first evaluation, which has to see it already.
        animator.SetFloat("Offset", k.offset);
        // A step of zero applies the curves without moving the playhead.
        animator.Evaluate(0);
        EXPECT_NEAR(boat.transform().localPosition().y, k.atStart, 1e-4f);
        animator.Evaluate(1);
        EXPECT_NEAR(boat.transform().localPosition().y, k.afterOneS, 1e-4f);
        EXPECT_NEAR(animator.normalizedTime(), 0.5f, 1e-5f);
    }
}

// The counterpart of the test above: same clip, parameter and value, but the state does not name
// the parameter, so the value has no effect on the playhead.
TEST_F(AnimatorTest, AFloatTheStateDoesNotNameLeavesItsClipAtTheStart) {
    auto clip = Clip("bob", 2.0f, ClipWrap::Loop);
    clip->AddFloatCurve("", "localPosition.y", AnimationCurve::Linear(0, 0, 2, 1));
    auto c = std::make_shared<AnimatorController>();
    c->AddFloat("Offset");
    c->AddState("Bob", clip);
    Run(c);
    animator.SetFloat("Offset", 0.5f);
    animator.Evaluate(0);
    EXPECT_NEAR(boat.transform().localPosition().y, 0, 1e-4f);
}

class AnimatorEvents : public AnimatorTest {
protected:
    AnimatorEvents() : probe(boat.AddComponent<EventProbe>()) {}
    EventProbe& probe;
};

// Covers the edges of an event's time: one at 0 fires on the first step, one exactly at the clip's
// end fires too, and running on past the end of a clip that plays once repeats neither.
TEST_F(AnimatorEvents, EachEventFiresOnceEveryTimeThePlayheadPassesIt) {
    auto death = Clip("death", 1.0f);
    death->AddEvent(0, "OnSplash");
    death->AddEvent(1.0f, "OnDeathAnimEnd");
    auto bob = Clip("bob", 1.0f, ClipWrap::Loop);
    bob->AddEvent(0.25f, "OnSplash");
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Death", death);
    c->AddState("Bob", bob);
    Run(c);

    StepSeconds(0.5f);
    EXPECT_EQ(probe.calls, std::vector<std::string>{"OnSplash"});
    StepSeconds(2.0f);
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"OnSplash", "OnDeathAnimEnd"}));

    // One long frame passes both events of a replay.
    probe.calls.clear();
    // Playing the state again rewinds it, so events that have already fired are due once more.
    animator.Play("Death");
    animator.Evaluate(1.5f);
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"OnSplash", "OnDeathAnimEnd"}));

    // A loop passes its event once per lap, also inside one frame.
    probe.calls.clear();
    animator.Play("Bob");
    animator.Evaluate(0.2f);
    EXPECT_EQ(probe.Count("OnSplash"), 0);
    animator.Evaluate(0.1f);
    EXPECT_EQ(probe.Count("OnSplash"), 1);
    animator.Evaluate(2.0f);  // 2.3: passes 1.25 and 2.25
    EXPECT_EQ(probe.Count("OnSplash"), 3);
    // A step of zero passes nothing, so an event is not repeated while time stands still.
    animator.Evaluate(0.0f);
    EXPECT_EQ(probe.Count("OnSplash"), 3);
}

// The offset of 0.5 puts the playhead 1 s into the 2 s clip. It passes the event at 1.5 s between
// 1.4 and 1.6, although the state itself has run for only 0.6 s.
TEST_F(AnimatorEvents, AnOffsetClipFiresItsEventsWhereItsPlayheadIs) {
    auto bob = Clip("bob", 2.0f, ClipWrap::Loop);
    bob->AddEvent(1.5f, "OnSplash");
    auto c = std::make_shared<AnimatorController>();
    c->AddFloat("Offset", 0.5f);
    c->AddState("Bob", bob).cycleOffsetParameter = "Offset";
    Run(c);
    animator.Evaluate(0.4f);  // the playhead is at 1.4
    EXPECT_EQ(probe.Count("OnSplash"), 0);
    animator.Evaluate(0.2f);
    EXPECT_EQ(probe.Count("OnSplash"), 1);
    animator.Evaluate(2.0f);  // one more lap
    EXPECT_EQ(probe.Count("OnSplash"), 2);
}

TEST_F(AnimatorEvents, AnEventThatSwitchesStateEndsTheOldClip) {
    auto death = Clip("death", 1.0f);
    death->AddEvent(0.5f, "OnSplash");
    death->AddEvent(0.6f, "OnDeathAnimEnd");
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Death", death);
    c->AddState("Floating");
    Run(c);
    // Listens for the same event name as the probe, and both components receive it. Its handler
    // changes the state while the animator is still working through the events of that step.
    struct Switcher : Component {
        Animator* animator = nullptr;
        void Switch() { animator->Play("Floating"); }
        const InvocableTable* Invocables() const override {
            static const InvocableTable table = InvocableTable::Of<Switcher>({{"OnSplash", &Switcher::Switch}});
            return &table;
        }
    };
    boat.AddComponent<Switcher>().animator = &animator;

    // This one step spans both events. The first switches to Floating, so the one at 0.6 s belongs
    // to a clip no longer playing and must not arrive.
    animator.Evaluate(1.0f);
    EXPECT_EQ(animator.GetCurrentStateName(), "Floating");
    EXPECT_EQ(probe.calls, std::vector<std::string>{"OnSplash"});
}

TEST_F(AnimatorEvents, DisabledAnimatorDoesNothingUntilEnabledAgain) {
    auto slide = Clip("slide", 1.0f);
    slide->AddFloatCurve("", "localPosition.x", AnimationCurve::Linear(0, 0, 1, 5));
    slide->AddEvent(0.5f, "OnDeathAnimEnd");
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("Die");
    c->AddState("Slide", slide);
    c->AddState("Dead");
    c->AddAnyStateTransition("Dead").When(AnimatorCondition::Trigger("Die"));
    Run(c);

    StepFrames(6);  // 0.1 s
    const float x = boat.transform().localPosition().x;
    EXPECT_NEAR(x, 0.5f, 1e-3f);

    animator.SetEnabled(false);
    // Set while disabled: the trigger is stored but not acted on, and it is still there when the
    // animator is enabled again.
    animator.SetTrigger("Die");
    // Long enough to pass the event at 0.5 s and finish the slide if the animator were still
    // running.
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(boat.transform().localPosition().x, x);
    EXPECT_TRUE(probe.calls.empty());
    EXPECT_EQ(animator.GetCurrentStateName(), "Slide");

    animator.SetEnabled(true);
    // One frame is enough to take the trigger that was waiting.
    StepFrames(1);
    EXPECT_EQ(animator.GetCurrentStateName(), "Dead");
}

}  // namespace
