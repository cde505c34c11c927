#include "app/ReplayCommand.h"

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <system_error>
#include <thread>

#include "app/Session.h"
#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/storage/AtomicFile.h"

#include "engine/storage/Application.h"
#include "game/GameApp.h"
#include "engine/storage/Prefs.h"
#include "game/replay/ReplayWatch.h"
#include "game/replay/RunReplay.h"
#include "game/run/GameManager.h"
#include "game/services/AppConsent.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/SdlPlatform.h"

namespace wl {
namespace {

// The game goes on this long after a watched record's end, so its end is seen.
constexpr double SECONDS_AFTER_THE_END = 1.5;

std::string Describe(const RunResult& r) {
    char line[160];
    std::snprintf(line, sizeof line, "score %d, coins %d, %.2f m in %u frames", r.score, r.coins, r.meters, r.frames);
    return line;
}

RunVerdict Refused(std::string why) { return {RunVerdict::Kind::Refused, std::move(why), {}}; }

// The record, when this game can play it: refused (with the reason) when it
// is damaged, of another version or made with other tuning.
std::optional<RunRecord> PlayableRecord(std::string_view file, std::string& why) {
    auto record = DecodeRunRecord(file, &why);
    if (!record) return std::nullopt;
    if (record->gameVersion != Application::version()) {
        why = "made by version " + record->gameVersion + " of the game, this is " + Application::version();
        return std::nullopt;
    }
    const auto problems = RegisterGame(GameOptions{});
    if (!problems.empty()) {
        why = "the game cannot start: " + problems.front();
        return std::nullopt;
    }
    if (record->tuningHash != RunReplay::tuningHash) {
        why = "made with other tuning or catalog files than these";
        return std::nullopt;
    }
    return record;
}

}  // namespace

RunVerdict VerifyRunRecord(std::string_view file) {
    std::string error;
    const auto record = PlayableRecord(file, error);
    if (!record) return Refused(error);

    RunVerdict verdict;
    {
        HeadlessPlatform platform;
        StartGame(GameOptions{});
        ReplayWatch watch(*record);
        if (!watch.Begin(platform.engine())) return Refused("the game scene did not load");
        std::size_t check = 0;
        while (watch.PlayFrame(platform.engine(), platform.clock())) {
            const std::uint32_t i = watch.played() - 1;
            if (check < record->checks.size() && record->checks[check].frame == i) {
                if (record->checks[check].hash != RunReplay::StateHash()) {
                    verdict.kind = RunVerdict::Kind::Differs;
                    verdict.message = "the run goes another way by frame " + std::to_string(i) + " (of " +
                                      std::to_string(record->frames.size()) + ")";
                    break;
                }
                ++check;
            }
        }
        verdict.result = GameManager::RunResultNow();
    }
    if (verdict.kind == RunVerdict::Kind::Differs) return verdict;
    if (verdict.result == record->result) {
        verdict.kind = RunVerdict::Kind::Same;
        verdict.message = Describe(verdict.result) + ", as the record claims";
    } else {
        verdict.kind = RunVerdict::Kind::Differs;
        verdict.message = "the run comes to " + Describe(verdict.result) + ", the record claims " + Describe(record->result);
    }
    return verdict;
}

namespace {

// Watches a record in a window at the pace it was played (×2, ×4 or paused
// at the watcher's keys) until its end, Esc, the window's closing or
// --frames (with --screenshot, of the last one shown). False
// when it could not be played, with the reason in `why`.
bool WatchRecord(const SessionOptions& options, std::string_view file, std::string& why) {
    const auto record = PlayableRecord(file, why);
    if (!record) return false;
    ReplayWatch* watching = nullptr;
    SdlWindowOptions w;
    if (!options.window.empty()) ParseWindowSize(options.window, w.width, w.height);
    w.fullscreen = options.fullscreen;
    w.title = "Wakeline: watching a run";
    // The game hears nothing: the record alone steers the run.
    w.deviceInput = false;
    w.stepSeconds = ReplayWatch::AFTER_STEP;
    w.onKeyDown = [&watching](KeyCode key) {
        if (watching) watching->Press(key);
    };
    auto platform = SdlPlatform::Create(w, why);
    if (!platform) {
        why = "cannot open the game window: " + why;
        return false;
    }
    Engine& engine = platform->engine();
    FixedStepClock& clock = *platform->steppedClock();
    // The scratch folder's player has answered the privacy questions (all
    // off), so no dialog stands over the run.
    Prefs::SetString(AppConsent::StorageKey,
                     AppConsent{ConsentStatus::Revoked, ConsentStatus::Revoked, ConsentStatus::Revoked}.ToString());
    StartGame(GameOptions{});
    ReplayWatch watch(*record);
    watching = &watch;
    if (!watch.Begin(engine)) {
        why = "the game scene did not load";
        return false;
    }
    const auto drawing = [&](bool draw) { platform->SetDrawing(draw); };
    auto next = std::chrono::steady_clock::now();
    double after = 0;  // seconds shown since the record's end
    long frames = 0;
    bool ok = true;
    while (!watch.left() && after < SECONDS_AFTER_THE_END && platform->PumpEvents()) {
        const bool over = watch.finished();
        const double shown = watch.ShowFrame(engine, clock, drawing);
        ++frames;
        const bool last = options.frames && frames >= *options.frames;
        if (last && !options.screenshot.empty() && !platform->SaveScreenshot(options.screenshot, why)) {
            why = "screenshot: " + why;
            ok = false;
        }
        platform->Present();
        if (last) break;
        if (over && !watch.paused()) after += ReplayWatch::AFTER_STEP;
        // Each frame on the screen lasts the time it showed, at the speed; a
        // paused or finished frame lasts a frame at sixty a second.
        const double seconds = shown > 0 ? shown / watch.speed() : ReplayWatch::AFTER_STEP;
        next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
        const auto now = std::chrono::steady_clock::now();
        if (next > now)
            std::this_thread::sleep_until(next);
        else
            next = now;  // behind: no rush to catch up
    }
    engine.ApplicationQuit();
    return ok;
}

}  // namespace

int ReplayRecord(const SessionOptions& options) {
    Statics::ResetAll();
    Log::SetConsoleLevel(options.verbose ? LogType::Info : LogType::Error);
    std::string error;
    const auto file = AtomicFile::ReadAll(options.replay, &error, RunRecord::MAX_BYTES);
    if (!file) {
        std::cerr << "wakeline: " << Log::Printable(options.replay.string()) << ": " << Log::Printable(error) << "\n";
        return 2;
    }
    // The replay plays in a scratch folder: nothing of the player's changes.
    std::string scratch = (std::filesystem::temp_directory_path() / "wakeline-replay-XXXXXX").string();
    if (!mkdtemp(scratch.data())) {
        std::cerr << "wakeline: no scratch folder for the replay\n";
        return 2;
    }
    Application::SetDataDir(scratch);
    const std::string name = Log::Printable(options.replay.string());
    if (!options.headless) {
        std::string why;
        const bool watched = WatchRecord(options, *file, why);
        Statics::ResetAll();
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
        if (watched) return 0;
        std::cerr << "wakeline: " << name << ": " << Log::Printable(why) << "\n";
        return 2;
    }
    const RunVerdict verdict = VerifyRunRecord(*file);
    Statics::ResetAll();
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    switch (verdict.kind) {
        case RunVerdict::Kind::Same:
            if (options.summary) std::printf("replay: %s\n", verdict.message.c_str());
            return 0;
        case RunVerdict::Kind::Differs:
            std::printf("replay: %s\n", verdict.message.c_str());
            std::cerr << "wakeline: " << name << ": the run does not come to what the record claims\n";
            return 3;
        case RunVerdict::Kind::Refused: break;
    }
    std::cerr << "wakeline: " << name << ": " << Log::Printable(verdict.message) << "\n";
    return 2;
}

}  // namespace wl
