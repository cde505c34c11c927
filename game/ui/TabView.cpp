/*
 * Collects the tab buttons below it and keeps one selected by turning that one on and the others
 * off.
 */
#include "game/ui/TabView.h"

#include "game/audio/UIAudioManager.h"
#include "game/ui/TabButton.h"

namespace wl {

void TabView::OnStart() {
    tabs.clear();
    for (TabButton* tab : GetComponentsInChildren<TabButton>(true)) tabs.emplace_back(tab);
    // The pages are closed before the first tab opens, whatever state they were built in.
    for (Ref<TabButton>& tab : tabs) tab->Off();
    if (!tabs.empty()) Change(*tabs.front());
}

void TabView::Change(TabButton& tabButton) {
    if (currentlySelected.get() == &tabButton) return;
    UIAudioManager::PlayClickSound();
    currentlySelected = &tabButton;
    for (Ref<TabButton>& tab : tabs) {
        if (!tab) continue;
        if (tab.get() == &tabButton) tab->On();
        else tab->Off();
    }
}

}  // namespace wl
