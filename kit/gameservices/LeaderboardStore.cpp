/*
 * Keeps score reports in SQLite and derives each player's best and rank from them. A report comes
 * in singly through Report or in bulk through Merge. Both open one immediate transaction, find or
 * make the source and board rows, insert the reports, raise the source's last sequence number and
 * lift the bests. The rank lists and board ids held in memory mirror the database, so ranks change
 * only after a commit and board ids are dropped on a rollback. Open has to succeed before data can
 * be stored or read, and Close drops the prepared statements together with the caches tied to that
 * connection.
 */
#include "kit/gameservices/LeaderboardStore.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <system_error>
#include <utility>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/DiskCalls.h"

namespace wl::gameservices {
namespace {

// Runs at every open, so each statement tolerates what already exists. Nothing here makes (source,
// seq) unique in reports: repeats are kept out by comparing with sources.last_seq before
// inserting. A best belongs to a board and a player, not to a device, so one player on two devices
// shares one row. The bests_rank index has the order Read asks for, so the top of a board comes
// out without a sort.
constexpr const char* SCHEMA = R"(
CREATE TABLE IF NOT EXISTS sources(
  id INTEGER PRIMARY KEY,
  device TEXT NOT NULL,
  player TEXT NOT NULL,
  last_seq INTEGER NOT NULL DEFAULT 0,
  UNIQUE(device, player));
CREATE TABLE IF NOT EXISTS boards(
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL UNIQUE);
CREATE TABLE IF NOT EXISTS reports(
  id INTEGER PRIMARY KEY,
  source INTEGER NOT NULL,
  seq INTEGER NOT NULL,
  board INTEGER NOT NULL,
  value INTEGER NOT NULL,
  time INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS bests(
  board TEXT NOT NULL,
  player TEXT NOT NULL,
  best INTEGER NOT NULL,
  PRIMARY KEY(board, player)) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS bests_rank ON bests(board, best DESC, player);
CREATE TABLE IF NOT EXISTS merged_files(
  path TEXT PRIMARY KEY,
  offset INTEGER NOT NULL) WITHOUT ROWID;
)";

// Earlier versions took any sequence number from a device file: a forged
// one near 2^63 left a source's count where the next number wraps. Such a
// count goes back to the last true report of its source.
constexpr const char* REPAIR_SEQUENCES = R"(
UPDATE sources SET last_seq=(SELECT coalesce(max(seq), 0) FROM reports
                             WHERE reports.source=sources.id AND seq BETWEEN 1 AND 1000000000000000)
WHERE last_seq NOT BETWEEN 0 AND 1000000000000000;
)";
static_assert(LeaderboardStore::MAX_SEQ == 1'000'000'000'000'000, "the repair above names the same bound");

// Parameter numbers start at 1. SQLITE_TRANSIENT makes SQLite take its own copy, so the string may
// change or go away before the statement is stepped.
void Bind(sqlite3_stmt* s, int i, const std::string& text) {
    sqlite3_bind_text(s, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}


std::string Column(sqlite3_stmt* s, int i) {
    // The text is asked for before its byte count, so that the count is of the UTF-8 form. A NULL
    // column gives a null pointer, returned as an empty string.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s, i))) : std::string();
}

// Runs a statement that returns no rows (or whose rows are not wanted) and resets it.
bool Step(sqlite3_stmt* s) {
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    }
    // The result is kept in rc first, as the reset ends the run and lets the statement be used
    // again. Bound values survive a reset, so callers bind every parameter anew.
    sqlite3_reset(s);
    return rc == SQLITE_DONE;
}

}  // namespace

LeaderboardStore::~LeaderboardStore() { Close(); }

// May be called repeatedly or with nothing open: finalizing a null statement does nothing. file_
// is left as it was. A new statement member must join this list, or it would outlive its
// connection.
void LeaderboardStore::Close() {
    for (sqlite3_stmt** s : {&lastSeq_, &insertSource_, &setSeq_, &insertReport_, &insertMany_, &allBests_, &insertBoard_, &boardId_, &upsertBest_, &top_, &ownBest_,
                             &getOffset_, &setOffset_, &count_, &begin_, &commit_, &rollback_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    // The statements go first because sqlite3_close refuses to close a connection that still has
    // some.
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    damage_.clear();
    ranks_.clear();
    // Row ids and ranks hold for one database only; kept over a reopen, they could point at other
    // rows of a new file.
    boardIds_.clear();
}

std::string LeaderboardStore::Problem() const { return db_ ? sqlite3_errmsg(db_) : "no database"; }

// Reads the connection's latest error, so it must be called before any other statement runs, a
// rollback included. Once set, damage_ stays until Close, even if later statements fail for
// another reason.
std::string LeaderboardStore::Failure() {
    if (!db_) return "no database";
    const int code = sqlite3_errcode(db_);
    const std::string why = sqlite3_errmsg(db_);
    if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB) damage_ = why;
    return why;
}

std::string LeaderboardStore::MoveAside(const std::filesystem::path& file, const std::string& why) {
    std::error_code ec;
    const std::filesystem::path aside = AtomicFile::MoveAside(file, ec);
    // The new database opens under the same name, and SQLite would take a log left beside it for
    // its own.
    for (const char* suffix : {"-wal", "-shm"}) std::filesystem::remove(file.string() + suffix, ec);
    if (aside.empty()) return {};
    return "the leaderboards' database " + file.string() + " was damaged (" + why + "); it is kept as " +
           aside.string() + " and a new one started";
}

bool LeaderboardStore::StartAgain(std::string* error, std::string* notice) {
    // Both values are copied because Close clears damage_, and the path handed to Open should not
    // be the member that Open assigns.
    const std::filesystem::path file = file_;
    const std::string why = damage_;
    // The connection is closed before the file is renamed under it.
    Close();
    const std::string moved = MoveAside(file, why);
    if (moved.empty()) {
        if (error) *error = "could not move the damaged " + file.string() + " aside";
        return false;
    }
    if (notice) *notice = moved;
    // Open gets no notice pointer, so the text set above stays as the caller's notice.
    return Open(file, error);
}

bool LeaderboardStore::Exec(const char* sql, std::string* error) {
    char* message = nullptr;
    // Runs all the statements in the text in order and stops at the first that fails. The message
    // is allocated by SQLite and has to be released with sqlite3_free, which accepts null.
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    if (error) *error = message ? message : Problem();
    sqlite3_free(message);
    return false;
}

// Compiles the text on the slot's first use and afterwards returns the stored statement without
// looking at sql. A slot shared by several methods, such as setSeq_ or ownBest_, must therefore be
// given the same text everywhere. After a failure the slot stays null, so the next call tries
// again. Callers make sure that db_ is open.
sqlite3_stmt* LeaderboardStore::Prepare(sqlite3_stmt*& slot, const char* sql) {
    if (!slot) sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &slot, nullptr);
    return slot;
}

// The journal mode is set before the tables are made, and the repair runs last because it needs
// both sources and reports to exist.
bool LeaderboardStore::CreateSchema(std::string* error) {
#ifdef __EMSCRIPTEN__
    // In the browser the data folder is in memory, and the page stores each
    // changed file whole in IndexedDB after the frame: a WAL log would be
    // stored again at every report, growing until it is folded back, and its
    // index needs the -shm file mapped as memory shared between connections,
    // which emscripten only imitates with a copy. A rollback journal lives
    // inside one transaction, which never spans a frame, so only the database
    // itself is ever stored.
    return Exec("PRAGMA journal_mode=DELETE; PRAGMA synchronous=NORMAL; PRAGMA cache_size=-16000;", error) &&
           Exec(SCHEMA, error) && Exec(REPAIR_SEQUENCES, error);
#else
    // WAL: a report is one small append to the log, and readers never wait on
    // it. A merge at start adds thousands of rows at once: the log is copied
    // back into the database less often than SQLite's default, and kept small after.
    return Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA cache_size=-16000; PRAGMA wal_autocheckpoint=8000; PRAGMA journal_size_limit=8388608;", error) && Exec(SCHEMA, error) &&
           Exec(REPAIR_SEQUENCES, error);
#endif
}

bool LeaderboardStore::Open(const std::filesystem::path& file, std::string* error, std::string* notice) {
    Close();
    std::error_code ec;
    // A new data folder has no database yet, nor perhaps the folder itself.
    if (!DiskCalls::MakeFolders(file.parent_path(), ec) && ec) {
        if (error) *error = "could not make " + file.parent_path().string() + ": " + ec.message();
        return false;
    }
    // A second pass happens only after a damaged file was moved aside; it then creates a fresh
    // database under the same name. If that one fails too, the error is returned.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) == SQLITE_OK) {
            // Waits up to two seconds for another connection's lock before a statement gives up as
            // busy.
            sqlite3_busy_timeout(db_, 2000);
            std::string why;
            // SQLite opens a file without reading it, so a file that is no database shows up here,
            // at the first statements, and not at the open above.
            if (CreateSchema(&why)) {
                file_ = file;
                return true;
            }
            // Taken before Close, which ends the connection holding the code.
            const int code = sqlite3_errcode(db_);
            Close();
            // Only a damaged file is put aside: a busy or unreadable one is kept as it is.
            if (attempt == 0 && (code == SQLITE_NOTADB || code == SQLITE_CORRUPT)) {
                const std::string moved = MoveAside(file, why);
                if (!moved.empty()) {
                    if (notice) *notice = moved;
                    continue;
                }
            }
            if (error) *error = "could not open " + file.string() + ": " + why;
            return false;
        }
        // Even a failed open usually leaves a handle, which carries the message and still has to
        // be closed, in that order.
        if (error) *error = "could not open " + file.string() + ": " + Problem();
        Close();
        return false;
    }
    return false;
}

