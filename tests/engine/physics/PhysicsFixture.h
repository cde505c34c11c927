#pragma once
// A headless game with physics installed, one fixed step per frame, and
// helpers that build the game's kinds of physics objects.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/HeadlessGame.h"

namespace wl::test {

enum class Body { None, Kinematic, Dynamic };

// Writes every touch message its object receives to a shared log, as
// "receiver<other" lines, so the log outlives destroyed objects.
class TouchLog : public Component {
public:
    explicit TouchLog(std::vector<std::string>& log) : log_(&log) {}
    void OnTrigger(Collider& other) override { log_->push_back("enter " + name() + "<" + other.name()); }
    void OnTriggerExit(Collider& other) override { log_->push_back("exit " + name() + "<" + other.name()); }
    void OnCollision(const Collision& c) override {
        log_->push_back("hit " + name() + "<" + c.collider->name());
        collisions.push_back(c);
    }
    std::vector<Collision> collisions;

private:
    std::vector<std::string>* log_;
};

class PhysicsTest : public HeadlessGame {
protected:
    PhysicsTest() {
        Time::fixedDeltaTime = 1.0f / 60.0f;
    }

    SceneObject& Sphere(const std::string& name, const Vector3& at, float radius, bool trigger, Body body) {
        SceneObject& o = Make(name, at, body);
        o.AddComponent<SphereCollider>(radius).isTrigger = trigger;
        return o;
    }
    SceneObject& Box(const std::string& name, const Vector3& at, const Vector3& size, bool trigger, Body body) {
        SceneObject& o = Make(name, at, body);
        o.AddComponent<BoxCollider>(size).isTrigger = trigger;
        return o;
    }
    // Log lines starting with `prefix`.
    std::vector<std::string> Lines(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& l : log)
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }

    std::vector<std::string> log;

private:
    SceneObject& Make(const std::string& name, const Vector3& at, Body body) {
        SceneObject& o = SceneObject::Create(name);
        o.transform().SetPosition(at);
        if (body != Body::None) o.AddComponent<Rigidbody>().isKinematic = body == Body::Kinematic;
        o.AddComponent<TouchLog>(log);
        return o;
    }
};

}  // namespace wl::test
