/*
 * Records live runs and plays recorded ones back, with one set of static state serving both
 * directions. Begin fixes the setup, either read from the live game or written into it from the
 * source, and seeds the run's random stream from it. During a frame FrameInput answers what the
 * steering was; EndFrame then stores that input with the time step and moves the frame index on,
 * so it has to come after everything that reads input. Finish closes the record and passes the
 * encoded file to onRecorded, which KeepOnDisk sets to a function that writes it to disk.
 */
#include "game/replay/RunReplay.h"

#include <cmath>
#include <cstdlib>

#include "engine/base/BitCast.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/base/Log.h"
#include "engine/storage/Application.h"
#include "engine/storage/AtomicFile.h"
#include "game/economy/PlayerTemplateManager.h"
#include "game/economy/UpgradeManager.h"
#include "game/player/DisableCameraTouchOverUI.h"
#include "game/player/Player.h"
#include "game/run/GameManager.h"
#include "game/ui/OptionsManager.h"

namespace wl {
namespace {

// These strings go into the record and are matched again by ApplySetup, so changing one makes
// levels or boosts in records already kept go unrecognised.
constexpr const char* COIN_LEVEL = "coinPickup";
constexpr const char* GEM_LEVEL = "gemPickup";
constexpr const char* COIN_BOOST = "coins x";

// Turns an axis value into whole steering units. The size is rounded first and the sign put back
// after, so both sides match: 0.5 gives lround(63.5) = 64 units and -0.5 gives -64.
std::int8_t SteerUnits(float h) {
    // The same dead zone the boat has always had: below it the keys give nothing.
    if (Mathf::Abs(h) <= 0.01f) return 0;
    // Without the clamp an axis value above 1 could exceed 127 units, more than an int8_t holds.
    const float clamped = Mathf::Clamp(h, -1.0f, 1.0f);
    const int units = std::max(1, static_cast<int>(std::lround(Mathf::Abs(clamped) * RunInput::STEER_UNITS)));
    return static_cast<std::int8_t>(clamped < 0 ? -units : units);
}

// One FNV-1a round for each of the four bytes, lowest first. Shifting the bytes out, rather than
// reading memory, gives the same hash whatever the machine's byte order.
void Mix(std::uint32_t& h, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        h ^= (v >> (8 * i)) & 0xFFu;
        h *= 16777619u;
    }
}
// Hashes the exact bits, so the smallest drift in a float shows, and 0 and -0 count as different.
void Mix(std::uint32_t& h, float f) { Mix(h, BitCast<std::uint32_t>(f)); }

// The setup of a live run, from the game's state as it begins.
RunRecord LiveSetup(const Engine::ClockState& clock) {
    RunRecord r;
    r.gameVersion = Application::version();
    r.tuningHash = RunReplay::tuningHash;
    // Drawn once from the general generator; Begin then seeds the run's own stream with it, live
    // and in playback alike.
    r.seed = Random::NextUInt();
    r.boat = PlayerTemplateManager::currentKey;
    r.upgrades = {{COIN_LEVEL, UpgradeManager::LevelCoinsPerPickup}, {GEM_LEVEL, UpgradeManager::LevelGemsPerPickup}};
    // A multiplier of 1 leaves the boost empty. A multiplier of 2 is stored as "coins x2.000000",
    // which ApplySetup reads back with strtof.
    if (UpgradeManager::CoinsPerPickupMultiplier != 1.0f)
        r.boost = COIN_BOOST + std::to_string(UpgradeManager::CoinsPerPickupMultiplier);
    r.zen = OptionsManager::zenMode;
    r.startTime = clock.time;
    r.startFixedTime = clock.fixedTime;
    r.startFixedAccumulator = clock.fixedAccumulator;
    const ScreenEdges& e = GameManager::screenEdges;
    r.fieldMinX = e.minX;
    r.fieldMaxX = e.maxX;
    r.fieldMinY = e.minY;
    r.fieldMaxY = e.maxY;
    // Still the previous run's distance: BeginRun calls Begin before ResetScore clears the meters.
    r.startMeters = GameManager::meters;
    return r;
}

// Puts the game in the state a record's run began in.
void ApplySetup(const RunRecord& r, Engine& engine) {
    engine.SetClockState({r.startTime, r.startFixedTime, r.startFixedAccumulator});
    PlayerTemplateManager::SetCurrent(r.boat);
    for (const auto& [id, level] : r.upgrades) {
        // The clamp guards the table lookups alone; the level itself is put back as recorded.
        const auto index = static_cast<std::size_t>(std::clamp(level, 0, 6));
        if (id == COIN_LEVEL) {
            UpgradeManager::LevelCoinsPerPickup = level;
            UpgradeManager::BaseCoinsPerPickup = UpgradeManager::COIN_LEVELS[index];
        } else if (id == GEM_LEVEL) {
            UpgradeManager::LevelGemsPerPickup = level;
            UpgradeManager::GemsPerPickup = UpgradeManager::GEM_LEVELS[index];
        }
    }
    float boost = 1;
    // rfind with position 0 is a prefix test. An empty or differently worded boost leaves the
    // multiplier at 1, which also clears one set in the game before playback.
    if (r.boost.rfind(COIN_BOOST, 0) == 0) boost = std::strtof(r.boost.c_str() + std::char_traits<char>::length(COIN_BOOST), nullptr);
    UpgradeManager::SetCoinsPerPickupMultiplier(boost);
    OptionsManager::zenMode = r.zen;
    GameManager::screenEdges = {};
    GameManager::screenEdges.minX = r.fieldMinX;
    GameManager::screenEdges.maxX = r.fieldMaxX;
    GameManager::screenEdges.minY = r.fieldMinY;
    GameManager::screenEdges.maxY = r.fieldMaxY;
    GameManager::meters = r.startMeters;
}

}  // namespace

