#pragma once
// Base of everything a Ref<T> can point at: scene objects, transforms and
// components. Each live object holds a slot in a generation table; freeing the
// object bumps the slot's generation, so every Ref to it tests false from then on.
#include <cstdint>
#include <vector>

namespace wl {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint32_t slot() const { return slot_; }
    std::uint32_t generation() const { return generation_; }
    // True while the object lives (also during its deferred destruction).
    bool alive() const { return SlotGeneration(slot_) == generation_; }

    // Inline: every Ref check in the hot paths lands here.
    static std::uint32_t SlotGeneration(std::uint32_t slot) { return generations_[slot]; }

private:
    // Never reset: a stale Ref from an earlier test or scene must stay stale.
    static inline std::vector<std::uint32_t> generations_;
    std::uint32_t slot_;
    std::uint32_t generation_;
};

}  // namespace wl
