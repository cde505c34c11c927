// Which pairs touch, when both sides hear of it, and how touches end.
#include <gmock/gmock.h>

#include "engine/core/Ref.h"
#include "engine/physics/LayerMask.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace wl::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// One pairing of two overlapping colliders, a and b, and the kind of message both should log. The
// label becomes part of the test's name, so it must be unique and made of letters and digits.
struct PairCase {
    const char* label;
    bool aTrigger;
    Body aBody;
    bool bTrigger;
    Body bBody;
    const char* expectedKind;  // "enter", "hit" or nullptr for nothing
};

class PairTest : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {};

// The sphere reaches x = 0.5 and the box starts at x = 0.1, so they overlap from the first step.
// The matcher counts duplicates, so a touch repeated in a later one of the five steps would fail.
TEST_P(PairTest, BothSidesHearOfANewTouchOnceAndOnlyWithABody) {
    const PairCase& c = GetParam();
    Sphere("a", {0, 0, 0}, 0.5f, c.aTrigger, c.aBody);
    Box("b", {0.6f, 0, 0}, {1, 1, 1}, c.bTrigger, c.bBody);
    StepFrames(5);
    if (!c.expectedKind) {
        EXPECT_THAT(log, IsEmpty());
        return;
    }
    // Log lines read receiver, "<", other, so a touch heard by both sides gives two mirrored
    // lines.
    const std::string k = c.expectedKind;
    EXPECT_THAT(log, UnorderedElementsAre(k + " a<b", k + " b<a"));
}

// The table follows two rules: at least one side needs a body, kinematic or dynamic, and the
// message is "enter" if either collider is a trigger but "hit" if both are solid.
INSTANTIATE_TEST_SUITE_P(
    Physics, PairTest,
    ::testing::Values(PairCase{"TriggerBodyMeetsStaticSolid", true, Body::Kinematic, false, Body::None, "enter"},
                      PairCase{"StaticTriggerMeetsSolidBody", true, Body::None, false, Body::Kinematic, "enter"},
                      PairCase{"TriggerMeetsTriggerBody", true, Body::None, true, Body::Dynamic, "enter"},
                      PairCase{"TriggerWithoutAnyBody", true, Body::None, false, Body::None, nullptr},
                      PairCase{"TwoTriggersWithoutBody", true, Body::None, true, Body::None, nullptr},
                      PairCase{"SolidBodyMeetsStaticSolid", false, Body::Dynamic, false, Body::None, "hit"},
                      PairCase{"KinematicSolidsMeet", false, Body::Kinematic, false, Body::Kinematic, "hit"},
                      PairCase{"SolidsWithoutBody", false, Body::None, false, Body::None, nullptr}),
    [](const auto& info) { return std::string(info.param.label); });

// All three colliders overlap around the origin, and two of them are triggers, so only their
// common body keeps them from touching.
TEST_F(PhysicsTest, CollidersOfOneBodyOrOneObjectNeverTouch) {
    SceneObject& boat = Sphere("boat", {0, 0, 0}, 1, true, Body::Kinematic);
    boat.AddComponent<BoxCollider>(Vector3(1, 1, 1));  // hull on the same object
    // The child has no body of its own, so its collider belongs to the boat's body. The boat's log
    // would show a touch between them.
    SceneObject& collector = SceneObject::Create("collector", &boat.transform());
    collector.AddComponent<SphereCollider>(1.0f).isTrigger = true;
    StepFrames(3);
    EXPECT_THAT(log, IsEmpty());
}

// The boat has a body but no collider, and the collider sits on its child. The coin's touch
// therefore reaches both the child and the body's object, while the coin hears only of the child
// that owns the collider.
TEST_F(PhysicsTest, ChildColliderReportsToItsObjectAndToTheBodyObject) {
    SceneObject& boat = SceneObject::Create("boat");
    boat.AddComponent<Rigidbody>().isKinematic = true;
    boat.AddComponent<TouchLog>(log);
    SceneObject& collector = SceneObject::Create("collector", &boat.transform());
    collector.AddComponent<SphereCollider>(1.0f).isTrigger = true;
    collector.AddComponent<TouchLog>(log);
    Sphere("coin", {0.5f, 0, 0}, 0.3f, true, Body::None);
    StepFrames(2);
    EXPECT_THAT(log, UnorderedElementsAre("enter collector<coin", "enter boat<coin", "enter coin<collector"));
}

