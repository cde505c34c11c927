/*
 * Turns presses and interactability into a tint on one target graphic. Pointer events, the
 * interactable flag and enabling or disabling update the state and then go through UpdateTint,
 * which picks the colour afresh from that state. Enabling, disabling and a new target apply it at
 * once; the other changes fade over colors.fadeDuration.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace wl {

void Selectable::SetInteractable(bool interactable) {
    if (interactable == interactable_) return;
    interactable_ = interactable;
    if (!interactable_) pressed_ = false;
    UpdateTint(false);
}

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(sceneObject());
}

Graphic* Selectable::targetGraphic() {
    // The flag, not a null test, marks the lookup as done: an object without a graphic is searched
    // once, and a null passed to SetTargetGraphic stays null.
    if (!targetSet_) {
        targetSet_ = true;
        target_ = GetComponent<Graphic>();
    }
    return target_.get();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    targetSet_ = true;
    target_ = graphic;
    UpdateTint(true);
}

RectTransform& Selectable::rectTransform() { return RectTransform::Of(sceneObject()); }

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    UpdateTint(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Cleared without asking IsInteractable, so a press cannot stick when interaction is forbidden
    // before the release.
    pressed_ = false;
    UpdateTint(false);
}

void Selectable::OnEnable() { UpdateTint(true); }

void Selectable::OnDisable() {
    pressed_ = false;
    UpdateTint(true);
}

void Selectable::UpdateTint(bool instant) {
    if (transition != SelectableTransition::ColorTint) return;
    Graphic* g = targetGraphic();
    if (!g) return;
    const Color base = !IsInteractable() && isActiveAndEnabled() ? colors.disabledColor
                       : pressed_                                   ? colors.pressedColor
                                                                    : colors.normalColor;
    g->CrossFadeColor(base * colors.colorMultiplier, instant ? 0.0f : colors.fadeDuration);
}

}  // namespace wl
