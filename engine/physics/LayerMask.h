#pragma once
// A set of the 32 object layers as bits, and the table of layer names the
// game's masks are written with (LayerMask::GetMask("Hazards", "Coins")).
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/base/Statics.h"

namespace wl {

class LayerMask {
public:
    static constexpr int LAYER_COUNT = 32;
    static constexpr int IGNORE_RAYCAST_LAYER = 2;
    static constexpr std::uint32_t ALL = 0xFFFFFFFFu;
    // What queries hit when no mask is given: every layer but "Ignore Raycast".
    static constexpr std::uint32_t DEFAULT_RAYCAST_LAYERS = ALL & ~(1u << IGNORE_RAYCAST_LAYER);

    constexpr LayerMask() = default;
    constexpr LayerMask(std::uint32_t bits) : value(bits) {}  // NOLINT: masks are written as plain bits too

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < LAYER_COUNT && (value >> layer) & 1u;
    }
    constexpr bool operator==(const LayerMask&) const = default;

    // Mask of the named layers; unknown names add nothing.
    template <class... Names>
    static LayerMask GetMask(const Names&... names) {
        return GetMask({std::string_view(names)...});
    }
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    // -1 for a name no layer has.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed or out-of-range layer.
    static const std::string& LayerToName(int layer);
    // Out-of-range layers are ignored.
    static void SetLayerName(int layer, std::string name);

    std::uint32_t value = 0;

    WL_STATICS_RESET(LayerMask);

private:
    static std::array<std::string, LAYER_COUNT>& names();
};

}  // namespace wl
