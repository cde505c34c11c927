#pragma once
// A handle to one tween: it drives a value from where it is to an end value over
// a duration, through a getter and a setter. Options chain on the handle right
// after creation; a handle to a finished or killed tween is inert.
//
//   Tween::To([&] { return alpha; }, [&](float a) { alpha = a; }, 1.0f, 0.3f)
//       .Delay(0.5f).Ease(Ease::OutBack).OnComplete([&] { ShowButtons(); });
#include <cstdint>
#include <type_traits>
#include <utility>

#include "engine/tween/Easing.h"
#include "engine/tween/TweenValue.h"

namespace wl {

class Object;
struct TweenState;

enum class LoopType : unsigned char {
    Restart,      // each loop jumps back to the start
    Yoyo,         // every other loop plays backwards: the same ease, reversed in time
    Incremental,  // each loop carries on from where the last one ended
};

class Tween {
public:
    static constexpr int ENDLESS = -1;

    Tween() = default;

    // Float, Vector2/3/4, Color or Quaternion (slerped), as the getter returns it.
    // The start is read when the tween starts, after its delay.
    template <class Getter, class Setter, class V>
    static Tween To(Getter getter, Setter setter, const V& endValue, float duration) {
        using T = std::decay_t<std::invoke_result_t<Getter&>>;
        static_assert(TweenValue<T>::SUPPORTED, "tweens drive floats, vectors, colours and quaternions");
        return Create(
            TweenValue<T>::KIND, [g = std::move(getter)]() mutable { return TweenValue<T>::Pack(g()); },
            [s = std::move(setter)](const Vector4& v) mutable { s(TweenValue<T>::Unpack(v)); },
            TweenValue<T>::Pack(static_cast<T>(endValue)), duration);
    }

    Tween& Delay(float seconds);
    Tween& Ease(wl::Ease ease);
    // n loops (ENDLESS or any negative number: forever, never completing).
    Tween& Loops(int count, LoopType type = LoopType::Restart);
    // The end value is the start plus the given value (for rotations: the start turned by it).
    Tween& Relative(bool relative = true);
    // Starts at `value` and goes to the current value.
    template <class V>
    Tween& From(const V& value) {
        return FromPacked(TweenValue<std::decay_t<V>>::Pack(value));
    }
    // Starts at the end value and goes to the current value.
    Tween& From();
    // Runs on Time::unscaledDeltaTime, so it plays on while the game is paused.
    Tween& Unscaled(bool unscaled = true);
    Tween& OnUpdate(InlineFunction<void()> callback);
    // Once, after the last loop; never for endless loops (unless killed with complete).
    Tween& OnComplete(InlineFunction<void()> callback);
    // For Tweens::Kill(target); the tween also stops, silently, once the target
    // is freed or its scene object is being destroyed.
    Tween& SetTarget(const Object* target);
    Tween& Pause();
    Tween& Play();

    // With complete, the value jumps to the end and OnComplete fires first.
    void Kill(bool complete = false);

    bool IsActive() const;
    // Active and not paused (a delay counts as playing).
    bool IsPlaying() const;
    // Seconds played since the delay ended, across loops.
    float Elapsed() const;
    // Seconds of one loop.
    float Duration() const;

    bool operator==(const Tween&) const = default;

private:
    friend class Tweens;
    Tween(std::uint32_t index, std::uint32_t generation) : index_(index), generation_(generation) {}

    static Tween Create(TweenValueKind kind, TweenGetter getter, TweenSetter setter, const Vector4& endValue,
                        float duration);
    Tween& FromPacked(const Vector4& value);
    TweenState* state() const;

    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;  // 0 never matches a live tween
};

}  // namespace wl
