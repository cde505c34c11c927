#pragma once
// Keeps at most one of its toggles on (exactly one unless switching all off
// is allowed): the quality choice of the options panel.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace wl {

class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    // Switches every other toggle off (their listeners hear it when sendCallback).
    void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);
    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool sendCallback = true);
    // With switching off not allowed: one toggle on if none is, and only the first if several are.
    void EnsureValidState();
    const std::vector<Ref<Toggle>>& toggles() const { return toggles_; }

    void OnStart() override { EnsureValidState(); }

private:
    void Prune();
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace wl
