#pragma once
// App-wide facts: where the game's files live, which platform it runs on, the
// frame-rate target and whether the internet may be used.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/base/Statics.h"

namespace wl {

class Application {
public:
    // Saves and other data the game writes: $XDG_DATA_HOME/wakeline, else
    // ~/.local/share/wakeline. A relative XDG variable is ignored, as XDG asks.
    static std::filesystem::path persistentDataPath();
    // Preferences: $XDG_CONFIG_HOME/wakeline, else ~/.config/wakeline.
    static std::filesystem::path configPath();
    // The game's own read-only files, found beside the program: PREFIX/bin/wakeline
    // reads PREFIX/share/wakeline. The build tree has the same layout (its
    // share/wakeline links to the sources' assets/ and to generated/), so the
    // program runs from either, and no build path is compiled in.
    static std::filesystem::path installedDataPath();
    // Programs that live elsewhere (the tests) name the folder themselves.
    // Kept across statics resets: it is where the program is, not game state.
    static void SetInstalledDataPath(const std::filesystem::path& folder);
    // The game's read-only data: $WAKELINE_ASSETS, else installedDataPath()/assets.
    static std::filesystem::path dataPath();
    // What the build generates (sounds, the intro clip, the icons):
    // $WAKELINE_GENERATED, else installedDataPath()/generated.
    static std::filesystem::path generatedDataPath();
    // generatedDataPath()/StreamingAssets.
    static std::filesystem::path streamingAssetsPath();

    // `--data-dir DIR`: persistentDataPath() and configPath() both become DIR
    // itself, so a run (or a test) keeps every file it writes in one folder.
    // dataPath() is unaffected.
    static void SetDataDir(const std::filesystem::path& dir);

    static std::string version();

    static inline bool isMobilePlatform = false;
    // Frames per second the frame loop aims for; -1 means the platform default.
    static inline int targetFrameRate = -1;
    // The app sets this to false for `--offline`.
    static inline bool internetReachable = true;
    // Development aids (extra keys, readouts) are on; `--dev` sets it.
    static inline bool isDevelopmentBuild = false;

    WL_STATICS_RESET(Application);

private:
    static inline std::optional<std::filesystem::path> dataDir;
    static inline std::optional<std::filesystem::path> installedData;
};

}  // namespace wl