namespace {
// Stands as the old best of a player who had none on the board, telling ApplyRankChanges that
// there is no earlier value to take out.
constexpr std::int64_t NO_BEST = INT64_MIN;
// Rows per multi-row insert while merging: far fewer statements to step.
constexpr int ROWS_PER_INSERT = 64;

// Builds one INSERT with 64 groups of five parameters. SQLite numbers them from left to right, 1
// to 320, which is the order Merge binds them in.
std::string ManyRows() {
    std::string sql = "INSERT INTO reports(source, seq, board, value, time) VALUES ";
    for (int i = 0; i < ROWS_PER_INSERT; ++i) sql += i ? ",(?,?,?,?,?)" : "(?,?,?,?,?)";
    return sql;
}
}  // namespace

// Turns a record into a row that names its source and board by position in this batch's lists.
// These positions are not database ids; Merge translates them.
void LeaderboardStore::Batch::Add(const Record& r) {
    std::uint32_t source = 0, board = 0;
    // A file's lines nearly always repeat the source and board of the line before.
    while (source < sources.size() && (sources[source].first != r.device || sources[source].second != r.player))
        ++source;
    // A search without a match stops at the list's size, which is just the index the appended
    // entry gets.
    if (source == sources.size()) sources.emplace_back(r.device, r.player);
    while (board < boards.size() && boards[board] != r.board) ++board;
    if (board == boards.size()) boards.push_back(r.board);
    rows.push_back({source, board, r.value, r.seq, r.timeMs});
}

