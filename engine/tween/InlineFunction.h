/*
 * Stores any callable of a given signature behind a small table of function pointers. The
 * converting constructor picks where the callable lives, in storage_ or on the heap, and points
 * ops_ at the matching table; calls, moves and destruction then go through that table without
 * knowing the callable's type. A null ops_ means empty.
 */
#pragma once
// A move-only callable that keeps small captures inside itself, so storing a
// tween's getter, setter or callback does not touch the heap. Captures larger
// than the inline buffer still work; they are the one case that allocates.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace wl {

template <class Signature, std::size_t CAPACITY = 32>
class InlineFunction;

template <class R, class... Args, std::size_t CAPACITY>
class InlineFunction<R(Args...), CAPACITY> {
public:
    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {}  // NOLINT: reads like std::function

    // Leaving out InlineFunction itself keeps this template from winning over the move constructor
    // or the deleted copy. The invocable test makes a callable of the wrong signature fail at the
    // call site, not inside the body.
    template <class F, class Fn = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<Fn, InlineFunction> && std::is_invocable_r_v<R, Fn&, Args...>>>
    InlineFunction(F&& f) {  // NOLINT: implicit, so lambdas pass straight in
        if constexpr (FITS<Fn>) {
            ::new (static_cast<void*>(storage_)) Fn(std::forward<F>(f));
            ops_ = &INLINE_OPS<Fn>;
        } else {
            ::new (static_cast<void*>(storage_)) Fn*(new Fn(std::forward<F>(f)));
            ops_ = &HEAP_OPS<Fn>;
        }
    }

    InlineFunction(InlineFunction&& other) noexcept { TakeFrom(other); }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            // The old callable must go first: TakeFrom overwrites storage_ without destroying what
            // is there, and leaves ops_ alone when other is empty.
            Reset();
            TakeFrom(other);
        }
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { Reset(); }

    explicit operator bool() const { return ops_ != nullptr; }

    // Calling an empty function dereferences a null ops_, so test it with operator bool first.
    R operator()(Args... args) const { return ops_->invoke(storage_, std::forward<Args>(args)...); }

    void Reset() {
        if (ops_) {
            ops_->destroy(storage_);
            ops_ = nullptr;
        }
    }

private:
    struct Ops {
        R (*invoke)(void*, Args&&...);
        void (*move)(void* to, void* from);  // leaves `from` destroyed
        void (*destroy)(void*);
    };

    // A move that may throw rules out inline storage because this class's own moves are noexcept;
    // a heap callable moves by copying its pointer.
    template <class Fn>
    static constexpr bool FITS = sizeof(Fn) <= CAPACITY && alignof(Fn) <= alignof(std::max_align_t) &&
                                 std::is_nothrow_move_constructible_v<Fn>;

    template <class Fn>
    static constexpr Ops INLINE_OPS{
        [](void* s, Args&&... a) -> R { return (*static_cast<Fn*>(s))(std::forward<Args>(a)...); },
        [](void* to, void* from) {
            ::new (to) Fn(std::move(*static_cast<Fn*>(from)));
            static_cast<Fn*>(from)->~Fn();
        },
        [](void* s) { static_cast<Fn*>(s)->~Fn(); },
    };

    template <class Fn>
    static constexpr Ops HEAP_OPS{
        [](void* s, Args&&... a) -> R { return (**static_cast<Fn**>(s))(std::forward<Args>(a)...); },
        [](void* to, void* from) { ::new (to) Fn*(*static_cast<Fn**>(from)); },
        [](void* s) { delete *static_cast<Fn**>(s); },
    };

    void TakeFrom(InlineFunction& other) {
        if (other.ops_) {
            other.ops_->move(storage_, other.storage_);
            ops_ = other.ops_;
            other.ops_ = nullptr;
        }
    }

    // Holds the callable or a pointer to it, so CAPACITY must be at least a pointer's size.
    // Mutable because the const call operator passes it on as plain void*.
    alignas(std::max_align_t) mutable unsigned char storage_[CAPACITY];
    const Ops* ops_ = nullptr;
};

}  // namespace wl
