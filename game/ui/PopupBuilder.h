#pragma once
// A popup request: what a popup says, its picture and its buttons. Callers
// fill one in and hand it to the PopupManager.
#include <functional>
#include <optional>
#include <string>

#include "engine/math/Color.h"

namespace wl {

class SceneObject;

// Called with the popup's scene object when one of its buttons is pressed.
using PopupCallback = std::function<void(SceneObject*)>;

enum class PopupTextAlignment { Centre, Left };

struct PopupBuilder {
    std::string title = "Title";
    std::string text = "Content";
    // Name of the picture; empty shows none.
    std::string graphic;
    bool showConfirmButton = true;
    bool showDeclineButton = false;
    PopupTextAlignment textAlignment = PopupTextAlignment::Centre;
    float textSize = 0;
    PopupCallback confirmCallback;
    PopupCallback declineCallback;
    float delay = 0;
    std::optional<Color> graphicTint;
    bool blockBackgroundRaycasts = true;

    // Hands this request to the PopupManager.
    SceneObject* Show() const;
};

}  // namespace wl
