/*
 * Writes and reads run records as compact bytes: magic, format, setup and result, then the frames,
 * the checks and a CRC-32 of all before it. RunRecordWriter takes frames while a run goes on,
 * folds identical neighbours into one stretch and stores each stretch as its changes from the one
 * before. DecodeRunRecord reads the same fields in the same order and checks limits as it goes, so
 * both sides must change together. Writer and reader both start from a default RunFrame.
 */
#include "game/replay/RunRecord.h"

#include <cstring>

#include "engine/base/BitCast.h"
#include "kit/gameservices/SavedGameFile.h"

namespace wl {
namespace {

constexpr std::size_t MAGIC_BYTES = sizeof(RunRecord::MAGIC);
constexpr std::size_t CRC_BYTES = 4;

// Frame flags: the pointer's state in the low two bits, then what follows.
constexpr std::uint8_t POINTER_MASK = 0x03;
constexpr std::uint8_t BRAKE = 0x04;
constexpr std::uint8_t STEER_CHANGED = 0x08;   // one signed byte follows
constexpr std::uint8_t X_CHANGED = 0x10;       // a zigzag varint of the change follows
constexpr std::uint8_t STEP_CHANGED = 0x20;    // a zigzag varint of the change follows
constexpr std::uint8_t REPEATED = 0x40;        // a varint of further identical frames follows
constexpr std::uint8_t RESUMED = 0x80;

// Steps are coded as the change of their bits: nearby steps differ in few.
std::uint32_t Bits(float f) { return BitCast<std::uint32_t>(f); }

// Folds the sign into the lowest bit, so small changes either way give short varints: 0, -1, 1, -2
// become 0, 1, 2, 3.
std::uint64_t ZigZag(std::int64_t v) { return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63); }
std::int64_t UnZigZag(std::uint64_t v) { return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1); }

// Seven bits per byte, lowest first, with the top bit set while more follow: 300 becomes AC 02.
// Zero still takes one byte.
void PutVarint(std::string& out, std::uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7F) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}
// Writes the lowest byte first by shifting, so the file does not depend on the machine's byte
// order.
void PutFixed32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutFloat(std::string& out, float f) { PutFixed32(out, BitCast<std::uint32_t>(f)); }
void PutText(std::string& out, std::string_view s) {
    PutVarint(out, s.size());
    out.append(s);
}

// Writes one stretch: a flags byte, then steering, x, step and repeat count, each present only if
// its flag is set. If x falls from 100 to 97 and the frame then repeats four times, that is the
// flags, 5 (the zigzag of -3) and 4: three bytes for five frames. Pointer, brake and resumed are
// stored outright, not as changes.
void EncodeFrame(std::string& out, const RunFrame& f, const RunFrame& previous, std::uint32_t repeats) {
    std::uint8_t flags = static_cast<std::uint8_t>(f.input.pointer) & POINTER_MASK;
    if (f.input.brake) flags |= BRAKE;
    if (f.input.steer != previous.input.steer) flags |= STEER_CHANGED;
    if (f.input.x != previous.input.x) flags |= X_CHANGED;
    if (f.step != previous.step) flags |= STEP_CHANGED;
    if (repeats > 0) flags |= REPEATED;
    if (f.input.resumed) flags |= RESUMED;
    out.push_back(static_cast<char>(flags));
    if (flags & STEER_CHANGED) out.push_back(static_cast<char>(f.input.steer));
    // Widened to 64 bits first, since two 32-bit positions can differ by more than 32 bits hold.
    if (flags & X_CHANGED) PutVarint(out, ZigZag(std::int64_t{f.input.x} - previous.input.x));
    if (flags & STEP_CHANGED) PutVarint(out, ZigZag(std::int64_t{Bits(f.step)} - Bits(previous.step)));
    if (repeats > 0) PutVarint(out, repeats);
}

