#pragma once
// Spray, foam and pickup sparkles. The model really simulates its particles
// (position, velocity, age) every OnUpdate, so counts and positions are the
// same headless as in a window; the backend only draws them. Each system
// draws from its own random stream, seeded in creation order, so runs replay.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/RandomStream.h"
#include "engine/math/Vector.h"
#include "engine/render/EnabledRegistry.h"

namespace wl {

enum class ParticleSystemSimulationSpace {
    Local,  // particles move with the system's transform
    World,  // particles stay where they were emitted
};

enum class ParticleSystemShapeType {
    Sphere,  // from inside a sphere, outwards
    Cone,    // from a disc facing forward, spreading by the cone angle
};

struct Particle {
    Vector3 position{0.0f};  // in the simulation space
    Vector3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
    Color color = Color::white();
};

class ParticleSystem : public Component {
public:
    static constexpr int DEFAULT_MAX_PARTICLES = 1000;
    static constexpr float GRAVITY = 9.81f;

    struct MainModule {
        float duration = 5.0f;
        bool loop = true;
        float startSpeed = 5.0f;
        float startLifetime = 5.0f;
        float startSize = 1.0f;
        Color startColor = Color::white();
        float gravityModifier = 0.0f;
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
        int maxParticles = DEFAULT_MAX_PARTICLES;  // emissions past it are dropped
        bool playOnAwake = true;                   // plays on its first frame
    };

    // `count` particles at `time` into each cycle of the system's duration,
    // fired `cycleCount` times (0: every interval while playing) `repeatInterval` apart.
    struct Burst {
        float time = 0.0f;
        int count = 0;
        int cycleCount = 1;
        float repeatInterval = 0.01f;
    };

    // Effective rates are the value times its multiplier.
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f;  // per second
        float rateOverTimeMultiplier = 1.0f;
        float rateOverDistance = 0.0f;  // per world unit the transform moves
        float rateOverDistanceMultiplier = 1.0f;
        std::vector<Burst> bursts;
    };

    struct ShapeModule {
        bool enabled = true;  // off: every particle starts at the centre, moving forward
        ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
        float angle = 25.0f;  // cone, degrees
        float radius = 1.0f;
    };

    ParticleSystem();
    ~ParticleSystem() override;

    // Enabled systems on active objects, in creation order.
    static const std::vector<ParticleSystem*>& All() { return registry_.items(); }

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;

    // Starts emitting; from the beginning of the duration unless already playing.
    void Play();
    // Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    // Emits now, playing or not.
    void Emit(int count);

    // Playing until stopped, or until a non-looping system's duration is over
    // and its last particle is gone.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle.
    float time() const { return playbackTime_; }
    std::span<const Particle> particles() const { return particles_; }

    std::uint32_t randomSeed() const { return seed_; }
    void SetRandomSeed(std::uint32_t seed);

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnUpdate() override;

    WL_STATICS_RESET(ParticleSystem);

private:
    void Advance(float dt);
    // Bursts falling in [from, to) of the current cycle.
    int BurstsBetween(float from, float to);
    // `shift` offsets the emission point in world space (trails behind a moving system).
    void EmitOne(const Vector3& shift);

    static inline EnabledRegistry<ParticleSystem> registry_;
    static inline std::uint32_t nextSeed_ = 1;

    std::uint64_t serial_;
    std::uint32_t seed_;
    RandomStream random_;
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    bool controlled_ = false;  // Play or Stop called before the first frame
    float playbackTime_ = 0.0f;
    float timeCredit_ = 0.0f;
    float distanceCredit_ = 0.0f;
    Vector3 lastPosition_{0.0f};
};

}  // namespace wl
