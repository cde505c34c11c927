/*
 * Collects event lines in memory and appends them to one file per day, keeping the folder within
 * an age and a size limit. Open and Close write a line into the front buffer under the mutex; the
 * worker swaps the buffers and does the slow file work on the back one with the mutex free. Under
 * Emscripten there is no worker, and Flush, Close and Stop do the writing themselves. Start must
 * come before events are kept, and Stop writes what is left.
 */
#include "kit/analytics/Recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "engine/storage/AtomicFile.h"

namespace wl::analytics {
namespace fs = std::filesystem;

namespace {
// `{"time":"` comes first in every line, then the date.
constexpr std::size_t DATE_OFFSET = 9;
constexpr std::size_t DATE_LENGTH = 10;
// Prefix, ten-character date and suffix make up the whole file name; Prune recognises its own
// files by exactly this shape.
constexpr const char* PREFIX = "events-";
constexpr const char* SUFFIX = ".jsonl";

// Four random 32-bit values give 32 hex digits, each value written lowest digit first: 0x1234abcd
// becomes dcba4321.
std::string NewSessionId() {
    std::random_device device;
    static constexpr char HEX[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 4; ++i) {
        std::uint32_t v = device();
        for (int j = 0; j < 8; ++j, v >>= 4) id += HEX[v & 15];
    }
    return id;
}

// A single write may take only part of the data, so this goes on from where it stopped. An
// interrupted call is repeated; a result of 0 counts as failure, which keeps the loop from
// spinning. On false, part of the data may already be in the file.
bool WriteWhole(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}
}  // namespace

// Everything the frame and the worker share, alive from Start to Stop. The mutex guards front,
// used, line, flush, stop and problem; back is touched without it, but only by the side that is
// writing.
struct Recorder::State {
    fs::path folder;
    std::string session;
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<char> front, back;  // the frame appends to front; the worker writes back
    // Bytes of finished lines in front; the next line begins here.
    std::size_t used = 0;
    EventLine line{nullptr, 0};
    bool flush = false;
    bool stop = false;
    std::string problem;
    std::thread worker;

    // Worker only.
    long prunedDay = -1;
    long fullDay = -1;  // a day whose file alone reached the folder's cap
    // A running figure: the last Prune result plus the bytes of each run since, so the folder is
    // not measured for every write.
    std::uintmax_t folderBytes = 0;

