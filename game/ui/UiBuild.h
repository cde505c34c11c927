#pragma once
// Small helpers for building the game's interface trees in code: a rect, a
// picture, a text and a button with its caption, each under a parent rect.
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace wl {

class Button;
class Image;
class RectTransform;
class Text;

namespace ui {

RectTransform& Rect(const std::string& name, RectTransform& parent, Vector2 position = {0, 0},
                    Vector2 size = {100, 100});
// A full-size rect over its parent.
RectTransform& Stretched(const std::string& name, RectTransform& parent);
Image& Picture(const std::string& name, RectTransform& parent, Vector2 position, Vector2 size,
               const char* sprite, Color color = Color::white());
Text& Label(const std::string& name, RectTransform& parent, Vector2 position, Vector2 size,
            const std::string& text, float fontSize, Color color = Color::white());
// A sliced button picture with a centred caption.
Button& MakeButton(const std::string& name, RectTransform& parent, Vector2 position, Vector2 size,
                   const std::string& caption, Color color, const char* icon = nullptr);

}  // namespace ui
}  // namespace wl
