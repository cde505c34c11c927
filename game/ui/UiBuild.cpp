/*
 * Creates interface objects from a few shared steps: Rect places a rect, Picture and Label add
 * their component to one, and MakeButton composes a picture, a Button and an optional icon and
 * caption. Each returns a reference to the part it made, for the caller to adjust further.
 */
#include "game/ui/UiBuild.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InterfaceSprites.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetBuild.h"

namespace wl::ui {

RectTransform& Rect(const std::string& name, RectTransform& parent, Vector2 position, Vector2 size) {
    return widgets::Place(name, parent, position, size);
}

RectTransform& Stretched(const std::string& name, RectTransform& parent) {
    RectTransform& rt = RectTransform::Create(name, &parent);
    rt.StretchToParent();
    return rt;
}

Image& Picture(const std::string& name, RectTransform& parent, Vector2 position, Vector2 size, const char* sprite,
               Color color) {
    auto& image = Rect(name, parent, position, size).sceneObject().AddComponent<Image>();
    if (sprite) image.SetSprite(sprite);
    // Compared as strings, so by text and not by address; the null check comes first because a
    // string cannot be built from null.
    if (sprite && (std::string(sprite) == InterfaceSprites::PANEL || std::string(sprite) == InterfaceSprites::BUTTON))
        image.type = ImageType::Sliced;
    image.SetColor(color);
    return image;
}

Text& Label(const std::string& name, RectTransform& parent, Vector2 position, Vector2 size, const std::string& text,
            float fontSize, Color color) {
    auto& label = Rect(name, parent, position, size).sceneObject().AddComponent<Text>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetAlignment(TextAlignment::Center);
    label.SetColor(color);
    // Text lets touches through, so a caption does not take the press from its button.
    label.raycastTarget = false;
    return label;
}

Button& MakeButton(const std::string& name, RectTransform& parent, Vector2 position, Vector2 size,
                   const std::string& caption, Color color, const char* icon) {
    Image& back = Picture(name, parent, position, size, InterfaceSprites::BUTTON, color);
    auto& button = back.sceneObject().AddComponent<Button>();
    button.SetTargetGraphic(&back);
    // A wide, low button (a tab) has its icon beside the caption; a squarer
    // one has it above, where a caption under it would be too small to read.
    const bool beside = icon && !caption.empty() && size.x >= 2.5f * size.y;
    // At height 100 an icon with a caption goes beside it from a width of 250 up, and above it
    // below that.
    if (icon) {
        const float side = size.y * (beside ? 0.55f : 0.6f);
        const Vector2 at = beside ? Vector2{-size.x * 0.5f + size.y * 0.6f, 0}
                                  : Vector2{0, caption.empty() ? 0 : size.y * 0.12f};
        Image& i = Picture("Icon", back.rectTransform(), at, {side, side}, icon);
        i.raycastTarget = false;
    }
    if (beside) {
        // For 300 by 100 the icon spans -117.5 to -62.5 and the caption, centred at 55 and 170
        // wide, runs from -30 to 140.
        const float left = size.y * 1.1f;  // past the icon
        Label("Caption", back.rectTransform(), {left * 0.5f, 0}, {size.x - left - 20, size.y * 0.8f}, caption,
              size.y * 0.42f);
    } else if (!caption.empty()) {
        // Under an icon the caption sits lower and smaller; alone it is centred and takes most of
        // the height.
        const float y = icon ? -size.y * 0.3f : 0;
        Label("Caption", back.rectTransform(), {0, y}, {size.x - 20, size.y * (icon ? 0.35f : 0.8f)}, caption,
              icon ? size.y * 0.18f : size.y * 0.4f);
    }
    return button;
}

}  // namespace wl::ui
