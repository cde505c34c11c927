#pragma once
// A tab bar: exactly one of its TabButtons is selected and shows its page.
// It starts with every page hidden and selects its first tab.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace wl {

class TabButton;

class TabView : public Component {
public:
    std::vector<Ref<TabButton>> tabs;
    Ref<TabButton> currentlySelected;

    void OnStart() override;

    // Nothing happens for the selected tab; otherwise a click sound and the switch.
    void Change(TabButton& tabButton);
};

}  // namespace wl
