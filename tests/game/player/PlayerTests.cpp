/*
 * Drives a boat built in code, rather than one from the shipped scenes, and checks its steering,
 * wake, speed, deaths and touch handling. The fixture's constructor records how to build the rig;
 * Start hands that recipe to a run controller, begins a run and returns the boat that registered
 * itself as Player::Instance. The tests then call the boat's methods directly or feed InputBackend
 * and step frames, and read the outcome from the boat and from GameManager's static state. A new
 * boat is invulnerable for a while, so a test that needs a death steps past that time first. A
 * death with the continue still unspent replaces the boat, so Player::Instance must be read again
 * afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/InputBackend.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/player/Player.h"
#include "game/player/PlayerLine.h"
#include "game/services/AnalyticsManager.h"
#include "tests/support/Consent.h"
#include "tests/game/RunFixture.h"

namespace wl::test {
namespace {

// Fixture holding the boat recipe. The controller gets a pointer to `rig`, which is a member, so
// it stays valid for the whole test.
class Boat : public RunFixture {
protected:
    Boat() {
        rig.name = "Rig";
        rig.build = [this](SceneObject& root) {
            // The target is a sibling of the hull, not its child, so moving or turning the boat
            // does not drag along the point it steers for. It sits 5 units up the screen, the way
            // the bow points at rest.
            SceneObject& target = SceneObject::Create("Target", &root.transform());
            target.transform().SetLocalPosition({0, 5, 0});
            SceneObject& hull = SceneObject::Create("Hull", &root.transform());
            Player& p = hull.AddComponent<Player>();
            p.followTarget = &target.transform();
            p.touchSensitivity = 6;
            // The short-tap test leans on this value: one frame must be shorter than 0.1 s and
            // eleven frames longer.
            p.interactTimeThreshold = 0.1f;
            // Layer 8 is the one lethal layer. Hazards made on layer 3 carry the same tag but must
            // not kill.
            p.killLayers = LayerMask(1u << 8);
            SceneObject& wake = SceneObject::Create("Wake", &hull.transform());
            auto& ps = wake.AddComponent<ParticleSystem>();
            // The wake test writes these four full values (8, 30, 3 and 1.2) into its expected
            // results, so a change here has to be made there too.
            ps.emission.rateOverDistance = 8;
            ps.emission.rateOverTime = 30;
            ps.main.startSpeed = 3;
            ps.main.startLifetime = 1.2f;
            p.ripples = &ps;
        };
    }
    // The template must be set before FirstStart, because the run's boat is built from it. The
    // frames stepped afterwards make Player::Instance valid for the return.
    Player& Start() {
        GameManager& gm = MakeController();
        gm.playerTemplate = &rig;
        StepFrames(2);
        gm.FirstStart();
        StepFrames(2);  // the run begins at the next frame, the boat starts at the one after
        return *Player::Instance;
    }
    // Returns the child with the collider, while the name and the "Enemy" tag sit on its parent. A
    // contact therefore arrives on a part, and the hazard has to be looked up through its
    // ancestors.
    SceneObject& Hazard(const std::string& name, int layer) {
        SceneObject& root = SceneObject::Create(name);
        root.tag = "Enemy";
        SceneObject& part = SceneObject::Create("Collider", &root.transform());
        part.layer = layer;
        part.AddComponent<BoxCollider>();
        return part;
    }
    Template rig;
};

// With no finger down the target stays where the test puts it, and the boat eases to 1.1 times its
// x: 4 gives 4.4.
TEST_F(Boat, SettlesTenPercentBeyondTheTargetAndStaysInsideTheBounds) {
    Player& p = Start();
    GameManager::screenEdges.maxX = 8;
    GameManager::screenEdges.minX = -8;
    p.followTarget->SetPosition({4, p.followTarget->position().y, 0});
    for (int i = 0; i < 600; ++i) {
        p.UpdatePositionAndRotation(false, 0);
        StepFrames(1);
    }
    EXPECT_NEAR(p.transform().position().x, 4.4f, 1e-2f);

    // Aimed 10 % beyond a target near either side, the boat stops at the bound.
    for (float side : {1.0f, -1.0f}) {
        // 7.9 times 1.1 is 8.69, past the bound of 8, so the clamp decides where the boat rests.
        // The checks inside the loop also catch an overshoot on the way there.
        p.followTarget->SetPosition({7.9f * side, p.followTarget->position().y, 0});
        for (int i = 0; i < 600; ++i) {
            p.UpdatePositionAndRotation(false, 0);
            EXPECT_LE(p.transform().position().x, 8.0f);
            EXPECT_GE(p.transform().position().x, -8.0f);
            StepFrames(1);
        }
        EXPECT_FLOAT_EQ(p.transform().position().x, 8.0f * side);
    }
}

TEST_F(Boat, TurnsItsBowTowardsTheTargetOnTheWater) {
    Player& p = Start();
    for (float side : {1.0f, -1.0f}) {
        p.followTarget->SetPosition({5 * side, p.followTarget->position().y, 0});
        float widest = 0;
        for (int i = 0; i < 240; ++i) {
            // The finger is held at the target's own x, so steering leaves the target in place
            // once the hold threshold has passed.
            p.UpdatePositionAndRotation(true, 5 * side);
            const Quaternion r = p.transform().rotation();
            ASSERT_GT(glm::dot(r * Vector3(0, 0, -1), Vector3(0, 0, -1)), 0.9999f) << "the deck faces the camera";
            // Multiplying by `side` makes a swing towards the target positive on both passes. The
            // peak is kept because the boat comes to rest beyond the target, where the bow no
            // longer leans out to that side.
            widest = std::max(widest, (r * Vector3(0, 1, 0)).x * side);
            StepFrames(1);
        }
        EXPECT_GT(widest, 0.05f) << "the bow swung to the target's side on the way";
        const Vector3 bow = p.transform().rotation() * Vector3(0, 1, 0);
        const Vector3 toTarget = glm::normalize(p.followTarget->position() - p.transform().position());
        EXPECT_GT(glm::dot(bow, toTarget), 0.999f) << "and points at the target once the boat settles";
    }
}

// Each wake value is a reduced base plus half its full value times the normalised speed n. For the
// distance rate that is 2 at n = 0 and 2 + 4 = 6 at the cap; the lifetime goes from 0.6 back to
// its full 1.2.
TEST_F(Boat, TheWakeRunsReducedWithTheFingerDownAndGrowsByHalfItsValuesWithTheSpeed) {
    Player& p = Start();
    const ParticleSystem& wake = *p.ripples;
    struct Case { const char* when; float seconds; bool fingerDown; bool atCap; };
    for (const Case& c : {Case{"finger down", 0, true, false}, Case{"just lifted", 0, false, false},
                          Case{"at the cap", 6, false, true}}) {
        StepSeconds(c.seconds);  // nothing pressed: the speed rises to its cap
        if (c.fingerDown) p.DecreaseSpeed(); else p.IncreaseSpeed();
        // Read after the call above, so that the expected values use the speed that call left
        // behind.
        const float n = c.fingerDown ? 0 : GameManager::GetNormalizedSpeed();
        EXPECT_FLOAT_EQ(wake.emission.rateOverDistance, 8 * 0.25f + n * 8 * 0.5f) << c.when;
        EXPECT_FLOAT_EQ(wake.emission.rateOverTime, 30 / 3.0f + n * 30 * 0.5f) << c.when;
        EXPECT_FLOAT_EQ(wake.main.startSpeed, 3 / 3.0f + n * 3 * 0.5f) << c.when;
        EXPECT_FLOAT_EQ(wake.main.startLifetime, 1.2f * 0.5f + n * 1.2f * 0.5f) << c.when;
        if (c.atCap) {
            EXPECT_FLOAT_EQ(n, 1);
        }
    }
}

// 12.5 tells half-to-even from half-up, which would give 13, and 13.5 tells it from truncation,
// which would also give 13.
TEST_F(Boat, ADeathReportsTheDistanceRoundedHalfToEvenAndTheHazardsName) {
    GrantConsent();
    std::vector<AnalyticsEvent> fails;
    auto logged = AnalyticsManager::sent.Connect([&](const AnalyticsEvent& e) {
        if (e.kind == "progression" && e.name == "Fail" && e.level == "Main") fails.push_back(e);
    });
    Start();
    struct Case { float meters; float reported; };
    for (const Case& c : {Case{12.5f, 12}, Case{13.5f, 14}, Case{13.4f, 13}}) {
        // Each death brings a new boat with its own invulnerable time, so every pass has to wait
        // again.
        StepSeconds(Player::InvulnerableTime + 0.1f);
        GameManager::Instance->usedContinue = false;  // each death continues, with a new boat
        // Set right before the death, since the distance keeps growing while frames are stepped.
        GameManager::meters = c.meters;
        Player::Instance->Die("Rock ");
        ASSERT_FALSE(fails.empty());
        EXPECT_EQ(fails.back().value, c.reported) << c.meters << " m";
        EXPECT_EQ(fails.back().extra, "Rock ");
    }
    EXPECT_EQ(fails.size(), 3u);
}

// Debug mode empties the kill layers and layer 3 was never among them, so the tag alone must cause
// the removal.
TEST_F(Boat, ASpawnDeathTriggerRemovesTheBoatWithoutALossEvenInDebugMode) {
    Player& p = Start();
    p.SetDebug(true);
    StepSeconds(Player::InvulnerableTime + 0.1f);
    SceneObject& edge = SceneObject::Create("Spawn Death");
    edge.tag = "PlayerSpawnDeath";  // the scene's name for it
    edge.layer = 3;  // on no kill layer
    auto& trigger = edge.AddComponent<BoxCollider>();
    trigger.isTrigger = true;
    p.OnTrigger(trigger);
    // No frame is stepped after the contact, so the boat is still there to be read and is merely
    // marked for destruction.
    EXPECT_TRUE(p.sceneObject().destroying());
    EXPECT_FALSE(p.dead);
    EXPECT_TRUE(GameManager::Instance->playing) << "no loss is declared";
    EXPECT_FALSE(GameManager::Instance->usedContinue);
}

TEST_F(Boat, AShortTapDoesNotMoveTheTargetButAHeldFingerDoes) {
    Player& p = Start();
    const float before = p.followTarget->position().x;
    p.UpdatePositionAndRotation(true, 5);  // one frame: below the threshold
    EXPECT_EQ(p.followTarget->position().x, before);
    // Ten more calls carry the hold past the threshold. The target then takes the finger's x
    // exactly, without easing towards it.
    for (int i = 0; i < 10; ++i) p.UpdatePositionAndRotation(true, 5);
    EXPECT_EQ(p.followTarget->position().x, 5);
}

TEST_F(Boat, ContactsDuringInvulnerabilityDoNothingAfterwardsAHazardKills) {
    Player& p = Start();
    SceneObject& rock = Hazard("Cliff (Clone)", 8);
    p.OnTrigger(*rock.GetComponent<Collider>());
    EXPECT_FALSE(p.dead);
    // Must outlast Player::InvulnerableTime; raise it if that constant grows.
    StepSeconds(3.1f);
    SceneObject& harmless = Hazard("Driftwood (Clone)", 3);
    p.OnTrigger(*harmless.GetComponent<Collider>());
    EXPECT_FALSE(p.dead);
    p.OnTrigger(*rock.GetComponent<Collider>());
    EXPECT_TRUE(p.dead);
    StepFrames(1);  // the continue resumes the run at the next frame
    EXPECT_TRUE(GameManager::Instance->usedContinue) << "the loss reached the run controller";
    EXPECT_NE(Player::Instance, &p) << "the continue's new boat registered";
}

TEST_F(Boat, DebugModeEmptiesTheKillLayers) {
    Player& p = Start();
    p.SetDebug(true);
    // If this wait fell short of the invulnerable time, the contact would be ignored for that
    // reason and the test would pass without testing the emptied mask.
    StepSeconds(3.1f);
    p.OnTrigger(*Hazard("Rock (Clone)", 8).GetComponent<Collider>());
    EXPECT_FALSE(p.dead);
}

// The search climbs from a leaf two levels down to the ancestor tagged "Enemy". The cut falls
// right before the bracket, so "Cliff (Clone)" keeps its trailing space; with no tagged ancestor
// the name is empty.
TEST_F(Boat, TheHazardNameIsTheTaggedAncestorsNameCutAtTheBracket) {
    struct Case { std::string name; std::string tag; std::string reported; };
    for (const Case& c : {Case{"Cliff (Clone)", "Enemy", "Cliff "}, Case{"Rock", "Enemy", "Rock"},
                          Case{"Rock (Clone)", "Untagged", ""}}) {
        SceneObject& root = SceneObject::Create(c.name);
        root.tag = c.tag;
        SceneObject& leaf = SceneObject::Create("Mesh", &SceneObject::Create("Part", &root.transform()).transform());
        EXPECT_EQ(Player::FindEnemyName(leaf), c.reported);
    }
}

TEST_F(Boat, AHeldMouseButtonSlowsTheGameAndReleasingItGivesTheRush) {
    Start();
    StepSeconds(1);  // nothing pressed: the rush
    ASSERT_GT(GameManager::gameSpeed, BASE_SPEED + GameManager::gameSpeedBoost);

    InputBackend::MouseButton(0, true);
    StepSeconds(4);
    EXPECT_NEAR(GameManager::gameSpeed, BASE_SPEED, 0.05f) << "the held button eases the speed to its base";

    InputBackend::MouseButton(0, false);
    // One frame after the release the speed has already jumped to base plus boost. The tolerance
    // leaves room for what that frame adds.
    StepFrames(1);
    const float lifted = GameManager::gameSpeed;
    EXPECT_NEAR(lifted, BASE_SPEED + GameManager::gameSpeedBoost, 0.1f);
    StepSeconds(2);
    EXPECT_NEAR(GameManager::gameSpeed - lifted, 2 * 2.0f, 0.1f) << "then rises linearly by 2 per second";
}

// The sheet has 2 columns and 4 rows, hence a frame size of 0.5 by 0.25. Frame 6 is column 6 mod 2
// = 0 and row 6 / 2 = 3; rows count from the top, so the bottom row has offset 0.
TEST(WakeLine, SpriteSheetFrameAtOneSecond) {
    Statics::ResetAll();
    PlayerLine line;
    Vector2 offset, size;
    line.FrameAt(1.0f, offset, size);  // 30 mod 8 = 6: column 0, row 3
    EXPECT_FLOAT_EQ(size.x, 0.5f);
    EXPECT_FLOAT_EQ(size.y, 0.25f);
    EXPECT_FLOAT_EQ(offset.x, 0);
    EXPECT_FLOAT_EQ(offset.y, 0);
}

// What a finger touches when it goes down decides who owns it until it lifts. While the interface
// owns it the speed is frozen, neither slowed nor rising, and sliding onto the water changes
// nothing.
TEST_F(Boat, AFingerOnTheInterfaceNeitherSteersNorSlows) {
    Application::isMobilePlatform = true;
    Screen::SetResolution(1080, 1920);
    Canvas& hud = Canvas::Create("HUD");
    RectTransform& button = RectTransform::Create("Button", &hud.rectTransform());
    button.SetSizeDelta({200, 200});
    button.sceneObject().AddComponent<Image>();
    Player& p = Start();
    StepSeconds(1);
    const float rushing = GameManager::gameSpeed;
    const float target = p.followTarget->position().x;

    InputBackend::TouchBegan(0, {540, 960});  // the button, at the screen centre
    StepSeconds(1);
    EXPECT_FLOAT_EQ(GameManager::gameSpeed, rushing) << "not slowed: the speed is left as it was";
    EXPECT_EQ(p.followTarget->position().x, target);
    InputBackend::TouchMoved(0, {1000, 960});  // off the button, over the water
    StepSeconds(1);
    EXPECT_FLOAT_EQ(GameManager::gameSpeed, rushing) << "the finger began on the button: still the interface's";
    EXPECT_EQ(p.followTarget->position().x, target);
    InputBackend::TouchEnded(0, {1000, 960});
    StepFrames(2);
    const float lifted = GameManager::gameSpeed;
    // The same spot as the earlier slide, but this touch begins there, so it both slows and
    // steers. It lies right of the centre at 540, so the target moves to the right.
    InputBackend::TouchBegan(1, {1000, 960});  // a new finger, on the water
    StepSeconds(1);
    EXPECT_LT(GameManager::gameSpeed, lifted);
    EXPECT_GT(p.followTarget->position().x, target + 1);
}

}  // namespace
}  // namespace wl::test