// The fields carry no tags, so their order and widths are the format, and DecodeRunRecord must
// mirror them exactly.
void PutHeader(std::string& out, const RunRecord& r) {
    out.append(RunRecord::MAGIC, MAGIC_BYTES);
    out.push_back(static_cast<char>(RunRecord::FORMAT));
    PutText(out, r.gameVersion);
    PutFixed32(out, static_cast<std::uint32_t>(r.tuningHash));
    PutFixed32(out, static_cast<std::uint32_t>(r.tuningHash >> 32));
    PutVarint(out, r.seed);
    PutText(out, r.boat);
    PutVarint(out, r.upgrades.size());
    for (const auto& [id, level] : r.upgrades) {
        PutText(out, id);
        PutVarint(out, ZigZag(level));
    }
    PutText(out, r.boost);
    out.push_back(static_cast<char>(r.zen ? 1 : 0));
    // Stored bit for bit, as the floats below are, so a replay starts from exactly the recorded
    // timing and not a rounded one.
    const auto accumulator = BitCast<std::uint64_t>(r.startFixedAccumulator);
    PutFixed32(out, static_cast<std::uint32_t>(accumulator));
    PutFixed32(out, static_cast<std::uint32_t>(accumulator >> 32));
    for (float f : {r.startTime, r.startFixedTime, r.fieldMinX, r.fieldMaxX, r.fieldMinY, r.fieldMaxY, r.startMeters})
        PutFloat(out, f);
    PutVarint(out, ZigZag(r.result.score));
    PutVarint(out, ZigZag(r.result.coins));
    PutFloat(out, r.result.meters);
}

// Checks are stored as gaps between frame numbers: 60, 120, 180 become 60, 60, 60. They must come
// in rising order, or the unsigned gap wraps and the reader refuses the record.
void PutTail(std::string& out, std::uint32_t frames, std::string_view frameBytes, const std::vector<RunCheck>& checks) {
    PutVarint(out, frames);
    PutVarint(out, frameBytes.size());
    out.append(frameBytes);
    PutVarint(out, checks.size());
    std::uint32_t previous = 0;
    for (const RunCheck& c : checks) {
        PutVarint(out, c.frame - previous);
        PutFixed32(out, c.hash);
        previous = c.frame;
    }
    // Has to come last: it covers everything already in out, the header included.
    PutFixed32(out, gameservices::SavedGameFile::Crc32(out));
}

// Reads the file front to back; every read checks what is left first.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    std::size_t left() const { return bytes_.size() - at_; }
    // Keeps the first failure, as later ones tend to follow from it. A failed read returns zero or
    // an empty text, so a caller may read several fields and test failed() afterwards.
    void Fail(std::string why) {
        if (error_.empty()) error_ = std::move(why);
    }

    // Reads at most ten bytes, enough for 64 bits; a tenth byte that still announces another is
    // refused.
    std::uint64_t Varint() {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (left() == 0) return Fail("damaged: it ends early"), 0;
            const auto b = static_cast<std::uint8_t>(bytes_[at_++]);
            v |= std::uint64_t{b & 0x7Fu} << shift;
            if (!(b & 0x80)) return v;
        }
        return Fail("damaged: a number runs on"), 0;
    }
    std::uint8_t Byte() {
        if (left() == 0) return Fail("damaged: it ends early"), 0;
        return static_cast<std::uint8_t>(bytes_[at_++]);
    }
    std::uint32_t Fixed32() {
        if (left() < 4) return Fail("damaged: it ends early"), 0;
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= std::uint32_t{static_cast<std::uint8_t>(bytes_[at_++])} << (8 * i);
        return v;
    }
    float Float() { return BitCast<float>(Fixed32()); }
    std::string Text(const char* what) {
        const std::uint64_t n = Varint();
        // The length is tested before the copy, so a damaged one cannot cause a huge allocation or
        // a read past the end.
        if (n > RunRecord::MAX_TEXT || n > left()) return Fail(std::string("damaged: its ") + what + " is too long"), "";
        std::string s(bytes_.substr(at_, n));
        at_ += n;
        return s;
    }
    // Does not check the length: the caller must have compared n with left() first, or at_ would
    // run past the end.
    std::string_view Take(std::size_t n) {
        std::string_view s = bytes_.substr(at_, n);
        at_ += n;
        return s;
    }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
    std::string error_;
};

