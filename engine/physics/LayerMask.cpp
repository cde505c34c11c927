/*
 * Maps layer names to numbers and bit masks through one shared table. Lookups read its current
 * contents, so renaming a layer affects later GetMask calls but not masks already built.
 */
#include "engine/physics/LayerMask.h"

namespace wl {

namespace {
std::array<std::string, LayerMask::LAYER_COUNT> BuiltInNames() {
    std::array<std::string, LayerMask::LAYER_COUNT> n;
    n[0] = "Default";
    n[LayerMask::IGNORE_RAYCAST_LAYER] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
}
}  // namespace

std::array<std::string, LayerMask::LAYER_COUNT>& LayerMask::names() {
    // Built on first use, so start-up code elsewhere can call in at any time.
    static std::array<std::string, LAYER_COUNT> table = BuiltInNames();
    return table;
}

void LayerMask::ResetStatics() { names() = BuiltInNames(); }

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
    std::uint32_t bits = 0;
    // Unknown names add nothing. With the built-in names, Water and UI set bits 4 and 5, giving
    // 48.
    for (std::string_view name : layerNames)
        if (const int layer = NameToLayer(name); layer >= 0) bits |= 1u << layer;
    return LayerMask(bits);
}

int LayerMask::NameToLayer(std::string_view name) {
    // An empty name would otherwise match the first unnamed layer.
    if (name.empty()) return -1;
    const auto& n = names();
    for (int i = 0; i < LAYER_COUNT; ++i)
        if (n[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
    static const std::string none;
    if (layer < 0 || layer >= LAYER_COUNT) return none;
    return names()[static_cast<std::size_t>(layer)];
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= LAYER_COUNT) return;
    names()[static_cast<std::size_t>(layer)] = std::move(name);
}

}  // namespace wl
