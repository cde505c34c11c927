#pragma once
// The record of one run (`.wlreplay`): everything the run depends on, and for
// every frame its time step and the steering it read, so the run can be
// played again exactly, watched, or checked against the result it claims.
//
// The file is binary and small: a magic and a format version, the header
// (game version, a hash of the tuning and catalog, the run's seed, boat,
// upgrade levels, boost, options, the clock and field it started with, the
// claimed result), the frames delta- and varint-coded, and a CRC-32 of all of
// it. Decoding refuses anything damaged, foreign or too large with a reason.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wl {

// Where the pointer was in a frame of the run.
enum class PointerState : std::uint8_t {
    Up = 0,
    Down = 1,           // down on the sea: it steers
    OnInterface = 2,    // down on a widget: the run ignores it
};

// The input one frame of a run read, already in the form the run uses:
// positions as a share of the field's width (FIELD_UNITS across it), keys
// and pad as the steering they give, in STEER_UNITS per full deflection.
struct RunInput {
    static constexpr int FIELD_UNITS = 8192;
    static constexpr int STEER_UNITS = 127;

    PointerState pointer = PointerState::Up;
    std::int32_t x = 0;      // field units from the field's left edge
    std::int8_t steer = 0;   // -STEER_UNITS..STEER_UNITS
    bool brake = false;      // held back (down arrow, pad down)
    bool resumed = false;    // the run's continue was granted on this frame

    float Steer() const { return static_cast<float>(steer) / STEER_UNITS; }
    bool operator==(const RunInput&) const = default;
};

struct RunFrame {
    float step = 0;  // the frame's time step (its deltaTime), kept exactly
    RunInput input;
    bool operator==(const RunFrame&) const = default;
};

// A hash of the run's state, taken every CHECK_FRAMES frames while recording,
// so a replay names the first stretch where it went another way.
struct RunCheck {
    std::uint32_t frame = 0;  // taken after this frame (0-based)
    std::uint32_t hash = 0;
    bool operator==(const RunCheck&) const = default;
};

// What the run ended with.
struct RunResult {
    std::int32_t score = 0;
    std::int32_t coins = 0;
    float meters = 0;
    std::uint32_t frames = 0;
    bool operator==(const RunResult&) const = default;
};

struct RunRecord {
    static constexpr char MAGIC[8] = {'W', 'L', 'R', 'E', 'P', 'L', 'A', 'Y'};
    static constexpr std::uint8_t FORMAT = 1;
    static constexpr const char* EXTENSION = ".wlreplay";
    // Caps: a file past MAX_BYTES is not read; a run past MAX_SECONDS or
    // MAX_FRAMES is refused before its frames are stored.
    static constexpr std::size_t MAX_BYTES = 16u * 1024 * 1024;
    static constexpr std::uint32_t MAX_SECONDS = 4 * 3600;
    static constexpr std::uint32_t MAX_FRAMES = MAX_SECONDS * 120;
    static constexpr float MAX_STEP = 1.0f / 3.0f;
    static constexpr std::uint32_t CHECK_FRAMES = 64;
    static constexpr std::size_t MAX_TEXT = 64;
    static constexpr std::size_t MAX_UPGRADES = 64;

    std::string gameVersion;
    std::uint64_t tuningHash = 0;
    std::uint32_t seed = 0;
    std::string boat;
    std::vector<std::pair<std::string, std::int32_t>> upgrades;  // id, level
    std::string boost;                                           // temporary upgrade, empty for none
    bool zen = false;
    // The clock and field the run started on (float bits kept exactly).
    float startTime = 0;
    float startFixedTime = 0;
    double startFixedAccumulator = 0;
    float fieldMinX = 0, fieldMaxX = 0, fieldMinY = 0, fieldMaxY = 0;
    // The distance the run's first phase is chosen at (the one before it ended at).
    float startMeters = 0;
    RunResult result;
    std::vector<RunFrame> frames;
    std::vector<RunCheck> checks;

    bool operator==(const RunRecord&) const = default;
    // The header without frames and checks, for comparing what a run was set up with.
    bool SameSetup(const RunRecord& other) const;
};

// Writes a record frame by frame into a buffer reserved up front, so a frame
// costs no allocation while the buffer lasts (about ninety minutes of run).
class RunRecordWriter {
public:
    static constexpr std::size_t RESERVED_BYTES = 1024 * 1024;

    RunRecordWriter() { frames_.reserve(RESERVED_BYTES); }
    // Starts a record for `setup` (its frames, checks and result are ignored).
    void Begin(const RunRecord& setup);
    // Whether a run is being written and still fits the caps.
    bool active() const { return active_; }
    bool overflowed() const { return overflowed_; }
    std::uint32_t frameCount() const { return frameCount_; }
    void Frame(const RunFrame& frame);
    void Check(const RunCheck& check);
    // The whole file; the writer is idle again afterwards.
    std::string Finish(const RunResult& result);
    void Cancel() { active_ = false; }

private:
    void Flush();

    RunRecord setup_;
    std::string frames_;
    std::vector<RunCheck> checks_;
    RunFrame previous_;  // the last frame written out
    RunFrame pending_;   // the last frame seen, written once it stops repeating
    std::uint32_t repeats_ = 0;
    std::uint32_t frameCount_ = 0;
    double seconds_ = 0;
    bool active_ = false;
    bool overflowed_ = false;
};

// The whole file of a record.
std::string EncodeRunRecord(const RunRecord& record);
// The record, or nothing with `error` saying why: "not a run record",
// "damaged: ...", "made by format N", "too long: ..." and so on.
std::optional<RunRecord> DecodeRunRecord(std::string_view bytes, std::string* error);

}  // namespace wl
