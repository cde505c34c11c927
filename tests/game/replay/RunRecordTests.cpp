// The run record's file and the records the game keeps: what is written reads back the same, small; anything
// damaged, foreign or oversized is refused with its reason, never trusted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/BitCast.h"
#include "engine/storage/AtomicFile.h"
#include "game/replay/RunRecord.h"
#include "game/replay/RunReplay.h"
#include "kit/gameservices/SavedGameFile.h"
#include "tests/support/HeadlessGame.h"

namespace wl::test {
namespace {

// Holds values that a lossy format would spoil: a seed too large for a signed 32-bit field,
// fractions with long decimals, and an upgrade at level 0 that must not be dropped. It has no
// frames, so Forged can use it as a bare header.
RunRecord ARunSetUp() {
    RunRecord r;
    r.gameVersion = "1.4.0";
    r.tuningHash = 0x0123456789ABCDEFull;
    r.seed = 4'000'000'007u;
    r.boat = "canoe";
    r.upgrades = {{"magnet", 3}, {"coin-value", 0}};
    r.boost = "shield";
    r.zen = true;
    r.startTime = 12.345678f;
    r.startFixedTime = 12.34f;
    r.startFixedAccumulator = 0.0056789f;
    r.fieldMinX = -4.5f;
    r.fieldMaxX = 4.5f;
    r.fieldMinY = -18;
    r.fieldMaxY = 18;
    r.startMeters = 812.25f;
    r.result = {412, 37, 399.87654f, 0};
    return r;
}

// A run of noisy steps and every kind of input, with long still stretches.
RunRecord Played(int frames) {
    RunRecord r = ARunSetUp();
    std::uint32_t noise = 12345;
    for (int i = 0; i < frames; ++i) {
        noise = noise * 1103515245u + 12345u;
        RunFrame f;
        // Blocks of 200 frames take turns: 0 to 199 noisy, 200 to 399 still. In a still block the
        // step and x stay constant while steer can go on changing.
        const bool still = (i / 200) % 2 == 1;
        f.step = still ? 1.0f / 60 : 0.014f + static_cast<float>((noise >> 16) % 6000) * 1e-6f;
        f.input.pointer = static_cast<PointerState>((i / 50) % 3);
        f.input.x = still ? 4096 : static_cast<std::int32_t>((noise >> 8) % (3 * RunInput::FIELD_UNITS)) - RunInput::FIELD_UNITS;
        // Even blocks of 30 frames ramp by one a frame, odd ones hold -127. i % 255 is at most
        // 254, so the value fits the signed byte: frame 254 gives 127.
        f.input.steer = static_cast<std::int8_t>((i / 30) % 2 ? -127 : (i % 255) - 127);
        f.input.brake = (i / 70) % 2 == 1;
        r.frames.push_back(f);
        if (i % RunRecord::CHECK_FRAMES == RunRecord::CHECK_FRAMES - 1)
            r.checks.push_back({static_cast<std::uint32_t>(i), noise});
    }
    r.result.frames = static_cast<std::uint32_t>(frames);
    return r;
}

// Writes seven bits a byte, lowest first, with the high bit set while more follow: 3599 becomes 8F
// 1C, and 0 still takes one byte.
void PutVarint(std::string& out, std::uint64_t v) {
    for (; v >= 0x80; v >>= 7) out.push_back(static_cast<char>((v & 0x7F) | 0x80));
    out.push_back(static_cast<char>(v));
}

// A well-formed file (its checksum right) of one frame step repeated `frames`
// times: what an edited or forged file can claim that the writer never writes.
std::string Forged(std::uint64_t frames, float step) {
    const std::string empty = EncodeRunRecord(ARunSetUp());  // header, 0 frames, 0 bytes, 0 checks, CRC
    // Cuts the checksum and the three zero counts, one byte each, leaving the bare header. This
    // holds only while an empty record ends in exactly those seven bytes.
    std::string out = empty.substr(0, empty.size() - 4 - 3);
    std::string body;
    body.push_back(static_cast<char>(0x60));  // the step changes, and the frame repeats
    PutVarint(body, std::uint64_t{BitCast<std::uint32_t>(step)} << 1);
    // The frame that carries the step counts as the first, so 3600 frames are written as 3599
    // repeats. With frames at 0 this would wrap to a huge number.
    PutVarint(body, frames - 1);
    PutVarint(out, frames);
    PutVarint(out, body.size());
    out += body;
    PutVarint(out, 0);
    const std::uint32_t crc = gameservices::SavedGameFile::Crc32(out);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((crc >> (8 * i)) & 0xFF));
    return out;
}

TEST(RunRecord, ReadsBackWhatWasWritten) {
    for (int frames : {0, 1, 2, 5000}) {
        const RunRecord written = Played(frames);
        std::string error;
        const auto read = DecodeRunRecord(EncodeRunRecord(written), &error);
        ASSERT_TRUE(read) << frames << " frames: " << error;
        EXPECT_TRUE(*read == written) << frames << " frames";
    }
    // Eight bytes of body stand for 3600 frames here, so the reader has to unfold the repeat and
    // give the last frame exactly the step of the first.
    const std::string forged = Forged(3600, 1.0f / 60);
    const auto minute = DecodeRunRecord(forged, nullptr);
    ASSERT_TRUE(minute);
    EXPECT_EQ(minute->frames.size(), 3600u);
    EXPECT_EQ(minute->frames.back().step, 1.0f / 60);
}

TEST(RunRecord, StopsTakingFramesPastItsCaps) {
    RunRecordWriter writer;
    writer.Begin(ARunSetUp());
    RunFrame f;
    // A quarter of a second is exact in binary, so the steps add up without rounding and
    // MAX_SECONDS * 4 frames land exactly on the time cap. The next frame is the first one
    // refused.
    f.step = 0.25f;
    const std::uint32_t fit = RunRecord::MAX_SECONDS * 4;
    for (std::uint32_t i = 0; i < fit + 10; ++i) writer.Frame(f);
    EXPECT_TRUE(writer.overflowed());
    EXPECT_EQ(writer.frameCount(), fit);
    std::string error;
    // Overflowing drops the extra frames, not the record: what was taken before the cap must still
    // decode.
    EXPECT_TRUE(DecodeRunRecord(writer.Finish({}), &error)) << error;
}

TEST(RunRecord, RefusesWhatItCannotTrust) {
    const std::string good = EncodeRunRecord(Played(300));
    std::string otherFormat = good;
    otherFormat[8] = 2;
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // Forged gives its cases a correct checksum, so they are refused for what they claim. The
    // other format keeps its old checksum yet must be named as a format, so the format is judged
    // before the checksum.
    const std::vector<Case> cases = {
        {"empty", "", "not a run record"},
        {"another file", "{\"coins\": 10}", "not a run record"},
        {"magic only", good.substr(0, 9), "damaged: it ends early"},
        {"another format", otherFormat, "made by record format 2, this game reads format 1"},
        {"ten hours", Forged(10 * 3600 * 30ull, 1.0f / 30), "too long: the run lasts more than 4 hours"},
        {"too many frames", Forged(RunRecord::MAX_FRAMES + 1ull, 0.001f), "too long: "},
        {"no time step", Forged(10, 0), "damaged: a frame's time step is out of range"},
        {"a step past the cap", Forged(10, 0.34f), "damaged: a frame's time step is out of range"},
        {"a step of no number", Forged(10, BitCast<float>(0x7FC00000u)), "damaged: a frame's time step is out of range"},
        {"100 MB", std::string(100u * 1024 * 1024, 'W'), "too large: "},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(DecodeRunRecord(c.bytes, &error)) << c.what;
        EXPECT_EQ(error.rfind(c.reason, 0), 0u) << c.what << ": " << error;
    }
    // Cut anywhere, or with any one byte changed, it is refused.
    for (std::size_t n = 0; n < good.size(); ++n) {
        std::string error;
        EXPECT_FALSE(DecodeRunRecord(good.substr(0, n), &error)) << "cut to " << n;
        EXPECT_FALSE(error.empty());
        std::string flipped = good;
        flipped[n] = static_cast<char>(flipped[n] ^ 0x10);
        EXPECT_FALSE(DecodeRunRecord(flipped, &error)) << "byte " << n << " changed";
    }
}

}  // namespace
}  // namespace wl::test

