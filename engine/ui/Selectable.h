#pragma once
// Base of the widgets a player presses: whether it is interactable (its own
// flag and every canvas group above it), and the colour tint its target
// graphic takes when normal, pressed or disabled.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/PointerHandlers.h"

namespace wl {

class Graphic;
class RectTransform;

struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
};

enum class SelectableTransition { None, ColorTint };

class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    // Its own flag, enabled and active, and no canvas group above it forbids it.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

    SelectableTransition transition = SelectableTransition::ColorTint;
    ColorBlock colors;
    // The graphic the tint goes on; the object's own graphic unless set.
    Graphic* targetGraphic();
    void SetTargetGraphic(Graphic* graphic);

    RectTransform& rectTransform();

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    void UpdateTint(bool instant);

private:
    bool interactable_ = true;
    bool pressed_ = false;
    bool targetSet_ = false;
    Ref<Graphic> target_;
};

}  // namespace wl
