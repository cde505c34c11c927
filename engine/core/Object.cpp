#include "engine/core/Object.h"

namespace wl {
namespace {
// Never reset: a stale Ref from an earlier test or scene must stay stale.
std::vector<std::uint32_t> freeSlots;
}  // namespace

std::vector<std::uint32_t>& Object::generations() {
    static std::vector<std::uint32_t> table;
    return table;
}

Object::Object() {
    auto& gens = generations();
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
    ++generations()[slot_];
    freeSlots.push_back(slot_);
}

}  // namespace wl