enum class Ending { Separate, DisableCollider, DeactivateObject };

class EndingTest : public PhysicsTest, public ::testing::WithParamInterface<Ending> {};

// Covers the ways a touch can end while both objects still exist. Each must give one exit per
// listening side and leave nothing behind that blocks a new enter.
TEST_P(EndingTest, TouchEndsWithExitAndCanBeginAgain) {
    SceneObject& boat = Sphere("boat", {0, 0, 0}, 0.5f, true, Body::Kinematic);
    Box("rock", {0.5f, 0, 0}, {1, 1, 1}, false, Body::None);
    StepFrames(2);
    ASSERT_THAT(log, UnorderedElementsAre("enter boat<rock", "enter rock<boat"));
    log.clear();

    // Applies the chosen ending, or undoes it when passed false, so one body serves both halves of
    // the test.
    auto apply = [&](bool ended) {
        switch (GetParam()) {
            case Ending::Separate: boat.transform().SetPosition(ended ? Vector3(-4, 0, 0) : Vector3(0.0f)); break;
            case Ending::DisableCollider: boat.GetComponent<SphereCollider>()->SetEnabled(!ended); break;
            case Ending::DeactivateObject: boat.SetActive(!ended); break;
        }
    };
    apply(true);
    StepFrames(3);
    // The rock is still active and must hear the exit even though its partner is not.
    if (GetParam() == Ending::DeactivateObject)  // an inactive object hears nothing
        EXPECT_THAT(log, ElementsAre("exit rock<boat"));
    else
        EXPECT_THAT(log, UnorderedElementsAre("exit boat<rock", "exit rock<boat"));

    // Cleared so that the check below sees only the messages of the second touch.
    log.clear();
    apply(false);
    StepFrames(3);
    EXPECT_THAT(log, UnorderedElementsAre("enter boat<rock", "enter rock<boat"));
}

INSTANTIATE_TEST_SUITE_P(Physics, EndingTest,
                         ::testing::Values(Ending::Separate, Ending::DisableCollider, Ending::DeactivateObject));

// Moves its object along +x at a fixed speed in each fixed step, either by
// setting the transform or through the body's velocity.
class Pusher : public Component {
public:
    explicit Pusher(float speed) : speed_(speed) {}
    // Moves the transform directly and leaves the body's velocity alone, so physics can learn the
    // speed only from the change in position.
    void OnFixedUpdate() override { transform().SetPosition(transform().position() + Vector3(speed_ * Time::deltaTime, 0, 0)); }

private:
    float speed_;
};

class CollisionTest : public PhysicsTest, public ::testing::WithParamInterface<Body> {};