// Has to run inside the caller's transaction: the id is cached at once, so a caller that rolls
// back must clear boardIds_, or later reports would name a board row that is gone.
std::int64_t LeaderboardStore::BoardId(const std::string& name) {
    if (auto it = boardIds_.find(name); it != boardIds_.end()) return it->second;
    // The insert does nothing for a known name and then yields no id, hence the separate select
    // that serves both cases.
    sqlite3_stmt* add = Prepare(insertBoard_, "INSERT INTO boards(name) VALUES(?1) ON CONFLICT(name) DO NOTHING");
    sqlite3_stmt* get = Prepare(boardId_, "SELECT id FROM boards WHERE name=?1");
    if (!add || !get) return -1;
    Bind(add, 1, name);
    if (!Step(add)) return -1;
    Bind(get, 1, name);
    const std::int64_t id = sqlite3_step(get) == SQLITE_ROW ? sqlite3_column_int64(get, 0) : -1;
    sqlite3_reset(get);
    if (id >= 0) boardIds_[name] = id;
    return id;
}

// Stores the row as given. The caller has checked that seq is past the source's last one and
// raises last_seq in the same transaction.
bool LeaderboardStore::Insert(std::int64_t sourceId, std::int64_t seq, std::int64_t board, std::int64_t value,
                              std::int64_t timeMs) {
    sqlite3_stmt* ins =
        Prepare(insertReport_, "INSERT INTO reports(source, seq, board, value, time) VALUES(?1, ?2, ?3, ?4, ?5)");
    if (!ins) return false;
    sqlite3_bind_int64(ins, 1, sourceId);
    sqlite3_bind_int64(ins, 2, seq);
    sqlite3_bind_int64(ins, 3, board);
    sqlite3_bind_int64(ins, 4, value);
    sqlite3_bind_int64(ins, 5, timeMs);
    return Step(ins);
}

