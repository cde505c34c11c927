/*
 * Turns a sprite into textured quads for the draw list. Populate picks the sprite, or the
 * registry's white one when none is set, sets the material and, unless the rect is empty, hands
 * over to the method for the current type. Simple images and straight fills go through AddPart,
 * which cuts position and uv by the same fractions; slices and radial fills work out their own
 * corners. The setters just store state that the next Populate reads.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/UiDrawList.h"

namespace wl {

namespace {
// Sprites are authored at this many pixels per canvas unit.
constexpr float REFERENCE_PIXELS_PER_UNIT = 100.0f;

// A quad over the region of `r` between fractions `f0` and `f1` (0..1 each way), with matching uvs.
void AddPart(UiDrawList& out, const Rect& r, const Sprite& s, Vector2 f0, Vector2 f1, const Color& color) {
    const Vector2 a = r.min() + r.size() * f0, b = r.min() + r.size() * f1;
    const Vector2 u0 = s.Uv(f0), u1 = s.Uv(f1);
    out.AddQuad({Vector2(a.x, a.y), Vector2(a.x, b.y), Vector2(b.x, b.y), Vector2(b.x, a.y)},
                {Vector2(u0.x, u0.y), Vector2(u0.x, u1.y), Vector2(u1.x, u1.y), Vector2(u1.x, u0.y)}, color);
}
}  // namespace

// Keeps the pointer and not a copy, so the sprite must outlive its use here.
void Image::SetSprite(const Sprite* sprite) { sprite_ = sprite; }

void Image::SetSprite(std::string_view name) { sprite_ = SpriteRegistry::Get(name); }

void Image::SetFillAmount(float amount) {
    // The finite test comes first because clamp would let a NaN through.
    if (std::isfinite(amount)) fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetPixelsPerUnitMultiplier(float m) {
    // Must stay above zero, as PopulateSliced divides by it.
    if (std::isfinite(m) && m > 0) ppuMultiplier_ = m;
}

Vector2 Image::preferredSize() const {
    if (!sprite_) return Vector2(0.0f);
    // A sprite 128 pixels wide at 200 pixels per unit asks for 128 * 100 / 200 = 64 canvas units.
    return sprite_->size() * (REFERENCE_PIXELS_PER_UNIT / sprite_->pixelsPerUnit);
}

void Image::Populate(UiDrawList& out, const Color& color) {
    const Sprite& s = sprite_ ? *sprite_ : SpriteRegistry::White();
    out.SetMaterial(s.texture, UiMaterial::Sprite);
    const Rect& r = rectTransform().rect();
    if (r.width <= 0 || r.height <= 0) return;
    switch (type) {
        case ImageType::Simple: PopulateSimple(out, color, s); break;
        case ImageType::Sliced: PopulateSliced(out, color, s); break;
        case ImageType::Filled: PopulateFilled(out, color, s); break;
    }
}

void Image::PopulateSimple(UiDrawList& out, const Color& color, const Sprite& s) {
    Rect r = rectTransform().rect();
    if (preserveAspect && s.size().x > 0 && s.size().y > 0) {
        // Fit inside the rect, centred on the pivot's side as a designer expects.
        const float aspect = s.size().x / s.size().y;
        const Vector2 pivot = rectTransform().pivot();
        // The rect is wider than the sprite, so height decides. A square sprite in a 200 by 100
        // rect becomes 100 wide, and a pivot of 0.5 moves it right by half of the spare 100.
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            r.x += (r.width - w) * pivot.x;
            r.width = w;
        } else {
            const float h = r.width / aspect;
            r.y += (r.height - h) * pivot.y;
            r.height = h;
        }
    }
    AddPart(out, r, s, {0, 0}, {1, 1}, color);
}

void Image::PopulateSliced(UiDrawList& out, const Color& color, const Sprite& s) {
    const Rect& r = rectTransform().rect();
    const Vector2 spriteSize = s.size();
    if (spriteSize.x <= 0 || spriteSize.y <= 0) return;
    // Borders in canvas units, shrunk together when the rect is smaller than both.
    const float unitsPerPixel = REFERENCE_PIXELS_PER_UNIT / (s.pixelsPerUnit * ppuMultiplier_);
    Vector4 b = s.border * unitsPerPixel;  // left, bottom, right, top
    // Borders of 40 on both sides need 80; in a rect 60 wide they scale by 0.75 to 30 each, which
    // leaves the middle column empty. Without this the columns would overlap.
    const float sx = b.x + b.z > r.width ? r.width / (b.x + b.z) : 1.0f;
    const float sy = b.y + b.w > r.height ? r.height / (b.y + b.w) : 1.0f;
    b.x *= sx, b.z *= sx, b.y *= sy, b.w *= sy;
    const float xs[4] = {r.x, r.x + b.x, r.x + r.width - b.z, r.x + r.width};
    const float ys[4] = {r.y, r.y + b.y, r.y + r.height - b.w, r.y + r.height};
    // The uv cuts use the unshrunk borders, so a squeezed corner still shows its whole picture,
    // drawn smaller.
    const float us[4] = {0, s.border.x / spriteSize.x, 1 - s.border.z / spriteSize.x, 1};
    const float vs[4] = {0, s.border.y / spriteSize.y, 1 - s.border.w / spriteSize.y, 1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            const Vector2 u0 = s.Uv({us[i], vs[j]}), u1 = s.Uv({us[i + 1], vs[j + 1]});
            out.AddQuad({Vector2(xs[i], ys[j]), Vector2(xs[i], ys[j + 1]), Vector2(xs[i + 1], ys[j + 1]),
                         Vector2(xs[i + 1], ys[j])},
                        {Vector2(u0.x, u0.y), Vector2(u0.x, u1.y), Vector2(u1.x, u1.y), Vector2(u1.x, u0.y)}, color);
        }
}

void Image::PopulateFilled(UiDrawList& out, const Color& color, const Sprite& s) {
    const Rect& r = rectTransform().rect();
    const float f = fillAmount_;
    if (f <= 0) return;
    if (fillMethod == FillMethod::Horizontal) {
        // A fill of 0.25 from the right covers x from 0.75 to 1 and shows that part of the sprite,
        // cut and not squeezed. Any other origin value fills from the left.
        if (fillOrigin == static_cast<int>(FillOrigin::Right))
            AddPart(out, r, s, {1 - f, 0}, {1, 1}, color);
        else
            AddPart(out, r, s, {0, 0}, {f, 1}, color);
        return;
    }
    if (fillMethod == FillMethod::Vertical) {
        if (fillOrigin == static_cast<int>(FillOrigin::Top))
            AddPart(out, r, s, {0, 1 - f}, {1, 1}, color);
        else
            AddPart(out, r, s, {0, 0}, {1, f}, color);
        return;
    }
    // Radial: four quarter turns, each from one edge's middle through a corner to
    // the next edge's middle; a partial quarter is cut where its last ray meets the edge.
    const float startDeg[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
    // The clamp keeps an out-of-range origin from reading past the table.
    const float start = startDeg[std::clamp(fillOrigin, 0, 3)];
    const float dir = fillClockwise ? -1.0f : 1.0f;
    const Vector2 c{0.5f, 0.5f};
    const auto edgePoint = [&](float deg) {
        const float a = deg * Mathf::DEG2RAD;
        const Vector2 d{std::cos(a), std::sin(a)};
        // Stretches the ray until its longer component is 0.5, which puts it on the unit square's
        // edge; at 45 degrees it lands on the corner (1, 1). Working in fractions makes this hold
        // for rects that aren't square. The clamp after it removes rounding overshoot.
        const float t = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
        return glm::clamp(c + d * t, Vector2(0.0f), Vector2(1.0f));
    };
    const float sweep = f * 360.0f;
    for (int q = 0; q < 4; ++q) {
        // A fill of 0.6 sweeps 216 degrees: two full quarters, then 36 degrees, then the loop
        // stops.
        const float sweepHere = std::min(sweep - 90.0f * static_cast<float>(q), 90.0f);
        if (sweepHere <= 0) break;
        const float a0 = start + dir * 90.0f * static_cast<float>(q);
        const Vector2 pa = edgePoint(a0);
        const Vector2 pk = edgePoint(a0 + dir * 45.0f);
        const Vector2 pe = edgePoint(a0 + dir * sweepHere);
        // Up to 45 degrees the corner isn't reached yet, so two points coincide and the quad
        // becomes a triangle.
        const Vector2 mid = sweepHere > 45.0f ? pk : pe;
        const Vector2 fr[4] = {c, pa, mid, pe};
        std::array<Vector2, 4> local{}, uv{};
        for (int i = 0; i < 4; ++i) {
            local[static_cast<std::size_t>(i)] = r.min() + r.size() * fr[i];
            uv[static_cast<std::size_t>(i)] = s.Uv(fr[i]);
        }
        out.AddQuad(local, uv, color);
    }
}

}  // namespace wl
