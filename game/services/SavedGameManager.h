#pragma once
// The cloud saved game. For now only the hand-over point the economy's save
// uses: each completed local save asks for one upload of the economy file,
// counted here until the cloud service is attached.
#include "engine/base/Event.h"
#include "engine/base/Statics.h"

namespace wl {

class SavedGameManager {
public:
    // Uploads the local economy file as the cloud saved game.
    static void SaveToOnlineDatabase();

    // After every sign-in: the cloud copy is read into the local economy.
    static void ReadDefaultSavedGame();
    static inline int downloadRequests = 0;

    static inline int uploadRequests = 0;
    static inline Event<> OnUploadRequested;

    WL_STATICS_RESET(SavedGameManager);
};

}  // namespace wl
