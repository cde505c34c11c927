#pragma once
// The game's interface sprites, drawn as anti-aliased shapes: every pixel's
// coverage comes from its signed distance to the shape, so edges are smooth
// at the atlas size. Most are white so images tint them; the coin and the gem
// carry their own colours.
#include <vector>

#include "engine/ui/Sprite.h"

namespace wl {

class SpriteAtlas;

class InterfaceSprites {
public:
    static constexpr int ATLAS_WIDTH = 1024;
    static constexpr int ATLAS_HEIGHT = 512;

    static constexpr const char* PANEL = "panel";
    static constexpr const char* BUTTON = "button";
    static constexpr const char* CIRCLE = "circle";
    static constexpr const char* RING = "ring";
    static constexpr const char* STAR = "star";
    static constexpr const char* COIN = "coin";
    static constexpr const char* GEM = "gem";
    static constexpr const char* LOCK = "lock";
    static constexpr const char* CHECK = "check";
    static constexpr const char* GEAR = "gear";
    static constexpr const char* TROPHY = "trophy";
    static constexpr const char* PLAY = "play";
    static constexpr const char* ARROW = "arrow";
    static constexpr const char* BOAT = "boat";
    static constexpr const char* BAR_SEGMENT = "bar_segment";
    static constexpr const char* WHITE = "white";

    // Draws every sprite into the atlas; returns them in drawing order.
    static std::vector<Sprite> Build(SpriteAtlas& atlas);
};

}  // namespace wl
