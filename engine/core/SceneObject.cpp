/*
 * Keeps a node's components and active state, and finds nodes by name or tag in the engine's
 * object list. activeInHierarchy_ caches whether the node and its ancestors are active. SetActive
 * and OnParentChanged recompute it from the parent and push it down the tree, and the engine is
 * told about each node whose value flips.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Engine.h"

namespace wl {

SceneObject::SceneObject(Engine& engine, std::string n) : name(std::move(n)), engine_(&engine), transform_(*this) {}

SceneObject::~SceneObject() = default;

SceneObject& SceneObject::Create(std::string name, Transform* parent) {
    return Engine::Get().CreateObject(std::move(name), parent);
}

int SceneObject::sceneHandle() const {
    // Climbs to the root because a reparent refreshes scene_ on the moved node alone, so its
    // descendants may hold an old handle.
    const Transform* t = &transform_;
    while (t->parent()) t = t->parent();
    return t->sceneObject().scene_;
}

void SceneObject::Attach(std::unique_ptr<Component> c, unsigned hookMask) {
    // Moving the unique_ptr leaves the component where it is, so this reference stays valid.
    Component& ref = *c;
    ref.object_ = this;
    ref.hooks_ = hookMask;
    if (destroying_) ref.destroying_ = true;
    components_.push_back(std::move(c));
    // Comes last, so the engine receives a component whose owner and hook mask are already set.
    engine_->RegisterComponent(ref);
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const Transform* p = transform_.parent();
    // Under an inactive parent this passes false, so SetActive(true) changes activeSelf_ but wakes
    // nothing.
    UpdateActiveInHierarchy(p ? p->sceneObject().activeInHierarchy_ : true);
}

void SceneObject::OnParentChanged() {
    const Transform* p = transform_.parent();
    // On becoming a root, scene_ is left alone here because SetParent has just filled it in.
    if (p) scene_ = p->sceneObject().sceneHandle();
    UpdateActiveInHierarchy(p ? p->sceneObject().activeInHierarchy_ : true);
}

void SceneObject::UpdateActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) {
        // Children may still differ after a reparent.
        for (Transform* c : transform_.children()) c->sceneObject().UpdateActiveInHierarchy(now);
        return;
    }
    activeInHierarchy_ = now;
    // Parents wake before children; children sleep before parents.
    if (now) {
        engine_->ObjectActivated(*this);
        // Indexing with a fresh size() tolerates a child list that grows during the calls. Reading
        // activeInHierarchy_ instead of now passes false on if this node was switched off
        // meanwhile.
        for (std::size_t i = 0; i < transform_.children().size(); ++i)
            transform_.children()[i]->sceneObject().UpdateActiveInHierarchy(activeInHierarchy_);
    } else {
        for (std::size_t i = 0; i < transform_.children().size(); ++i)
            transform_.children()[i]->sceneObject().UpdateActiveInHierarchy(false);
        engine_->ObjectDeactivated(*this);
    }
}

bool SceneObject::SendMessage(std::string_view method) {
    bool any = false;
    // Indexed because an invoked method may add components, which would invalidate iterators.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (const InvocableTable* t = c.Invocables())
            if (const auto* fn = t->Find(method)) {
                (*fn)(c);
                any = true;
            }
    }
    return any;
}

SceneObject* SceneObject::Find(std::string_view n) {
    for (auto& o : Engine::Get().objects())
        if (!o->destroying_ && o->activeInHierarchy_ && o->name == n) return o.get();
    return nullptr;
}

SceneObject* SceneObject::FindWithTag(std::string_view t) {
    for (auto& o : Engine::Get().objects())
        if (!o->destroying_ && o->activeInHierarchy_ && o->tag == t) return o.get();
    return nullptr;
}

std::vector<SceneObject*> SceneObject::FindObjectsWithTag(std::string_view t) {
    std::vector<SceneObject*> out;
    for (auto& o : Engine::Get().objects())
        if (!o->destroying_ && o->activeInHierarchy_ && o->tag == t) out.push_back(o.get());
    return out;
}

}  // namespace wl
