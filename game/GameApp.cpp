/*
 * Connects the app to the game in two steps that must run in order. RegisterGame loads the data
 * files and registers layers, templates and scenes from them; StartGame then loads the first scene
 * and adds the optional driver objects. The last functions pass on totals and the save problem
 * kept elsewhere.
 */
#include "game/GameApp.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/storage/Application.h"
#include "game/Autopilot.h"
#include "game/DevScenarios.h"
#include "game/economy/EconomyManager.h"
#include "game/economy/PlayerTemplateManager.h"
#include "game/scenes/GameLayers.h"
#include "game/scenes/MainScene.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/Templates.h"
#include "game/scenes/Tuning.h"
#include "kit/gameservices/GameServices.h"

namespace wl {

std::vector<std::string> RegisterGame(const GameOptions& options) {
    const auto path = options.tuningPath.empty() ? TuningFile::DefaultPath() : options.tuningPath;
    std::vector<std::string> errors = TuningFile::Load(path);
    // Problems of both files are collected before giving up, so one start reports them all;
    // nothing is registered if there are any.
    for (std::string& problem : EconomyManager::LoadCatalog(EconomyManager::CatalogPath())) errors.push_back(std::move(problem));
    if (!errors.empty()) return errors;
    GameLayers::Register();
    // Templates and the main scene are built from TuningFile::current, so they must come after the
    // load above.
    Templates::Register(TuningFile::current);
    MainScene::Register(TuningFile::current);
    MenuScene::Register();
    PlayerTemplateManager::ApplyStoredChoice();
    return {};
}

const char* FirstScene() { return MainScene::NAME; }

void StartGame(const GameOptions& options) {
    // Subscribed before the scene loads, so balance changes made while it loads are counted too.
    EconomyManager::OnBalanceChanged.Add(&RunStats::WalletChanged);
    SceneManager::LoadScene(FirstScene());
    if (!options.player.empty()) gameservices::GameServices::SignInAs(options.player);
    if (!options.devScenario.empty()) {
        SceneObject& driver = SceneObject::Create("Dev Scenario");
        // The driver must outlive scene changes, such as the one to the gallery, or its routine
        // would end halfway.
        KeepAcrossScenes(driver);
        driver.AddComponent<DevScenarios>(options.devScenario);
    }
    if (!options.autoplay) return;
    SceneObject& pilot = SceneObject::Create("Autopilot");
    KeepAcrossScenes(pilot);
    pilot.AddComponent<Autopilot>(options.seed);
}

const RunTotals& SummaryCounters() { return RunStats::totals; }

const std::string& ProgressSaveProblem() { return EconomyManager::saveProblem(); }

}  // namespace wl
