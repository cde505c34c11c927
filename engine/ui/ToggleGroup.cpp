/*
 * Keeps a list of references to toggles, which can turn null and are then pruned, and switches
 * them through Toggle::Set with fromGroup true, so that they don't ask the group again. Toggles
 * join when enabled or given the group, and leave when disabled. EnsureValidState settles the list
 * at start.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace wl {

void ToggleGroup::Prune() {
    toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& t) { return !t; }),
                   toggles_.end());
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    Prune();
    for (const auto& t : toggles_)
        if (t.get() == &toggle) return;
    // A toggle joining while on, beside one already on, joins switched off.
    if (toggle.isOn() && AnyTogglesOn()) toggle.Set(false, false, true);
    toggles_.emplace_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(),
                                  [&](const Ref<Toggle>& t) { return !t || t.get() == &toggle; }),
                   toggles_.end());
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
    Prune();
    const auto copy = toggles_;  // listeners may change the group
    for (const auto& t : copy)
        if (t && t.get() != &toggle) t->Set(false, sendCallback, true);
    // Toggle::Set calls here with the toggle already on; a direct caller may pass one that is off,
    // which is switched on after the others went off.
    if (!toggle.isOn()) toggle.Set(true, sendCallback, true);
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& t : toggles_)
        if (t && t->isOn()) out.push_back(t.get());
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (const auto& t : toggles_)
        if (t && t->isOn()) return t.get();
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    Prune();
    // Copied because a listener may register or unregister toggles, which would invalidate a loop
    // over toggles_.
    const auto copy = toggles_;
    for (const auto& t : copy)
        if (t) t->Set(false, sendCallback, true);
}

void ToggleGroup::EnsureValidState() {
    Prune();
    if (allowSwitchOff || toggles_.empty()) return;
    // Registration order decides: with A off and B and C on, B stays on and C goes off.
    const auto on = ActiveToggles();
    if (on.empty())
        toggles_.front()->Set(true, true, true);
    else if (on.size() > 1)
        NotifyToggleOn(*on.front());
}

}  // namespace wl
