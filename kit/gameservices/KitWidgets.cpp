#include "kit/gameservices/KitWidgets.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InterfaceSprites.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace wl::gameservices::widgets {

RectTransform& Place(const std::string& name, RectTransform& parent, Vector2 position, Vector2 size) {
    RectTransform& rt = RectTransform::Create(name, &parent);
    rt.SetAnchoredPosition(position);
    rt.SetSizeDelta(size);
    return rt;
}

Text& Words(const std::string& name, RectTransform& parent, Vector2 position, Vector2 size, const std::string& text,
            float fontSize, Color color) {
    auto& t = Place(name, parent, position, size).sceneObject().AddComponent<Text>();
    t.SetText(text);
    t.SetFontSize(fontSize);
    t.SetAlignment(TextAlignment::Center);
    t.SetWordWrapping(true);
    t.SetColor(color);
    t.raycastTarget = false;
    return t;
}

Image& Panel(const std::string& name, RectTransform& parent, Vector2 position, Vector2 size, Color color) {
    auto& image = Place(name, parent, position, size).sceneObject().AddComponent<Image>();
    image.SetSprite(InterfaceSprites::PANEL);
    image.type = ImageType::Sliced;
    image.SetColor(color);
    return image;
}

Button& Press(const std::string& name, RectTransform& parent, Vector2 position, Vector2 size,
              const std::string& caption, Color color) {
    auto& back = Place(name, parent, position, size).sceneObject().AddComponent<Image>();
    back.SetSprite(InterfaceSprites::BUTTON);
    back.type = ImageType::Sliced;
    back.SetColor(color);
    auto& button = back.sceneObject().AddComponent<Button>();
    button.SetTargetGraphic(&back);
    Words("Caption", back.rectTransform(), {0, 0}, size, caption, size.y * 0.42f, Color::white());
    return button;
}

}  // namespace wl::gameservices::widgets
