#pragma once
// The leaderboards' database (SQLite, WAL): every report kept (its board by
// number), each player's best per board, the sources reports came from (a
// device and a player) with the last sequence number taken from each, and
// how far each device file of the cloud folder has been merged. Every statement is
// prepared once with its values bound, names included. Not thread-safe: the
// kit uses it from its worker thread only.
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <utility>
#include <optional>
#include <string>
#include <vector>

#include "kit/gameservices/Providers.h"

namespace wl::gameservices {

class LeaderboardStore {
public:
    // One report as stored and as written to a device file.
    struct Record {
        std::string device;
        std::string player;
        std::string board;
        std::int64_t value = 0;
        std::int64_t seq = 0;   // counted per (device, player), from 1 to MAX_SEQ
        std::int64_t timeMs = 0;  // calendar time of the report
    };

    // A report a millisecond for thirty thousand years: a larger sequence
    // number is no device's count but a forged or damaged line, and is never
    // taken (the next number must stay a number).
    static constexpr std::int64_t MAX_SEQ = 1'000'000'000'000'000;

    LeaderboardStore() = default;
    ~LeaderboardStore();
    LeaderboardStore(const LeaderboardStore&) = delete;
    LeaderboardStore& operator=(const LeaderboardStore&) = delete;

    // Opens or creates the database, and its folder if need be. A file that is no database (or whose
    // tables cannot be made) is moved aside and a new one started; `notice`
    // then says so. False, with the reason in `error`, when no database can be opened.
    bool Open(const std::filesystem::path& file, std::string* error, std::string* notice = nullptr);
    bool isOpen() const { return db_ != nullptr; }
    void Close();

    // True once a statement found the database damaged (a page that is no
    // page: a disk or sync fault past the first page, which opening does not
    // read). Every later change would fail the same way.
    bool damaged() const { return !damage_.empty(); }
    // Keeps the damaged file aside and starts a new database in its place;
    // `notice` says where the old one went.
    bool StartAgain(std::string* error, std::string* notice);

    // Stores a report of this device in one transaction and returns it with
    // its sequence number; nullopt (reason in `error`) when it could not be stored.
    std::optional<Record> Report(const std::string& device, const std::string& player, const std::string& board,
                                 std::int64_t value, std::int64_t timeMs, std::string* error = nullptr);

    // Reports read from a device file, compactly: most lines of a file share
    // their source and board, so those are kept once and numbered.
    struct Batch {
        struct Row {
            std::uint32_t source;  // index into sources
            std::uint32_t board;   // index into boards
            std::int64_t value;
            std::int64_t seq;
            std::int64_t timeMs;
        };
        std::vector<std::pair<std::string, std::string>> sources;  // (device, player)
        std::vector<std::string> boards;
        std::vector<Row> rows;
        void Add(const Record& r);
    };

    // Adds a device file's reports in one transaction: those whose sequence
    // number is past the last one stored for their source; returns how many
    // were new, or -1 on failure. With a `fileKey`, the same transaction
    // records that the file was read up to `fileOffset`.
    int Merge(const Batch& batch, std::string* error = nullptr, const std::string& fileKey = {},
              std::int64_t fileOffset = 0);
    int Merge(const std::vector<Record>& records, std::string* error = nullptr);

    // The top `top` players of `board` by best, ties by name, and `player`'s line.
    BoardView Read(const std::string& board, int top, const std::string& player);

    // How far the file `key` was merged (bytes).
    std::int64_t MergedOffset(const std::string& key);

    std::int64_t reportCount();

private:
    bool Exec(const char* sql, std::string* error);
    sqlite3_stmt* Prepare(sqlite3_stmt*& slot, const char* sql);
    bool CreateSchema(std::string* error);
    bool Insert(std::int64_t sourceId, std::int64_t seq, std::int64_t board, std::int64_t value,
                std::int64_t timeMs);
    // The board's row id (reports keep a number, not the name), making the row if new; -1 on failure.
    std::int64_t BoardId(const std::string& name);
    // The source's row id and last sequence number, making the row if new.
    bool Source(const std::string& device, const std::string& player, std::int64_t& id, std::int64_t& lastSeq);
    // Sets a board's best for a player (when higher) and keeps the ranks current.
    bool RaiseBest(const std::string& board, const std::string& player, std::int64_t value,
                   std::vector<std::pair<std::int64_t, std::int64_t>>& changes);
    void ApplyRankChanges(const std::string& board, const std::vector<std::pair<std::int64_t, std::int64_t>>& changes);
    std::vector<std::int64_t>& Ranks(const std::string& board);
    std::string Problem() const;
    // The last statement's failure, noting whether it was damage.
    std::string Failure();
    // Moves a damaged file aside; its notice, or empty when it could not be moved.
    std::string MoveAside(const std::filesystem::path& file, const std::string& why);
    bool WriteOffset(const std::string& key, std::int64_t offset);

    sqlite3* db_ = nullptr;
    std::filesystem::path file_;
    std::string damage_;  // what found the damage
    // Every player's best of each board loaded so far, ascending: a rank is
    // a binary search rather than a count over the board.
    std::map<std::string, std::vector<std::int64_t>> ranks_;
    std::map<std::string, std::int64_t> boardIds_;
    sqlite3_stmt* lastSeq_ = nullptr;
    sqlite3_stmt* insertSource_ = nullptr;
    sqlite3_stmt* setSeq_ = nullptr;
    sqlite3_stmt* insertReport_ = nullptr;
    sqlite3_stmt* insertMany_ = nullptr;
    sqlite3_stmt* allBests_ = nullptr;
    sqlite3_stmt* insertBoard_ = nullptr;
    sqlite3_stmt* boardId_ = nullptr;
    sqlite3_stmt* upsertBest_ = nullptr;
    sqlite3_stmt* top_ = nullptr;
    sqlite3_stmt* ownBest_ = nullptr;
    sqlite3_stmt* getOffset_ = nullptr;
    sqlite3_stmt* setOffset_ = nullptr;
    sqlite3_stmt* count_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
};

}  // namespace wl::gameservices
