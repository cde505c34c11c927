/*
 * Checks how hazards and pickups are spawned, moved, damaged, collected and removed, and how
 * waypoint paths are walked. Hazards tests share GameManager and UpgradeManager statics such as
 * the spawn rate, screen edges and run coins, so they set the values they depend on. Tests that
 * need a run call FirstStart() and step a frame before changing the spawn rate. Many others call
 * the rule directly, for instance CheckEdges() or SetNextWaypoint(), to avoid waiting for movement
 * or collisions.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/core/Time.h"
#include "engine/base/Log.h"
#include "engine/math/Random.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/hazards/Enemy.h"
#include "game/hazards/EnemySpawner.h"
#include "game/hazards/MoveAlongPath.h"
#include "game/hazards/ObjectPath.h"
#include "game/hazards/Pickup.h"
#include "game/economy/UpgradeManager.h"
#include "tests/game/RunFixture.h"

namespace wl::test {
namespace {

class Hazards : public RunFixture {};

TEST_F(Hazards, TierRuleRoundsHalvesToEvenAndClamps) {
    EnemySpawner spawner;
    struct Case { float r; int tier; };
    // Halves go to the even neighbour: 0.5 gives 0, while 1.5 and 2.5 both give 2. Values outside
    // the tiers are clamped, so -0.3 gives 0 and 7 gives 3.
    for (const Case& c : {Case{-0.3f, 0}, Case{0.5f, 0}, Case{0.51f, 1}, Case{1.5f, 2}, Case{2.5f, 2}, Case{7, 3}})
        EXPECT_EQ(spawner.TierFor(c.r), c.tier) << c.r;
}

TEST_F(Hazards, DifficultyFourDrawsTiersOneSixthOneThirdOneThirdOneSixth) {
    EnemySpawner spawner;
    std::array<int, 4> counts{};
    const int draws = 60000;
    for (int i = 0; i < draws; ++i) ++counts[spawner.TierFor(Random::Range(0.0f, 3.0f))];
    // Rounding a draw from 0 to 3 gives the end tiers a span of 0.5 and the middle tiers a span of
    // 1, hence 1/6 and 1/3. With 60000 draws the tolerance of 0.01 is 600 draws, about five
    // standard deviations for a middle tier, so chance failures are very rare.
    const double expected[] = {1.0 / 6, 1.0 / 3, 1.0 / 3, 1.0 / 6};
    for (int t = 0; t < 4; ++t) EXPECT_NEAR(counts[t] / double(draws), expected[t], 0.01) << "tier " << t;
}

TEST_F(Hazards, SpawnsInsideTheFieldAboveTheTopAtMostOncePerFrame) {
    Template rock{"Rock", [](SceneObject& o) { o.AddComponent<EnemyRock>(); }};
    engine().BeginConstruction();
    auto& spawner = SceneObject::Create("Spawner").AddComponent<EnemySpawner>();
    spawner.overrideEnemies = true;
    spawner.enemyTemplatesOverride = {TierArray{{&rock}}};
    spawner.aboveScreenOffset = 4;
    engine().EndConstruction();
    GameManager& gm = MakeController();
    // Stops the rate from growing during the run, so the value set below holds for all the counted
    // frames.
    gm.spawnRateIncreasePerSecond = 0;
    StepFrames(2);
    gm.FirstStart();
    StepFrames(1);  // the run begins
    GameManager::spawnRate = 600;
    // Setting the static rate is not enough on its own; this call makes the spawner take it up.
    spawner.UpdateRate();
    StepFrames(30);
    const auto spawned = spawner.transform().childCount();
    // At this rate a spawn is due about every frame. Over 30 frames the upper bound proves one per
    // frame at most, and the lower bound allows two frames without one.
    EXPECT_GE(spawned, 28);
    EXPECT_LE(spawned, 30);
    for (Transform* c : spawner.transform().children()) {
        EXPECT_GE(c->position().x, GameManager::screenEdges.minX + 3);
        EXPECT_LE(c->position().x, GameManager::screenEdges.maxX - 3);
    }
}

TEST_F(Hazards, ClampToSixSeventhsAndLeaveTwentyFiveBelowTheField) {
    // A side edge of 7 puts the clamp at 6, which is six sevenths of it. A bottom edge of -20 less
    // 25 puts the removal height at -45.
    GameManager::screenEdges = {20, -20, 7, -7};
    struct Case { float x; float expected; };
    for (const Case& c : {Case{6.5f, 6}, Case{-6.2f, -6}, Case{3, 3}}) {
        SceneObject& o = SceneObject::Create("Rock");
        o.transform().SetPosition({c.x, 0, 2});
        auto& rock = o.AddComponent<EnemyRock>();
        // The rock has to run a frame at depth 2 before it is moved to depth 5, as the depth it
        // started with is what a clamp restores. At x = 3 nothing is clamped and the depth stays
        // 5.
        StepFrames(1);
        o.transform().SetPosition({c.x, 0, 5});
        rock.CheckEdges();
        EXPECT_FLOAT_EQ(o.transform().position().x, c.expected);
        EXPECT_FLOAT_EQ(o.transform().position().z, c.x == 3 ? 5 : 2) << "a clamp restores the start depth";
    }
    SceneObject& low = SceneObject::Create("Rock");
    low.transform().SetPosition({0, -44.9f, 0});
    low.AddComponent<EnemyRock>().CheckEdges();
    // The two heights lie just above and just below -45. The object can still be read after the
    // second check because it is marked as being destroyed and not removed on the spot.
    EXPECT_FALSE(low.destroying());
    low.transform().SetPosition({0, -45.1f, 0});
    low.GetComponent<EnemyRock>()->CheckEdges();
    EXPECT_TRUE(low.destroying());
}

TEST_F(Hazards, DamageDimsTheGlowAndTheLargestHitDestroys) {
    SceneObject& o = SceneObject::Create("Cliff");
    o.AddComponent<MeshRenderer>();
    auto& cliff = o.AddComponent<EnemyCliff>();
    cliff.health = 50;
    // The first frame runs with health at 50, which makes 50 the full health for the glow.
    // Lowering it to 25 and hitting for 10 leaves 15, and 15 / 50 gives the expected 0.3.
    StepFrames(1);
    cliff.health = 25;
    cliff.hurt(10, {0, 0, 0}, true);
    EXPECT_FLOAT_EQ(cliff.health, 15);
    const Color glow = o.GetComponent<MeshRenderer>()->material().GetColor("_EmissionColor");
    EXPECT_FLOAT_EQ(glow.r, 0.3f);
    EXPECT_FLOAT_EQ(glow.a, 0.3f);
    EXPECT_FALSE(o.destroying());
    cliff.hurt(std::numeric_limits<float>::max(), {0, 0, 0}, false);
    EXPECT_TRUE(o.destroying());
}

TEST_F(Hazards, OnScreenHazardsChangeSpeedWithTheGame) {
    auto& rock = SceneObject::Create("Rock").AddComponent<EnemyRock>();
    StepFrames(1);
    GameManager::gameSpeed = 11;
    // Assigning the speed tells nobody. Raising the event is what carries the new value to hazards
    // already on screen.
    GameManager::OnUpdateGameSpeed.Raise();
    EXPECT_FLOAT_EQ(rock.speed, 11);
}

TEST_F(Hazards, PickupsAddTheirUpgradeAmountToTheRun) {
    UpgradeManager::CoinsPerPickup = 3;
    UpgradeManager::GemsPerPickup = 2;
    struct Case { std::string currency; int added; };
    // The two upgrade amounts differ, so a mix-up would show. A currency that is neither coins nor
    // gems adds 1, and all three are counted in the same run total.
    for (const Case& c : {Case{"coins", 3}, Case{"gems", 2}, Case{"shells", 1}}) {
        GameManager::coinsThisRun = 0;
        engine().BeginConstruction();
        auto& coin = SceneObject::Create("Coin").AddComponent<PickupCoin>();
        coin.gemChance = 0;
        coin.currency = c.currency;
        engine().EndConstruction();
        // Collect() counts although no run was started here. The test for whether a run is on
        // comes earlier, on the OnTrigger() path used in the next test.
        coin.Collect();
        EXPECT_EQ(GameManager::coinsThisRun, c.added) << c.currency;
        EXPECT_TRUE(coin.sceneObject().destroying());
    }
}

TEST_F(Hazards, PickupsCountOnlyWhileARunIsOn) {
    UpgradeManager::CoinsPerPickup = 1;
    GameManager& gm = MakeController();
    SceneObject& collector = SceneObject::Create("Collector");
    collector.tag = Pickup::COLLECTOR_TAG;
    auto& reach = collector.AddComponent<SphereCollider>(1.0f);
    StepFrames(2);
    struct Case { const char* when; bool counts; };
    // The order matters, because the controller carries its state from one case to the next: idle,
    // then running, then lost.
    for (const Case& c : {Case{"before the first run", false}, Case{"during the run", true},
                          Case{"after the game over", false}}) {
        if (c.counts) {
            gm.FirstStart();
            StepFrames(1);  // the run begins
        }
        if (!c.counts && gm.playing) {
            // With the continue already used, Lose() ends the run for good instead of leaving a
            // second chance open.
            gm.usedContinue = true;
            gm.Lose();  // the game over; the wreck drifts on over the coins
        }
        const int before = GameManager::coinsThisRun;
        engine().BeginConstruction();
        auto& coin = SceneObject::Create("Coin").AddComponent<PickupCoin>();
        coin.gemChance = 0;
        engine().EndConstruction();
        coin.OnTrigger(reach);
        EXPECT_EQ(GameManager::coinsThisRun - before, c.counts ? 1 : 0) << c.when;
        // A pickup that does not count must also stay in the scene, so the flag for destruction
        // has to match the case.
        EXPECT_EQ(coin.sceneObject().destroying(), c.counts) << c.when;
    }
}

TEST_F(Hazards, ASpawnerWithNoTiersLosesEachSpawnWithAnError) {
    engine().BeginConstruction();
    auto& spawner = SceneObject::Create("Spawner").AddComponent<EnemySpawner>();
    spawner.overrideEnemies = true;  // and an empty override list
    engine().EndConstruction();
    GameManager& gm = MakeController();
    StepFrames(2);
    gm.FirstStart();
    StepFrames(1);  // the run begins
    GameManager::spawnRate = 600;
    spawner.UpdateRate();
    const int errors = Log::Count(LogType::Error);
    StepFrames(10);
    EXPECT_EQ(spawner.transform().childCount(), 0u);
    // Ten frames at this rate should lose about ten spawns; nine allows for one frame in which
    // none was due.
    EXPECT_GE(Log::Count(LogType::Error) - errors, 9) << "one error for each lost spawn";
    EXPECT_TRUE(gm.playing) << "the run goes on";
}

TEST_F(Hazards, AGemThatReplacesACoinKeepsTheCoinsPath) {
    engine().BeginConstruction();
    SceneObject& route = SceneObject::Create("Route");
    for (int i = 0; i < 3; ++i) {
        SceneObject& w = SceneObject::Create("Waypoint", &route.transform());
        w.transform().SetPosition({float(i), 5, 0});
        w.AddComponent<ObjectWaypoint>();
    }
    auto& path = route.AddComponent<ObjectPath>();
    // The gem's mover is created without a path, so the path found at the end can only have come
    // from the coin.
    Template gem{"Gem", [](SceneObject& o) {
        o.AddComponent<PickupCoin>().currency = "gems";
        o.AddComponent<MoveAlongPath>();
    }};
    SceneObject& trail = SceneObject::Create("Trail");
    SceneObject& coinObj = SceneObject::Create("Coin", &trail.transform());
    coinObj.transform().SetPosition({2, 3, 0});
    auto& coin = coinObj.AddComponent<PickupCoin>();
    // A chance of zero rules out a random swap, leaving the direct call below as the one that
    // makes the gem.
    coin.gemChance = 0;
    coin.gemSwap = &gem;
    coinObj.AddComponent<MoveAlongPath>().path = &path;
    engine().EndConstruction();

    coin.SwapForGem();
    EXPECT_TRUE(coinObj.destroying());
    // The coin is marked for destruction but is still a child until it is removed, so there are
    // two children and the gem is the second.
    ASSERT_EQ(trail.transform().childCount(), 2u);
    SceneObject& swapped = trail.transform().children()[1]->sceneObject();
    EXPECT_EQ(swapped.GetComponent<PickupCoin>()->currency, "gems");
    EXPECT_EQ(swapped.transform().position(), Vector3(2, 3, 0));
    EXPECT_EQ(swapped.GetComponent<MoveAlongPath>()->path.get(), &path) << "the gem follows the coin's route";
}

class Paths : public HeadlessGame {
protected:
    ObjectPath& MakePath(PathType type, int n) {
        engine().BeginConstruction();
        SceneObject& root = SceneObject::Create("Path");
        for (int i = 0; i < n; ++i) {
            SceneObject& w = SceneObject::Create("Waypoint", &root.transform());
            // Waypoint i sits at x = i, so a mover's x position tells which waypoint it has
            // reached.
            w.transform().SetPosition({float(i), 0, 0});
            w.AddComponent<ObjectWaypoint>();
        }
        auto& path = root.AddComponent<ObjectPath>();
        path.mType = type;
        engine().EndConstruction();
        return path;
    }
    // Records the index after each step, so the starting waypoint is not in the result. The index
    // is passed by reference and carries the position from one step to the next.
    std::vector<int> Visits(ObjectPath& path, PathDir dir, int start, int steps) {
        int index = start;
        Ref<ObjectWaypoint> current = path.Get(start), next;
        std::vector<int> out;
        for (int i = 0; i < steps; ++i) {
            path.SetNextWaypoint(index, current, next, dir);
            out.push_back(index);
        }
        return out;
    }
};

TEST_F(Paths, PingPongTurnsAtBothEndsAndLoopsWrap) {
    ObjectPath& pingPong = MakePath(PathType::PingPong, 4);
    // The end waypoints appear once per turn: after 3 comes 2, and after 0 comes 1. In the loop
    // below, going back from 0 wraps to 3.
    EXPECT_EQ(Visits(pingPong, PathDir::Forward, 0, 8), (std::vector<int>{1, 2, 3, 2, 1, 0, 1, 2}));
    ObjectPath& loop = MakePath(PathType::Loop, 4);
    EXPECT_EQ(Visits(loop, PathDir::Back, 2, 6), (std::vector<int>{1, 0, 3, 2, 1, 0}));
    // With one waypoint there is nowhere to turn or wrap to, so the next waypoint must be the same
    // one in both directions.
    ObjectPath& single = MakePath(PathType::PingPong, 1);
    for (PathDir dir : {PathDir::Forward, PathDir::Back}) {
        int index = 0;
        Ref<ObjectWaypoint> current = single.Get(0), next;
        for (int i = 0; i < 3; ++i) {
            single.SetNextWaypoint(index, current, next, dir);
            EXPECT_EQ(next.get(), single.Get(0));
        }
    }
}

TEST_F(Paths, RandomStartsNeverPickTheLastWaypointAndFastMoversArrive) {
    ObjectPath& path = MakePath(PathType::Loop, 5);
    // Five waypoints have indices 0 to 4, and 4 must not be drawn. 200 draws make it very unlikely
    // that a wrongly allowed 4 would go unnoticed.
    for (int i = 0; i < 200; ++i) {
        int index = -1;
        path.GetRandom(index);
        EXPECT_LT(index, 4);
    }
    engine().BeginConstruction();
    auto& mover = SceneObject::Create("Coin").AddComponent<MoveAlongPath>();
    mover.path = &path;
    mover.speed = 500;  // far more than one waypoint per frame
    // Both random choices are turned off so that the mover starts at waypoint 0 and heads for
    // waypoint 1.
    mover.startAtRandomPoint = false;
    mover.randomDir = false;
    engine().EndConstruction();
    StepFrames(1);
    EXPECT_EQ(mover.transform().position().x, 1) << "reached waypoint 1 without overshooting";
    // After arriving at waypoint 1 in a single frame, the mover already has waypoint 2 as its
    // target.
    EXPECT_EQ(mover.currentIndex, 2);
}

}  // namespace
}  // namespace wl::test
