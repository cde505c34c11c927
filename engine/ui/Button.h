#pragma once
// A pressable widget: a press and release on it, while it is interactable,
// calls its listeners in the order they were added.
#include "engine/base/Event.h"
#include "engine/ui/Selectable.h"

namespace wl {

class Button : public Selectable, public PointerClickHandler {
public:
    Event<> onClick;

    // What a click does, for code that presses a button itself.
    void Press();

    void OnPointerClick(PointerEventData& data) override;
};

}  // namespace wl
