/*
 * Opens the saved-game chooser from the options screen, then logs the press as a click.
 */
#include "game/services/CloudSaveButton.h"

#include "game/services/AnalyticsManager.h"
#include "game/services/SavedGameManager.h"

namespace wl {

void CloudSaveButton::OpenCloudSaveUI() {
    SavedGameManager::ShowSavedGameUI();
    AnalyticsManager::LogUI("optionsCloudSave", DesignEventType::Clicked);
}

}  // namespace wl
