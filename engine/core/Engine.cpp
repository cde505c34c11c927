/*
 * Runs the game's frame loop and owns the scene objects, scenes, routines and delayed calls it
 * works on. Step applies queued scene changes, advances time, runs starts, fixed steps and
 * updates, then routines, delayed calls, late updates and drawing, and frees destroyed objects
 * near the end. Requests made by game code are mostly queued or marked and carried out at a fixed
 * point of the frame, so a hook can destroy or load things while the lists are being walked. Flags
 * on each component (created_, runnable_, started_, destroying_, dead_) record how far it has come
 * and keep hooks from running twice.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/SceneRegistry.h"

namespace wl {

// A pending call by method name. The slot and generation tell whether the owner still exists
// without touching its memory; fn points into the owner's InvocableTable, which must outlive the
// call.
struct Engine::DelayedCall {
    Component* owner;
    std::uint32_t slot, generation;
    std::string method;
    const InvocableTable::Fn* fn;
    double due;
    float repeat;  // <= 0: once
    bool cancelled = false;
    bool ownerAlive() const { return Object::SlotGeneration(slot) == generation; }
};

// One of the two refs is set and the other left empty. Both are tested when the time comes, since
// the target may have gone earlier by another way.
struct Engine::TimedDestroy {
    Ref<SceneObject> object;
    Ref<Component> component;
    double due;
};

struct Engine::SceneOp {
    enum Kind { Load, Unload } kind;
    int definition;  // Load
    int handle;      // Unload
    LoadSceneMode mode;
    std::shared_ptr<AsyncOperation> operation;
};


Engine::Engine(Clock& clock) : clock_(clock) {
    assert(!current_ && "only one engine lives at a time");
    current_ = this;
    lastFrameTime_ = 0;
    // The keep scene holds objects that survive loads. It is never made active and scene loads or
    // unloads leave it alone.
    SceneData keep;
    keep.handle = keepScene_ = nextSceneHandle_++;
    keep.name = "KeepAcrossScenes";
    keep.loaded = true;
    scenes_.push_back(keep);
    // Objects made before any scene load land in an untitled scene, as in a fresh editor scene.
    SceneData untitled;
    untitled.handle = activeScene_ = nextSceneHandle_++;
    untitled.name = "Untitled";
    untitled.loaded = true;
    scenes_.push_back(untitled);
}

Engine::~Engine() {
    // Runs before current_ is cleared, so OnDestroy handlers can still reach the engine. Coroutine
    // frames left over after it are destroyed below.
    Clear();
    for (auto& t : tasks_)
        if (t->root) t->root.destroy();
    tasks_.clear();
    current_ = nullptr;
}

void Engine::Clear() {
    for (auto& o : objects_)
        if (!o->destroying_ && !o->transform_.parent()) KillObject(*o);
    FlushDestroys();
}

void Engine::AddPhaseHandler(EnginePhase phase, std::function<void()> handler) {
    phases_[static_cast<int>(phase)].push_back(std::move(handler));
}

void Engine::RunPhase(EnginePhase phase) {
    auto& hs = phases_[static_cast<int>(phase)];
    for (std::size_t i = 0; i < hs.size(); ++i) hs[i]();
}

// ---------------------------------------------------------------- the frame

void Engine::Step() {
    // Comes first so that objects built by a load get OnStart and their first OnUpdate within this
    // same frame.
    ApplySceneOps();
    RunPhase(EnginePhase::Input);
    AdvanceTime();
    RunPhase(EnginePhase::Time);
    RunStarts();
    RunFixedSteps();

    // The count is taken once, and the list is indexed because a hook may add components and make
    // the vector grow. Newcomers wait for the next frame. Destroyed components stay in the list
    // until Sweep, so an entry is checked by its flags.
    const std::size_t n = updates_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = updates_[i];
        if (c->runnable_ && c->started_) c->OnUpdate();
    }

    RunRoutines(false);
    RunInvokes();
    RunPhase(EnginePhase::Tweens);

    const std::size_t nl = lateUpdates_.size();
    for (std::size_t i = 0; i < nl; ++i) {
        Component* c = lateUpdates_[i];
        if (c->runnable_ && c->started_) c->OnLateUpdate();
    }

    RunPhase(EnginePhase::Render);
    const std::size_t ng = guis_.size();
    for (std::size_t i = 0; i < ng; ++i) {
        Component* c = guis_[i];
        if (c->runnable_ && c->started_) c->OnGui();
    }
    RunPhase(EnginePhase::Gui);

    // The second routine pass serves those waiting for the end of the frame. It precedes
    // FlushDestroys, so these routines still see objects destroyed during the frame unless their
    // own owner is stopped.
    RunRoutines(true);
    FlushDestroys();
    RunPhase(EnginePhase::EndOfFrame);
}

void Engine::AdvanceTime() {
    const double now = clock_.NextFrameTime();
    double raw = now - lastFrameTime_;
    // Written as a negation so that NaN, as well as a clock running backwards, gives 0.
    if (!(raw >= 0)) raw = 0;
    lastFrameTime_ = now;
    ++Time::frameCount;
    Time::realtimeSinceStartup = now;
    Time::unscaledDeltaTime = static_cast<float>(raw);
    Time::unscaledTime += Time::unscaledDeltaTime;
    // The cap applies to game time alone: after a long stall unscaledTime moves by the whole gap,
    // time by at most MAX_DELTA_TIME times the scale. A negative timeScale counts as 0.
    const float capped = std::min(static_cast<float>(raw), Time::MAX_DELTA_TIME);
    Time::deltaTime = capped * std::max(0.0f, Time::timeScale);
    Time::time += Time::deltaTime;
    // Moves a fifth of the way to the new value each frame: from 0.020 with a delta of 0.030 it
    // becomes 0.022. The first frame has nothing to smooth and sets it directly.
    Time::smoothDeltaTime =
        Time::frameCount == 1 ? Time::deltaTime : Time::smoothDeltaTime + (Time::deltaTime - Time::smoothDeltaTime) * 0.2f;
}

void Engine::SetClockState(const ClockState& state) {
    // The accumulator belongs with the two times: it holds the part of a fixed step already waited
    // for, so restoring it keeps the next step at the same moment. Unscaled and real time are
    // untouched.
    Time::time = state.time;
    Time::fixedTime = state.fixedTime;
    fixedAccumulator_ = state.fixedAccumulator;
}

void Engine::RunStarts() {
    if (pendingStart_.empty()) return;
    std::vector<Component*> waiting;
    // OnStart may create components; they join the list for the next pass.
    auto batch = std::move(pendingStart_);
    pendingStart_.clear();
    for (Component* c : batch) {
        // A component can be listed twice, because Activate adds it again when it is disabled and
        // re-enabled before its start. The flag makes the second entry harmless.
        if (c->started_ || c->destroying_) continue;
        if (c->runnable_) {
            c->started_ = true;
            c->OnStart();
        } else {
            // Not runnable now; it keeps its place in the queue until it is enabled or destroyed.
            waiting.push_back(c);
        }
    }
    pendingStart_.insert(pendingStart_.end(), waiting.begin(), waiting.end());
}

void Engine::RunFixedSteps() {
    const float dt = Time::fixedDeltaTime;
    if (dt <= 0) return;
    // With a step of 0.02 and a frame of 0.05, two steps run and 0.01 stays for the next frame.
    // With timeScale 0 nothing is added.
    fixedAccumulator_ += Time::deltaTime;
    const float frameDelta = Time::deltaTime;
    // The small tolerance keeps a rounding shortfall from pushing a due step into the next frame.
    // The remainder can therefore fall just below zero.
    while (fixedAccumulator_ >= dt - 1e-7) {
        fixedAccumulator_ -= dt;
        Time::inFixedTimeStep = true;
        Time::fixedTime += dt;
        // Hooks and FixedStep handlers that read deltaTime see the step length. The frame's own
        // value is put back after each step for the updates that follow.
        Time::deltaTime = dt;
        const std::size_t n = fixedUpdates_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = fixedUpdates_[i];
            if (c->runnable_ && c->started_) c->OnFixedUpdate();
        }
        RunPhase(EnginePhase::FixedStep);
        Time::inFixedTimeStep = false;
        Time::deltaTime = frameDelta;
    }
}

// ---------------------------------------------------------------- objects

SceneObject& Engine::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name))));
    SceneObject& o = *objects_.back();
    // While a scene builder runs, its objects belong to the scene being built; at other times they
    // go to the active scene.
    o.scene_ = creationScene_ ? creationScene_ : activeScene_;
    if (parent) {
        o.transform_.SetParent(parent, false);
    }
    return o;
}

void Engine::RegisterComponent(Component& c) {
    components_.push_back(&c);
    // Each list holds the components whose class overrides that hook, so hooks_ must be set before
    // this call.
    if (c.hooks_ & hooks::Update) updates_.push_back(&c);
    if (c.hooks_ & hooks::LateUpdate) lateUpdates_.push_back(&c);
    if (c.hooks_ & hooks::FixedUpdate) fixedUpdates_.push_back(&c);
    if (c.hooks_ & hooks::Gui) guis_.push_back(&c);
    // During construction waking is put off until EndConstruction, so OnCreate can find objects
    // and components built after its own.
    if (constructing_ > 0)
        pendingActivation_.push_back(Ref<Component>(&c));
    else if (c.object_->activeInHierarchy())
        Activate(c);
}

void Engine::EndConstruction() {
    // Constructions nest; the outermost one wakes the batch.
    if (--constructing_ > 0) return;
    // Components added while waking others join the batch at its end.
    for (std::size_t i = 0; i < pendingActivation_.size(); ++i) {
        Component* c = pendingActivation_[i].get();
        // An object that is still inactive is passed over, and ObjectActivated wakes its
        // components later. A component listed twice is no problem, as Activate does nothing the
        // second time.
        if (c && !c->destroying_ && c->object_->activeInHierarchy()) Activate(*c);
    }
    pendingActivation_.clear();
}

void Engine::Activate(Component& c) {
    // OnCreate runs once, even for a disabled component, as soon as its object is active. The flag
    // is set before the call so that a nested activation cannot repeat it.
    if (!c.created_) {
        c.created_ = true;
        c.OnCreate();
    }
    // Checked after OnCreate, which may have disabled or destroyed the component or deactivated
    // its object.
    if (c.enabled_ && !c.runnable_ && !c.destroying_ && c.object_->activeInHierarchy()) {
        c.runnable_ = true;
        c.OnEnable();
        if (!c.started_) pendingStart_.push_back(&c);
    }
}

void Engine::Deactivate(Component& c) {
    if (!c.runnable_) return;
    // Cleared before the hook, so a nested deactivation returns at once and each OnDisable answers
    // one OnEnable.
    c.runnable_ = false;
    c.OnDisable();
}

void Engine::ObjectActivated(SceneObject& o) {
    if (constructing_ > 0) {
        // Queued whatever their state; EndConstruction checks again whether each is alive and its
        // object active.
        for (auto& c : o.components_) pendingActivation_.push_back(Ref<Component>(c.get()));
        return;
    }
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        // Read again for each component, because an earlier one's hook may have deactivated the
        // object.
        if (o.activeInHierarchy()) Activate(c);
    }
}

void Engine::ObjectDeactivated(SceneObject& o) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        // Deactivating an object ends its components' routines for good; activating it again does
        // not resume them. Delayed calls are left running.
        StopRoutinesOf(c);
        Deactivate(c);
    }
}

void Engine::ComponentEnabledChanged(Component& c) {
    // On an inactive object the new flag is enough: Activate reads it when the object wakes.
    // Disabling a component does not stop its routines here, unlike deactivating its object.
    if (!c.created_ || !c.object_->activeInHierarchy()) return;
    if (c.enabled_)
        Activate(c);
    else
        Deactivate(c);
}

void Engine::KeepAcrossScenes(SceneObject& object) {
    SceneObject& root = object.transform_.root().sceneObject();
    // The root alone changes scene. That suffices, since DestroySceneObjects looks at the scene of
    // roots and takes their children along.
    root.scene_ = keepScene_;
    root.keepAcrossScenes_ = true;
}

// ---------------------------------------------------------------- destroying

void Engine::Destroy(SceneObject& o, float delay) {
    // Marking below covers the whole subtree, so a later Destroy of a child of a destroyed object
    // ends here.
    if (o.destroying_) return;
    if (delay > 0) {
        // Due in game time, so the delay stands still while timeScale is 0.
        timedDestroys_.push_back(std::make_unique<TimedDestroy>(TimedDestroy{Ref<SceneObject>(&o), {}, Time::time + double(delay)}));
        return;
    }
    // OnDisable and OnDestroy do not run here but in FlushDestroys; until then the object stays in
    // memory and usable.
    pendingObjectDestroys_.push_back(&o);
    std::function<void(SceneObject&)> mark = [&](SceneObject& x) {
        x.destroying_ = true;
        for (auto& c : x.components_) c->destroying_ = true;
        for (Transform* ch : x.transform_.children()) mark(ch->sceneObject());
    };
    mark(o);
}

void Engine::Destroy(Component& c, float delay) {
    if (c.destroying_) return;
    if (delay > 0) {
        timedDestroys_.push_back(std::make_unique<TimedDestroy>(TimedDestroy{{}, Ref<Component>(&c), Time::time + double(delay)}));
        return;
    }
    c.destroying_ = true;
    pendingComponentDestroys_.push_back(&c);
}

void Engine::FlushDestroys() {
    if (!timedDestroys_.empty()) {
        std::vector<std::unique_ptr<TimedDestroy>> keep;
        // Taken out whole and sorted into due and not due. Destroy without a delay merely marks
        // and queues, so the due ones join the loop below in this same flush.
        auto due = std::move(timedDestroys_);
        timedDestroys_.clear();
        for (auto& t : due) {
            if (t->due > Time::time) {
                keep.push_back(std::move(t));
                continue;
            }
            if (t->object) Destroy(*t->object);
            if (t->component) Destroy(*t->component);
        }
        for (auto& t : keep) timedDestroys_.push_back(std::move(t));
    }
    // OnDestroy handlers may destroy more; run until nothing is left.
    while (!pendingObjectDestroys_.empty() || !pendingComponentDestroys_.empty()) {
        // The batches are moved out first, so whatever a handler destroys goes into fresh lists
        // and gets its turn in the next pass.
        auto objs = std::move(pendingObjectDestroys_);
        auto comps = std::move(pendingComponentDestroys_);
        pendingObjectDestroys_.clear();
        pendingComponentDestroys_.clear();
        for (SceneObject* o : objs) KillObject(*o);
        // May name a component that died with its object just above; dead_ makes that a no-op. The
        // pointer is still good because memory is freed in Sweep, after the loop.
        for (Component* c : comps) KillComponent(*c);
    }
    if (anyDead_) Sweep();
}

void Engine::KillObject(SceneObject& root) {
    // Collect the subtree, parents first.
    std::vector<SceneObject*> tree{&root};
    // The list grows while it is walked, which puts each parent before its children.
    for (std::size_t i = 0; i < tree.size(); ++i)
        for (Transform* ch : tree[i]->transform_.children()) tree.push_back(&ch->sceneObject());
    for (SceneObject* o : tree) {
        o->destroying_ = true;
        for (auto& c : o->components_) c->destroying_ = true;
    }
    // The whole subtree is stopped and disabled before the first OnDestroy below, so those
    // handlers find their relatives disabled but still present.
    for (SceneObject* o : tree)
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            StopRoutinesOf(*o->components_[i]);
            Deactivate(*o->components_[i]);
        }
    for (SceneObject* o : tree)
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            // A component that never woke had no OnCreate and gets no OnDestroy.
            if (c.created_ && !c.object_->dead_) {
                c.created_ = false;  // OnDestroy runs once
                c.OnDestroy();
            }
        }
    for (SceneObject* o : tree) {
        o->dead_ = true;
        for (auto& c : o->components_) c->dead_ = true;
    }
    // Takes the root out of its parent's child list, which would otherwise point at freed memory
    // after Sweep.
    root.transform_.DetachFromParent();
    anyDead_ = true;
}

void Engine::KillComponent(Component& c) {
    if (c.dead_) return;
    StopRoutinesOf(c);
    Deactivate(c);
    if (c.created_) {
        c.created_ = false;
        c.OnDestroy();
    }
    c.dead_ = true;
    anyDead_ = true;
}

void Engine::Sweep() {
    anyDead_ = false;
    auto deadC = [](Component* c) { return c->dead_; };
    // The lists hold plain pointers, so dead entries must leave them before the components are
    // freed at the end.
    std::erase_if(components_, deadC);
    std::erase_if(updates_, deadC);
    std::erase_if(lateUpdates_, deadC);
    std::erase_if(fixedUpdates_, deadC);
    std::erase_if(guis_, deadC);
    std::erase_if(pendingStart_, deadC);
    // Reads the owner's dead_ flag and so must come before the owners are freed. Entries cancelled
    // here or earlier are erased below.
    for (auto& inv : invokes_)
        if (inv->owner->dead_) inv->cancelled = true;
    // A routine started from OnDestroy must not outlive its owner's memory.
    for (auto& t : tasks_)
        if (!t->done && t->owner->dead_) StopRoutine(RoutineHandle{t->id});
    std::erase_if(invokes_, [](const std::unique_ptr<DelayedCall>& d) { return d->cancelled; });
    // Components removed from live objects are freed here; dead objects free their own.
    for (auto& o : objects_)
        if (!o->dead_) std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return c->dead_; });
    // Last, because this frees the memory that the steps above still read.
    std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->dead_; });
}

void Engine::DestroySceneObjects(int sceneHandle) {
    for (auto& o : objects_)
        if (!o->dead_ && !o->transform_.parent() && o->scene_ == sceneHandle) KillObject(*o);
    // Frees the killed objects now instead of at the end of the frame, along with anything else
    // already waiting to be destroyed.
    FlushDestroys();
}

// ---------------------------------------------------------------- scenes

const Engine::SceneData* Engine::FindScene(int handle) const {
    for (auto& s : scenes_)
        if (s.handle == handle) return &s;
    return nullptr;
}

bool Engine::SetActiveScene(int handle) {
    const SceneData* s = FindScene(handle);
    // The keep scene is refused, so new objects do not end up surviving loads by accident of the
    // active scene.
    if (!s || !s->loaded || handle == keepScene_) return false;
    const int old = activeScene_;
    activeScene_ = handle;
    if (old != handle) SceneManager::activeSceneChanged.Raise(Scene(old), Scene(handle));
    return true;
}

std::shared_ptr<AsyncOperation> Engine::RequestLoad(int definition, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    // Nothing loads yet: the request waits for the start of the next Step, and the returned
    // operation reports when it is done.
    sceneOps_.push_back({SceneOp::Load, definition, 0, mode, op});
    return op;
}

std::shared_ptr<AsyncOperation> Engine::RequestUnload(int handle) {
    auto op = std::make_shared<AsyncOperation>();
    sceneOps_.push_back({SceneOp::Unload, -1, handle, LoadSceneMode::Additive, op});
    return op;
}

void Engine::ApplySceneOps() {
    if (sceneOps_.empty()) return;
    // Requests made by handlers or builders during this pass go into the emptied list and wait for
    // the next frame.
    auto ops = std::move(sceneOps_);
    sceneOps_.clear();
    for (auto& op : ops) {
        if (op.kind == SceneOp::Unload) {
            auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const SceneData& s) { return s.handle == op.handle; });
            if (it != scenes_.end() && it->loaded && op.handle != keepScene_) {
                DestroySceneObjects(op.handle);
                const int handle = it->handle;
                it = std::find_if(scenes_.begin(), scenes_.end(), [&](const SceneData& s) { return s.handle == handle; });
                // The record stays while the event is raised, marked as not loaded, and is erased
                // after it.
                it->loaded = false;
                SceneManager::sceneUnloaded.Raise(Scene(handle));
                std::erase_if(scenes_, [&](const SceneData& s) { return s.handle == handle; });
                if (activeScene_ == handle) {
                    // Falls to the first loaded scene other than the keep scene. If there is none
                    // it stays 0, and the next load becomes active even when additive.
                    activeScene_ = 0;
                    for (auto& s : scenes_)
                        if (s.loaded && s.handle != keepScene_) {
                            activeScene_ = s.handle;
                            break;
                        }
                }
            }
            // Reached for an unknown handle too, so a caller waiting on the operation is not left
            // hanging.
            op.operation->progress = 1;
            op.operation->isDone = true;
            op.operation->completed.Raise();
            continue;
        }

        // The definition must be a valid index into the registry; it is not checked here.
        const SceneDefinition& def = SceneRegistry()[static_cast<std::size_t>(op.definition)];
        if (op.mode == LoadSceneMode::Single) {
            // Handles are copied because the loops below change scenes_. Objects of all the old
            // scenes are gone before the first sceneUnloaded is raised.
            std::vector<int> old;
            for (auto& s : scenes_)
                if (s.handle != keepScene_) old.push_back(s.handle);
            for (int h : old) DestroySceneObjects(h);
            for (int h : old) {
                std::erase_if(scenes_, [&](const SceneData& s) { return s.handle == h; });
                SceneManager::sceneUnloaded.Raise(Scene(h));
            }
        }
        SceneData data;
        data.handle = nextSceneHandle_++;
        data.definition = op.definition;
        data.name = def.name;
        data.path = def.path;
        data.buildIndex = def.buildIndex;
        data.loaded = true;
        scenes_.push_back(data);
        const int handle = data.handle;
        if (op.mode == LoadSceneMode::Single || activeScene_ == 0) activeScene_ = handle;

        const int previousCreation = creationScene_;
        creationScene_ = handle;
        BeginConstruction();
        if (def.builder) def.builder(Scene(handle));
        // Restored before the objects wake: what OnCreate or OnEnable creates goes to the active
        // scene, which after an additive load may be a different one.
        creationScene_ = previousCreation;
        EndConstruction();

        op.operation->progress = 1;
        op.operation->isDone = true;
        // The new objects have had OnCreate and, if enabled, OnEnable, but not OnStart, which
        // follows later in this Step.
        SceneManager::sceneLoaded.Raise(Scene(handle), op.mode);
        op.operation->completed.Raise();
    }
}

// ---------------------------------------------------------------- routines

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
    if (!routine.valid()) return {};
    if (!owner.sceneObject().activeInHierarchy()) {
        Log::Warning("Routine couldn't be started because the object '" + owner.sceneObject().name + "' is inactive!");
        return {};
    }
    auto task = std::make_unique<detail::RoutineTask>();
    task->id = ++nextTaskId_;
    task->owner = &owner;
    task->ownerSlot = owner.slot();
    task->ownerGeneration = owner.generation();
    // From here the task owns the coroutine frame and must destroy it through root.
    auto handle = routine.Release();
    handle.promise().task = task.get();
    task->root = handle;
    task->current = handle;
    // Stays valid if the routine starts others and tasks_ grows, since the vector holds pointers
    // to the tasks.
    detail::RoutineTask* t = task.get();
    tasks_.push_back(std::move(task));
    const RoutineHandle result{t->id};
    // The routine runs at once up to its first wait. A running frame must not be destroyed, so
    // this flag makes StopRoutine leave a request, which is honoured after resume returns.
    t->running = true;
    t->current.resume();
    t->running = false;
    if (t->done || t->stopRequested) {
        t->root.destroy();
        t->root = {};
        t->done = true;
    }
    return result;
}

void Engine::StopRoutine(RoutineHandle h) {
    for (auto& t : tasks_)
        if (t->id == h.id && !t->done) {
            if (t->running) {
                t->stopRequested = true;
            } else {
                t->root.destroy();
                t->root = {};
                // The task itself stays in tasks_, as a caller may be walking the list;
                // RunRoutines removes it later.
                t->done = true;
            }
        }
}

void Engine::StopRoutinesOf(const Component& owner) {
    for (auto& t : tasks_)
        if (t->owner == &owner && !t->done) StopRoutine(RoutineHandle{t->id});
}

void Engine::RunRoutines(bool endOfFrame) {
    // Routines started during this pass are not visited in it; they have already run to their
    // first wait.
    const std::size_t n = tasks_.size();
    bool anyDone = false;
    for (std::size_t i = 0; i < n; ++i) {
        detail::RoutineTask* t = tasks_[i].get();
        if (t->done) {
            anyDone = true;
            continue;
        }
        bool ready = false;
        switch (t->wait) {
            // Seconds follows game time and stops with timeScale 0; Realtime follows unscaledTime
            // and goes on.
            case detail::WaitKind::Seconds: ready = !endOfFrame && Time::time >= t->wakeTime; break;
            case detail::WaitKind::Realtime: ready = !endOfFrame && Time::unscaledTime >= t->wakeTime; break;
            // With t->frame at 10 the routine is ready from frame 11, so a wait begun earlier in a
            // frame is not over in that frame's pass.
            case detail::WaitKind::NextFrame: ready = !endOfFrame && Time::frameCount > t->frame; break;
            case detail::WaitKind::Until: ready = !endOfFrame && t->until && t->until(); break;
            case detail::WaitKind::EndOfFrame: ready = endOfFrame; break;
            case detail::WaitKind::None: ready = false; break;
        }
        if (!ready) continue;
        // Cleared before resuming, because the routine sets its next wait while it runs; clearing
        // afterwards would lose it.
        t->wait = detail::WaitKind::None;
        t->until = nullptr;
        t->running = true;
        t->current.resume();
        t->running = false;
        if (t->done || t->stopRequested) {
            if (t->root) t->root.destroy();
            t->root = {};
            t->done = true;
            anyDone = true;
        }
    }
    if (anyDone) std::erase_if(tasks_, [](const std::unique_ptr<detail::RoutineTask>& t) { return t->done; });
}

// ---------------------------------------------------------------- delayed calls

void Engine::Invoke(Component& owner, std::string_view method, float delay, float repeat) {
    const InvocableTable* table = owner.Invocables();
    // The name is looked up now, so an unknown method gives a warning here and nothing is queued.
    const InvocableTable::Fn* fn = table ? table->Find(method) : nullptr;
    if (!fn) {
        Log::Warning("Trying to Invoke method: " + owner.sceneObject().name + "." + std::string(method) +
                     " couldn't be called.");
        return;
    }
    invokes_.push_back(std::make_unique<DelayedCall>(
        DelayedCall{&owner, owner.slot(), owner.generation(), std::string(method), fn, Time::time + double(std::max(0.0f, delay)), repeat}));
}

void Engine::CancelInvoke(const Component& owner, std::string_view method) {
    // Marks without erasing, since the caller may itself be a delayed call that RunInvokes is in
    // the middle of. An empty name matches all of the owner's calls.
    for (auto& d : invokes_)
        if (d->owner == &owner && (method.empty() || d->method == method)) d->cancelled = true;
}

bool Engine::IsInvoking(const Component& owner, std::string_view method) const {
    for (auto& d : invokes_)
        if (!d->cancelled && d->owner == &owner && (method.empty() || d->method == method)) return true;
    return false;
}

void Engine::RunInvokes() {
    if (invokes_.empty()) return;
    const std::size_t n = invokes_.size();
    bool any = false;
    for (std::size_t i = 0; i < n; ++i) {
        DelayedCall* d = invokes_[i].get();
        // Must precede any use of d->owner, which may point at freed memory once the generation no
        // longer matches.
        if (d->cancelled || !d->ownerAlive()) {
            d->cancelled = true;
            any = true;
            continue;
        }
        if (Time::time < d->due) continue;
        // Settled before the call, so the method can cancel its own repetition. The next time
        // counts from the due time: due at 1.0 with repeat 0.5 and run at 1.3, it is next due at
        // 1.5. After a long frame, missed repeats are made up one per frame.
        if (d->repeat > 0)
            d->due += d->repeat;
        else
            d->cancelled = true;
        any = any || d->cancelled;
        (*d->fn)(*d->owner);
    }
    if (any) std::erase_if(invokes_, [](const std::unique_ptr<DelayedCall>& d) { return d->cancelled; });
}

// ---------------------------------------------------------------- broadcasts

void Engine::ApplicationPause(bool paused) {
    // Disabled components are told as well, provided they have had OnCreate; those added by a
    // handler are not.
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (components_[i]->created_ && !components_[i]->dead_) components_[i]->OnApplicationPause(paused);
}

void Engine::ApplicationQuit() {
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (components_[i]->created_ && !components_[i]->dead_) components_[i]->OnApplicationQuit();
}

void Destroy(SceneObject& object, float delay) { Engine::Get().Destroy(object, delay); }
void Destroy(Component& component, float delay) { Engine::Get().Destroy(component, delay); }
void KeepAcrossScenes(SceneObject& object) { Engine::Get().KeepAcrossScenes(object); }

}  // namespace wl
