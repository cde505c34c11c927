#include "game/services/SavedGameManager.h"

namespace wl {

void SavedGameManager::ResetStatics() {
    uploadRequests = 0;
    downloadRequests = 0;
    OnUploadRequested.Clear();
}

void SavedGameManager::SaveToOnlineDatabase() {
    ++uploadRequests;
    OnUploadRequested.Raise();
}

void SavedGameManager::ReadDefaultSavedGame() { ++downloadRequests; }

}  // namespace wl
