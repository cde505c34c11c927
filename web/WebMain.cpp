// The browser's entry point. The page mounts the saves' folder (IndexedDB)
// and fetches the data before main runs; main registers the game and either
// plays it on the page's canvas, one frame per due browser frame, or, with
// `?headless` in the address, runs a seeded headless session at once and
// prints its summary line to the console, as `wakeline --headless --summary`
// does natively.
//
// Address options: headless, autoplay, seed=N, seconds=S, intro.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/math/Random.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/SystemInfo.h"
#include "engine/storage/Application.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Text.h"
#include "game/GameApp.h"
#include "game/economy/EconomyManager.h"
#include "game/player/Player.h"
#include "game/ui/PopupComponents.h"
#include "game/ui/PopupManager.h"
#include "kit/gameservices/GameServices.h"
#include "kit/gameservices/LeaderboardScreen.h"
#include "kit/gameservices/SignInDialog.h"
#include "kit/privacy/ConsentDialog.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/web/WebPlatform.h"

namespace {

using namespace wl;

// Where the page puts things: the data under the program's share folder,
// the saves in the IndexedDB-backed folder.
constexpr const char* INSTALLED_DATA = "/share/wakeline";
constexpr const char* SAVE_FOLDER = "/save";
constexpr double HEADLESS_STEP = 1.0 / 60.0;
constexpr double DEFAULT_HEADLESS_SECONDS = 60.0;

std::map<std::string, std::string> AddressOptions() {
    std::map<std::string, std::string> options;
    char* search = emscripten_run_script_string("location.search");
    std::string query = search ? search : "";
    if (!query.empty() && query[0] == '?') query.erase(0, 1);
    std::size_t at = 0;
    while (at <= query.size() && !query.empty()) {
        const std::size_t end = std::min(query.find('&', at), query.size());
        const std::string item = query.substr(at, end - at);
        const std::size_t eq = item.find('=');
        if (!item.empty()) options[item.substr(0, eq)] = eq == std::string::npos ? "" : item.substr(eq + 1);
        at = end + 1;
    }
    return options;
}

void PrintSummary(long frames, double milliseconds) {
    std::fputs(SummaryLine(SummaryCounters(), frames, milliseconds).c_str(), stdout);
    std::fflush(stdout);
}

std::unique_ptr<WebPlatform> page;
long framesShown = 0;

// The intervals between the latest frames the game stepped, and what each of
// them cost (stepping and drawing), for the page's frame-pacing figures.
constexpr std::size_t PACING_FRAMES = 300;
std::vector<double> intervals, costs;
double lastFrameAt = -1;

void Keep(std::vector<double>& latest, double value) {
    if (latest.size() == PACING_FRAMES) latest.erase(latest.begin());
    latest.push_back(value);
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5))];
}

void PageFrame() {
    const double now = emscripten_get_now();
    if (!page->Frame(now / 1000.0)) return;
    ++framesShown;
    Keep(costs, emscripten_get_now() - now);
    if (lastFrameAt >= 0) Keep(intervals, now - lastFrameAt);
    lastFrameAt = now;
    if (framesShown == 1) EM_ASM({ if (Module.onFirstFrame) Module.onFirstFrame(); });
}

int RunHeadless(const GameOptions& game, double seconds) {
    HeadlessPlatform platform(HEADLESS_STEP);
    StartGame(game);
    const long frames = std::lround(seconds / HEADLESS_STEP);
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < frames; ++i) platform.engine().Step();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    platform.engine().ApplicationQuit();
    gameservices::GameServices::Flush();
    Prefs::Save();
    PrintSummary(frames, ms);
    return 0;
}

// A JSON string of `text`.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
    return out + "\"";
}

// The dialog on top, for the tests to wait on: the consent dialog, the
// sign-in dialog, the leaderboards (with the player's own best once the
// board is loaded), or a popup's title; "" when none is open.
std::string OpenDialog(long long& ownBest) {
    ownBest = -1;
    if (privacy::ConsentDialog::open > 0) return "consent";
    if (gameservices::SignInDialog::Current()) return "sign-in";
    if (auto* board = FindObjectOfType<gameservices::LeaderboardScreen>()) {
        if (board->loading()) return "leaderboards-loading";
        if (board->shown().own) ownBest = static_cast<long long>(board->shown().own->value);
        return "leaderboards";
    }
    if (SceneObject* popup = PopupManager::TopPopup())
        if (auto* parts = popup->GetComponentInChildren<PopupComponents>(true); parts && parts->title)
            return parts->title->text();
    return "";
}

}  // namespace