    void Run();
    // One batch: what the frame appended, to the files. Called with the lock held.
    void WriteFront(std::unique_lock<std::mutex>& lock);
    void WriteBatch(const char* data, std::size_t size);
    // Takes the mutex itself, so the caller must not hold it. Only the first problem is kept until
    // TakeProblem collects it.
    void Report(const std::string& what) {
        std::lock_guard<std::mutex> lock(mutex);
        if (problem.empty()) problem = what;
    }
};

void Recorder::ResetStatics() {
    // Has to come first, as the final write can still raise both counters.
    Stop();
    writes_ = 0;
    dropped_ = 0;
}

std::string Recorder::FileName(std::string_view date) { return PREFIX + std::string(date) + SUFFIX; }

// Turns YYYY-MM-DD into days since 1970-01-01, so that ages can be compared by subtraction. Wrong
// length, separators, digits, month or day range give -1.
long Recorder::DayNumber(std::string_view date) {
    if (date.size() != DATE_LENGTH || date[4] != '-' || date[7] != '-') return -1;
    int parts[3] = {};
    const std::size_t starts[3] = {0, 5, 8}, widths[3] = {4, 2, 2};
    for (int i = 0; i < 3; ++i)
        for (std::size_t k = 0; k < widths[i]; ++k) {
            const char c = date[starts[i] + k];
            if (c < '0' || c > '9') return -1;
            parts[i] = parts[i] * 10 + (c - '0');
        }
    const int y = parts[0], m = parts[1], d = parts[2];
    if (m < 1 || m > 12 || d < 1 || d > 31) return -1;
    // Days from civil (proleptic Gregorian), as in Howard Hinnant's algorithm.
    const int yy = y - (m <= 2);
    // Years are counted from March, which puts the leap day last. For 1970-01-01 the shifted year
    // is 1969, so era is 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 is 0.
    const int era = (yy >= 0 ? yy : yy - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(yy - era * 400);
    const unsigned doy = static_cast<unsigned>((153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1);
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return static_cast<long>(era) * 146097 + static_cast<long>(doe) - 719468;
}

// Deletes old event files and returns the bytes that remain. The first pass drops files more than
// KEEP_DAYS old, so one of exactly that age stays. The second removes the oldest until the total
// fits, but never the file of today or later. With a limit of 10 and sizes 4, 5 and 6, the last
// being today's, the first two go and 6 is returned.
std::uintmax_t Recorder::Prune(const fs::path& folder, long today) {
    std::error_code ec;
    std::map<long, std::pair<fs::path, std::uintmax_t>> files;  // oldest first
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::size_t prefix = std::strlen(PREFIX), suffix = std::strlen(SUFFIX);
        // Files with other names are neither counted nor deleted. The length test comes first, so
        // the suffix is compared at a position that exists.
        if (name.size() != prefix + DATE_LENGTH + suffix || name.rfind(PREFIX, 0) != 0 ||
            name.compare(prefix + DATE_LENGTH, suffix, SUFFIX) != 0)
            continue;
        const long day = DayNumber(std::string_view(name).substr(prefix, DATE_LENGTH));
        std::error_code sizeError;
        if (day < 0 || !it->is_regular_file(sizeError)) continue;
        files[day] = {it->path(), it->file_size(sizeError)};
    }
    std::uintmax_t total = 0;
    for (auto it = files.begin(); it != files.end();) {
        if (it->first < today - KEEP_DAYS) {
            fs::remove(it->second.first, ec);
            it = files.erase(it);
        } else {
            total += it->second.second;
            ++it;
        }
    }
    for (auto it = files.begin(); total > MAX_FOLDER_BYTES && it != files.end() && it->first < today;) {
        fs::remove(it->second.first, ec);
        total -= it->second.second;
        it = files.erase(it);
    }
    return total;
}

void Recorder::Start(const fs::path& folder) {
    // Starting again while running keeps the current folder and session.
    if (state_) return;
    auto* s = new State;
    s->folder = folder;
    s->session = NewSessionId();
    s->front.assign(BUFFER_BYTES, '\0');
    s->back.assign(BUFFER_BYTES, '\0');
#ifdef __EMSCRIPTEN__
    // The browser build has no threads: the batches are written on the
    // spot at a flush (the page hidden) and at the end.
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) s->Report("cannot make the analytics folder " + folder.string() + ": " + ec.message());
#else
    // The worker starts once the folder, session and buffers are set, and gets the pointer
    // directly because state_ is assigned only afterwards.
    s->worker = std::thread([s] { s->Run(); });
#endif
    state_ = s;
}

bool Recorder::running() { return state_ != nullptr; }

// With a worker this only asks for a write and returns before it is done.
void Recorder::Flush() {
    if (!state_) return;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->flush = true;
    }
#ifdef __EMSCRIPTEN__
    std::unique_lock<std::mutex> lock(state_->mutex);
    state_->WriteFront(lock);
#endif
    state_->wake.notify_one();
}

// Asks for a last write, waits for it and frees the state. It must not be called between Open and
// Close, which hold the mutex it needs.
void Recorder::Stop() {
    if (!state_) return;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->stop = true;
    }
    state_->wake.notify_one();
#ifdef __EMSCRIPTEN__
    std::unique_lock<std::mutex> lock(state_->mutex);
    state_->WriteFront(lock);
    lock.unlock();
#else
    state_->worker.join();
#endif
    delete std::exchange(state_, nullptr);
}

// Needs no lock, since the session is set before the worker starts and does not change afterwards.
std::string Recorder::sessionId() { return state_ ? state_->session : std::string(); }

std::string Recorder::TakeProblem() {
    if (!state_) return {};
    std::lock_guard<std::mutex> lock(state_->mutex);
    return std::exchange(state_->problem, std::string());
}

// Leaves the mutex locked on success, so the caller must finish the line quickly and call Close
// once on the same thread. When not running, the slot is empty, no lock is held and Close must not
// be called.
Recorder::Slot Recorder::Open() {
    if (!state_) {
        ++dropped_;
        return {};
    }
    state_->mutex.lock();
    // The line gets only what is left of the front buffer; when too little remains, the event is
    // refused and counted as dropped.
    state_->line.Reset(state_->front.data() + state_->used, BUFFER_BYTES - state_->used);
    return {&state_->line, state_->session};
}