// An out-of-range value still comes back, cut to 32 bits, so the result counts only if the reader
// has not failed.
std::int32_t ToInt32(std::int64_t v, Reader& in, const char* what) {
    if (v < INT32_MIN || v > INT32_MAX) in.Fail(std::string("damaged: its ") + what + " is out of range");
    return static_cast<std::int32_t>(v);
}

// Rebuilds the frames from their stretches. It has its own reader, so a damaged stretch cannot run
// on into the checks; its errors are handed to the outer one.
void ReadFrames(std::string_view bytes, std::uint32_t count, RunRecord& r, Reader& outer) {
    Reader in(bytes);
    r.frames.reserve(count);
    RunFrame previous;
    double seconds = 0;
    while (r.frames.size() < count && !in.failed()) {
        const std::uint8_t flags = in.Byte();
        // Starts from the frame before, so a field without its flag keeps its value.
        RunFrame f = previous;
        const std::uint8_t pointer = flags & POINTER_MASK;
        if (pointer > static_cast<std::uint8_t>(PointerState::OnInterface)) return outer.Fail("damaged: a frame's pointer is unknown");
        f.input.pointer = static_cast<PointerState>(pointer);
        f.input.brake = (flags & BRAKE) != 0;
        f.input.resumed = (flags & RESUMED) != 0;
        if (flags & STEER_CHANGED) {
            f.input.steer = static_cast<std::int8_t>(in.Byte());
            if (f.input.steer < -RunInput::STEER_UNITS) return outer.Fail("damaged: a frame's steering is out of range");
        }
        if (flags & X_CHANGED) {
            const std::int64_t x = std::int64_t{previous.input.x} + UnZigZag(in.Varint());
            if (x < -RunInput::FIELD_UNITS || x > 2 * RunInput::FIELD_UNITS)
                return outer.Fail("damaged: a frame's position is out of range");
            f.input.x = static_cast<std::int32_t>(x);
        }
        if (flags & STEP_CHANGED) {
            const std::int64_t bits = std::int64_t{Bits(previous.step)} + UnZigZag(in.Varint());
            // Positive floats sort like their bit patterns, so comparing bits bounds the step.
            // Negative numbers have the top bit set and, like infinity and NaN, lie above the
            // limit.
            if (bits <= 0 || bits > std::int64_t{Bits(RunRecord::MAX_STEP)})
                return outer.Fail("damaged: a frame's time step is out of range");
            f.step = BitCast<float>(static_cast<std::uint32_t>(bits));
        }
        // A frame without STEP_CHANGED skips the range test above, so the inherited step is tested
        // here.
        if (!(f.step > 0)) return outer.Fail("damaged: a frame has no time step");
        const std::uint64_t repeats = (flags & REPEATED) ? in.Varint() : 0;
        if (repeats == 0 && (flags & REPEATED)) return outer.Fail("damaged: a frame repeats no times");
        // A stretch holds the frame and its repeats: with ten frames still due, nine repeats fit
        // and ten do not. Tested before the frames are added, so a damaged count cannot fill the
        // memory.
        if (repeats >= count - r.frames.size()) return outer.Fail("damaged: more frames than it counts");
        seconds += static_cast<double>(repeats + 1) * f.step;
        if (seconds > RunRecord::MAX_SECONDS)
            return outer.Fail("too long: the run lasts more than " + std::to_string(RunRecord::MAX_SECONDS / 3600) + " hours");
        for (std::uint64_t i = 0; i <= repeats; ++i) r.frames.push_back(f);
        previous = f;
    }
    // The inner error goes first, since bytes left over mean something only after a clean read.
    if (in.failed()) return outer.Fail(in.error());
    if (in.left() != 0) outer.Fail("damaged: bytes after the last frame");
}

}  // namespace

// Compares what the run was set up with; start times, field bounds, start meters and the result
// are left out. Upgrades must match in order too.
bool RunRecord::SameSetup(const RunRecord& o) const {
    return gameVersion == o.gameVersion && tuningHash == o.tuningHash && seed == o.seed && boat == o.boat &&
           upgrades == o.upgrades && boost == o.boost && zen == o.zen;
}

