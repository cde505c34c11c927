/*
 * Keeps one process-wide list of reset functions and runs them in the order they were added.
 */
#include "engine/base/Statics.h"

#include <utility>
#include <vector>

namespace wl {
namespace {
struct Entry {
    std::string owner;
    std::function<void()> reset;
};
std::vector<Entry>& Registry() {
    // Built on first use, so static initialisers in other source files can register whatever the
    // initialisation order.
    static std::vector<Entry> entries;
    return entries;
}
}  // namespace

int Statics::Register(std::string owner, std::function<void()> reset) {
    Registry().push_back({std::move(owner), std::move(reset)});
    return static_cast<int>(Registry().size());
}

void Statics::ResetAll() {
    for (auto& e : Registry()) e.reset();
}

std::size_t Statics::Count() { return Registry().size(); }

}  // namespace wl
