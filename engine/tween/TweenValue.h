/*
 * Converts between game types and the Vector4 that a tween record stores. Tween::To picks the
 * specialisation from the getter's return type, packs what the getter and the end value give, and
 * unpacks what the setter receives. KIND travels with the record and decides whether its maths is
 * done per component or with quaternions.
 */
#pragma once
// How each tweenable type travels inside a tween: every value is packed into a
// Vector4, so one tween record serves floats, vectors, colours and rotations.
#include <type_traits>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/tween/InlineFunction.h"

namespace wl {

// Vector values blend component-wise; rotations slerp.
enum class TweenValueKind : unsigned char { Vector, Rotation };

using TweenGetter = InlineFunction<Vector4()>;
using TweenSetter = InlineFunction<void(const Vector4&)>;

template <class T, class = void>
struct TweenValue {
    // Types without a specialisation land here, which lets Tween::To stop with a readable message.
    static constexpr bool SUPPORTED = false;
};

template <class T>
struct TweenValue<T, std::enable_if_t<std::is_arithmetic_v<T>>> {
    static constexpr bool SUPPORTED = true;
    static constexpr TweenValueKind KIND = TweenValueKind::Vector;
    static Vector4 Pack(T v) { return {static_cast<float>(v), 0, 0, 0}; }
    // Whole-number types lose the fraction on each write: 3.9 reaches an int setter as 3.
    static T Unpack(const Vector4& v) { return static_cast<T>(v.x); }
};

template <>
struct TweenValue<Vector2> {
    static constexpr bool SUPPORTED = true;
    static constexpr TweenValueKind KIND = TweenValueKind::Vector;
    // Unused components are 0 at both ends, so blending leaves them at 0.
    static Vector4 Pack(const Vector2& v) { return {v, 0, 0}; }
    static Vector2 Unpack(const Vector4& v) { return {v.x, v.y}; }
};

template <>
struct TweenValue<Vector3> {
    static constexpr bool SUPPORTED = true;
    static constexpr TweenValueKind KIND = TweenValueKind::Vector;
    static Vector4 Pack(const Vector3& v) { return {v, 0}; }
    static Vector3 Unpack(const Vector4& v) { return {v.x, v.y, v.z}; }
};

template <>
struct TweenValue<Vector4> {
    static constexpr bool SUPPORTED = true;
    static constexpr TweenValueKind KIND = TweenValueKind::Vector;
    static Vector4 Pack(const Vector4& v) { return v; }
    static Vector4 Unpack(const Vector4& v) { return v; }
};

template <>
struct TweenValue<Color> {
    static constexpr bool SUPPORTED = true;
    static constexpr TweenValueKind KIND = TweenValueKind::Vector;
    static Vector4 Pack(const Color& c) { return c.ToVector4(); }
    static Color Unpack(const Vector4& v) { return Color(v); }
};

template <>
struct TweenValue<Quaternion> {
    static constexpr bool SUPPORTED = true;
    static constexpr TweenValueKind KIND = TweenValueKind::Rotation;
    // The vector keeps w last, while the Quaternion constructor takes it first, so Unpack has to
    // reorder. Changing one of the two alone would scramble rotations.
    static Vector4 Pack(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
    static Quaternion Unpack(const Vector4& v) { return {v.w, v.x, v.y, v.z}; }
};

}  // namespace wl