void RunRandom::ResetStatics() { stream.InitState(RandomStream::DEFAULT_SEED); }

void RunReplay::ResetStatics() {
    tuningHash = 0;
    source = nullptr;
    recording = true;
    onRecorded = nullptr;
    watchKept = nullptr;
    writer_.Cancel();
    setup_ = RunRecord{};
    running_ = false;
    resumedNow_ = false;
    frame_ = 0;
    input_ = RunInput{};
    // No real frame has this number, so the next FrameInput reads the devices and does not return
    // the cleared input.
    inputFrame_ = -1;
}

void RunReplay::Begin(Engine& engine) {
    // A live run that was never closed gets its record finished here, with an empty result, before
    // the writer and setup are reused.
    if (running_ && !source) Leave({});
    if (source) {
        setup_ = *source;
        // setup_ serves as a header only. Playback reads its frames through source, so the
        // pointed-to record has to stay alive for the whole run.
        setup_.frames.clear();
        setup_.checks.clear();
        ApplySetup(setup_, engine);
    } else {
        setup_ = LiveSetup(engine.clockState());
        if (recording) writer_.Begin(setup_);
    }
    RunRandom::stream.InitState(setup_.seed);
    running_ = true;
    resumedNow_ = false;
    frame_ = 0;
    input_ = RunInput{};
    inputFrame_ = -1;
}

float RunReplay::FieldToWorldX(std::int32_t units) {
    return setup_.fieldMinX + (setup_.fieldMaxX - setup_.fieldMinX) * static_cast<float>(units) / RunInput::FIELD_UNITS;
}

// The inverse of FieldToWorldX, rounded to a whole unit. On a field from -10 to 10, x = 5 gives 15
// / 20 * 8192 = 6144. Positions beyond the sides are kept up to one field width out, and a field
// with no width gives 0.
std::int32_t RunReplay::WorldToField(float x) {
    const float width = setup_.fieldMaxX - setup_.fieldMinX;
    if (!(width > 0)) return 0;
    const float units = std::round((x - setup_.fieldMinX) / width * RunInput::FIELD_UNITS);
    return static_cast<std::int32_t>(Mathf::Clamp(units, -1.0f * RunInput::FIELD_UNITS, 2.0f * RunInput::FIELD_UNITS));
}

RunInput RunReplay::FrameInput(const Player& player) {
    if (source) {
        if (frame_ < source->frames.size()) return source->frames[frame_].input;
        // Past the record's last frame the boat gets no steering, and a pointer state the run
        // ignores.
        return RunInput{.pointer = PointerState::OnInterface};
    }
    // The devices are read once per frame. Later callers in the frame get the same answer, and it
    // is the one EndFrame records.
    if (inputFrame_ == Time::frameCount) return input_;
    RunInput in;
    in.x = input_.x;  // a lifted pointer keeps its place, which costs nothing to record
    if (!Application::isMobilePlatform) {
        in.steer = SteerUnits(Input::GetAxis("Horizontal"));
        in.brake = Input::GetAxis("Vertical") < 0;
    }
    bool down = false;
    Vector2 at{0.0f};
    if (Application::isMobilePlatform) {
        down = Input::touchCount() > 0;
        if (down) at = Input::GetTouch(0).position;
    } else {
        down = Input::GetMouseButton(0);
        const Vector3 mouse = Input::mousePosition();
        at = {mouse.x, mouse.y};
    }
    if (down && DisableCameraTouchOverUI::Claimed()) {
        in.pointer = PointerState::OnInterface;
    } else if (down) {
        in.pointer = PointerState::Down;
        in.x = WorldToField(player.ScreenToWorld(at).x);
    }
    input_ = in;
    inputFrame_ = Time::frameCount;
    return in;
}

// A paused frame (no time) is no part of the run: the continue waits for it to go on.
bool RunReplay::ResumesNow() {
    return source && Time::deltaTime > 0 && frame_ < source->frames.size() && source->frames[frame_].input.resumed;
}

