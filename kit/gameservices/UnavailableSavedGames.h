#pragma once
// Saved games where none can be kept: every operation completes with the error
// "saved games are not available". In place until a storage is given.
#include "kit/gameservices/Providers.h"

namespace wl::gameservices {

class UnavailableSavedGames : public SavedGameProvider {
public:
    static constexpr const char* ERROR = "saved games are not available";

    void Open(const std::string& name, bool prefetchDataOnConflict, ConflictResolver resolver,
              OpenCallback done) override;
    void Read(SavedGameHandle game, ReadCallback done) override;
    void Write(SavedGameHandle game, SavedGameData data, SavedGameInfoUpdate info, WriteCallback done) override;
    void ShowChooser(const ChooserRequest& request, SelectCallback done) override;
};

}  // namespace wl::gameservices
