#pragma once
// The tween manager: owns every live tween, advances them once per frame in the
// Tweens phase, and offers the shortcuts for transforms. Other modules build
// their own shortcuts on Tween::To(...).SetTarget(widget).
#include <cstdint>

#include "engine/base/Statics.h"
#include "engine/tween/Tween.h"

namespace wl {

class Engine;
class Object;
class Transform;

class Tweens {
public:
    // Registers the per-frame update on EnginePhase::Tweens.
    static void Install(Engine& engine);
    // One frame of every live tween; tweens created meanwhile wait for the next one.
    static void Update(float deltaTime, float unscaledDeltaTime);

    // Stops every tween with this target; returns how many.
    static int Kill(const Object* target, bool complete = false);
    static void KillAll();
    static int Count();

    // Transform shortcuts; each tween's target is the transform.
    static Tween Move(Transform& transform, const Vector3& position, float duration);
    static Tween MoveX(Transform& transform, float x, float duration);
    static Tween MoveY(Transform& transform, float y, float duration);
    static Tween MoveZ(Transform& transform, float z, float duration);
    static Tween LocalMove(Transform& transform, const Vector3& position, float duration);
    static Tween LocalMoveX(Transform& transform, float x, float duration);
    static Tween LocalMoveY(Transform& transform, float y, float duration);
    static Tween LocalMoveZ(Transform& transform, float z, float duration);
    // Local scale.
    static Tween Scale(Transform& transform, const Vector3& scale, float duration);
    static Tween Scale(Transform& transform, float scale, float duration);
    static Tween ScaleX(Transform& transform, float x, float duration);
    static Tween ScaleY(Transform& transform, float y, float duration);
    static Tween ScaleZ(Transform& transform, float z, float duration);
    // Euler angles in degrees, each axis the short way round; Relative() turns
    // by the given angles instead, whole turns included.
    static Tween Rotate(Transform& transform, const Vector3& eulerDegrees, float duration);
    static Tween LocalRotate(Transform& transform, const Vector3& eulerDegrees, float duration);
    // World rotation, slerped.
    static Tween RotateQuaternion(Transform& transform, const Quaternion& rotation, float duration);

    // A shake that swings around the start and settles exactly on it: vibrato
    // swings, each swing back past the start scaled by elasticity (0..1).
    static Tween PunchRotation(Transform& transform, const Vector3& punchDegrees, float duration, int vibrato = 10,
                               float elasticity = 1);
    static Tween PunchScale(Transform& transform, const Vector3& punch, float duration, int vibrato = 10,
                            float elasticity = 1);

    // A float that lives only in the tween: `setter` gets every value from `from` to `to`.
    template <class Setter>
    static Tween Float(Setter setter, float from, float to, float duration) {
        return Virtual([s = std::move(setter)](const Vector4& v) mutable { s(v.x); }, from, to, duration);
    }
    // Sets the value to `from` now, then tweens it to `to` like Tween::To.
    template <class Getter, class Setter>
    static Tween Float(Getter getter, Setter setter, float from, float to, float duration) {
        setter(from);
        return Tween::To(std::move(getter), std::move(setter), to, duration);
    }

    WL_STATICS_RESET(Tweens);

private:
    friend class Tween;

    static Tween Add(TweenValueKind kind, const Vector4& value, float duration);
    static TweenState* Find(std::uint32_t index, std::uint32_t generation);
    static void KillOne(std::uint32_t index, std::uint32_t generation, bool complete);
    static Tween Virtual(TweenSetter setter, float from, float to, float duration);
};

}  // namespace wl