// Goes through the writer, so a record in memory is coded by the same rules as one written during
// a run.
std::string EncodeRunRecord(const RunRecord& record) {
    RunRecordWriter writer;
    writer.Begin(record);
    for (const RunFrame& f : record.frames) writer.Frame(f);
    for (const RunCheck& c : record.checks) writer.Check(c);
    return writer.Finish(record.result);
}

// Resets all the state, so one writer can serve run after run. Frames and checks in the setup are
// dropped; they come in through Frame and Check.
void RunRecordWriter::Begin(const RunRecord& setup) {
    setup_ = setup;
    setup_.frames.clear();
    setup_.checks.clear();
    frames_.clear();
    checks_.clear();
    checks_.reserve(RESERVED_BYTES / 64);
    previous_ = RunFrame{};
    pending_ = RunFrame{};
    repeats_ = 0;
    frameCount_ = 0;
    seconds_ = 0;
    active_ = true;
    overflowed_ = false;
}

// Holds the latest distinct frame back until a different one arrives. For A, A, A, B the third
// call leaves A pending with two repeats, and B writes it out.
void RunRecordWriter::Frame(const RunFrame& frame) {
    if (!active_) return;
    seconds_ += frame.step;
    // The 32 bytes leave room for the stretch still pending, which takes at most 17, and half of
    // MAX_BYTES is left for the header and checks. Past a limit the writer takes nothing more
    // until the next Begin.
    if (frameCount_ + 1 > RunRecord::MAX_FRAMES || seconds_ > RunRecord::MAX_SECONDS ||
        frames_.size() + 32 > RunRecord::MAX_BYTES / 2) {
        active_ = false;
        overflowed_ = true;
        return;
    }
    // Before the first frame, pending_ is just a default, and a frame equal to it must not count
    // as its repeat.
    if (frameCount_ > 0 && frame == pending_) {
        ++repeats_;
    } else {
        if (frameCount_ > 0) Flush();
        pending_ = frame;
    }
    ++frameCount_;
}

void RunRecordWriter::Flush() {
    EncodeFrame(frames_, pending_, previous_, repeats_);
    // The next stretch is coded against the one just written, which is the frame the reader will
    // hold at that point.
    previous_ = pending_;
    repeats_ = 0;
}

void RunRecordWriter::Check(const RunCheck& check) {
    if (active_) checks_.push_back(check);
}

std::string RunRecordWriter::Finish(const RunResult& result) {
    // The last stretch is still pending here and would be missing without this. Call Finish once
    // per Begin, as another call would write that stretch again.
    if (frameCount_ > 0) Flush();
    active_ = false;
    RunRecord header = setup_;
    header.result = result;
    std::string out;
    // Six bytes a check: four for the hash and two for a gap below 16384.
    out.reserve(frames_.size() + checks_.size() * 6 + 256);
    PutHeader(out, header);
    PutTail(out, frameCount_, frames_, checks_);
    return out;
}

