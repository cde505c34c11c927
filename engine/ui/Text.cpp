/*
 * Draws a string as glyph quads from a font atlas, with an optional shadow beneath. Setters store
 * the new value and mark cached results stale; the laid-out glyphs and the preferred width are
 * rebuilt only when next asked for. A change that can alter the preferred size also wakes the
 * layout groups on this object and its parent, while purely visual ones leave them alone.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui/Font.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

namespace wl {

namespace {
// How much bolder the shadow is than the face, in dilation.
constexpr float SHADOW_SWELL = 0.25f;
}  // namespace

// An inactive text still marks its caches stale but does not wake the layout groups.
void Text::Changed() {
    layoutDirty_ = true;
    preferredWidthDirty_ = true;
    // A layout group sizing this text must run again.
    if (!sceneObject().activeInHierarchy()) return;
    if (RectTransform* parent = rectTransform().parentRect())
        if (LayoutGroup* g = parent->layoutGroup()) g->SetDirtyUpwards();
    if (LayoutGroup* g = rectTransform().layoutGroup()) g->SetDirtyUpwards();
}

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    codepoints_ = TextLayout::Decode(text_);
    Changed();
}

Font& Text::font() {
    if (!font_) font_ = Font::DefaultShared();
    return *font_;
}

void Text::SetFont(std::shared_ptr<Font> font) {
    // Null is accepted: font() puts the shared default in its place on next use.
    font_ = std::move(font);
    Changed();
}

void Text::SetFontSize(float size) {
    if (!std::isfinite(size) || size <= 0 || size == settings_.fontSize) return;
    settings_.fontSize = size;
    Changed();
}

void Text::SetAlignment(TextAlignment alignment) {
    if (alignment == settings_.alignment) return;
    settings_.alignment = alignment;
    layoutDirty_ = true;
}

void Text::SetWordWrapping(bool wrap) {
    if (wrap == settings_.wrap) return;
    settings_.wrap = wrap;
    Changed();
}

void Text::SetOverflow(TextOverflow overflow) {
    if (overflow == settings_.overflow) return;
    settings_.overflow = overflow;
    // Both preferred sizes are measured with overflow forced to Overflow, so they still hold and
    // no layout group has to run.
    layoutDirty_ = true;
}

void Text::SetLineSpacing(float spacing) {
    if (!std::isfinite(spacing) || spacing == settings_.lineSpacing) return;
    settings_.lineSpacing = spacing;
    Changed();
}

void Text::SetFaceDilation(float value) {
    // Read only when drawing, so no cached layout goes stale.
    if (std::isfinite(value)) faceDilation_ = std::clamp(value, -1.0f, 1.0f);
}

void Text::SetWeight(float value) {
    if (std::isfinite(value)) weight_ = std::clamp(value, -1.0f, 1.0f);
}

const TextLayout& Text::layout() {
    const Vector2 size = rectTransform().rect().size();
    // Comparing sizes catches a resized rect, which sets no flag here.
    if (layoutDirty_ || size != layoutRectSize_) {
        layout_ = TextLayout::Build(codepoints_, font(), settings_, size);
        layoutRectSize_ = size;
        layoutDirty_ = false;
    }
    return layout_;
}

float Text::preferredWidth() {
    if (preferredWidthDirty_) {
        TextSettings unwrapped = settings_;
        unwrapped.wrap = false;
        unwrapped.overflow = TextOverflow::Overflow;
        // With wrapping off and overflow allowed, the zero-sized box sets no limit. The result
        // does not depend on the rect, so it can be cached.
        preferredWidth_ = TextLayout::Build(codepoints_, font(), unwrapped, {0, 0}).size.x;
        preferredWidthDirty_ = false;
    }
    return preferredWidth_;
}

// Measured at the rect's current width and built anew on each call, so the width must be settled
// before the height is asked for.
float Text::preferredHeight() {
    TextSettings unclipped = settings_;
    unclipped.overflow = TextOverflow::Overflow;
    return TextLayout::Build(codepoints_, font(), unclipped, {rectTransform().rect().width, 0}).size.y;
}

void Text::SetShadow(const Color& color, Vector2 offset) {
    if (std::isfinite(offset.x) && std::isfinite(offset.y)) shadowOffset_ = offset;
    shadowColor_ = color;
}

void Text::Populate(UiDrawList& out, const Color& color) {
    Font& f = font();
    const Texture* atlas = f.atlasTexture();
    if (!atlas) return;
    const TextLayout& l = layout();
    const Vector2 origin = rectTransform().rect().min();
    // Converts glyph metrics from atlas pixels: a font size half of ATLAS_PIXEL_SIZE gives 0.5.
    const float scale = settings_.fontSize / Font::ATLAS_PIXEL_SIZE;
    const auto glyphs = [&](Vector2 at, const Color& tint, float swell) {
        if (isBasic())
            out.SetMaterial(atlas, UiMaterial::BasicText);
        else
            out.SetMaterial(atlas, UiMaterial::SdfText, std::clamp(faceDilation_ + swell, -1.0f, 1.0f), weight_);
        for (const PlacedGlyph& g : l.glyphs) {
            const GlyphInfo* info = f.Glyph(g.codepoint);
            // Glyphs without width need no quad; pen positions come from the layout, so skipping
            // one shifts nothing.
            if (!info || info->size.x <= 0) continue;
            const Vector2 mn = at + g.pen + info->offset * scale;
            const Vector2 mx = mn + info->size * scale;
            out.AddQuad({Vector2(mn.x, mn.y), Vector2(mn.x, mx.y), Vector2(mx.x, mx.y), Vector2(mx.x, mn.y)},
                        {Vector2(info->uvMin.x, info->uvMin.y), Vector2(info->uvMin.x, info->uvMax.y),
                         Vector2(info->uvMax.x, info->uvMax.y), Vector2(info->uvMax.x, info->uvMin.y)},
                        tint);
        }
    };
    // The shadow fades with the text: alpha 0.5 under a text alpha of 0.5 gives 0.25. It is drawn
    // first so the face covers it.
    const Color shadow{shadowColor_.r, shadowColor_.g, shadowColor_.b, shadowColor_.a * color.a};
    if (shadow.a > 0) glyphs(origin + shadowOffset_, shadow, SHADOW_SWELL);
    glyphs(origin, color, 0);
}

}  // namespace wl
