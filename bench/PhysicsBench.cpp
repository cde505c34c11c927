// Cost of one physics step in a busy stretch of river: coins, gems, rocks,
// projectiles and drifting debris moving down a 12 x 20 field.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/RandomStream.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {
using namespace wl;

// Half extents: x runs from -6 to 6 and y from -10 to 10.
constexpr float HALF_WIDTH = 6, HALF_LENGTH = 10;
constexpr float STEP = 1.0f / 60.0f;

// Sits on every spawned object and adds to one shared total, so a touch counts once for each side
// that is notified.
class TouchCounter : public Component {
public:
    static inline long touches = 0;
    void OnTrigger(Collider&) override { ++touches; }
    void OnCollision(const Collision&) override { ++touches; }
};

// Points at a transform owned by the scene, so the platform must outlive the list.
struct Mover {
    Transform* transform;
    float speed;  // down the screen; zero for bodies moved by velocity
};

// Spawns 220 + 30 + 50 + 150 + 50 = 500 objects, which Move then carries along by hand before each
// physics step.
struct River {
    std::vector<Mover> movers;

    explicit River(RandomStream& random) {
        auto spawn = [&](const char* name, float speed) -> SceneObject& {
            SceneObject& o = SceneObject::Create(name);
            // Braces evaluate their values from left to right, so x is drawn before y and a given
            // seed always yields the same field.
            o.transform().SetPosition({random.Range(-HALF_WIDTH, HALF_WIDTH), random.Range(-HALF_LENGTH, HALF_LENGTH), 0});
            o.AddComponent<TouchCounter>();
            movers.push_back({&o.transform(), speed});
            return o;
        };
        for (int i = 0; i < 220; ++i) spawn("coin", 3).AddComponent<SphereCollider>(0.2f).isTrigger = true;
        for (int i = 0; i < 30; ++i) spawn("gem", 3).AddComponent<BoxCollider>(Vector3(0.3f)).isTrigger = true;
        for (int i = 0; i < 50; ++i) {
            SceneObject& p = spawn("projectile", -12);  // up the screen
            p.AddComponent<Rigidbody>().isKinematic = true;
            p.AddComponent<SphereCollider>(0.1f).isTrigger = true;
        }
        for (int i = 0; i < 150; ++i) spawn("rock", random.Range(2.0f, 5.0f)).AddComponent<BoxCollider>(Vector3(0.6f, 0.6f, 0.6f));
        for (int i = 0; i < 50; ++i) {
            SceneObject& d = spawn("debris", 0);
            Rigidbody& body = d.AddComponent<Rigidbody>();
            // Physics moves the debris through this velocity; its Mover speed of zero leaves Move
            // with only the wrapping to do.
            body.velocity = {random.Range(-1.0f, 1.0f), -random.Range(2.0f, 4.0f), 0};
            d.AddComponent<SphereCollider>(0.25f);
        }
    }

    void Move() {
        for (Mover& m : movers) {
            Vector3 p = m.transform->localPosition();
            // A coin at speed 3 sinks 0.05 per step, while a projectile at -12 rises 0.2.
            p.y -= m.speed * STEP;
            // Off one end of the screen: recycled at the other, like the spawner does.
            if (p.y < -HALF_LENGTH) p.y += 2 * HALF_LENGTH;
            // Shifting by the whole length keeps the overshoot: 10.1 becomes -9.9. The number of
            // bodies on the field thus stays constant.
            if (p.y > HALF_LENGTH) p.y -= 2 * HALF_LENGTH;
            if (p.x < -HALF_WIDTH) p.x += 2 * HALF_WIDTH;
            if (p.x > HALF_WIDTH) p.x -= 2 * HALF_WIDTH;
            m.transform->SetLocalPosition(p);
        }
    }
};

void BM_PhysicsStep500(benchmark::State& state) {
    HeadlessPlatform platform;
    RandomStream random(7);
    River river(random);
    for (int i = 0; i < 10; ++i) {  // warm the buffers and the touch cache
        river.Move();
        Physics::Simulate(STEP);
    }
    // Drops the touches of the warm-up, when overlaps from the random placement are first met, so
    // the average covers the timed steps alone.
    TouchCounter::touches = 0;
    for (auto _ : state) {
        river.Move();
        Physics::Simulate(STEP);
    }
    state.counters["newTouchesPerStep"] =
        benchmark::Counter(double(TouchCounter::touches) / double(state.iterations()));
    // Pairs in contact after the last step, not an average.
    state.counters["touchingPairs"] = double(Physics::TouchingPairCount());
}
BENCHMARK(BM_PhysicsStep500)->Unit(benchmark::kMicrosecond);

}  // namespace
