#pragma once
// A region of an atlas texture that images draw, with the 9-slice borders
// that keep a panel's rounded corners crisp at any size.
#include <string>

#include "engine/math/Vector.h"
#include "engine/render/Rect.h"

namespace wl {

class Texture;

struct Sprite {
    std::string name;
    const Texture* texture = nullptr;
    Rect pixelRect;            // in texture pixels, origin bottom-left
    Vector4 border{0.0f};      // left, bottom, right, top, in pixels
    float pixelsPerUnit = 100.0f;
    Vector2 uvMin{0.0f};
    Vector2 uvMax{1.0f};

    Vector2 size() const { return pixelRect.size(); }
    // Texture coordinates of a point given as a fraction of the sprite (0..1 each way).
    Vector2 Uv(Vector2 fraction) const { return uvMin + (uvMax - uvMin) * fraction; }
};

}  // namespace wl
