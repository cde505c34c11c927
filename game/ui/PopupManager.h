#pragma once
// The one popup manager: makes a popup from the template for each request,
// fills in its texts, picture and buttons, bounces it in, and on a press
// calls the caller back and shrinks the popup away.
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Statics.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/TextLayout.h"
#include "game/ui/PopupBuilder.h"

namespace wl {

struct Sprite;
struct Template;

class PopupManager : public Component {
public:
    static inline PopupManager* Instance = nullptr;

    const Template* popupTemplate = nullptr;
    // Every popup shown, closed ones included (as dead references).
    std::vector<Ref<SceneObject>> openPopups;
    float animationDuration = 0.3f;

    void OnCreate() override;
    void OnDestroy() override;

    // Null, with an error logged, without a request or a live manager.
    static SceneObject* ShowPopup(const PopupBuilder* builder);
    static SceneObject* ShowPopup(const std::string& title, const std::string& text, const Sprite* graphic = nullptr,
                                  bool showConfirmButton = true, bool showDeclineButton = false,
                                  PopupCallback confirmCallback = nullptr, PopupCallback declineCallback = nullptr,
                                  float textSize = 0, TextAlignment textAlign = TextAlignment::Center,
                                  float delay = 0, std::optional<Color> gfxTint = std::nullopt,
                                  bool blockBackgroundRaycasts = true);

    // Whether a popup with this title is open and not closing: a request
    // repeated while its popup is still on screen can show nothing more.
    static bool IsOpen(const std::string& title);
    // The newest popup still on screen (not closing), or null.
    static SceneObject* TopPopup();
    // The back key on the newest popup: it answers as its decline button
    // would, or as its only button; false when no popup is open.
    static bool Dismiss();

    SceneObject* Show(const PopupBuilder& builder);
    SceneObject* Show(const std::string& title, const std::string& text, const Sprite* graphic,
                      bool showConfirmButton, bool showDeclineButton, PopupCallback confirmCallback,
                      PopupCallback declineCallback, float textSize, TextAlignment textAlign, float delay,
                      std::optional<Color> gfxTint, bool blockBackgroundRaycasts);

    void Open(SceneObject* popup, float delay = 0);
    void Close(SceneObject* popup);
    void OnClickConfirm(SceneObject* popup);
    void OnClickDecline(SceneObject* popup);

    WL_STATICS_RESET(PopupManager);

private:
    void OnClick(Ref<SceneObject> popup, bool confirm);
    bool destroyedAsDuplicate_ = false;
};

}  // namespace wl
