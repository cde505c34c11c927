/*
 * Fails every saved-game request with one fixed error, delivered through GameServices::Complete
 * and not from inside the call. Open and ShowChooser pass a null game, while Read and Write return
 * the caller's handle. An empty callback is skipped.
 */
#include "kit/gameservices/UnavailableSavedGames.h"

#include "kit/gameservices/GameServices.h"

namespace wl::gameservices {

void UnavailableSavedGames::Open(const std::string&, bool, ConflictResolver, OpenCallback done) {
    GameServices::Complete([done] {
        if (done) done(nullptr, ERROR);
    });
}

void UnavailableSavedGames::Read(SavedGameHandle game, ReadCallback done) {
    GameServices::Complete([done, game] {
        if (done) done(game, {}, ERROR);
    });
}

void UnavailableSavedGames::Write(SavedGameHandle game, SavedGameData, SavedGameInfoUpdate, WriteCallback done) {
    GameServices::Complete([done, game] {
        if (done) done(game, ERROR);
    });
}

void UnavailableSavedGames::ShowChooser(const ChooserRequest&, SelectCallback done) {
    GameServices::Complete([done] {
        if (done) done(nullptr, ERROR);
    });
}

}  // namespace wl::gameservices