void RunReplay::EndFrame(bool ended, const RunResult& result) {
    // A frame without time changes nothing here, so a continue marked during it carries over to
    // the next frame that counts.
    if (!running_ || !(Time::deltaTime > 0)) return;
    if (!source && writer_.active()) {
        RunFrame f;
        f.step = Time::deltaTime;
        // When nothing asked for input this frame, the pointer and its place are carried on but
        // keys and brake are left out, as the run did not read them.
        if (inputFrame_ == Time::frameCount) f.input = input_;
        else f.input = RunInput{.pointer = input_.pointer, .x = input_.x};
        f.input.resumed = resumedNow_;
        writer_.Frame(f);
        // With 64 frames to a check, hashes are taken after frames 63, 127 and so on, before the
        // index moves on.
        if (frame_ % RunRecord::CHECK_FRAMES == RunRecord::CHECK_FRAMES - 1) writer_.Check({frame_, StateHash()});
    }
    resumedNow_ = false;
    ++frame_;
    if (ended) Finish(result);
}

// Does nothing when no run is under way, so callers need not check first.
void RunReplay::Leave(const RunResult& result) {
    if (running_) Finish(result);
}

void RunReplay::Finish(const RunResult& result) {
    running_ = false;
    if (source || !writer_.active()) return;
    RunResult r = result;
    // The count of frames actually written replaces the caller's figure, and is read before Finish
    // makes the writer idle.
    r.frames = writer_.frameCount();
    const std::string file = writer_.Finish(r);
    setup_.result = r;
    if (onRecorded) onRecorded(file, setup_);
}

std::uint64_t RunReplay::HashFiles(std::initializer_list<std::filesystem::path> files) {
    std::uint64_t h = 14695981039346656037ull;
    for (const auto& path : files) {
        const auto bytes = AtomicFile::ReadAll(path, nullptr, 64u * 1024 * 1024);
        for (const char c : bytes.value_or(std::string())) {
            h ^= static_cast<unsigned char>(c);
            h *= 1099511628211ull;
        }
        // The separator keeps the split between files in the hash: "ab" then "c" differs from "a"
        // then "bc".
        h ^= 0xFF;  // where one file ends
        h *= 1099511628211ull;
    }
    return h;
}

void RunReplay::KeepOnDisk() {
    onRecorded = [](const std::string& file, const RunRecord& run) {
        const std::filesystem::path folder = Application::persistentDataPath() / FOLDER;
        std::error_code ec;
        // The error-code overload does not throw; a folder that could not be made shows up as a
        // failed write in the warning below.
        std::filesystem::create_directories(folder, ec);
        const auto keep = [&](const char* name) {
            std::string error;
            if (!AtomicFile::WriteAtomic(folder / name, file, &error)) Log::Warning("The run's record was not kept: " + error);
        };
        keep(LAST_RUN);
        // A best run is beaten only by a record of this game and tuning that did better.
        const auto better = [&](const char* name, auto figure) {
            const auto old = AtomicFile::ReadAll(folder / name, nullptr, RunRecord::MAX_BYTES);
            const auto best = old ? DecodeRunRecord(*old, nullptr) : std::nullopt;
            // A missing or undecodable best record is replaced as well. The comparison is strict,
            // so on a tie the older record stays.
            if (!best || best->gameVersion != run.gameVersion || best->tuningHash != run.tuningHash ||
                figure(run.result) > figure(best->result))
                keep(name);
        };
        better(BEST_SCORE, [](const RunResult& r) { return static_cast<double>(r.score); });
        better(BEST_DISTANCE, [](const RunResult& r) { return static_cast<double>(r.meters); });
    };
}

std::uint32_t RunReplay::StateHash() {
    std::uint32_t h = 2166136261u;
    Mix(h, GameManager::meters);
    Mix(h, static_cast<std::uint32_t>(GameManager::score));
    Mix(h, static_cast<std::uint32_t>(GameManager::coinsThisRun));
    Mix(h, GameManager::gameSpeed);
    Mix(h, GameManager::spawnRate);
    if (Player* p = Player::Instance) {
        const Vector3 at = p->transform().position();
        Mix(h, at.x);
        Mix(h, at.y);
    }
    // Hazards in any order: their positions are summed.
    std::uint32_t hazards = 0, count = 0;
    // Walked in place: a recorded frame allocates nothing.
    for (const auto& enemy : Engine::Get().objects()) {
        if (enemy->destroying() || !enemy->activeInHierarchy() || enemy->tag != Player::ENEMY_TAG) continue;
        // Each hazard's x and y are hashed together before the sum, so two hazards trading only
        // their x values still change the result.
        std::uint32_t one = 2166136261u;
        const Vector3 at = enemy->transform().position();
        Mix(one, at.x);
        Mix(one, at.y);
        hazards += one;
        ++count;
    }
    Mix(h, hazards);
    Mix(h, count);
    return h;
}

}  // namespace wl
