#pragma once
// The frame loop and the world of scene objects.
//
// One Engine::Step is one frame, in this order:
//  1. Pending scene loads and unloads complete. New objects get OnCreate, then
//     OnEnable; then the scene-loaded event fires.
//  2. Input is polled; time advances from the clock: Time::time (scaled),
//     Time::deltaTime (capped at 1/3 s), smoothDeltaTime, unscaled time, frame count.
//  3. OnStart for every component that is active and enabled and has not started.
//  4. Fixed steps of Time::fixedDeltaTime to catch up with the time: OnFixedUpdate,
//     then physics (rigid bodies, contacts found and dispatched after the step).
//  5. OnUpdate for every active, enabled component, in creation order.
//  6. Routines waiting on seconds, on the next frame or on a condition; delayed
//     and repeating calls.
//  7. Tweens.
//  8. OnLateUpdate.
//  9. Rendering of every camera; the interface pass (OnGui).
// 10. Routines waiting for the end of the frame.
// 11. Deferred destroys: OnDisable, OnDestroy, then the memory is freed.
// An object created during a frame gets OnCreate/OnEnable at once (at the end
// of Instantiate or of its scene's build) and OnStart before its first OnUpdate.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace wl {

// Where the backends and the engine's own systems plug into the frame.
enum class EnginePhase {
    Input,       // step 2, before time advances
    Time,        // step 2, after time advances
    FixedStep,   // step 4, after OnFixedUpdate in each fixed step
    Tweens,      // step 7
    Render,      // step 9, before OnGui
    Gui,         // step 9, after OnGui
    EndOfFrame,  // step 11, after the destroys
    Count
};

class Engine {
public:
    explicit Engine(Clock& clock);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The live engine; component code reaches the world through it.
    static Engine& Get() { return *current_; }
    static bool Exists() { return current_ != nullptr; }

    void Step();

    // Where the scaled clock stands: a recorded run starts again from it, so its
    // timers and fixed steps fall on the same frames.
    struct ClockState {
        float time = 0;
        float fixedTime = 0;
        double fixedAccumulator = 0;
        bool operator==(const ClockState&) const = default;
    };
    ClockState clockState() const { return {Time::time, Time::fixedTime, fixedAccumulator_}; }
    void SetClockState(const ClockState& state);
    void AddPhaseHandler(EnginePhase phase, std::function<void()> handler);
    // Broadcasts to every created component of a live object.
    void ApplicationPause(bool paused);
    void ApplicationQuit();
    // Destroys every object now (OnDisable, OnDestroy); the engine stays usable.
    void Clear();

    // World.
    SceneObject& CreateObject(std::string name, Transform* parent);
    void Destroy(SceneObject& object, float delaySeconds = 0);
    void Destroy(Component& component, float delaySeconds = 0);
    void KeepAcrossScenes(SceneObject& object);
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
    const std::vector<Component*>& components() const { return components_; }
    std::size_t objectCount() const { return objects_.size(); }

    // While a construction is open, new components wait for OnCreate/OnEnable
    // until it closes (so a template is whole before any of it wakes).
    void BeginConstruction() { ++constructing_; }
    void EndConstruction();

    // Scenes (used through SceneManager).
    struct SceneData {
        int handle = 0;
        int definition = -1;  // index in the registry, -1 for the keep-across-scenes scene
        std::string name, path;
        int buildIndex = -1;
        bool loaded = false;
    };
    const SceneData* FindScene(int handle) const;
    const std::vector<SceneData>& scenes() const { return scenes_; }
    int activeScene() const { return activeScene_; }
    bool SetActiveScene(int handle);
    int keepAcrossScenesHandle() const { return keepScene_; }
    std::shared_ptr<AsyncOperation> RequestLoad(int definition, LoadSceneMode mode);
    std::shared_ptr<AsyncOperation> RequestUnload(int handle);

    // Routines and delayed calls (used through Component).
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutinesOf(const Component& owner);
    std::size_t routineCount() const { return tasks_.size(); }
    void Invoke(Component& owner, std::string_view method, float delay, float repeat);
    void CancelInvoke(const Component& owner, std::string_view method);  // empty: all
    bool IsInvoking(const Component& owner, std::string_view method) const;

private:
    friend class SceneObject;
    friend class Component;

    void RegisterComponent(Component& c);
    void Activate(Component& c);
    void Deactivate(Component& c);
    void ObjectActivated(SceneObject& o);
    void ObjectDeactivated(SceneObject& o);
    void ComponentEnabledChanged(Component& c);

    void ApplySceneOps();
    void AdvanceTime();
    void RunStarts();
    void RunFixedSteps();
    void RunRoutines(bool endOfFrame);
    void RunInvokes();
    void RunPhase(EnginePhase phase);
    void FlushDestroys();
    void KillObject(SceneObject& o);
    void KillComponent(Component& c);
    void Sweep();
    void DestroySceneObjects(int sceneHandle);

    struct Task;
    struct DelayedCall;
    struct TimedDestroy;
    struct SceneOp;

    static inline Engine* current_ = nullptr;

    Clock& clock_;
    double lastFrameTime_ = 0;
    double fixedAccumulator_ = 0;

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Component*> components_;
    std::vector<Component*> updates_, lateUpdates_, fixedUpdates_, guis_;
    std::vector<Component*> pendingStart_;
    std::vector<Ref<Component>> pendingActivation_;
    int constructing_ = 0;

    std::vector<SceneObject*> pendingObjectDestroys_;
    std::vector<Component*> pendingComponentDestroys_;
    std::vector<std::unique_ptr<TimedDestroy>> timedDestroys_;
    bool anyDead_ = false;

    std::vector<std::unique_ptr<detail::RoutineTask>> tasks_;
    std::uint64_t nextTaskId_ = 0;
    std::vector<std::unique_ptr<DelayedCall>> invokes_;

    std::vector<SceneData> scenes_;
    std::vector<SceneOp> sceneOps_;
    int nextSceneHandle_ = 1;
    int activeScene_ = 0;
    int keepScene_ = 0;
    int creationScene_ = 0;

    std::vector<std::function<void()>> phases_[static_cast<int>(EnginePhase::Count)];
};

// Free functions that read like the game's own code.
void Destroy(SceneObject& object, float delaySeconds = 0);
void Destroy(Component& component, float delaySeconds = 0);
void KeepAcrossScenes(SceneObject& object);

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (Component* c : Engine::Get().components())
        if (auto* t = dynamic_cast<T*>(c))
            if (!c->sceneObject().destroying() && (includeInactive || c->sceneObject().activeInHierarchy())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (Component* c : Engine::Get().components())
        if (auto* t = dynamic_cast<T*>(c))
            if (!c->sceneObject().destroying() && (includeInactive || c->sceneObject().activeInHierarchy()))
                out.push_back(t);
    return out;
}

}  // namespace wl
