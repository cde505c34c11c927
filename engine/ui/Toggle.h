#pragma once
// An on/off widget (quality choice, zen mode). A press flips it; in a toggle
// group, switching one on switches the others off. Its mark graphic shows
// exactly while it is on.
#include "engine/base/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace wl {

class ToggleGroup;

class Toggle : public Selectable, public PointerClickHandler {
public:
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Notifies the listeners when the value changes. Switching off the only
    // toggle that is on in a group that doesn't allow that does nothing.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    ToggleGroup* group() const { return group_.get(); }
    void SetGroup(ToggleGroup* group);

    // The check mark, faded in and out with the value.
    Graphic* graphic() const;
    void SetGraphic(Graphic* graphic);

    void OnPointerClick(PointerEventData& data) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify, bool fromGroup);
    void ShowMark(bool instant);

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
    Ref<Graphic> graphic_;
};

}  // namespace wl
