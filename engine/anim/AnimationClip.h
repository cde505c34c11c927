#pragma once
// A keyed animation of an object and its children: float curves bound to
// properties by relative path, plus events that call a named method on the
// animated object when the playhead passes them. Played by an Animator.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatedProperties.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"

namespace wl {

class SceneObject;

enum class ClipWrap { Once, Loop };

struct AnimationEvent {
    float time = 0;
    std::string method;  // called through SceneObject::SendMessage
};

// The euler angles a player last wrote to a transform. Reading euler angles back
// from a rotation gives an equivalent triple (x 100 reads as x 80, y 180, z 180),
// so an axis a clip leaves alone keeps the remembered value while nothing else
// has turned the transform.
struct EulerMemory {
    Ref<Transform> target;
    Vector3 euler{0.0f};
    Quaternion written;
};

class AnimationClip {
public:
    AnimationClip(std::string name, float length, ClipWrap wrap = ClipWrap::Once);

    // `path` is "Child/Grandchild" below the animated object, empty for the object
    // itself; `property` a name known to AnimatedProperties. Returns false (and
    // logs) for an unknown property.
    bool AddFloatCurve(std::string path, std::string_view property, AnimationCurve curve);
    void AddEvent(float time, std::string method);

    // Applies every curve at `time` (seconds in the clip, already wrapped).
    // Curves whose path is missing under `root` are skipped.
    void Sample(SceneObject& root, float time, std::vector<EulerMemory>* memory = nullptr) const;

    const std::vector<AnimationEvent>& events() const { return events_; }

    std::string name;
    float length;
    ClipWrap wrap;

private:
    struct Binding {
        std::string path;
        AnimationCurve curve;
        AnimatedProperties::Setter setter;
    };
    // The euler curves of one object, applied together (-1: axis not animated).
    struct RotationBinding {
        std::string path;
        int curve[3] = {-1, -1, -1};
    };

    static SceneObject* Resolve(SceneObject& root, const std::string& path);

    std::vector<Binding> bindings_;
    std::vector<AnimationCurve> eulerCurves_;
    std::vector<RotationBinding> rotations_;
    std::vector<AnimationEvent> events_;  // in time order
};

}  // namespace wl
