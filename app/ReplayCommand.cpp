#include "app/ReplayCommand.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "app/Session.h"
#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/storage/AtomicFile.h"

#include "engine/storage/Application.h"
#include "game/GameApp.h"
#include "game/replay/RunReplay.h"
#include "game/run/GameManager.h"
#include "platform/headless/HeadlessPlatform.h"

namespace wl {
namespace {

constexpr int MAX_FRAMES_TO_GAME_SCENE = 600;

std::string Describe(const RunResult& r) {
    char line[160];
    std::snprintf(line, sizeof line, "score %d, coins %d, %.2f m in %u frames", r.score, r.coins, r.meters, r.frames);
    return line;
}

RunVerdict Refused(std::string why) { return {RunVerdict::Kind::Refused, std::move(why), {}}; }

}  // namespace

RunVerdict VerifyRunRecord(std::string_view file) {
    std::string error;
    const auto record = DecodeRunRecord(file, &error);
    if (!record) return Refused(error);
    if (record->gameVersion != Application::version())
        return Refused("made by version " + record->gameVersion + " of the game, this is " + Application::version());
    const auto problems = RegisterGame(GameOptions{});
    if (!problems.empty()) return Refused("the game cannot start: " + problems.front());
    if (record->tuningHash != RunReplay::tuningHash) return Refused("made with other tuning or catalog files than these");

    RunVerdict verdict;
    {
        HeadlessPlatform platform;
        StartGame(GameOptions{});
        for (int i = 0; i < MAX_FRAMES_TO_GAME_SCENE && !GameManager::Instance; ++i) platform.engine().Step();
        if (!GameManager::Instance) return Refused("the game scene did not load");
        platform.engine().Step();
        RunReplay::source = &*record;
        GameManager::Instance->FirstStart();
        std::size_t check = 0;
        for (std::uint32_t i = 0; i < record->frames.size(); ++i) {
            // A float step adds to the clock's double exactly, so the engine sees it again.
            platform.clock().SetStep(static_cast<double>(record->frames[i].step));
            platform.engine().Step();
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
        RunReplay::source = nullptr;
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

int ReplayRecord(const SessionOptions& options) {
    Statics::ResetAll();
    Log::SetConsoleLevel(options.verbose ? LogType::Info : LogType::Error);
    if (!options.headless) {
        std::cerr << "wakeline: --replay plays a record with --headless only, for now.\n";
        return 2;
    }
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
    const RunVerdict verdict = VerifyRunRecord(*file);
    Statics::ResetAll();
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    const std::string name = Log::Printable(options.replay.string());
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
