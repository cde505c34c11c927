#pragma once
// The few widget builders the kit's screens share: a placed rect, a label, a
// sliced picture and a button with its caption.
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace wl {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace wl

namespace wl::gameservices::widgets {

inline const Color INK{0.1f, 0.14f, 0.22f, 1};
inline const Color PAPER{0.95f, 0.97f, 1, 1};
inline const Color BLUE{0.25f, 0.55f, 0.85f, 1};
inline const Color GREY{0.55f, 0.6f, 0.68f, 1};
inline const Color RED{0.85f, 0.4f, 0.35f, 1};

RectTransform& Place(const std::string& name, RectTransform& parent, Vector2 position, Vector2 size);
Text& Words(const std::string& name, RectTransform& parent, Vector2 position, Vector2 size, const std::string& text,
            float fontSize, Color color = INK);
Image& Panel(const std::string& name, RectTransform& parent, Vector2 position, Vector2 size, Color color);
Button& Press(const std::string& name, RectTransform& parent, Vector2 position, Vector2 size,
              const std::string& caption, Color color);

}  // namespace wl::gameservices::widgets
