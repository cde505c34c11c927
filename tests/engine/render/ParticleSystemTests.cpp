/*
 * Runs particle systems on simulated time and checks how many particles exist, where they are and
 * when a system counts as playing. A helper creates each system with a lifetime and duration of
 * 100 seconds, so counts only grow unless a test shortens them. Settings are changed after the
 * component is added but before the first frame is stepped. Counts from a steady rate allow one
 * particle either way, since emission falls on frame boundaries.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/HeadlessGame.h"

using namespace wl;

namespace {

class Particles : public test::HeadlessGame {
protected:
    // Long-lived particles so every emission is still counted at the end.
    ParticleSystem& MakeSystem(float rateOverTime, float rateOverDistance = 0) {
        auto& ps = SceneObject::Create("fx").AddComponent<ParticleSystem>();
        ps.main.startLifetime = 100;
        ps.main.duration = 100;
        ps.emission.rateOverTime = rateOverTime;
        ps.emission.rateOverDistance = rateOverDistance;
        return ps;
    }
};

}  // namespace

TEST_F(Particles, EmitsAtTheRateOverTime) {
    auto& ps = MakeSystem(30);
    ps.emission.rateOverTimeMultiplier = 0.5f;  // 15 per second
    StepSeconds(2);
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_NEAR(ps.particleCount(), 30, 1);
    // They really move: forward out of the cone at the start speed.
    for (const Particle& p : ps.particles()) {
        EXPECT_GT(p.position.z, 0.0f);
        EXPECT_NEAR(glm::length(p.velocity), ps.main.startSpeed, 1e-3f);
    }
}

TEST_F(Particles, EmitsOverDistanceOnlyWhenTheTransformMoves) {
    auto& ps = MakeSystem(0, 2);
    ps.main.simulationSpace = ParticleSystemSimulationSpace::World;
    // Particles without speed stay where they were born, so their positions record the emitter's
    // path.
    ps.main.startSpeed = 0;
    StepFrames(10);
    EXPECT_EQ(ps.particleCount(), 0);
    for (int i = 0; i < 20; ++i) {
        ps.transform().Translate({0.5f, 0, 0});
        StepFrames(1);
    }
    EXPECT_NEAR(ps.particleCount(), 20, 1);  // 10 units at 2 per unit
    // World-space trail particles are laid along the path, not piled at the end.
    float minX = 100, maxX = -100;
    for (const Particle& p : ps.particles()) {
        minX = std::min(minX, p.position.x);
        maxX = std::max(maxX, p.position.x);
    }
    // The path is 10 units long. Had no particle been seen, the starting values would give -200
    // and the lower limit would fail.
    EXPECT_LT(maxX - minX, 11.0f);
    EXPECT_GT(maxX - minX, 8.0f);
}

TEST_F(Particles, BurstsFireAtTheirTimesAndRepeatEachLoop) {
    auto& ps = MakeSystem(0);
    ps.main.duration = 1;
    // The second burst fires 3 particles in 2 cycles 0.1 seconds apart, at 0.5 and 0.6.
    ps.emission.bursts = {{0.0f, 5}, {0.5f, 3, 2, 0.1f}};
    StepFrames(1);
    EXPECT_EQ(ps.particleCount(), 5);
    StepSeconds(0.75f);
    // 5 from the start plus 2 * 3 makes 11 at about 0.75 seconds.
    EXPECT_EQ(ps.particleCount(), 11);
    StepSeconds(0.5f);  // past the loop: the time-0 burst fires again
    // At about 1.25 seconds only the time-0 burst has repeated, 11 + 5 = 16; the next one is due
    // at 1.5.
    EXPECT_EQ(ps.particleCount(), 16);
}

TEST_F(Particles, StopEndsEmissionAndParticlesDieOfAge) {
    auto& ps = MakeSystem(60);
    ps.main.startLifetime = 0.5f;
    StepSeconds(1);
    // After a full second births and deaths balance at 60 per second * 0.5 seconds = 30 alive.
    EXPECT_NEAR(ps.particleCount(), 30, 1);  // lifetime-limited
    ps.Stop();
    EXPECT_FALSE(ps.isPlaying());
    const int before = ps.particleCount();
    StepFrames(1);
    EXPECT_LT(ps.particleCount(), before);
    StepSeconds(0.5f);
    EXPECT_EQ(ps.particleCount(), 0);

    ps.Play();
    StepSeconds(0.25f);
    EXPECT_GT(ps.particleCount(), 0);
    ps.Stop(true);
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(Particles, NonLoopingSystemStopsPlayingAfterItsLastParticle) {
    auto& ps = MakeSystem(20);
    ps.main.duration = 0.5f;
    ps.main.loop = false;
    ps.main.startLifetime = 0.25f;
    StepSeconds(0.6f);
    // Emission ends at 0.5 seconds, but a particle born near the end lives until about 0.75, so
    // the system still plays at 0.6 and is finished by 0.9.
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_TRUE(ps.isPlaying());
    StepSeconds(0.3f);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
}

TEST_F(Particles, EmitIsImmediateAndCappedAtMaxParticles) {
    auto& ps = MakeSystem(0);
    ps.main.playOnAwake = false;
    ps.main.maxParticles = 50;
    ps.Emit(30);
    EXPECT_EQ(ps.particleCount(), 30);
    ps.Emit(30);
    EXPECT_EQ(ps.particleCount(), 50);
    StepFrames(2);
    EXPECT_FALSE(ps.isPlaying());
    // Emit works on a system that is not playing, and the second call adds only 20 of its 30.
    EXPECT_EQ(ps.particleCount(), 50);
}

TEST_F(Particles, GravityPullsAndLocalSpaceFollowsTheTransform) {
    auto& ps = MakeSystem(0);
    ps.main.startSpeed = 0;
    ps.main.gravityModifier = 1;
    ps.shape.enabled = false;
    ps.Emit(1);
    StepSeconds(1);
    const Particle& p = ps.particles()[0];
    EXPECT_NEAR(p.velocity.y, -ParticleSystem::GRAVITY, 1e-3f);
    EXPECT_LT(p.position.y, -4.0f);  // about g/2 after a second of Euler steps
    // Local positions do not change when the system moves.
    const Vector3 before = p.position;
    ps.main.gravityModifier = 0;
    ps.transform().SetPosition({100, 0, 0});
    StepFrames(1);
    // Only x is compared, because the particle keeps its downward speed after gravity is switched
    // off.
    EXPECT_NEAR(ps.particles()[0].position.x, before.x, 1e-4f);
}

TEST_F(Particles, SameSeedReplaysTheSameParticles) {
    auto& a = MakeSystem(0);
    auto& b = MakeSystem(0);
    EXPECT_NE(a.randomSeed(), b.randomSeed());
    // The seed must be set before the first emission; both rates are 0, so only the Emit calls
    // below create particles.
    b.SetRandomSeed(a.randomSeed());
    a.Emit(20);
    b.Emit(20);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(a.particles()[i].velocity, b.particles()[i].velocity);
}
