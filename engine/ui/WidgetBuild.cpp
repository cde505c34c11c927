/*
 * Builds widgets in layers: Place makes the rect, Words and Sliced add a text or an image to it,
 * and CaptionButton combines the two. The results are references to components attached to scene
 * objects, so callers can go on adjusting them.
 */
#include "engine/ui/WidgetBuild.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InterfaceSprites.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace wl::widgets {

RectTransform& Place(const std::string& name, RectTransform& parent, Vector2 position, Vector2 size) {
    RectTransform& rt = RectTransform::Create(name, &parent);
    rt.SetAnchoredPosition(position);
    rt.SetSizeDelta(size);
    return rt;
}

Text& Words(const std::string& name, RectTransform& parent, Vector2 position, Vector2 size, const std::string& text,
            float fontSize, Color color, TextAlignment align) {
    auto& t = Place(name, parent, position, size).sceneObject().AddComponent<Text>();
    t.SetText(text);
    t.SetFontSize(fontSize);
    t.SetAlignment(align);
    t.SetWordWrapping(true);
    t.SetColor(color);
    // Without this, a caption lying over a button could take the pointer meant for the button.
    t.raycastTarget = false;
    return t;
}

Image& Sliced(const std::string& name, RectTransform& parent, Vector2 position, Vector2 size, const char* sprite,
              Color color) {
    auto& image = Place(name, parent, position, size).sceneObject().AddComponent<Image>();
    image.SetSprite(sprite);
    image.type = ImageType::Sliced;
    image.SetColor(color);
    return image;
}

Button& CaptionButton(const std::string& name, RectTransform& parent, Vector2 position, Vector2 size,
                      const std::string& caption, Color color, float fontSize, Vector2 captionSize, Color ink) {
    // The image comes first because the button is added to the same object and takes that image as
    // its target graphic.
    Image& back = Sliced(name, parent, position, size, InterfaceSprites::BUTTON, color);
    auto& button = back.sceneObject().AddComponent<Button>();
    button.SetTargetGraphic(&back);
    // The caption is a child of the background at offset zero, so it stays centred and moves with
    // the button. captionSize, not the button's size, sets where its words wrap.
    Words("Caption", back.rectTransform(), {0, 0}, captionSize, caption, fontSize, ink);
    return button;
}

}  // namespace wl::widgets
