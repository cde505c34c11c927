/*
 * Steps the physics world and answers ray and overlap queries over one shared State that lists the
 * registered colliders and bodies. Simulate integrates the bodies, takes a snapshot of the
 * colliders, has the broad phase propose pairs, tests those exactly, then compares the sorted
 * touches with those of the step before to find what began and what ended. Messages go out only
 * after that comparison, so handlers that change the registry cannot disturb the loops that built
 * it. Queries skip the snapshot and read each collider's present shape, so they see moves made
 * since the last step.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <tuple>

#include <glm/geometric.hpp>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/physics/BroadPhase.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WorldShape.h"

namespace wl {
namespace {

constexpr std::uint32_t ALL_LAYERS = LayerMask::ALL;

// A collider as it stands in the current step.
struct StepCollider {
    // Raw pointers suffice here, as the snapshot is refilled in every step and read only before
    // handlers run.
    Collider* collider;
    Rigidbody* body;
    WorldShape shape;
    Vector3 motion;    // since the last step; zero when new or teleported
    Vector3 velocity;  // the body's, or the motion over the step
    int layer;
    bool trigger;
};

// A touching pair, `a` the collider made first. Pairs sort, and so are told,
// in the order their colliders were made: slots are reused in whatever order
// objects were freed, so ordering by them could tell a replayed session's
// touches in another order.
struct Touch {
    // Continuing touches stay out of the event list. A collision has no exit kind, so a solid pair
    // that parts just drops out.
    enum class Kind { Continuing, TriggerEnter, TriggerExit, Collision };

    // Copied out of the colliders, so a touch kept from the last step can still be matched after a
    // collider is gone.
    std::uint64_t serialA, serialB;
    Ref<Collider> a, b;
    bool trigger;
    ContactPoint contact;      // normal from b towards a
    Vector3 relativeVelocity;  // a's minus b's
    Kind kind = Kind::Continuing;

    // Compares the first serial, then the second: (3, 9) comes before (4, 5).
    bool operator<(const Touch& o) const {
        return std::tie(serialA, serialB) < std::tie(o.serialA, o.serialB);
    }
};

// True when the Ref is empty or the object is being destroyed; either one suppresses the exit
// message.
bool Leaving(const Ref<Collider>& c) { return !c || c->sceneObject().destroying(); }

template <class F>
void SendToObject(SceneObject& object, F&& send) {
    // Handlers may add components; they hear from the next touch on.
    const std::size_t n = object.components().size();
    // The size is read again on each pass, so a list that gets shorter during a handler is not
    // indexed past its end.
    for (std::size_t i = 0; i < n && i < object.components().size(); ++i) {
        Component& c = *object.components()[i];
        // Checked just before each call, so a component disabled by an earlier handler hears
        // nothing.
        if (c.isActiveAndEnabled()) send(c);
    }
}

template <class F>
void Send(Collider& self, F&& send) {
    SceneObject& object = self.sceneObject();
    SendToObject(object, send);
    // The body is looked up after the collider's own object was told. A body on that same object
    // is skipped, or its components would hear the touch twice.
    if (Rigidbody* body = self.attachedRigidbody(); body && &body->sceneObject() != &object)
        SendToObject(body->sceneObject(), send);
}

}  // namespace

// The registry lists do not own what they point to. The step and swept buffers run in parallel,
// and the broad phase's pairs index both. The previous touches stay sorted by serial, which the
// merge in Simulate depends on.
struct Physics::State {
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    // Bit b of entry a: layers a and b touch.
    std::array<std::uint32_t, LayerMask::LAYER_COUNT> layerCollides;

    // Per-step buffers, kept so a steady scene steps without allocating.
    std::vector<StepCollider> step;
    std::vector<Bounds> swept;
    BroadPhase broadPhase;
    std::vector<BroadPhase::Pair> candidates;
    std::vector<Touch> current, previous, events;
    Collision collision;

    // Together these identify the last automatic step, so FixedStep can drop a repeated call for
    // it.
    long lastFrame = -1;
    float lastFixedTime = -1;
    // Set while handlers run. A nested Simulate would refill the events and the shared collision
    // while the dispatch loop is still reading them.
    bool dispatching = false;

    // Every layer starts out touching every layer, itself included.
    State() { layerCollides.fill(ALL_LAYERS); }
};

Physics::State& Physics::state() {
    // Never destroyed, so colliders freed during program exit can still unregister.
    static State* s = new State();
    return *s;
}

// Replacing the State also forgets registrations, the layer matrix and current touches. Objects
// that outlive this keep an outdated index, which the slot checks in Register and Unregister
// tolerate.
void Physics::ResetStatics() {
    gravity = Vector3(0.0f, -9.81f, 0.0f);
    maxSweepDistance = 5.0f;
    queriesHitTriggers = true;
    autoSimulation = true;
    state() = State();
}

// ---------------------------------------------------------------- registry

void Physics::Register(Collider& c) {
    State& s = state();
    // An index counts only if the slot it names holds this collider, which makes a second
    // registration a no-op.
    if (c.registryIndex_ < s.colliders.size() && s.colliders[c.registryIndex_] == &c) return;
    c.registryIndex_ = s.colliders.size();
    s.colliders.push_back(&c);
}

void Physics::Unregister(Collider& c) {
    State& s = state();
    const std::size_t i = c.registryIndex_;
    c.registryIndex_ = Collider::UNREGISTERED;
    if (i >= s.colliders.size() || s.colliders[i] != &c) return;
    // The last entry fills the gap, so removal takes constant time: of five colliders, removing
    // slot 1 moves the one in slot 4 there and renumbers it. List order is therefore not creation
    // order.
    s.colliders[i] = s.colliders.back();
    s.colliders[i]->registryIndex_ = i;
    s.colliders.pop_back();
}

void Physics::Register(Rigidbody& b) {
    State& s = state();
    if (b.registryIndex_ < s.bodies.size() && s.bodies[b.registryIndex_] == &b) return;
    b.registryIndex_ = s.bodies.size();
    s.bodies.push_back(&b);
}

void Physics::Unregister(Rigidbody& b) {
    State& s = state();
    const std::size_t i = b.registryIndex_;
    b.registryIndex_ = Rigidbody::UNREGISTERED;
    if (i >= s.bodies.size() || s.bodies[i] != &b) return;
    s.bodies[i] = s.bodies.back();
    s.bodies[i]->registryIndex_ = i;
    s.bodies.pop_back();
}

bool Physics::AnyRigidbody() { return !state().bodies.empty(); }

// ---------------------------------------------------------------- layers

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || b < 0 || a >= LayerMask::LAYER_COUNT || b >= LayerMask::LAYER_COUNT) {
        Log::Warning("Physics::IgnoreLayerCollision: layers must be 0-31");
        return;
    }
    State& s = state();
    const auto ua = static_cast<std::size_t>(a), ub = static_cast<std::size_t>(b);
    // Both rows change together because Simulate reads the row of only one collider. Ignoring
    // layers 3 and 5 clears bit 5 of row 3 and bit 3 of row 5.
    if (ignore) {
        s.layerCollides[ua] &= ~(1u << b);
        s.layerCollides[ub] &= ~(1u << a);
    } else {
        s.layerCollides[ua] |= 1u << b;
        s.layerCollides[ub] |= 1u << a;
    }
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    // Pairs with an invalid layer are reported as not ignored.
    if (a < 0 || b < 0 || a >= LayerMask::LAYER_COUNT || b >= LayerMask::LAYER_COUNT) return false;
    return !((state().layerCollides[static_cast<std::size_t>(a)] >> b) & 1u);
}

// ---------------------------------------------------------------- stepping

void Physics::Install(Engine& engine) {
    engine.AddPhaseHandler(EnginePhase::FixedStep, [] { FixedStep(); });
}

void Physics::FixedStep() {
    if (!autoSimulation) return;
    State& s = state();
    // Both values must match for a call to be a repeat, so a further step in the same frame still
    // runs once the fixed time has moved on.
    if (Time::frameCount == s.lastFrame && Time::fixedTime == s.lastFixedTime) return;
    s.lastFrame = Time::frameCount;
    s.lastFixedTime = Time::fixedTime;
    Simulate(Time::fixedDeltaTime);
}

void Physics::Simulate(float dt) {
    State& s = state();
    if (s.dispatching) {
        Log::Warning("Physics::Simulate called from a touch handler; ignored");
        return;
    }
    // The negated comparison rejects NaN as well as zero and negative steps; the velocity below
    // divides by dt.
    if (!(dt > 0)) return;

    // Bodies move before any shape is read, so touches are found at the new positions.
    for (std::size_t i = 0; i < s.bodies.size(); ++i) s.bodies[i]->Integrate(dt, gravity);

    s.step.clear();
    s.swept.clear();
    const float maxSweep2 = maxSweepDistance * maxSweepDistance;
    for (Collider* c : s.colliders) {
        if (c->sceneObject().destroying()) continue;
        StepCollider e{c, c->attachedRigidbody(), c->worldShape(), Vector3(0.0f), Vector3(0.0f), c->layer(),
                       c->isTrigger};
        const Bounds now = e.shape.Aabb();
        Bounds sweep = now;
        if (c->hasPrevious_) {
            const Vector3 motion = now.center - c->previous_.center;
            // With a limit of 5, a move of 3 (9 against 25, squared) is swept and its box covers
            // both ends. A move of 7 keeps zero motion and is tested only where the collider now
            // stands.
            if (glm::dot(motion, motion) <= maxSweep2) {
                e.motion = motion;
                sweep.Encapsulate(c->previous_);
            }
        }
        // A non-kinematic body supplies its own velocity. Otherwise it comes from the motion: 0.5
        // units in 0.02 seconds gives 25 units per second.
        e.velocity = e.body && !e.body->isKinematic ? e.body->velocity : e.motion / dt;
        // Stored even after a jump, so the next step measures from the new place.
        c->previous_ = now;
        c->hasPrevious_ = true;
        s.step.push_back(e);
        s.swept.push_back(sweep);
    }

    s.broadPhase.FindPairs(s.swept, s.candidates);

    s.current.clear();
    for (auto [i, j] : s.candidates) {
        const StepCollider* a = &s.step[i];
        const StepCollider* b = &s.step[j];
        if (!a->body && !b->body) continue;
        // At least one side has a body by now, so equal pointers mean one shared body, not two
        // missing ones.
        if (a->body == b->body) continue;
        if (&a->collider->sceneObject() == &b->collider->sceneObject()) continue;
        if (!((s.layerCollides[static_cast<std::size_t>(a->layer)] >> b->layer) & 1u)) continue;
        // Gives a pair the same key in every step. The swap must come before the relative velocity
        // and the contact, which are both taken from a's side.
        if (b->collider->serial() < a->collider->serial()) std::swap(a, b);
        Touch t{a->collider->serial(), b->collider->serial(), Ref<Collider>(a->collider), Ref<Collider>(b->collider),
                a->trigger || b->trigger, {}, a->velocity - b->velocity};
        // Subtracting b's motion turns two moving shapes into one moving against a still one.
        // Solid pairs are tested only at their end positions, where a contact can be computed.
        const bool touching =
            t.trigger ? a->shape.SweptOverlaps(b->shape, a->motion - b->motion) : a->shape.Overlaps(b->shape, &t.contact);
        if (touching) s.current.push_back(t);
    }
    std::sort(s.current.begin(), s.current.end());

    s.events.clear();
    std::size_t p = 0, c = 0;
    // Merges two sorted lists. With (1,2) and (1,5) before and (1,5) and (3,4) now, (1,2) has
    // ended, (1,5) continues without an event and (3,4) has begun.
    while (p < s.previous.size() || c < s.current.size()) {
        if (c == s.current.size() || (p < s.previous.size() && s.previous[p] < s.current[c])) {
            const Touch& ended = s.previous[p++];
            if (ended.trigger && !Leaving(ended.a) && !Leaving(ended.b)) {
                s.events.push_back(ended);
                s.events.back().kind = Touch::Kind::TriggerExit;
            }
        } else if (p == s.previous.size() || s.current[c] < s.previous[p]) {
            Touch& began = s.current[c++];
            began.kind = began.trigger ? Touch::Kind::TriggerEnter : Touch::Kind::Collision;
            s.events.push_back(began);
        } else {
            ++p;
            ++c;
        }
    }
    // Done before dispatch, so TouchingPairCount already gives this step's result inside a
    // handler.
    std::swap(s.previous, s.current);

    // Handlers may destroy, disable or create colliders; every touch is re-checked
    // through its Refs, and destroyed ones stay alive until the frame ends.
    s.dispatching = true;
    for (const Touch& t : s.events) {
        if (!t.a || !t.b) continue;
        Collider& a = *t.a;
        Collider& b = *t.b;
        switch (t.kind) {
            case Touch::Kind::TriggerEnter:
                Send(a, [&](Component& x) { x.OnTrigger(b); });
                if (t.b && t.a) Send(b, [&](Component& x) { x.OnTrigger(a); });
                break;
            case Touch::Kind::TriggerExit:
                Send(a, [&](Component& x) { x.OnTriggerExit(b); });
                if (t.b && t.a) Send(b, [&](Component& x) { x.OnTriggerExit(a); });
                break;
            case Touch::Kind::Collision: {
                // One Collision is refilled for each side of each event, so its contents hold only
                // until the next refill.
                Collision& col = s.collision;
                col.contacts.assign(1, t.contact);
                col.collider = &b;
                col.rigidbody = b.attachedRigidbody();
                col.relativeVelocity = t.relativeVelocity;
                Send(a, [&](Component& x) { x.OnCollision(col); });
                if (!t.b || !t.a) break;
                // The second side gets the mirror image: same point, with normal and relative
                // velocity reversed.
                col.contacts.assign(1, ContactPoint{t.contact.point, -t.contact.normal});
                col.collider = &a;
                col.rigidbody = a.attachedRigidbody();
                col.relativeVelocity = -t.relativeVelocity;
                Send(b, [&](Component& x) { x.OnCollision(col); });
                break;
            }
            case Touch::Kind::Continuing: break;
        }
    }
    s.dispatching = false;
}

std::size_t Physics::TouchingPairCount() { return state().previous.size(); }

// ---------------------------------------------------------------- queries

bool Physics::Queryable(const Collider& c, LayerMask mask) {
    return mask.Contains(c.layer()) && (queriesHitTriggers || !c.isTrigger) && !c.sceneObject().destroying();
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            LayerMask mask) {
    std::vector<RaycastHit> hits;
    const float len = glm::length(direction);
    // A zero direction cannot be normalised, and the negated tests also turn away NaN; such rays
    // hit nothing.
    if (!(len > 0) || !(maxDistance >= 0)) return hits;
    // The shape test needs a unit direction, which also makes its result a distance in world
    // units.
    const Vector3 dir = direction / len;
    for (Collider* c : state().colliders) {
        if (!Queryable(*c, mask)) continue;
        if (auto hit = c->worldShape().Raycast(origin, dir, maxDistance))
            hits.push_back({c, origin + dir * hit->distance, hit->normal, hit->distance});
    }
    // Hits at equal distance keep their registry order.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::optional<RaycastHit> Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                           LayerMask mask) {
    std::optional<RaycastHit> best;
    const float len = glm::length(direction);
    if (!(len > 0) || !(maxDistance >= 0)) return best;
    const Vector3 dir = direction / len;
    for (Collider* c : state().colliders) {
        if (!Queryable(*c, mask)) continue;
        // The strict comparison keeps the first of equally near hits, so the result agrees with
        // the front of RaycastAll.
        if (auto hit = c->worldShape().Raycast(origin, dir, maxDistance); hit && (!best || hit->distance < best->distance))
            best = RaycastHit{c, origin + dir * hit->distance, hit->normal, hit->distance};
    }
    return best;
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, LayerMask mask) {
    std::vector<Collider*> found;
    // The probe is tested against each collider in turn, without the broad phase, so results come
    // in registry order.
    const WorldShape probe = WorldShape::Sphere(center, radius);
    for (Collider* c : state().colliders)
        if (Queryable(*c, mask) && probe.Overlaps(c->worldShape())) found.push_back(c);
    return found;
}

}  // namespace wl
