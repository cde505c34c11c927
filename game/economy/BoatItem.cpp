#include "game/economy/BoatItem.h"

#include "game/audio/UIAudioManager.h"
#include "game/economy/EconomyManager.h"
#include "game/economy/PlayerTemplateManager.h"
#include "game/services/AnalyticsManager.h"

namespace wl {

void BoatItem::Init() {
    origColors.resize(images.size());
    for (std::size_t i = 0; i < images.size(); ++i)
        // A picture already tinted by an earlier refresh shows white when chosen.
        origColors[i] = images[i] == unselectedColor ? Color(1, 1, 1, 1) : images[i];
    key = itemKey;
    selected = false;
    UpdateUI();
}

void BoatItem::UpdateUI() {
    const bool chosen = PlayerTemplateManager::currentKey == key;
    for (std::size_t i = 0; i < images.size(); ++i) images[i] = chosen ? origColors[i] : unselectedColor;
    selected = chosen;
}

void BoatItem::OnClick() {
    key = itemKey;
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