namespace wl::test {
namespace {

// The kept records: the last run always, a board's best only when beaten
// (or when the best on disk is of another version or tuning, or unreadable).
class KeptRuns : public HeadlessGame {};

TEST_F(KeptRuns, TheLastRunAlwaysAndEachBoardsBestOnlyWhenBeaten) {
    RunReplay::KeepOnDisk();
    const auto folder = dataDir() / RunReplay::FOLDER;
    // Gives nothing when the file is absent or does not decode, so the ASSERT below has to come
    // before the dereferences.
    const auto kept = [&](const char* name) {
        const auto bytes = AtomicFile::ReadAll(folder / name);
        return bytes ? DecodeRunRecord(*bytes, nullptr) : std::nullopt;
    };
    struct Case {
        const char* what;
        std::int32_t score;
        float meters;
        std::uint64_t tuning;
        std::int32_t bestScore;
        float bestMeters;
    };
    // The cases build on each other in one folder. The second run scores 30 against 50 but goes 60
    // m against 40, so only the distance record changes; the third does the reverse. The last is
    // lower on both yet replaces both, as its tuning hash differs.
    for (const Case& c : {Case{"the first run", 50, 40, 1, 50, 40}, Case{"a worse one", 30, 60, 1, 50, 60},
                          Case{"a better score", 90, 10, 1, 90, 60}, Case{"other tuning", 5, 5, 2, 5, 5}}) {
        RunRecord run = ARunSetUp();
        run.tuningHash = c.tuning;
        run.result = {c.score, 0, c.meters, 0};
        RunReplay::onRecorded(EncodeRunRecord(run), run);
        ASSERT_TRUE(kept(RunReplay::LAST_RUN) && kept(RunReplay::BEST_SCORE) && kept(RunReplay::BEST_DISTANCE)) << c.what;
        EXPECT_EQ(kept(RunReplay::LAST_RUN)->result.score, c.score) << c.what;
        EXPECT_EQ(kept(RunReplay::BEST_SCORE)->result.score, c.bestScore) << c.what;
        EXPECT_EQ(kept(RunReplay::BEST_DISTANCE)->result.meters, c.bestMeters) << c.what;
    }
}

}  // namespace
}  // namespace wl::test
