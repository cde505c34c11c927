#pragma once
// Small builders for screens made in code: a placed rect, a word-wrapped
// label, a sliced picture and a button with its caption. Each kit's dialogs
// use them with their own colours and sizes.
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/ui/TextLayout.h"

namespace wl {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace wl

namespace wl::widgets {

// A rect of `size` at `position` (from the parent's centre).
RectTransform& Place(const std::string& name, RectTransform& parent, Vector2 position, Vector2 size);
// A word-wrapped label that lets pointers through.
Text& Words(const std::string& name, RectTransform& parent, Vector2 position, Vector2 size, const std::string& text,
            float fontSize, Color color, TextAlignment align = TextAlignment::Center);
// A sliced picture of one of the interface sprites.
Image& Sliced(const std::string& name, RectTransform& parent, Vector2 position, Vector2 size, const char* sprite,
              Color color);
// A sliced button with a centred caption of `fontSize` inside `captionSize`.
Button& CaptionButton(const std::string& name, RectTransform& parent, Vector2 position, Vector2 size,
                      const std::string& caption, Color color, float fontSize, Vector2 captionSize,
                      Color ink = Color::white());

}  // namespace wl::widgets
