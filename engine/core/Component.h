#pragma once
// Base of every behaviour. The frame loop calls the hooks a component
// overrides (see Engine.h for the order); a component is attached to exactly
// one scene object and lives until it or its object is destroyed.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace wl {

class SceneObject;
class Transform;
class Collider;
struct Collision;

// Methods a class exposes to delayed calls by name and to SendMessage.
class InvocableTable {
public:
    using Fn = std::function<void(Component&)>;
    template <class T>
    static InvocableTable Of(std::initializer_list<std::pair<const char*, void (T::*)()>> methods) {
        InvocableTable t;
        for (auto& [name, m] : methods)
            t.entries_.push_back({name, [m = m](Component& c) { (static_cast<T&>(c).*m)(); }});
        return t;
    }
    const Fn* Find(std::string_view name) const {
        for (auto& e : entries_)
            if (e.first == name) return &e.second;
        return nullptr;
    }

private:
    std::vector<std::pair<std::string, Fn>> entries_;
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    // Hooks, all optional.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnFixedUpdate() {}
    virtual void OnTrigger(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollision(const Collision& /*collision*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnGui() {}

    // Methods callable by name (Invoke, SendMessage, animation events).
    virtual const InvocableTable* Invocables() const { return nullptr; }

    SceneObject& sceneObject() const { return *object_; }
    Transform& transform() const;
    const std::string& name() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return runnable_; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Routines.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Delayed calls by name (see Invocables()).
    void Invoke(std::string_view method, float delaySeconds);
    void InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds);
    void CancelInvoke(std::string_view method);
    void CancelInvoke();
    bool IsInvoking(std::string_view method) const;

private:
    friend class SceneObject;
    friend class Engine;

    SceneObject* object_ = nullptr;
    unsigned hooks_ = 0;
    bool enabled_ = true;
    bool runnable_ = false;  // enabled and the object active in the hierarchy
    bool created_ = false;
    bool started_ = false;
    bool destroying_ = false;
    bool dead_ = false;  // OnDestroy done; freed at the end of the frame
};

// Which hooks a component class overrides, so the frame loop only visits those.
namespace hooks {
enum : unsigned { Update = 1, LateUpdate = 2, FixedUpdate = 4, Gui = 8 };

template <class T>
constexpr unsigned MaskOf() {
    unsigned m = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>) m |= Update;
    if constexpr (!std::is_same_v<decltype(&T::OnLateUpdate), void (Component::*)()>) m |= LateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnFixedUpdate), void (Component::*)()>) m |= FixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnGui), void (Component::*)()>) m |= Gui;
    return m;
}
}  // namespace hooks

}  // namespace wl

#include "engine/core/SceneObject.h"
