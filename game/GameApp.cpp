/*
 * Turns the start options into a running game in two steps. RegisterGame loads the data files and
 * then registers layers, templates and scenes; StartGame loads the opening scene and creates the
 * helper objects the options ask for. RegisterGame has to succeed first, because StartGame loads
 * scenes by name. The run totals are read back through SummaryCounters and formatted by
 * SummaryLine.
 */
#include "game/GameApp.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/storage/Application.h"
#include "game/Autopilot.h"
#include "game/DevScenarios.h"
#include "game/economy/EconomyManager.h"
#include "game/economy/PlayerTemplateManager.h"
#include "game/recording/MovieSet.h"
#include "game/recording/MovieSettings.h"
#include "game/scenes/GalleryScene.h"
#include "game/scenes/GameLayers.h"
#include "game/scenes/IntroScene.h"
#include "game/scenes/MainScene.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/Templates.h"
#include "game/replay/RunReplay.h"
#include "game/scenes/Tuning.h"
#include "game/services/ReviewManager.h"
#include "kit/gameservices/GameServices.h"

namespace wl {

std::vector<std::string> RegisterGame(const GameOptions& options) {
    const auto path = options.tuningPath.empty() ? TuningFile::DefaultPath() : options.tuningPath;
    // Problems from all the files are collected before the check below, so one failed start
    // reports them together.
    std::vector<std::string> errors = TuningFile::Load(path);
    for (std::string& problem : EconomyManager::LoadCatalog(EconomyManager::CatalogPath())) errors.push_back(std::move(problem));
    if (options.movie)
        for (std::string& problem : MovieSettingsFile::Load(MovieSettingsFile::DefaultPath())) errors.push_back(std::move(problem));
    for (std::string& problem : ReviewManager::LoadConfig(ReviewManager::ConfigPath())) errors.push_back(std::move(problem));
    // Returning here leaves nothing registered; the calls below read TuningFile::current and need
    // the loads above to have worked.
    if (!errors.empty()) return errors;
    // Covers the tuning file actually used, including one given by path, and the catalog; the
    // movie and review settings are left out.
    RunReplay::tuningHash = RunReplay::HashFiles({path, EconomyManager::CatalogPath()});
    GameLayers::Register();
    Templates::Register(TuningFile::current);
    MainScene::Register(TuningFile::current);
    MenuScene::Register();
    IntroScene::Register();
    GalleryScene::Register(TuningFile::current);
    PlayerTemplateManager::ApplyStoredChoice();
    return {};
}

const char* FirstScene() { return MainScene::NAME; }

void StartGame(const GameOptions& options) {
    // Subscribed before the scene loads, so coins gained from the very start are counted.
    EconomyManager::OnBalanceChanged.Add(&RunStats::WalletChanged);
    if (options.movie) MovieSet::PrepareShot(options.pilotConsent);
    RunReplay::KeepOnDisk();
    SceneManager::LoadScene(options.intro ? IntroScene::NAME : FirstScene());
    if (!options.player.empty()) gameservices::GameServices::SignInAs(options.player);
    if (!options.devScenario.empty()) {
        SceneObject& driver = SceneObject::Create("Dev Scenario");
        // Without this the driver would go with its scene, and scenarios such as "gallery" change
        // scenes midway.
        KeepAcrossScenes(driver);
        driver.AddComponent<DevScenarios>(options.devScenario);
    }
    if (options.movie) {
        SceneObject& set = SceneObject::Create("Movie Set");
        KeepAcrossScenes(set);
        set.AddComponent<MovieSet>();
    }
    if (!options.autoplay) return;
    SceneObject& pilot = SceneObject::Create("Autopilot");
    KeepAcrossScenes(pilot);
    pilot.AddComponent<Autopilot>(options.seed, options.pilotConsent);
}

// A reference to the live totals, not a snapshot; copy it to keep the values of one moment.
const RunTotals& SummaryCounters() { return RunStats::totals; }

std::string SummaryLine(const RunTotals& r, long frames, double milliseconds) {
    char line[256];
    // The casts make each counter match %lld whatever its own integer type. 120 frames in 2000 ms
    // print 16.7, and zero frames print 0.0 instead of dividing by zero.
    std::snprintf(line, sizeof line,
                  "summary: runs=%lld continues=%lld gameovers=%lld meters=%lld score=%lld coins=%lld frames=%ld "
                  "ms_per_frame=%.1f\n",
                  static_cast<long long>(r.runs), static_cast<long long>(r.continues),
                  static_cast<long long>(r.gameovers), static_cast<long long>(r.meters),
                  static_cast<long long>(r.bestScore), static_cast<long long>(r.coins), frames,
                  frames > 0 ? milliseconds / double(frames) : 0.0);
    return line;
}

const std::string& ProgressSaveProblem() { return EconomyManager::saveProblem(); }

}  // namespace wl
