/*
 * Fills a popup request in one call and passes it to PopupManager::ShowPopup by pointer. The
 * constructor has no parameters for the two button captions, so they stay empty unless the caller
 * sets confirmLabel or declineLabel before Show. Show is const, so it leaves the request's fields
 * as they were.
 */
#include "game/ui/PopupBuilder.h"

#include "game/ui/PopupManager.h"

namespace wl {

PopupBuilder::PopupBuilder(std::string title_, std::string text_, const Sprite* graphic_, bool showConfirm,
                           bool showDecline, PopupCallback confirm, PopupCallback decline, float textSize_,
                           TextAlignment textAlign, float delay_, std::optional<Color> gfxTint, bool blockBackground)
    : title(std::move(title_)),
      text(std::move(text_)),
      graphic(graphic_),
      showConfirmButton(showConfirm),
      showDeclineButton(showDecline),
      textAlignment(textAlign),
      textSize(textSize_),
      confirmCallback(std::move(confirm)),
      declineCallback(std::move(decline)),
      delay(delay_),
      graphicTint(gfxTint),
      blockBackgroundRaycasts(blockBackground) {}

SceneObject* PopupBuilder::Show() const { return PopupManager::ShowPopup(this); }

}  // namespace wl
