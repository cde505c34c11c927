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
    // Counts objects in the order they were made, over the whole process and
    // never reused, unlike slots: systems that must visit objects in a
    // repeatable order (physics contacts) sort by it, so a session played
    // again in the same process does the same things in the same order.
    std::uint64_t serial() const { return serial_; }
    // True while the object lives (also during its deferred destruction).
    bool alive() const { return SlotGeneration(slot_) == generation_; }

    // Inline: every Ref check in the hot paths lands here.
    static std::uint32_t SlotGeneration(std::uint32_t slot) { return generations_[slot]; }

private:
    // Never reset: a stale Ref from an earlier test or scene must stay stale.
    static inline std::vector<std::uint32_t> generations_;
    static inline std::uint64_t nextSerial_ = 0;
    std::uint32_t slot_;
    std::uint32_t generation_;
    std::uint64_t serial_;
};

}  // namespace wl
