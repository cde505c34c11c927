// `wakeline --print-leaderboard BOARD`: the board as this computer sees it,
// the other devices' files in the cloud folder merged in first.
#include <cstdio>
#include <string>

#include "app/Session.h"
#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/storage/Application.h"
#include "engine/storage/Prefs.h"
#include "game/services/LeaderboardManager.h"
#include "kit/gameservices/GameServices.h"
#include "kit/gameservices/PlayerProfile.h"

namespace wl {

// Starts no game and takes no DataFolderLock, unlike RunSession. Rows go to stdout as rank, player
// and value separated by tabs, messages to stderr, so a script can read the output. Returns 1 when
// the board cannot be read; an empty board prints nothing and returns 0.
int PrintLeaderboard(const SessionOptions& options) {
    using gameservices::GameServices;
    Statics::ResetAll();
    // The board is the output: information lines only when asked for.
    Log::SetConsoleLevel(options.verbose || options.dev ? LogType::Info : LogType::Warning);
    // Has to come before Prefs::Load, since `--data-dir` moves the settings as well as the saves.
    if (!options.dataDir.empty()) Application::SetDataDir(options.dataDir);
    Prefs::Load();
    if (!options.cloudDir.empty()) GameServices::SetCloudFolderOverride(options.cloudDir);
    LeaderboardManager::ConfigureBoards();
    const std::string player =
        options.player.empty() ? gameservices::PlayerProfile::Remembered() : options.player;
    gameservices::BoardView view;
    // Tells a board that never answered from one that answered with no entries.
    bool answered = false;
    GameServices::LoadScoresFor(options.printLeaderboard, 20, player, [&](const gameservices::BoardView& v) {
        view = v;
        answered = true;
    });
    // The answer is looked at only after these two calls; if the callback has not run by then, the
    // result is "no answer".
    GameServices::Flush();
    GameServices::Update();
    if (!answered || !view.error.empty()) {
        std::fprintf(stderr, "wakeline: the leaderboard %s cannot be read: %s\n", options.printLeaderboard.c_str(),
                     answered ? Log::Printable(view.error).c_str() : "no answer");
        return 1;
    }
    bool ownShown = false;
    for (const gameservices::BoardEntry& e : view.top) {
        std::printf("%d\t%s\t%lld\n", e.rank, e.player.c_str(), static_cast<long long>(e.value));
        ownShown = ownShown || e.player == player;
    }
    // A player ranked 57 and missing from the rows above gets one more line at the end; one
    // already listed is not repeated.
    if (view.own && !ownShown)
        std::printf("%d\t%s\t%lld\n", view.own->rank, view.own->player.c_str(), static_cast<long long>(view.own->value));
    std::fflush(stdout);
    Statics::ResetAll();
    return 0;
}

}  // namespace wl
