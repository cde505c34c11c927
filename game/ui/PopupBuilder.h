#pragma once
// A popup request: what the popup says and shows, which buttons it has and
// what they do. A plain record the caller owns; Show hands it to the popup
// manager.
#include <optional>
#include <string>

#include "engine/math/Color.h"
#include "engine/ui/TextLayout.h"
#include "game/ui/PopupCallback.h"

namespace wl {

struct Sprite;

class PopupBuilder {
public:
    std::string title = "Title";
    std::string text = "Content";
    const Sprite* graphic = nullptr;
    bool showConfirmButton = true;
    bool showDeclineButton = false;
    TextAlignment textAlignment = TextAlignment::Center;
    // 0 or less keeps the template's size.
    float textSize = 0;
    PopupCallback confirmCallback;
    PopupCallback declineCallback;
    // Before the body and the picture animate in; the heading comes at once.
    float delay = 0;
    std::optional<Color> graphicTint;
    bool blockBackgroundRaycasts = true;
    // The buttons' captions; empty keeps the template's.
    std::string confirmLabel;
    std::string declineLabel;

    PopupBuilder() = default;
    PopupBuilder(std::string title, std::string text, const Sprite* graphic = nullptr, bool showConfirmButton = true,
                 bool showDeclineButton = false, PopupCallback confirmCallback = nullptr,
                 PopupCallback declineCallback = nullptr, float textSize = 0,
                 TextAlignment textAlign = TextAlignment::Center, float delay = 0,
                 std::optional<Color> gfxTint = std::nullopt, bool blockBackgroundRaycasts = true);

    // The popup's scene object, or null when no popup manager is live.
    SceneObject* Show() const;
};

}  // namespace wl
