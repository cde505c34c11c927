#pragma once
// Names the parts of a popup for the popup manager, and keeps the request's
// callbacks on the popup so the button handlers find them.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ui/PopupCallback.h"

namespace wl {

class Button;
class Image;
class Text;

class PopupComponents : public Component {
public:
    Ref<Text> title;
    Ref<Text> text;
    Ref<Button> confirm;
    Ref<Button> decline;
    Ref<Image> image;
    PopupCallback confirmCallback;
    PopupCallback declineCallback;
    // Set by the first Close, so a popup closed twice is destroyed once.
    bool closing = false;
};

}  // namespace wl
