/*
 * Simulates a particle effect: each update ages and moves the live particles, then Advance works
 * out how many new ones bursts, elapsed time and distance call for, and EmitOne creates them.
 * While emitting_ is set the playback clock runs; playing_ lasts longer when a run ends by itself,
 * until the last particle has died. Fractions of a particle are carried over as credit, so a rate
 * below one per frame still emits.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace wl {

void ParticleSystem::ResetStatics() {
    registry_.Clear();
    // Systems created in the same order after a reset get the same seeds, and so the same random
    // sequences.
    nextSeed_ = 1;
}

ParticleSystem::ParticleSystem()
    : serial_(EnabledRegistry<ParticleSystem>::NextSerial()), seed_(nextSeed_++), random_(seed_) {}

ParticleSystem::~ParticleSystem() { registry_.Remove(this); }

void ParticleSystem::OnEnable() {
    registry_.Add(this, serial_);
    // Movement while disabled is not emission distance.
    lastPosition_ = transform().position();
}

void ParticleSystem::OnDisable() { registry_.Remove(this); }

void ParticleSystem::OnStart() {
    // A Play or Stop called before this point sets controlled_ and so overrides playOnAwake.
    if (main.playOnAwake && !controlled_) Play();
}

void ParticleSystem::SetRandomSeed(std::uint32_t seed) {
    seed_ = seed;
    random_.InitState(seed);
}

void ParticleSystem::Play() {
    controlled_ = true;
    // Calling again while emitting leaves the clock and credits alone. Once emission has ended, it
    // restarts from zero and particles still alive remain.
    if (playing_ && emitting_) return;
    playing_ = emitting_ = true;
    playbackTime_ = 0.0f;
    timeCredit_ = distanceCredit_ = 0.0f;
    lastPosition_ = transform().position();
}

void ParticleSystem::Stop(bool clear) {
    controlled_ = true;
    playing_ = emitting_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne(Vector3(0.0f));
}

void ParticleSystem::EmitOne(const Vector3& shift) {
    // At the limit the particle is dropped, not postponed. A negative limit counts as zero.
    if (particleCount() >= std::max(main.maxParticles, 0)) return;
    Vector3 offset(0.0f);
    Vector3 direction(0.0f, 0.0f, 1.0f);
    if (shape.enabled) {
        if (shape.shapeType == ParticleSystemShapeType::Sphere) {
            offset = random_.InsideUnitSphere() * shape.radius;
            const float len = glm::length(offset);
            // A sample exactly at the centre has no outward direction, so a random one stands in.
            direction = len > 0.0f ? offset / len : random_.OnUnitSphere();
        } else {
            const Vector2 disc = random_.InsideUnitCircle();
            offset = Vector3(disc * shape.radius, 0.0f);
            // The further out on the disc, the more the particle leans outwards.
            const float spread = std::tan(glm::radians(Mathf::Clamp(shape.angle, 0.0f, 89.0f)));
            // At 45 degrees a particle at the rim leans 45 degrees outwards and one at the centre
            // goes straight along z. The clamp stops short of 90, where the tangent has no finite
            // value.
            direction = glm::normalize(Vector3(disc * spread, 1.0f));
        }
    }
    Particle p;
    p.lifetime = std::max(main.startLifetime, 0.0f);
    p.size = main.startSize;
    p.color = main.startColor;
    if (main.simulationSpace == ParticleSystemSimulationSpace::World) {
        // The transform is applied once, at birth, so a world-space particle does not follow the
        // system when it moves later.
        p.position = transform().TransformPoint(offset) + shift;
        p.velocity = transform().TransformDirection(direction) * main.startSpeed;
    } else {
        p.position = offset;
        p.velocity = direction * main.startSpeed;
    }
    particles_.push_back(p);
}

int ParticleSystem::BurstsBetween(float from, float to) {
    int total = 0;
    for (const Burst& b : emission.bursts) {
        // With cycleCount at 0 or below only the duration ends the loop, and a zero interval would
        // never reach it.
        const float interval = std::max(b.repeatInterval, 1e-4f);
        for (int k = 0; b.cycleCount <= 0 || k < b.cycleCount; ++k) {
            const float at = b.time + static_cast<float>(k) * interval;
            // The range includes its start but not its end, so a burst on a frame boundary fires
            // once: one at 0.5 is skipped by the step 0.4 to 0.5 and taken by 0.5 to 0.6.
            if (at >= to || at >= main.duration) break;
            if (at >= from) total += b.count;
        }
    }
    return total;
}

void ParticleSystem::Advance(float dt) {
    int count = 0;
    const bool emitOn = emission.enabled;
    float remaining = dt;
    float emittedFor = 0.0f;  // seconds of this step that fell inside the duration
    // One step can cross the end of a loop: with duration 1, the clock at 0.9 and dt 0.3, it
    // covers 0.9 to 1, then 0 to 0.2, and emittedFor totals 0.3.
    while (emitting_ && remaining > 0.0f) {
        const float end = std::min(playbackTime_ + remaining, main.duration);
        if (emitOn) count += BurstsBetween(playbackTime_, end);
        emittedFor += end - playbackTime_;
        remaining -= end - playbackTime_;
        playbackTime_ = end;
        if (playbackTime_ < main.duration) break;
        if (main.loop && main.duration > 0.0f) {
            playbackTime_ = 0.0f;
        } else {
            emitting_ = false;
        }
    }

    const Vector3 position = transform().position();
    const Vector3 moved = position - lastPosition_;
    lastPosition_ = position;
    // Returning after lastPosition_ is updated means distance covered with emission off is not
    // paid out later.
    if (!emitOn) return;

    // A rate of 10 over 0.25 seconds earns 2.5: two particles now, and 0.5 kept for the next step.
    timeCredit_ += emission.rateOverTime * emission.rateOverTimeMultiplier * emittedFor;
    const int byTime = static_cast<int>(std::floor(timeCredit_));
    timeCredit_ -= static_cast<float>(byTime);
    Emit(count + byTime);

    if (emittedFor > 0.0f) {
        distanceCredit_ += emission.rateOverDistance * emission.rateOverDistanceMultiplier * glm::length(moved);
        const int byDistance = static_cast<int>(std::floor(distanceCredit_));
        distanceCredit_ -= static_cast<float>(byDistance);
        const bool world = main.simulationSpace == ParticleSystemSimulationSpace::World;
        for (int i = 0; i < byDistance; ++i) {
            // World-space trails are spread back along the path just travelled.
            const float back = 1.0f - static_cast<float>(i + 1) / static_cast<float>(byDistance);
            // For four particles back runs 0.75, 0.5, 0.25, 0, so the last appears at the current
            // position.
            EmitOne(world ? -moved * back : Vector3(0.0f));
        }
    }
}

void ParticleSystem::OnUpdate() {
    const float dt = Time::deltaTime;
    const Vector3 gravity(0.0f, -GRAVITY * main.gravityModifier, 0.0f);
    // Ageing, removal and movement come before emission, so new particles keep age 0 and their
    // birth position for this frame, and the dead free room under maxParticles.
    for (Particle& p : particles_) p.age += dt;
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    for (Particle& p : particles_) {
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    if (emitting_) {
        Advance(dt);
    } else {
        lastPosition_ = transform().position();
    }
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

}  // namespace wl
