#pragma once
// The physics system: in each fixed step it moves the non-kinematic bodies,
// finds which colliders touch, and after the step tells both sides of each new
// touch (OnTrigger / OnCollision) and of each ended trigger touch (OnTriggerExit).
// Also answers ray and overlap queries, and holds the layer collision matrix.
//
// Rules of touching:
//  - at least one side must have a Rigidbody (on its object or a parent);
//  - a pair with a trigger is a trigger touch, else a collision; colliders of
//    one object or one body never touch each other;
//  - a pair whose layers ignore each other never touches;
//  - pairs with a trigger are swept: a collider that crossed a trigger within
//    one step still touched it, unless it jumped further than maxSweepDistance;
//  - a pair ends with OnTriggerExit when the colliders part, or one is disabled
//    or its object deactivated; a destroyed collider leaves without an exit.
// Messages go to every active, enabled component of the collider's object and,
// if the collider's body sits on a parent object, of that object too.
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "engine/base/Statics.h"
#include "engine/math/Vector.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

namespace wl {

class Collider;
class Engine;
class Rigidbody;

class Physics {
public:
    static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();

    static inline Vector3 gravity{0.0f, -9.81f, 0.0f};
    // A collider that moved further than this in one step was placed, not moved,
    // so a hazard recycled to the top of the screen does not sweep the whole field.
    static inline float maxSweepDistance = 5.0f;
    static inline bool queriesHitTriggers = true;
    // Off: the fixed step leaves physics alone and the game calls Simulate.
    static inline bool autoSimulation = true;

    // Runs Simulate(Time::fixedDeltaTime) in every fixed step of the engine.
    // Installing more than once into the same engine still steps once.
    static void Install(Engine& engine);
    // One physics step: integrate, find touches, dispatch.
    static void Simulate(float deltaTime);

    // Pairs touching after the last step, for debug overlays and benchmarks.
    static std::size_t TouchingPairCount();

    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    // Every collider the ray enters within maxDistance, nearest first. Rays
    // starting inside a collider do not hit it.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = INFINITE_DISTANCE,
                                              LayerMask mask = LayerMask::DEFAULT_RAYCAST_LAYERS);
    static std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction,
                                             float maxDistance = INFINITE_DISTANCE,
                                             LayerMask mask = LayerMask::DEFAULT_RAYCAST_LAYERS);
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                                LayerMask mask = LayerMask::DEFAULT_RAYCAST_LAYERS);

    WL_STATICS_RESET(Physics);

private:
    friend class Collider;
    friend class Rigidbody;
    struct State;
    static State& state();

    static void Register(Collider& collider);
    static void Unregister(Collider& collider);
    static void Register(Rigidbody& body);
    static void Unregister(Rigidbody& body);
    static bool AnyRigidbody();
    static void FixedStep();
    static bool Queryable(const Collider& collider, LayerMask mask);
};

}  // namespace wl