// A new source starts with last_seq 0 from the schema's default, so its first report gets number
// 1. id and lastSeq are left untouched when false is returned.
bool LeaderboardStore::Source(const std::string& device, const std::string& player, std::int64_t& id,
                              std::int64_t& lastSeq) {
    sqlite3_stmt* add = Prepare(insertSource_, "INSERT INTO sources(device, player) VALUES(?1, ?2) "
                                               "ON CONFLICT(device, player) DO NOTHING");
    sqlite3_stmt* get = Prepare(lastSeq_, "SELECT id, last_seq FROM sources WHERE device=?1 AND player=?2");
    if (!add || !get) return false;
    Bind(add, 1, device);
    Bind(add, 2, player);
    if (!Step(add)) return false;
    Bind(get, 1, device);
    Bind(get, 2, player);
    const bool found = sqlite3_step(get) == SQLITE_ROW;
    if (found) {
        id = sqlite3_column_int64(get, 0);
        lastSeq = sqlite3_column_int64(get, 1);
    }
    sqlite3_reset(get);
    return found;
}

// Leaves the rank lists alone and only appends (old, new) to changes, for the caller to apply
// after its commit. With a best of 50, a value of 40 or 50 changes nothing and still returns true,
// while 70 is written and appends (50, 70). A first best of 30 appends (NO_BEST, 30).
bool LeaderboardStore::RaiseBest(const std::string& board, const std::string& player, std::int64_t value,
                                 std::vector<std::pair<std::int64_t, std::int64_t>>& changes) {
    sqlite3_stmt* own = Prepare(ownBest_, "SELECT best FROM bests WHERE board=?1 AND player=?2");
    sqlite3_stmt* set = Prepare(upsertBest_, "INSERT INTO bests(board, player, best) VALUES(?1, ?2, ?3) "
                                             "ON CONFLICT(board, player) DO UPDATE SET best=excluded.best");
    if (!own || !set) return false;
    Bind(own, 1, board);
    Bind(own, 2, player);
    const std::int64_t old = sqlite3_step(own) == SQLITE_ROW ? sqlite3_column_int64(own, 0) : NO_BEST;
    sqlite3_reset(own);
    if (old != NO_BEST && old >= value) return true;
    Bind(set, 1, board);
    Bind(set, 2, player);
    sqlite3_bind_int64(set, 3, value);
    if (!Step(set)) return false;
    changes.emplace_back(old, value);
    return true;
}

// Loads a board's bests on first use and keeps them until Close. The reference stays valid while
// other boards are added, since a std::map does not move its entries.
std::vector<std::int64_t>& LeaderboardStore::Ranks(const std::string& board) {
    auto it = ranks_.find(board);
    if (it != ranks_.end()) return it->second;
    std::vector<std::int64_t>& bests = ranks_[board];
    if (sqlite3_stmt* all = Prepare(allBests_, "SELECT best FROM bests WHERE board=?1")) {
        Bind(all, 1, board);
        int rc;
        while ((rc = sqlite3_step(all)) == SQLITE_ROW) bests.push_back(sqlite3_column_int64(all, 0));
        // Called for its side effect of noting damage; the text is not used.
        if (rc != SQLITE_DONE) Failure();
        sqlite3_reset(all);
    }
    // The query has no order of its own, and the binary searches in Read and ApplyRankChanges need
    // an ascending list.
    std::sort(bests.begin(), bests.end());
    return bests;
}

