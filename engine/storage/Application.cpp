/*
 * Works out where the program keeps saves and settings and where it finds its read-only data.
 * Saves and settings use the folder from SetDataDir if there is one, else the XDG variables, else
 * the home folder. Assets and generated data use their own environment variables first, then the
 * installed data folder. Paths are worked out afresh on each call and no folder is created here.
 */
#include "engine/storage/Application.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace wl {
namespace {

std::optional<std::filesystem::path> AbsoluteFromEnv(const char* name) {
    const char* value = std::getenv(name);
    // Unset, empty and relative values all count as missing, so XDG_DATA_HOME=data falls back to
    // .local/share in the home folder.
    if (!value || !*value) return std::nullopt;
    std::filesystem::path path(value);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

std::filesystem::path Home() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // Covers sessions started without HOME by asking the user database; the working folder is the
    // last resort.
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
    // The same override as for saves, so both then share one folder.
    if (dataDir) return *dataDir;
    return XdgFolder("XDG_CONFIG_HOME", ".config");
}

std::filesystem::path Application::installedDataPath() {
    if (installedData) return *installedData;
    std::error_code ec;
    // The kernel's link resolves symbolic links to the program, so a
    // /usr/games/wakeline link still finds the data beside the real file.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    // The error code avoids an exception; this fallback is relative to the working folder.
    if (ec) return std::filesystem::path("share") / "wakeline";
    // Goes up from the program's folder to its prefix: /usr/bin/app looks under /usr/share.
    return program.parent_path().parent_path() / "share" / "wakeline";
}

void Application::SetInstalledDataPath(const std::filesystem::path& folder) { installedData = folder; }

std::filesystem::path Application::dataPath() {
    // Taken as the assets folder itself, with nothing appended.
    if (const char* assets = std::getenv("WAKELINE_ASSETS"); assets && *assets) return assets;
    return installedDataPath() / "assets";
}

std::filesystem::path Application::generatedDataPath() {
    if (const char* generated = std::getenv("WAKELINE_GENERATED"); generated && *generated) return generated;
    return installedDataPath() / "generated";
}

std::filesystem::path Application::streamingAssetsPath() { return generatedDataPath() / "StreamingAssets"; }

// Made absolute now so a later change of working folder cannot move the saves.
void Application::SetDataDir(const std::filesystem::path& dir) { dataDir = std::filesystem::absolute(dir); }

std::string Application::version() { return WAKELINE_VERSION; }

// Leaves installedData as it was set.
void Application::ResetStatics() {
    dataDir.reset();
    isMobilePlatform = false;
    targetFrameRate = -1;
    internetReachable = true;
    isDevelopmentBuild = false;
}

}  // namespace wl
