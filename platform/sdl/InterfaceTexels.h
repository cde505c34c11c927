#pragma once
// What the texels under an interface quad are, read from the texture's own
// pixels: all opaque, or all opaque white. The renderer uses it twice over
// on a software rasteriser, where every sampled pixel counts: an opaque quad
// hides the scene behind it (nothing there needs shading), and a white one
// is drawn as its vertex colour without sampling at all.
//
// Only quads the sampler reads at full size or magnified (so from the top
// mip level) and that sit square on the screen qualify; anything else is
// `Mixed`, which is always safe. Answers are kept per texture version and
// texel rectangle, so steady menus cost a lookup a quad.
#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "engine/ui/UiDrawList.h"

namespace wl {

class Texture;

enum class TexelFill { Mixed, Opaque, OpaqueWhite };

class InterfaceTexels {
public:
    // Rectangles with more texels than this are not read (answered `Mixed`):
    // a large picture is rarely one flat colour, and reading it each time its
    // rectangle moved would cost more than it saves.
    static constexpr std::size_t MAX_TEXELS = 256 * 256;
    static constexpr std::size_t MAX_REMEMBERED = 4096;

    // `quad` in screen pixels, corners as UiQuad orders them.
    TexelFill Of(const Texture& texture, const UiQuad& quad);

private:
    struct Key {
        const Texture* texture;
        int version;
        int x0, y0, x1, y1;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    static TexelFill Read(const Texture& texture, const Key& k);
    std::unordered_map<Key, TexelFill, KeyHash> remembered_;
};

}  // namespace wl