// Runs the same collision with a dynamic ball driven by velocity and a kinematic one driven by its
// transform; both must report the same contact.
TEST_P(CollisionTest, ContactPointNormalAndRelativeVelocityFromEachSide) {
    constexpr float SPEED = 30;
    SceneObject& ball = Sphere("ball", {-2, 0, 0}, 0.5f, false, GetParam());
    Rigidbody& body = *ball.GetComponent<Rigidbody>();
    // A kinematic body ignores its velocity, so that run needs the Pusher to move the ball.
    if (GetParam() == Body::Dynamic)
        body.velocity = {SPEED, 0, 0};
    else
        ball.AddComponent<Pusher>(SPEED);
    SceneObject& rock = Box("rock", {0, 0, 0}, {1, 1, 1}, false, Body::None);
    // At 30 units per second a step of 1/60 s covers 0.5, so twelve steps take the ball from x =
    // -2 to x = 4, well past the rock's far face at 0.5.
    StepFrames(12);  // through the rock and out again: one contact only

    EXPECT_THAT(log, UnorderedElementsAre("hit ball<rock", "hit rock<ball"));
    const auto& ballSide = ball.GetComponent<TouchLog>()->collisions;
    const auto& rockSide = rock.GetComponent<TouchLog>()->collisions;
    // These must be asserts, because the lines below index the first element.
    ASSERT_EQ(ballSide.size(), 1u);
    ASSERT_EQ(rockSide.size(), 1u);

    // Each side is given the other's collider and body. The rock has no body, so the ball's side
    // gets null there.
    EXPECT_EQ(ballSide[0].collider, rock.GetComponent<BoxCollider>());
    EXPECT_EQ(ballSide[0].rigidbody, nullptr);
    EXPECT_EQ(rockSide[0].collider, ball.GetComponent<SphereCollider>());
    EXPECT_EQ(rockSide[0].rigidbody, &body);

    ASSERT_EQ(ballSide[0].contacts.size(), 1u);
    ASSERT_EQ(rockSide[0].contacts.size(), 1u);
    const ContactPoint& onBall = ballSide[0].contacts[0];
    const ContactPoint& onRock = rockSide[0].contacts[0];
    EXPECT_NEAR(onBall.point.x, -0.5f, 1e-3f);  // on the rock's face the ball ran into
    EXPECT_NEAR(glm::length(onBall.point - onRock.point), 0.0f, 1e-5f);
    // The normal points from the other collider towards the receiver, so the two sides see
    // opposite normals at the same point.
    EXPECT_NEAR(glm::distance(onBall.normal, Vector3(-1, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(onRock.normal, Vector3(1, 0, 0)), 0.0f, 1e-5f);
    // Relative velocity is the receiver's minus the other's: 30 - 0 for the ball and 0 - 30 for
    // the rock. In the ByTransform run nothing sets the body's velocity, so the 30 has to come
    // from the movement, 0.5 in 1/60 s.
    EXPECT_NEAR(glm::distance(ballSide[0].relativeVelocity, Vector3(SPEED, 0, 0)), 0.0f, 1e-2f);
    EXPECT_NEAR(glm::distance(rockSide[0].relativeVelocity, Vector3(-SPEED, 0, 0)), 0.0f, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Physics, CollisionTest, ::testing::Values(Body::Dynamic, Body::Kinematic),
                         [](const auto& info) { return info.param == Body::Dynamic ? "ByVelocity" : "ByTransform"; });

TEST_F(PhysicsTest, IgnoredLayersNeverTouchAndIgnoringEndsATouch) {
    SceneObject& boat = Sphere("boat", {0, 0, 0}, 0.5f, true, Body::Kinematic);
    SceneObject& rock = Box("rock", {0.5f, 0, 0}, {1, 1, 1}, false, Body::None);
    boat.layer = 8;
    rock.layer = 9;
    // Set as (9, 8) and read back as (8, 9), since the order of the two layers must not matter.
    Physics::IgnoreLayerCollision(9, 8);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 9));
    StepFrames(3);
    EXPECT_THAT(log, IsEmpty());

    // Passing false lifts the rule. The two already overlap, so the next step reports a new touch
    // although nothing has moved.
    Physics::IgnoreLayerCollision(8, 9, false);
    StepFrames(3);
    EXPECT_THAT(log, UnorderedElementsAre("enter boat<rock", "enter rock<boat"));

    log.clear();
    // Ignoring the layers during a touch ends it at the next step, with an exit on both sides.
    Physics::IgnoreLayerCollision(8, 9);
    StepFrames(1);
    EXPECT_THAT(log, UnorderedElementsAre("exit boat<rock", "exit rock<boat"));
}

// A fast trigger placed at `from`, stepped once, then moved to `to` within a
// single step, against a static target.
struct SweepCase {
    const char* label;
    bool sphereTarget;
    Vector3 targetSize;  // box size, or x = sphere radius
    Vector3 from, to;
    bool reported;
};

class SweepTest : public PhysicsTest, public ::testing::WithParamInterface<SweepCase> {};

// Neither the start nor the end position touches the target, so only a test of the path between
// them can find the crossing.
TEST_P(SweepTest, CrossingWithinOneStepIsReported) {
    const SweepCase& c = GetParam();
    SceneObject& bullet = Sphere("bullet", c.from, 0.25f, true, Body::Kinematic);
    if (c.sphereTarget)
        Sphere("target", {0, 0, 0}, c.targetSize.x, false, Body::None);
    else
        Box("target", {0, 0, 0}, c.targetSize, false, Body::None);
    // This step lets physics record the starting position; without it there would be no earlier
    // place to sweep from.
    StepFrames(1);
    ASSERT_THAT(log, IsEmpty());
    bullet.transform().SetPosition(c.to);
    StepFrames(1);
    if (c.reported)
        EXPECT_THAT(log, UnorderedElementsAre("enter bullet<target", "enter target<bullet"));
    else
        EXPECT_THAT(log, IsEmpty());
}

// The small sphere is passed 0.2 off centre, within the joint radius of 0.35. The near corner path
// runs along x + y = 1.2 and misses the corner (0.5, 0.5) by 0.14, less than the bullet's 0.25;
// the clear one runs along x + y = 2 and misses by 0.71. A jump of 4 units is swept, but one of 8
// counts as a teleport and reports nothing.
INSTANTIATE_TEST_SUITE_P(
    Physics, SweepTest,
    ::testing::Values(
        SweepCase{"ThroughThinWall", false, {0.05f, 2, 2}, {-2, 0, 0}, {2, 0, 0}, true},
        SweepCase{"ThroughSmallSphere", true, {0.1f, 0, 0}, {0, -2, 0.2f}, {0, 2, 0.2f}, true},
        SweepCase{"PastTheCornerNearly", false, {1, 1, 1}, {2.1f, -0.9f, 0}, {-0.9f, 2.1f, 0}, true},
        // Inside the corner's bounding reach but never within the bullet's radius.
        SweepCase{"PastTheCornerClear", false, {1, 1, 1}, {2.5f, -0.5f, 0}, {-0.5f, 2.5f, 0}, false},
        SweepCase{"TeleportedAcross", false, {0.05f, 2, 2}, {-4, 0, 0}, {4, 0, 0}, false}),
    [](const auto& info) { return std::string(info.param.label); });

// The sweep must also work when the mover is a box. The wall is only 0.05 thick, and the bullet
// jumps 4 units across it.
TEST_F(PhysicsTest, BoxBulletThroughThinWallIsReported) {
    SceneObject& bullet = Box("bullet", {-2, 0, 0}, {0.2f, 0.2f, 0.2f}, true, Body::Kinematic);
    Box("wall", {0, 0, 0}, {0.05f, 2, 2}, false, Body::None);
    StepFrames(1);
    bullet.transform().SetPosition({2, 0, 0});
    StepFrames(1);
    EXPECT_THAT(log, UnorderedElementsAre("enter bullet<wall", "enter wall<bullet"));
}

TEST_F(PhysicsTest, FastMoversSideBySideDoNotTouch) {
    // Their swept boxes overlap every step, but they never come near each other.
    SceneObject& lead = Sphere("lead", {1, 0, 0}, 0.2f, true, Body::Kinematic);
    SceneObject& follower = Sphere("follower", {0, 0, 0}, 0.2f, true, Body::Kinematic);
    for (int i = 0; i < 5; ++i) {
        // Both move by 3, so the follower passes over the place the lead has just left. Their
        // relative motion is zero and the gap stays 1, more than the joint radius of 0.4, so the
        // sweep has to compare the movements and not the two paths.
        lead.transform().Translate({3, 0, 0});
        follower.transform().Translate({3, 0, 0});
        StepFrames(1);
    }
    EXPECT_THAT(log, IsEmpty());
}

// Destroys its own object when touched: a rock hit by the spawn shock.
class Shatter : public Component {
public:
    void OnTrigger(Collider&) override { Destroy(sceneObject()); }
};

// Destroys the hazards it touches, and then itself: the spawn shock.
class Shock : public Component {
public:
    // Runs once for each rock touched, so it asks for its own destruction several times. A rock
    // may also be destroyed both here and by its own Shatter, so repeated requests must do no
    // harm.
    void OnTrigger(Collider& other) override {
        if (other.CompareTag("Hazard")) Destroy(other.sceneObject());
        Destroy(sceneObject());
    }
};

TEST_F(PhysicsTest, DestroyInsideHandlersIsSafeAndFreedCollidersLeaveSilently) {
    SceneObject& shock = Sphere("shock", {0, 0, 0}, 3, true, Body::Kinematic);
    shock.AddComponent<Shock>();
    // A Ref turns false once its object is freed, so it can be tested afterwards where the plain
    // reference can't be used.
    Ref<SceneObject> shockRef(shock);
    std::vector<Ref<SceneObject>> rocks;
    for (int i = 0; i < 3; ++i) {
        SceneObject& rock = Box("rock" + std::to_string(i), {float(i) - 1, 1, 0}, {1, 1, 1}, false, Body::None);
        rock.tag = "Hazard";
        rock.AddComponent<Shatter>();
        rocks.emplace_back(rock);
    }
    // The boat and the cliff are far outside the shock's radius of 3. Their touch shows that
    // destruction elsewhere does not disturb other pairs.
    Sphere("boat", {10, 0, 0}, 0.5f, true, Body::Kinematic);
    Box("cliff", {10, -0.5f, 0}, {4, 1, 1}, false, Body::None);

    StepFrames(1);
    // Every side still hears of its touch: the destroyed stay alive until the frame ends.
    EXPECT_EQ(Lines("enter shock<rock").size(), 3u);
    EXPECT_EQ(Lines("enter rock").size(), 3u);
    EXPECT_THAT(Lines("enter boat"), ElementsAre("enter boat<cliff"));
    EXPECT_FALSE(shockRef);
    for (auto& r : rocks) EXPECT_FALSE(r);

    log.clear();
    StepFrames(3);
    EXPECT_THAT(log, IsEmpty());  // no exits from the freed, and the boat still touches the cliff

    // Created after the others were freed, so anything left over from an old pair would show up
    // here as a missing or extra message. The cliff does not touch it in the log, as neither has a
    // body.
    Box("newRock", {10, 0.5f, 0}, {1, 1, 1}, false, Body::None);
    StepFrames(1);
    EXPECT_THAT(log, UnorderedElementsAre("enter boat<newRock", "enter newRock<boat"));
}

// Objects freed earlier (a previous session in the same process) hand their
// slots out again last-freed first, so the colliders made next get slots in
// the reverse of the order they were made in. Touches are still told in the
// order the colliders were made, so a replayed session sees them in the same
// order as the first.
TEST_F(PhysicsTest, TouchesAreToldInTheOrderTheCollidersWereMadeWhateverSlotsTheyReuse) {
    // Fills a batch of slots and marks the objects for destruction; the step after it frees them
    // when its frame ends.
    for (int i = 0; i < 20; ++i) Destroy(SceneObject::Create("earlier" + std::to_string(i)));
    StepFrames(1);

    SceneObject& boat = Sphere("boat", {0, 0, 0}, 2, true, Body::Kinematic);
    SceneObject& coin1 = Sphere("coin1", {-1, 0, 0}, 0.5f, true, Body::None);
    SceneObject& coin2 = Sphere("coin2", {0, 0, 0}, 0.5f, true, Body::None);
    SceneObject& coin3 = Sphere("coin3", {1, 0, 0}, 0.5f, true, Body::None);
    // Checks the precondition: if slots rose in creation order, sorting by slot would pass too and
    // the test would prove nothing.
    ASSERT_GT(boat.slot(), coin3.slot()) << "the fixture no longer reuses slots last-freed first";
    ASSERT_GT(coin1.slot(), coin2.slot());
    StepFrames(1);
    // The order counts here: pairs follow the coins' creation order, and within a pair the boat,
    // made first, hears first.
    EXPECT_THAT(log, ElementsAre("enter boat<coin1", "enter coin1<boat", "enter boat<coin2", "enter coin2<boat",
                                 "enter boat<coin3", "enter coin3<boat"));
}

}  // namespace
}  // namespace wl::test
