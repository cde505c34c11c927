/*
 * Switches one tab's page and colours; Click only asks the TabView, which then calls On or Off on
 * its tabs.
 */
#include "game/ui/TabButton.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/TabView.h"

namespace wl {

void TabButton::OnCreate() {
    for (Image* image : GetComponentsInChildren<Image>(true)) {
        // The two lists share an index: OnColor pairs them by position, so they must grow
        // together.
        images.emplace_back(image);
        imageColors.push_back(image->color());
    }
    if (iconImage) iconImage->SetColor(offColorIcon);
}

void TabButton::Click() {
    if (tabView) tabView->Change(*this);
    AnalyticsManager::LogUI("tabButtonSwitch_" + sceneObject().name, DesignEventType::Clicked);
}

void TabButton::On() {
    selected = true;
    if (tabPage) tabPage->SetActive(true);
    OnColor();
}

void TabButton::Off() {
    selected = false;
    if (tabPage) tabPage->SetActive(false);
    OffColor();
}

void TabButton::OnColor() {
    for (std::size_t i = 0; i < images.size(); ++i)
        if (images[i]) images[i]->SetColor(imageColors[i]);
}

void TabButton::OffColor() {
    for (Ref<Image>& image : images)
        if (image) image->SetColor(offColor);
    // Set last, because the icon may also be among images and would keep offColor otherwise.
    if (iconImage) iconImage->SetColor(offColorIcon);
}

}  // namespace wl
