#include "engine/storage/Application.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace wl {
namespace {

std::optional<std::filesystem::path> AbsoluteFromEnv(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    std::filesystem::path path(value);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

std::filesystem::path Home() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return std::filesystem::current_path();
}

std::filesystem::path XdgFolder(const char* variable, const std::filesystem::path& fallback) {
    if (auto base = AbsoluteFromEnv(variable)) return *base / "wakeline";
    return Home() / fallback / "wakeline";
}

}  // namespace

std::filesystem::path Application::persistentDataPath() {
    if (dataDir) return *dataDir;
    return XdgFolder("XDG_DATA_HOME", ".local/share");
}

std::filesystem::path Application::configPath() {
    if (dataDir) return *dataDir;
    return XdgFolder("XDG_CONFIG_HOME", ".config");
}

std::filesystem::path Application::dataPath() {
    if (const char* assets = std::getenv("WAKELINE_ASSETS"); assets && *assets) return assets;
    return WAKELINE_SOURCE_DIR "/assets";
}

std::filesystem::path Application::generatedDataPath() {
    if (const char* generated = std::getenv("WAKELINE_GENERATED"); generated && *generated) return generated;
    return WAKELINE_GENERATED_DIR;
}

std::filesystem::path Application::streamingAssetsPath() { return generatedDataPath() / "StreamingAssets"; }

// Made absolute now so a later change of working folder cannot move the saves.
void Application::SetDataDir(const std::filesystem::path& dir) { dataDir = std::filesystem::absolute(dir); }

std::string Application::version() { return WAKELINE_VERSION; }

void Application::ResetStatics() {
    dataDir.reset();
    isMobilePlatform = false;
    targetFrameRate = -1;
    internetReachable = true;
    isDevelopmentBuild = false;
}

}  // namespace wl
