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
    // The game's read-only data: $WAKELINE_ASSETS, else the source tree's assets/.
    static std::filesystem::path dataPath();
    // What the build generates (sounds, the intro clip): $WAKELINE_GENERATED,
    // else the build tree's generated/ folder.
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
};

}  // namespace wl