// Call only after the commit, with the changes in the order they were made. Each player has one
// element in the list, equal values included, so exactly one copy of the old best is taken out.
// For 10, 20, 20, 30 and the change (20, 25), one 20 goes and 25 is put before 30, giving 10, 20,
// 25, 30.
void LeaderboardStore::ApplyRankChanges(const std::string& board,
                                        const std::vector<std::pair<std::int64_t, std::int64_t>>& changes) {
    auto it = ranks_.find(board);
    if (it == ranks_.end()) return;  // loaded from the database when first asked for
    std::vector<std::int64_t>& bests = it->second;
    for (const auto& [old, now] : changes) {
        if (old != NO_BEST) {
            const auto at = std::lower_bound(bests.begin(), bests.end(), old);
            if (at != bests.end() && *at == old) bests.erase(at);
        }
        bests.insert(std::upper_bound(bests.begin(), bests.end(), now), now);
    }
}

std::optional<LeaderboardStore::Record> LeaderboardStore::Report(const std::string& device, const std::string& player,
                                                                 const std::string& board, std::int64_t value,
                                                                 std::int64_t timeMs, std::string* error) {
    if (!db_) {
        if (error) *error = "no database";
        return std::nullopt;
    }
    // IMMEDIATE takes the write lock at the start, so no other connection can change last_seq
    // between reading it and storing the next number.
    sqlite3_stmt* begin = Prepare(begin_, "BEGIN IMMEDIATE");
    sqlite3_stmt* commit = Prepare(commit_, "COMMIT");
    sqlite3_stmt* rollback = Prepare(rollback_, "ROLLBACK");
    sqlite3_stmt* setSeq = Prepare(setSeq_, "UPDATE sources SET last_seq=?2 WHERE id=?1 AND last_seq<?2");
    // The begin is stepped last in this test, so a statement that could not be prepared leaves no
    // transaction open.
    if (!begin || !commit || !rollback || !setSeq || !Step(begin)) {
        if (error) *error = Failure();
        return std::nullopt;
    }
    auto fail = [&]() -> std::optional<Record> {
        // The reason is read before the rollback, whose own result would replace it.
        const std::string why = Failure();
        if (error) *error = why;
        Step(rollback);
        boardIds_.clear();  // a board made in the undone transaction is gone again
        return std::nullopt;
    };
    std::int64_t id = 0, last = 0;
    if (!Source(device, player, id, last)) return fail();

    const std::int64_t boardId = BoardId(board);
    if (boardId < 0) return fail();
    // A report of this device takes the next number of its source.
    Record r{device, player, board, value, last + 1, timeMs};
    std::vector<std::pair<std::int64_t, std::int64_t>> changes;
    if (!Insert(id, r.seq, boardId, value, timeMs)) return fail();
    sqlite3_bind_int64(setSeq, 1, id);
    sqlite3_bind_int64(setSeq, 2, r.seq);
    // The best and the new last_seq are committed with the report, so a stored report is never
    // without them. The rank lists follow only once the commit has succeeded.
    if (!Step(setSeq) || !RaiseBest(board, player, value, changes) || !Step(commit)) return fail();
    ApplyRankChanges(board, changes);
    return r;
}

// Packs the records and merges them without a file key, so no read offset is recorded.
int LeaderboardStore::Merge(const std::vector<Record>& records, std::string* error) {
    Batch batch;
    for (const Record& r : records) batch.Add(r);
    return Merge(batch, error);
}

