#pragma once
// A text widget drawn with signed-distance glyphs: string, font, size,
// alignment, wrapping inside its rect, overflow, and the face dilation and
// weight material values the menus animate (dilation -1 thins the glyphs
// away, +1 swells them by the full distance range), and a drop shadow.
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace wl {

class Font;

class Text : public Graphic {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string text);

    // The interface font unless another was set.
    Font& font();
    void SetFont(std::shared_ptr<Font> font);

    float fontSize() const { return settings_.fontSize; }
    // Zero, negative and non-finite sizes are ignored.
    void SetFontSize(float size);
    TextAlignment alignment() const { return settings_.alignment; }
    void SetAlignment(TextAlignment alignment);
    bool wordWrapping() const { return settings_.wrap; }
    void SetWordWrapping(bool wrap);
    TextOverflow overflow() const { return settings_.overflow; }
    void SetOverflow(TextOverflow overflow);
    float lineSpacing() const { return settings_.lineSpacing; }
    void SetLineSpacing(float spacing);

    // Material values, each clamped to -1..1.
    float faceDilation() const { return faceDilation_; }
    void SetFaceDilation(float value);
    float weight() const { return weight_; }
    void SetWeight(float value);

    // A copy of the glyphs drawn under them, `offset` away in the rect's
    // units, a little bolder, in `color` times the text's own alpha (so it
    // fades with the text): light text then reads on light ground too. A
    // clear colour (the default) draws none.
    void SetShadow(const Color& color, Vector2 offset);
    const Color& shadowColor() const { return shadowColor_; }
    Vector2 shadowOffset() const { return shadowOffset_; }

    // The plain kind: same glyphs, fixed edge; some screens tell the two apart.
    virtual bool isBasic() const { return false; }

    // Lines and glyphs for the current rect.
    const TextLayout& layout();
    // Widest line without wrapping, and the height of the text wrapped at the rect's width.
    float preferredWidth();
    float preferredHeight();

    void Populate(UiDrawList& out, const Color& color) override;

private:
    void Changed();

    std::string text_;
    std::u32string codepoints_;
    std::shared_ptr<Font> font_;
    TextSettings settings_;
    float faceDilation_ = 0.0f;
    float weight_ = 0.0f;
    Color shadowColor_{0, 0, 0, 0};
    Vector2 shadowOffset_{0.0f};
    TextLayout layout_;
    bool layoutDirty_ = true;
    Vector2 layoutRectSize_{-1.0f};
    float preferredWidth_ = 0.0f;
    bool preferredWidthDirty_ = true;
};

}  // namespace wl