// What the page's tests read (Module.wakelineStatus()): the frames shown, the
// scenes loaded, the session's totals, the wallet, the device memory the
// browser tells and the quality level it chose, the signed-in player, the
// session's best score, where the boat is across the water (0 with no boat),
// the dialog on top (and the player's best on the leaderboards shown, the
// name typed in the sign-in dialog), and the median and 95th percentile of
// the latest frames' intervals and costs, as one JSON object.
extern "C" EMSCRIPTEN_KEEPALIVE const char* wakeline_status() {
    static std::string status;
    std::string scenes;
    for (int i = 0; i < SceneManager::sceneCount(); ++i) {
        const Scene s = SceneManager::GetSceneAt(i);
        if (s.isLoaded()) scenes += (scenes.empty() ? "\"" : ",\"") + s.name() + "\"";
    }
    const RunTotals& r = SummaryCounters();
    long long boardBest = -1;
    const std::string dialog = OpenDialog(boardBest);
    const auto* signIn = gameservices::SignInDialog::Current();
    char pacing[160];
    std::snprintf(pacing, sizeof pacing,
                  "\"intervalMedianMs\":%.2f,\"intervalP95Ms\":%.2f,\"frameMedianMs\":%.2f,\"frameP95Ms\":%.2f",
                  Percentile(intervals, 0.5), Percentile(intervals, 0.95), Percentile(costs, 0.5),
                  Percentile(costs, 0.95));
    status = "{\"frames\":" + std::to_string(framesShown) + ",\"scenes\":[" + scenes + "],\"runs\":" +
             std::to_string(r.runs) + ",\"gameovers\":" + std::to_string(r.gameovers) + ",\"coins\":" +
             std::to_string(EconomyManager::GetBalance(EconomyManager::CURRENCY_COINS)) + ",\"paused\":" +
             (page && page->paused() ? "true" : "false") + ",\"memoryMb\":" +
             std::to_string(SystemInfo::systemMemorySize()) + ",\"quality\":" +
             std::to_string(QualitySettings::GetQualityLevel()) + ",\"player\":" +
             Quoted(gameservices::GameServices::PlayerName()) + ",\"bestScore\":" + std::to_string(r.bestScore) +
             ",\"boatX\":" + std::to_string(Player::Instance ? Player::Instance->transform().position().x : 0.0f) +
             ",\"dialog\":" + Quoted(dialog) + ",\"boardBest\":" + std::to_string(boardBest) + ",\"signInName\":" +
             Quoted(signIn ? signIn->name() : std::string()) + "," + pacing + "}";
    return status.c_str();
}

int main() {
    Statics::ResetAll();
    // The page has no threads: the game services' disk and database work runs
    // on the main loop, a job a frame.
    gameservices::GameServices::RunBackgroundJobsInFrames(true);
    Log::SetConsoleLevel(LogType::Warning);
    const auto options = AddressOptions();
    Application::SetInstalledDataPath(INSTALLED_DATA);
    Application::SetDataDir(SAVE_FOLDER);

    GameOptions game;
    game.autoplay = options.count("autoplay") > 0;
    const bool headless = options.count("headless") > 0;
    std::uint32_t seed = 0;
    if (options.count("seed"))
        seed = static_cast<std::uint32_t>(std::strtoul(options.at("seed").c_str(), nullptr, 10));
    else
        seed = static_cast<std::uint32_t>(emscripten_random() * 4294967295.0);
    game.seed = seed;
    Random::InitState(seed);
    Log::Info("seed: " + std::to_string(seed));
    Prefs::Load();
    // The page starts at the menu, its loading bar having been the wait;
    // `intro` in the address plays the intro clip first, as the desktop does.
    game.intro = options.count("intro") > 0 && !headless;

    const std::vector<std::string> problems = RegisterGame(game);
    if (!problems.empty()) {
        for (const std::string& p : problems) std::fprintf(stderr, "wakeline: %s\n", p.c_str());
        return 1;
    }
    if (headless) {
        // As natively: each job's answers land in a frame fixed by when it was asked for.
        gameservices::GameServices::WaitForJobsEachFrame(true);
        const double seconds = options.count("seconds") ? std::atof(options.at("seconds").c_str()) : DEFAULT_HEADLESS_SECONDS;
        return RunHeadless(game, seconds > 0 ? seconds : DEFAULT_HEADLESS_SECONDS);
    }

    std::string error;
    page = WebPlatform::Create("#canvas", error);
    if (!page) {
        std::fprintf(stderr, "wakeline: cannot start the game on this page: %s\n", error.c_str());
        EM_ASM({ if (Module.onFailure) Module.onFailure(UTF8ToString($0)); }, error.c_str());
        return 1;
    }
    StartGame(game);
    // The browser calls back on every display refresh; the platform decides
    // which of those are the game's frames.
    emscripten_set_main_loop(&PageFrame, 0, false);
    return 0;
}