int LeaderboardStore::Merge(const Batch& batch, std::string* error, const std::string& fileKey,
                            std::int64_t fileOffset) {
    if (!db_) {
        if (error) *error = "no database";
        return -1;
    }
    // An empty batch with a file key still goes on, because the file's offset has to be recorded
    // even when it brought no reports.
    if (batch.rows.empty() && fileKey.empty()) return 0;
    sqlite3_stmt* begin = Prepare(begin_, "BEGIN IMMEDIATE");
    sqlite3_stmt* commit = Prepare(commit_, "COMMIT");
    sqlite3_stmt* rollback = Prepare(rollback_, "ROLLBACK");
    sqlite3_stmt* setSeq = Prepare(setSeq_, "UPDATE sources SET last_seq=?2 WHERE id=?1 AND last_seq<?2");
    static const std::string manyRows = ManyRows();
    sqlite3_stmt* many = Prepare(insertMany_, manyRows.c_str());
    if (!begin || !commit || !rollback || !setSeq || !many || !Step(begin)) {
        if (error) *error = Failure();
        return -1;
    }
    auto fail = [&] {
        const std::string why = Failure();
        if (error) *error = why;
        Step(rollback);
        boardIds_.clear();
        return -1;
    };
    // Runs parallel to batch.boards, so a row's board index finds the database id directly;
    // sources below does the same for batch.sources.
    std::vector<std::int64_t> boardIds;
    for (const std::string& name : batch.boards) {
        boardIds.push_back(BoardId(name));
        if (boardIds.back() < 0) return fail();
    }
    struct SourceState {
        std::int64_t id = 0;
        // lastSeq stays as read from the database, while newLastSeq follows the rows accepted;
        // comparing them at the end shows which sources need an update.
        std::int64_t lastSeq = 0;
        std::int64_t newLastSeq = 0;
    };
    std::vector<SourceState> sources(batch.sources.size());
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (!Source(batch.sources[i].first, batch.sources[i].second, sources[i].id, sources[i].lastSeq))
            return fail();
        sources[i].newLastSeq = sources[i].lastSeq;
    }
    // Each player's best of the batch per board, raised once at the end.
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::int64_t> bests;
    int added = 0, pending = 0;
    auto insertOne = [&](const LeaderboardStore::Batch::Row& row) {
        return Insert(sources[row.source].id, row.seq, boardIds[row.board], row.value, row.timeMs);
    };
    std::vector<const Batch::Row*> queued;
    queued.reserve(ROWS_PER_INSERT);
    for (const Batch::Row& row : batch.rows) {
        SourceState& source = sources[row.source];
        // Each source numbers its reports upwards: what is not past the last
        // one stored is already here (a file merged before, or a copy of it).
        if (row.seq <= source.newLastSeq || row.seq > MAX_SEQ) continue;
        // Raised at once, so repeats within the batch are refused like those already stored. With
        // 5 stored, the rows 4, 6, 6, 8, 7 add 6 and 8: gaps are allowed, but a lower number
        // coming after a higher one is skipped.
        source.newLastSeq = row.seq;
        // Keyed by source rather than player, so one player reporting from two devices has two
        // entries for a board.
        auto [b, fresh] = bests.try_emplace({row.board, row.source}, row.value);
        if (!fresh && row.value > b->second) b->second = row.value;
        ++added;
        // Points into batch.rows, which is const here and so cannot move while rows are queued.
        queued.push_back(&row);
        // Rows wait until 64 are queued and then go in with one statement. Of 150 new rows, 128 go
        // in with two such statements and the last 22 one by one after the loop.
        if (++pending < ROWS_PER_INSERT) continue;
        // The count runs on over all the rows: the first takes parameters 1 to 5, the second 6 to
        // 10, the last 316 to 320.
        int at = 1;
        for (const Batch::Row* q : queued) {
            sqlite3_bind_int64(many, at++, sources[q->source].id);
            sqlite3_bind_int64(many, at++, q->seq);
            sqlite3_bind_int64(many, at++, boardIds[q->board]);
            sqlite3_bind_int64(many, at++, q->value);
            sqlite3_bind_int64(many, at++, q->timeMs);
        }
        if (!Step(many)) return fail();
        queued.clear();
        pending = 0;
    }
    // The large statement needs all its 64 rows, so the remainder uses the single-row insert.
    for (const Batch::Row* q : queued)
        if (!insertOne(*q)) return fail();
    for (const SourceState& s : sources) {
        if (s.newLastSeq == s.lastSeq) continue;
        sqlite3_bind_int64(setSeq, 1, s.id);
        sqlite3_bind_int64(setSeq, 2, s.newLastSeq);
        if (!Step(setSeq)) return fail();
    }
    std::map<std::string, std::vector<std::pair<std::int64_t, std::int64_t>>> changes;
    // RaiseBest sees what this transaction has already written. If a player with best 40 has 50
    // from one device and 70 from another, the changes are (40, 50) and (50, 70) in that order, or
    // just (40, 70) when the 70 comes first.
    for (const auto& [key, value] : bests) {
        const std::string& board = batch.boards[key.first];
        if (!RaiseBest(board, batch.sources[key.second].second, value, changes[board])) return fail();
    }
    // How far the file was read goes in with its reports, or neither does.
    if (!fileKey.empty() && !WriteOffset(fileKey, fileOffset)) return fail();
    if (!Step(commit)) return fail();
    for (const auto& [board, list] : changes) ApplyRankChanges(board, list);
    return added;
}

