#pragma once
// Packs sprites into one RGBA texture, shelf by shelf, so the interface draws
// from a single texture in few batches.
#include <functional>
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"

namespace wl {

class SpriteAtlas {
public:
    // Pixels between sprites. Each sprite's edge is repeated into the first
    // of them, so bilinear filtering reads the sprite's own edge there and
    // never a neighbour.
    static constexpr int PADDING = 2;

    SpriteAtlas(int width, int height, std::string name);

    // Reserves a width x height region and fills it from `pixel(x, y)` (y up).
    // Returns false, leaving `out` untouched, when the atlas is full.
    bool Add(std::string name, int width, int height, const std::function<Color(int, int)>& pixel,
             Vector4 border, Sprite& out);

    Texture& texture() { return *texture_; }
    const Texture& texture() const { return *texture_; }

private:
    std::unique_ptr<Texture> texture_;
    int cursorX_ = PADDING;
    int cursorY_ = PADDING;
    int shelfHeight_ = 0;
};

}  // namespace wl