// Gives a whole record or none; the reason goes to error when the caller passes one. Size, magic
// and format are tested before the checksum, so a record of another format is reported as that and
// not as damaged.
std::optional<RunRecord> DecodeRunRecord(std::string_view bytes, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<RunRecord> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (bytes.size() > RunRecord::MAX_BYTES)
        return fail("too large: " + std::to_string(bytes.size()) + " bytes, a run record is at most " +
                    std::to_string(RunRecord::MAX_BYTES));
    if (bytes.size() < MAGIC_BYTES || std::memcmp(bytes.data(), RunRecord::MAGIC, MAGIC_BYTES) != 0)
        return fail("not a run record");
    // Makes sure the format byte and the checksum exist, so the subtraction for body cannot wrap
    // below zero.
    if (bytes.size() < MAGIC_BYTES + 1 + CRC_BYTES) return fail("damaged: it ends early");
    const auto format = static_cast<std::uint8_t>(bytes[MAGIC_BYTES]);
    if (format != RunRecord::FORMAT)
        return fail("made by record format " + std::to_string(format) + ", this game reads format " +
                    std::to_string(RunRecord::FORMAT));
    const std::string_view body = bytes.substr(0, bytes.size() - CRC_BYTES);
    Reader crc(bytes.substr(body.size()));
    if (crc.Fixed32() != gameservices::SavedGameFile::Crc32(body)) return fail("damaged: it fails its checksum");

    Reader in(body.substr(MAGIC_BYTES + 1));
    RunRecord r;
    r.gameVersion = in.Text("game version");
    r.tuningHash = in.Fixed32();
    r.tuningHash |= std::uint64_t{in.Fixed32()} << 32;
    r.seed = static_cast<std::uint32_t>(in.Varint());
    r.boat = in.Text("boat");
    const std::uint64_t upgrades = in.Varint();
    if (upgrades > RunRecord::MAX_UPGRADES) in.Fail("damaged: too many upgrades");
    // Stops at the first failure, so a damaged count cannot keep the loop going.
    for (std::uint64_t i = 0; i < upgrades && !in.failed(); ++i) {
        std::string id = in.Text("upgrade");
        const std::int32_t level = ToInt32(UnZigZag(in.Varint()), in, "upgrade level");
        r.upgrades.emplace_back(std::move(id), level);
    }
    r.boost = in.Text("boost");
    const std::uint8_t options = in.Byte();
    if (options > 1) in.Fail("damaged: unknown options");
    r.zen = options == 1;
    std::uint64_t accumulator = in.Fixed32();
    accumulator |= std::uint64_t{in.Fixed32()} << 32;
    r.startFixedAccumulator = BitCast<double>(accumulator);
    for (float* f : {&r.startTime, &r.startFixedTime, &r.fieldMinX, &r.fieldMaxX, &r.fieldMinY, &r.fieldMaxY, &r.startMeters})
        *f = in.Float();
    r.result.score = ToInt32(UnZigZag(in.Varint()), in, "score");
    r.result.coins = ToInt32(UnZigZag(in.Varint()), in, "coins");
    r.result.meters = in.Float();
    const std::uint64_t frames = in.Varint();
    if (frames > RunRecord::MAX_FRAMES)
        in.Fail("too long: " + std::to_string(frames) + " frames, a run record holds at most " +
                std::to_string(RunRecord::MAX_FRAMES));
    r.result.frames = static_cast<std::uint32_t>(frames);
    // A frame averages no more than 16 bytes: one without repeats takes at most 12 (flags,
    // steering and two varints of five), and one with a repeat count stands for at least two
    // frames.
    const std::uint64_t frameBytes = in.Varint();
    // Every stretch of frames takes at least one byte.
    if (!in.failed() && (frameBytes > in.left() || (frames > 0 && frameBytes == 0) || frameBytes > frames * 16))
        in.Fail("damaged: its frames do not fit");
    if (!in.failed()) ReadFrames(in.Take(frameBytes), r.result.frames, r, in);
    if (!in.failed() && r.frames.size() != r.result.frames) in.Fail("damaged: fewer frames than it counts");
    const std::uint64_t checks = in.Varint();
    // A check takes at least five bytes, one for the gap and four for the hash, which bounds the
    // count before the loop.
    if (!in.failed() && checks > in.left() / 5) in.Fail("damaged: its checks do not fit");
    std::uint64_t frame = 0;
    for (std::uint64_t i = 0; i < checks && !in.failed(); ++i) {
        frame += in.Varint();
        const std::uint32_t hash = in.Fixed32();
        // The first check may name frame 0; after that a gap of zero would name the same frame
        // twice and is refused.
        if (frame >= r.result.frames || (i > 0 && frame == r.checks.back().frame))
            in.Fail("damaged: a check names no frame of the run");
        r.checks.push_back({static_cast<std::uint32_t>(frame), hash});
    }
    if (!in.failed() && in.left() != 0) in.Fail("damaged: bytes after its end");
    // Failures since the checksum have gathered in the reader and are reported here, before the
    // record can leave.
    if (in.failed()) return fail(in.error());
    return r;
}

}  // namespace wl
