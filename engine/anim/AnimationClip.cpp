/*
 * Stores keyed curves and events, and writes the curves' values at a given time to an object and
 * its descendants. Adding a curve sorts it by property: euler axes are grouped per path, and other
 * properties become bindings with a setter each. Sampling applies the plain bindings first and the
 * rotations after them, looking up the paths anew each time. Events are only kept in order here;
 * the Animator fires them.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"

namespace wl {

AnimationClip::AnimationClip(std::string n, float len, ClipWrap w)
    : name(std::move(n)), length(std::max(len, 0.0f)), wrap(w) {}

bool AnimationClip::AddFloatCurve(std::string path, std::string_view property, AnimationCurve curve) {
    if (const int axis = AnimatedProperties::EulerAxis(property); axis >= 0) {
        auto it = std::find_if(rotations_.begin(), rotations_.end(), [&](auto& r) { return r.path == path; });
        if (it == rotations_.end()) it = rotations_.insert(rotations_.end(), RotationBinding{std::move(path)});
        // An index stays valid when the curve vector grows, where a pointer would not. A second
        // curve for the same path and axis takes over the slot.
        it->curve[axis] = static_cast<int>(eulerCurves_.size());
        eulerCurves_.push_back(std::move(curve));
        return true;
    }
    const AnimatedProperties::Setter* setter = AnimatedProperties::Find(property);
    if (!setter) {
        Log::Warning("anim: clip '" + name + "' binds unknown property '" + std::string(property) + "'");
        return false;
    }
    // The setter is copied, so clearing the table or registering the name again does not change
    // this clip.
    bindings_.push_back({std::move(path), std::move(curve), *setter});
    return true;
}

void AnimationClip::AddEvent(float time, std::string method) {
    // An event at 2.5 in a 2 second clip moves to 2, so playback that reaches the end still passes
    // it.
    AnimationEvent e{std::clamp(time, 0.0f, length), std::move(method)};
    // Equal times keep the order they were added in.
    auto at = std::upper_bound(events_.begin(), events_.end(), e.time,
                               [](float t, const AnimationEvent& x) { return t < x.time; });
    events_.insert(at, std::move(e));
}

SceneObject* AnimationClip::Resolve(SceneObject& root, const std::string& path) {
    if (path.empty()) return &root;
    Transform* t = root.transform().Find(path);
    return t ? &t->sceneObject() : nullptr;
}

void AnimationClip::Sample(SceneObject& root, float time, std::vector<EulerMemory>* memory) const {
    for (const Binding& b : bindings_)
        if (SceneObject* target = Resolve(root, b.path)) b.setter(*target, b.curve.Evaluate(time));
    for (const RotationBinding& r : rotations_) {
        SceneObject* target = Resolve(root, r.path);
        if (!target) continue;
        Transform& t = target->transform();
        EulerMemory* remembered = nullptr;
        if (memory) {
            std::erase_if(*memory, [](const EulerMemory& m) { return !m.target; });
            auto it = std::find_if(memory->begin(), memory->end(), [&](auto& m) { return m.target.get() == &t; });
            remembered = it != memory->end() ? &*it : &memory->emplace_back(EulerMemory{Ref<Transform>(t), Vector3(0.0f), Quaternion()});
        }
        const bool untouched = remembered && remembered->written == t.localRotation();
        Vector3 euler = untouched ? remembered->euler : t.localEulerAngles();
        for (int axis = 0; axis < 3; ++axis)
            if (r.curve[axis] >= 0) euler[axis] = eulerCurves_[static_cast<std::size_t>(r.curve[axis])].Evaluate(time);
        t.SetLocalEulerAngles(euler);
        if (remembered) {
            remembered->euler = euler;
            // Read back from the transform rather than computed from the angles, because the next
            // sample compares it exactly to tell whether something else has turned the object.
            remembered->written = t.localRotation();
        }
    }
}

}  // namespace wl
