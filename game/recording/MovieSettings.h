#pragma once
// The trailer rig's settings for `--dev --movie`, kept in assets/movie.json:
// the cinematic camera's fields and whether pickups are cleared away.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Statics.h"

namespace wl::economy {
class Catalog;
}

namespace wl {

class CinematicCamera;

struct MovieSettings {
    bool noPlayMode = false;
    bool noEnemies = false;
    float rippleOrthoSize = 500;
    float sunSpeedModifier = 0.8f;
    bool destroyDuringPlay = true;
    float sunStartRot = 0;
    std::vector<std::string> boats;
    float waterSpeed = -1;
    float changeInterval = 1;
    bool movieMode = true;  // clear the pickups away

    void ApplyTo(CinematicCamera& rig) const;
};

class MovieSettingsFile {
public:
    static constexpr std::size_t MAX_BYTES = 64 * 1024;
    static std::filesystem::path DefaultPath();
    // The file's problems, one "file: key: problem" each; `current` takes the
    // settings only when there are none.
    static std::vector<std::string> Load(const std::filesystem::path& path);
    static std::vector<std::string> Parse(const std::string& text, const std::string& file, MovieSettings& out);
    // The parade's boats that the catalog has no boat for, one problem each.
    static std::vector<std::string> UnknownBoats(const MovieSettings& settings, const economy::Catalog& catalog,
                                                 const std::string& file);

    static inline MovieSettings current{};
    WL_STATICS_RESET(MovieSettingsFile);
};

}  // namespace wl
