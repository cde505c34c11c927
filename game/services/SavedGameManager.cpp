#include "game/services/SavedGameManager.h"

namespace wl {

void SavedGameManager::ResetStatics() {
    uploadRequests = 0;
    OnUploadRequested.Clear();
}

void SavedGameManager::SaveToOnlineDatabase() {
    ++uploadRequests;
    OnUploadRequested.Raise();
}

}  // namespace wl
