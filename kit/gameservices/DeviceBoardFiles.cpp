/*
 * Writes leaderboard reports as text lines and reads them back into a LeaderboardStore. On the way
 * out, Line formats a stored record and Append adds it to the file FileOf names. On the way in,
 * MergeFolder reads each file, Parse cuts it into whole lines, ParseLine checks the fields, and
 * the resulting batch goes to the store with the offset where reading stopped. That offset is
 * where the next merge resumes, so files are expected to grow only at the end.
 */
#include "kit/gameservices/DeviceBoardFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/DiskCalls.h"
#include "kit/gameservices/PlayerProfile.h"

namespace wl::gameservices {
namespace {

// The first field of each line. A line that starts with anything else is counted as bad.
constexpr std::string_view TAG = "wl1";

// Two lowercase digits per byte: "/" becomes "2f". Going through unsigned char keeps bytes above
// 127 from turning into negative indexes.
std::string Hex(std::string_view bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Exactly 16 lowercase hex digits; uppercase ones are refused.
bool DeviceValid(std::string_view id) {
    return id.size() == 16 && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// The longest value that fits, 9223372036854775807, has 19 digits; a larger number of 19 digits is
// caught by from_chars as out of range. The whole field must be used up, so "12x" fails, as do a
// leading space or plus sign.
bool Integer(std::string_view text, std::int64_t& out) {
    if (text.empty() || text.size() > 19) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// One line without its newline into `batch`; false for anything else.
bool ParseLine(std::string_view line, const std::set<std::string>& boards, LeaderboardStore::Batch& batch) {
    std::string_view fields[7];
    std::size_t n = 0;
    // Splits at tabs into views of the line, without copying. The last field ends the loop because
    // no tab follows it; a tab after the seventh means an eighth field and refuses the line.
    while (n < 7) {
        const std::size_t tab = line.find('\t');
        fields[n++] = line.substr(0, tab);
        if (tab == std::string_view::npos) break;
        line.remove_prefix(tab + 1);
        if (n == 7) return false;  // more fields than a report has
    }
    if (n != 7 || fields[0] != TAG) return false;
    LeaderboardStore::Batch::Row row{};
    if (!Integer(fields[4], row.value) || row.value < 0) return false;
    // Sequence numbers start at 1, so 0 is refused like a negative one.
    if (!Integer(fields[5], row.seq) || row.seq <= 0 || row.seq > LeaderboardStore::MAX_SEQ) return false;
    if (!Integer(fields[6], row.timeMs) || row.timeMs < 0) return false;
    // Most lines repeat the source and the board of the line before: only a
    // new one is checked and kept.
    auto& sources = batch.sources;
    // An index into batch.sources. In an empty batch it is 0, which is not below the size of an
    // empty list, so the first line always goes on to the search.
    std::uint32_t i = batch.rows.empty() ? 0 : batch.rows.back().source;
    if (i >= sources.size() || sources[i].first != fields[1] || sources[i].second != fields[2]) {
        i = 0;
        while (i < sources.size() && (sources[i].first != fields[1] || sources[i].second != fields[2])) ++i;
        if (i == sources.size()) {
            // Few sources share a file; past that it is no device's file.
            if (sources.size() >= 64) return false;
            // Checked once per new device and player pair; later lines with the same pair only
            // compare text. A pair added here stays in the list even if the line's board is
            // refused below.
            if (!DeviceValid(fields[1]) || !PlayerProfile::Valid(std::string(fields[2]))) return false;
            sources.emplace_back(std::string(fields[1]), std::string(fields[2]));
        }
    }
    row.source = i;
    auto& names = batch.boards;
    std::uint32_t b = 0;
    while (b < names.size() && names[b] != fields[3]) ++b;
    if (b == names.size()) {
        // Only boards the caller asked for are taken, so a line for a board that is not in the set
        // counts as bad.
        if (!boards.contains(std::string(fields[3]))) return false;
        names.emplace_back(fields[3]);
    }
    row.board = b;
    // Added only after every field has passed, so a refused line never leaves a row behind.
    batch.rows.push_back(row);
    return true;
}

// A write may take only part of the data, so it goes on with the rest, and it tries again when a
// signal interrupts. On failure errno is left set for the caller's message.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = DiskCalls::Write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

// The dash cannot occur in hex, so it separates the two parts clearly: device "ab" and player "Al"
// give "6162-416c.scores".
std::string DeviceBoardFiles::FileName(const std::string& device, const std::string& player) {
    return Hex(device) + "-" + Hex(player) + EXTENSION;
}

std::filesystem::path DeviceBoardFiles::FileOf(const std::filesystem::path& cloudFolder, const std::string& device,
                                               const std::string& player) {
    return cloudFolder / FOLDER / FileName(device, player);
}

// The order of the fields must match what ParseLine reads. Nothing is escaped, so no field may
// contain a tab or a newline.
std::string DeviceBoardFiles::Line(const LeaderboardStore::Record& r) {
    return std::string(TAG) + "\t" + r.device + "\t" + r.player + "\t" + r.board + "\t" + std::to_string(r.value) +
           "\t" + std::to_string(r.seq) + "\t" + std::to_string(r.timeMs) + "\n";
}

// Reads whole lines only. For "L1\nL2\nL3" from 0, `end` stops at 6, just after the second
// newline, and L3 waits until its newline is there. A start past the end of the text is brought
// back to the end and gives nothing.
DeviceBoardFiles::Parsed DeviceBoardFiles::Parse(std::string_view text, std::size_t from,
                                                 const std::set<std::string>& boards) {
    Parsed p;
    p.end = std::min(from, text.size());
    std::size_t at = p.end;
    // A report's line is some 60 bytes: room for them all at once.
    p.batch.rows.reserve((text.size() - at) / 48);
    while (at < text.size()) {
        const std::size_t newline = text.find('\n', at);
        // A line without its newline is still being written: read it next time.
        if (newline == std::string_view::npos) break;
        const std::string_view line = text.substr(at, newline - at);
        // Empty lines are passed over without being counted. A bad line still moves `end` past it,
        // so a later read from there does not count it again.
        if (!line.empty() && (line.size() > MAX_LINE || !ParseLine(line, boards, p.batch))) ++p.badLines;
        at = newline + 1;
        p.end = at;
    }
    return p;
}

bool DeviceBoardFiles::Append(const std::filesystem::path& file, const std::string& line, std::string* error) {
    std::error_code ec;
    // A false result alone is no failure, as the folders may already exist; only an error code is.
    if (!DiskCalls::MakeFolders(file.parent_path(), ec) && ec) {
        if (error) *error = "could not make " + file.parent_path().string() + ": " + ec.message();
        return false;
    }
    // The cloud folder is written by others too: a link left in the file's
    // place is refused, never followed to wherever it leads.
    const int fd = DiskCalls::Open(file, O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        if (error)
            *error = "could not open " + file.string() + ": " +
                     (errno == ELOOP ? "it is a link, and reports are not written through links" : std::strerror(errno));
        return false;
    }
    // If the file ends in "...\t17" without a newline, one is put before the new line. The
    // fragment then becomes one bad line and the new report stays whole. If the last byte cannot
    // be read, nothing is added in front.
    std::string data = line;
    struct stat st{};
    char last = '\n';
    if (fstat(fd, &st) == 0 && st.st_size > 0 && pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n')
        data.insert(data.begin(), '\n');
    const bool written = WriteAll(fd, data);
    // Kept because Close may overwrite errno. A failing Close counts as a failed write, since some
    // file systems report a write error only then.
    const int writeErrno = errno;
    const bool closed = DiskCalls::Close(fd) == 0;
    if (!written || !closed) {
        if (error) *error = "could not write " + file.string() + ": " + std::strerror(written ? errno : writeErrno);
        return false;
    }
    return true;
}

DeviceBoardFiles::MergeResult DeviceBoardFiles::MergeFolder(const std::filesystem::path& cloudFolder,
                                                            LeaderboardStore& store,
                                                            const std::set<std::string>& boards) {
    MergeResult result;
    const std::filesystem::path folder = cloudFolder / FOLDER;
    std::error_code ec;
    // No folder yet is normal and gives an empty result without a problem.
    if (!std::filesystem::is_directory(folder, ec)) return result;
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        const std::filesystem::path& p = it->path();
        // Sync tools name their conflict copies so they keep the extension:
        // a copy is merged too, and the reports it shares with its original count once.
        if (p.extension() == EXTENSION && it->is_regular_file(ec)) files.push_back(p);
    }
    // Files found before the listing failed are still merged.
    if (ec) result.problems.push_back("could not list " + folder.string() + ": " + ec.message());
    // Directory order is not fixed; sorting makes merges run in the same order each time.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        const std::string key = file.string();
        std::error_code sizeError;
        const std::uintmax_t size = std::filesystem::file_size(file, sizeError);
        std::int64_t from = store.MergedOffset(key);
        // At 600 bytes with 600 merged there is nothing new, and the file is not opened. With 580
        // merged, because the last line was cut short, it is read again. If the size cannot be
        // had, the read below goes ahead and reports its own failure.
        if (!sizeError && static_cast<std::int64_t>(size) == from) continue;
        std::string why;
        AtomicFile::ReadFailure failure = AtomicFile::ReadFailure::None;
        const std::optional<std::string> text = AtomicFile::ReadAll(file, &why, MAX_BYTES, &failure);
        if (!text) {
            result.problems.push_back(failure == AtomicFile::ReadFailure::TooLarge
                                          ? file.string() + " is larger than any leaderboard file; it is not read"
                                          : why);
            continue;
        }
        // A file shorter than what was merged, or one whose merged part no
        // longer ends a line, was replaced: read it all again.
        if (from > static_cast<std::int64_t>(text->size()) || (from > 0 && (*text)[static_cast<std::size_t>(from) - 1] != '\n'))
            from = 0;
        // Parsing starts at `from`, but `end` counts from the start of the text, so it can be
        // stored as the next offset unchanged.
        Parsed parsed = Parse(*text, static_cast<std::size_t>(from), boards);
        ++result.files;
        result.badLines += parsed.badLines;
        std::string error;
        // The rows and the new offset go to the store in one call. A negative result is a failure,
        // which is noted before going on with the next file.
        const int added = store.Merge(parsed.batch, &error, key, static_cast<std::int64_t>(parsed.end));
        if (added < 0) {
            result.problems.push_back("could not merge " + file.string() + ": " + error);
            continue;
        }
        result.added += added;
    }
    return result;
}

}  // namespace wl::gameservices