// Returns the top list with shared ranks and, for a non-empty player, that player's own line,
// whether or not it is in the list. A failure is told in view.error.
BoardView LeaderboardStore::Read(const std::string& board, int top, const std::string& player) {
    BoardView view;
    view.board = board;
    if (!db_) {
        view.error = "no database";
        return view;
    }
    sqlite3_stmt* list = Prepare(top_, "SELECT player, best FROM bests WHERE board=?1 ORDER BY best DESC, player LIMIT ?2");
    sqlite3_stmt* own = Prepare(ownBest_, "SELECT best FROM bests WHERE board=?1 AND player=?2");
    if (!list || !own) {
        view.error = Problem();
        return view;
    }
    Bind(list, 1, board);
    // SQLite reads a negative LIMIT as no limit, so a negative top lists the whole board.
    sqlite3_bind_int(list, 2, top);
    int position = 0;
    int rc;
    while ((rc = sqlite3_step(list)) == SQLITE_ROW) {
        // Counts rows, not distinct values, so ranks skip after a tie: bests of 90, 80, 80, 70 get
        // 1, 2, 2, 4.
        ++position;
        BoardEntry e;
        e.player = Column(list, 0);
        e.value = sqlite3_column_int64(list, 1);
        // Equal bests share the rank of the first of them.
        e.rank = (!view.top.empty() && view.top.back().value == e.value) ? view.top.back().rank : position;
        view.top.push_back(std::move(e));
    }
    // A step that fails is no end of the rows: the board is not known.
    if (rc != SQLITE_DONE) {
        view.error = Failure();
        // Rows read before the failure are dropped, so that a partial list is not taken for the
        // board.
        view.top.clear();
        sqlite3_reset(list);
        return view;
    }
    sqlite3_reset(list);
    if (player.empty()) return view;
    Bind(own, 1, board);
    Bind(own, 2, player);
    rc = sqlite3_step(own);
    // Only a failed step is an error. A player without a best on this board gives SQLITE_DONE, and
    // own stays unset.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        view.error = Failure();
        sqlite3_reset(own);
        return view;
    }
    if (rc == SQLITE_ROW) {
        BoardEntry e;
        e.player = player;
        e.value = sqlite3_column_int64(own, 0);
        const std::vector<std::int64_t>& bests = Ranks(board);
        // The rank is one more than the number of bests strictly above this one, which agrees with
        // the ranks in the top list. For 70, 80, 80, 90 and a best of 80, upper_bound stops at 90,
        // one value lies above, and the rank is 2.
        e.rank = static_cast<int>(bests.end() - std::upper_bound(bests.begin(), bests.end(), e.value)) + 1;
        view.own = e;
    }
    sqlite3_reset(own);
    return view;
}

// Gives 0 for a file not merged before, which means reading it from its start. Reports read a
// second time that way are refused by Merge's sequence check.
std::int64_t LeaderboardStore::MergedOffset(const std::string& key) {
    sqlite3_stmt* s = db_ ? Prepare(getOffset_, "SELECT offset FROM merged_files WHERE path=?1") : nullptr;
    if (!s) return 0;
    Bind(s, 1, key);
    const std::int64_t offset = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
    sqlite3_reset(s);
    return offset;
}

// Opens no transaction of its own; Merge calls it inside its transaction. The offset replaces the
// stored one even when it is smaller.
bool LeaderboardStore::WriteOffset(const std::string& key, std::int64_t offset) {
    sqlite3_stmt* s = db_ ? Prepare(setOffset_, "INSERT INTO merged_files(path, offset) VALUES(?1, ?2) "
                                                "ON CONFLICT(path) DO UPDATE SET offset=excluded.offset")
                          : nullptr;
    if (!s) return false;
    Bind(s, 1, key);
    sqlite3_bind_int64(s, 2, offset);
    return Step(s);
}

std::int64_t LeaderboardStore::reportCount() {
    // SQLite keeps no row count, so this walks the table and costs more as reports accumulate.
    // Without an open database the answer is 0, the same as for an empty table.
    sqlite3_stmt* s = db_ ? Prepare(count_, "SELECT count(*) FROM reports") : nullptr;
    if (!s) return 0;
    const std::int64_t n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
    sqlite3_reset(s);
    return n;
}

}  // namespace wl::gameservices
