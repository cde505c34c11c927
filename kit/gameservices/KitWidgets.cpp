/*
 * Passes the kit's placing, label, panel and button calls on to the engine's wl::widgets builders,
 * fixing here what the kit's screens have in common, such as the panel sprite and the caption's
 * proportion to its button.
 */
#include "kit/gameservices/KitWidgets.h"

#include "engine/ui/InterfaceSprites.h"
#include "engine/ui/WidgetBuild.h"

namespace wl::gameservices::widgets {

RectTransform& Place(const std::string& name, RectTransform& parent, Vector2 position, Vector2 size) {
    return wl::widgets::Place(name, parent, position, size);
}

Text& Words(const std::string& name, RectTransform& parent, Vector2 position, Vector2 size, const std::string& text,
            float fontSize, Color color) {
    return wl::widgets::Words(name, parent, position, size, text, fontSize, color);
}

Image& Panel(const std::string& name, RectTransform& parent, Vector2 position, Vector2 size, Color color) {
    return wl::widgets::Sliced(name, parent, position, size, InterfaceSprites::PANEL, color);
}

Button& Press(const std::string& name, RectTransform& parent, Vector2 position, Vector2 size,
              const std::string& caption, Color color) {
    // The caption's size follows the button's height: a button 100 high passes 42, one 110 high
    // passes 46.2.
    return wl::widgets::CaptionButton(name, parent, position, size, caption, color, size.y * 0.42f, size);
}

}  // namespace wl::gameservices::widgets
