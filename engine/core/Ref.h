#pragma once
// A checkable weak reference: `if (ref)` is how "if it still exists" reads.
// It tests false once the target is freed, even if the memory is reused.
#include <cstdint>
#include <type_traits>

#include "engine/core/Object.h"

namespace wl {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Set(target); }
    Ref(T& target) { Set(&target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        if (other) Set(other.get());
    }

    explicit operator bool() const { return ptr_ && Object::SlotGeneration(slot_) == generation_; }
    // Null when the target is gone.
    T* get() const { return *this ? ptr_ : nullptr; }
    T* operator->() const { return ptr_; }
    T& operator*() const { return *ptr_; }

    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void Reset() { ptr_ = nullptr; }

private:
    void Set(T* target) {
        ptr_ = target;
        if (target) {
            const Object* o = target;
            slot_ = o->slot();
            generation_ = o->generation();
        }
    }
    T* ptr_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace wl