bool Recorder::Close(const Slot&) {
    const std::size_t n = state_->line.End();
    // A refused line has length 0, so used stays put and the next line overwrites its remains.
    state_->used += n;
    state_->mutex.unlock();
#ifdef __EMSCRIPTEN__
    // Without a worker, a buffer half full is written now, so a long session
    // between two flushes drops nothing.
    if (state_->used > BUFFER_BYTES / 2) {
        std::unique_lock<std::mutex> lock(state_->mutex);
        state_->WriteFront(lock);
    }
#endif
    if (n == 0) ++dropped_;
    return n > 0;
}

// The worker's loop, holding the mutex except while it writes or waits. With an interval of 4
// seconds, it waits 3 if the last write was 1 second ago, and 1 if that was long ago, because of
// the quarter-interval minimum.
void Recorder::State::Run() {
    using Clock = std::chrono::steady_clock;
    const auto interval = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(WRITE_INTERVAL_SECONDS));
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) Report("cannot make the analytics folder " + folder.string() + ": " + ec.message());
    // Set one interval back, so the first events do not have to wait a full one.
    auto lastWrite = Clock::now() - interval;
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        const bool due = used > 0 && Clock::now() >= lastWrite + interval;
        if (stop || flush || due) {
            // Read before WriteFront releases the mutex: a stop that arrives during the write must
            // bring one more round, or lines added meanwhile would be lost.
            const bool last = stop;
            const bool wrote = used > 0;
            WriteFront(lock);
            // An empty flush leaves the time alone and so does not delay the next regular write.
            if (wrote) lastWrite = Clock::now();
            if (last) return;
            // Checks again without waiting, as a flush or stop signalled during the write has no
            // waiter left to wake.
            continue;
        }
        // The frame never wakes the worker (that would cost it a system call);
        // the worker looks again when the next write may be due.
        wake.wait_until(lock, std::max(lastWrite + interval, Clock::now() + interval / 4));
    }
}

// Clears the request before unlocking, so a flush asked for during the write stays set for the
// next round. The swap exchanges the buffers without copying, and no slot can be open then because
// Open holds the mutex. The lock is released for the file work, which also lets Report take it,
// and is held again on return.
void Recorder::State::WriteFront(std::unique_lock<std::mutex>& lock) {
    flush = false;
    std::swap(front, back);
    const std::size_t size = std::exchange(used, 0);
    lock.unlock();
    if (size > 0) {
        WriteBatch(back.data(), size);
        ++writes_;
        AtomicFile::NoteSaved();
    }
    lock.lock();
}

// Expects whole lines started by EventLine::Begin, since the date is read at a fixed place in
// each. Two lines of 100 bytes for one day and one for the next become the runs 0 to 200 and 200
// to 300, each with its own file.
void Recorder::State::WriteBatch(const char* data, std::size_t size) {
    std::size_t start = 0;
    while (start < size) {
        // One run of lines of the same day goes to that day's file in one write.
        const std::string_view date(data + start + DATE_OFFSET, DATE_LENGTH);
        std::size_t end = start;
        while (end < size && std::string_view(data + end + DATE_OFFSET, DATE_LENGTH) == date) {
            const void* nl = std::memchr(data + end, '\n', size - end);
            end = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - data) + 1 : size;
        }
        const long day = DayNumber(date);
        // Prunes when the day changes or the run would pass the limit. A day already marked full
        // is skipped, so the folder is not listed again for every batch.
        if (day != prunedDay || (folderBytes + (end - start) > MAX_FOLDER_BYTES && day != fullDay)) {
            prunedDay = day;
            folderBytes = Prune(folder, day);
            // Still too much after pruning means that files Prune may not delete fill the folder,
            // so this day's events are dropped from here on.
            if (folderBytes + (end - start) > MAX_FOLDER_BYTES) {
                fullDay = day;
                Report("the analytics folder " + folder.string() + " holds " + std::to_string(MAX_FOLDER_BYTES >> 20) +
                       " MiB already; today's events are dropped");
            }
        }
        if (day == fullDay) {
            // Each event ends in one newline, so counting them counts the lost events.
            dropped_ += static_cast<long>(std::count(data + start, data + end, '\n'));
        } else {
            folderBytes += end - start;
            const fs::path file = folder / FileName(date);
            // Append mode adds to what earlier batches or sessions wrote that day; the file is
            // open only for this run.
            const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
            if (fd < 0 || !WriteWhole(fd, data + start, end - start))
                Report("cannot write " + file.string() + ": " + std::strerror(errno));
            if (fd >= 0) ::close(fd);
        }
        start = end;
    }
}

}  // namespace wl::analytics
