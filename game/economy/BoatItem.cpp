/*
 * Paints a boat entry according to whether its key equals the current key of
 * PlayerTemplateManager. Init gathers the images, their full colours and the key, and UpdateUI
 * paints from those stored values, so Init must run again when the key or the pictures change.
 * While enabled, the entry repaints on both the economy event and the boat change event.
 */
#include "game/economy/BoatItem.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/audio/UIAudioManager.h"
#include "game/economy/EconomyManager.h"
#include "game/economy/PlayerTemplateManager.h"
#include "game/services/AnalyticsManager.h"
#include "kit/economy/InventoryItemWidget.h"

namespace wl {

economy::InventoryItemWidget* BoatItem::view() const { return GetComponent<economy::InventoryItemWidget>(); }

void BoatItem::Init() {
    // Init runs on creation and again from the list, so the images of the earlier pass are dropped
    // first.
    images.clear();
    for (Image* image : GetComponentsInChildren<Image>()) images.emplace_back(image);
    // UpdateUI walks both vectors with one index, so their lengths must match.
    origColors.resize(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const Color authored = images[i]->color();
        // A picture already tinted by an earlier refresh shows white when chosen.
        origColors[i] = authored == unselectedColor ? Color(1, 1, 1, 1) : authored;
    }
    const economy::InventoryItemWidget* widget = view();
    key = widget ? widget->definitionKey() : std::string();
    selected = false;
    UpdateUI();
}

void BoatItem::UpdateUI() {
    const bool chosen = PlayerTemplateManager::currentKey == key;
    for (std::size_t i = 0; i < images.size(); ++i)
        if (Image* image = images[i].get()) image->SetColor(chosen ? origColors[i] : unselectedColor);
    selected = chosen;
    if (chosenMark) chosenMark->SetActive(chosen);
}

void BoatItem::OnClick() {
    const economy::InventoryItemWidget* widget = view();
    // The widget may have been given another key since Init; without a widget the stored key
    // stands.
    key = widget ? widget->definitionKey() : key;
    PlayerTemplateManager::SetCurrent(key);
    UpdateUI();
    UIAudioManager::PlayClickSound();
    AnalyticsManager::LogUI("switchBoatButton_" + key, DesignEventType::Clicked);
}

void BoatItem::OnCreate() { Init(); }

void BoatItem::OnStart() { UpdateUI(); }

void BoatItem::OnEnable() {
    EconomyManager::OnUpdateBoatDatabase.Add(this, &BoatItem::UpdateUI);
    PlayerTemplateManager::OnBoatChanged.Add(this, &BoatItem::UpdateUI);
}

void BoatItem::OnDisable() {
    EconomyManager::OnUpdateBoatDatabase.Remove(this, &BoatItem::UpdateUI);
    PlayerTemplateManager::OnBoatChanged.Remove(this, &BoatItem::UpdateUI);
}

}  // namespace wl
