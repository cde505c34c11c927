/*
 * Holds an on/off value, fades the mark to match it and tells the listeners. Clicks and both
 * setters end in Set, which asks an enabled group before switching off and reports to it when
 * switching on, so that the group can turn the others off. The group calls back into Set with
 * fromGroup true, which skips both steps and so ends the recursion.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace wl {

namespace {
constexpr float MARK_FADE_SECONDS = 0.1f;
}

void Toggle::SetIsOn(bool on) { Set(on, true, false); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false, false); }

void Toggle::Set(bool on, bool notify, bool fromGroup) {
    if (on == isOn_) return;
    ToggleGroup* g = group_.get();
    if (!fromGroup && !on && g && g->isActiveAndEnabled() && !g->allowSwitchOff) {
        // The group must keep one on: only another toggle switching on turns this one off.
        bool otherOn = false;
        for (const auto& t : g->toggles())
            if (t && t.get() != this && t->isOn_) otherOn = true;
        if (!otherOn) return;
    }
    // Stored before the group is told, so NotifyToggleOn finds this toggle already on. The others'
    // listeners hear their switch-off before this one's hear it switch on.
    isOn_ = on;
    if (on && g && g->isActiveAndEnabled() && !fromGroup) g->NotifyToggleOn(*this, notify);
    ShowMark(false);
    if (notify) onValueChanged.Raise(isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get(); old && old != group) old->UnregisterToggle(*this);
    group_ = group;
    if (group && isActiveAndEnabled()) group->RegisterToggle(*this);
}

Graphic* Toggle::graphic() const { return graphic_.get(); }

void Toggle::SetGraphic(Graphic* graphic) {
    graphic_ = graphic;
    ShowMark(true);
}

void Toggle::ShowMark(bool instant) {
    if (Graphic* g = graphic_.get()) g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, instant ? 0.0f : MARK_FADE_SECONDS);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.get()) g->RegisterToggle(*this);
    ShowMark(true);
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = group_.get()) g->UnregisterToggle(*this);
}

}  // namespace wl
