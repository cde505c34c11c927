#pragma once
// A picture widget: a sprite drawn simple, 9-sliced (corners kept at their
// size), or filled horizontally, vertically or radially around its centre
// by a fill amount, as the upgrade bars and countdown rings use it.
#include "engine/ui/Graphic.h"

namespace wl {

struct Sprite;

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Where a fill starts: Horizontal Left/Right, Vertical Bottom/Top, Radial360 Bottom/Right/Top/Left.
enum class FillOrigin { Left = 0, Right = 1, Bottom = 0, Top = 1 };
enum class RadialOrigin { Bottom = 0, Right = 1, Top = 2, Left = 3 };

class Image : public Graphic {
public:
    // Null draws plain white.
    const Sprite* sprite() const { return sprite_; }
    void SetSprite(const Sprite* sprite);
    // By name from the sprite registry.
    void SetSprite(std::string_view name);

    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;  // FillOrigin or RadialOrigin
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; non-finite values are ignored.
    void SetFillAmount(float amount);
    // Larger values draw the slice borders smaller.
    float pixelsPerUnitMultiplier() const { return ppuMultiplier_; }
    void SetPixelsPerUnitMultiplier(float m);

    // The sprite's size in canvas units (0 without a sprite).
    Vector2 preferredSize() const;

    void Populate(UiDrawList& out, const Color& color) override;

private:
    void PopulateSimple(UiDrawList& out, const Color& color, const Sprite& s);
    void PopulateSliced(UiDrawList& out, const Color& color, const Sprite& s);
    void PopulateFilled(UiDrawList& out, const Color& color, const Sprite& s);

    const Sprite* sprite_ = nullptr;
    float fillAmount_ = 1.0f;
    float ppuMultiplier_ = 1.0f;
};

}  // namespace wl
