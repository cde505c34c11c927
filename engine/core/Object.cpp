/*
 * Hands each new object a slot in the generation table, reusing the most recently freed slot
 * before growing the table.
 */
#include "engine/core/Object.h"

namespace wl {
namespace {
std::vector<std::uint32_t>& FreeSlots() {
    static std::vector<std::uint32_t> slots;
    return slots;
}
}  // namespace

Object::Object() : serial_(++nextSerial_) {
    auto& gens = generations_;
    auto& freeSlots = FreeSlots();
    if (!freeSlots.empty()) {
        slot_ = freeSlots.back();
        freeSlots.pop_back();
    } else {
        slot_ = static_cast<std::uint32_t>(gens.size());
        gens.push_back(1);
    }
    generation_ = gens[slot_];
}

Object::~Object() {
    // A slot at generation 1 moves to 2, which its next occupant copies.
    ++generations_[slot_];
    FreeSlots().push_back(slot_);
}

}  // namespace wl
