/*
 * Leases PostgreSQL connections from a bounded pool and runs prepared statements on them inside a
 * transaction. A Transaction built on a leased connection sends BEGIN, Run returns rows, and
 * Commit must be called or the destructor rolls back. Failed statements go through
 * Connection::Fail, which sorts lost connections from refused statements. The pool's mutex guards
 * the idle list and the lease count shared by its callers.
 */
#include "server/Database.h"

#include <cstdio>

namespace wl::server {

// Seventeen significant digits are enough for a finite double to pass through text and come back
// as the same value.
Param::Param(double number) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", number);
    value = std::string(text);
}

std::string Rows::Bytes(int row, int column) const {
    const char* text = PQgetvalue(result_.get(), row, column);
    const std::size_t size = static_cast<std::size_t>(PQgetlength(result_.get(), row, column));
    // OR-ing with 0x20 folds letters to lower case, so 'A' and 'a' both give 10; the pair "4a"
    // becomes 4 << 4 | 10 = 74.
    auto nibble = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    std::string bytes;
    if (size < 2 || text[0] != '\\' || text[1] != 'x') return bytes;
    bytes.reserve((size - 2) / 2);
    for (std::size_t i = 2; i + 1 < size; i += 2)
        bytes.push_back(static_cast<char>(nibble(text[i]) << 4 | nibble(text[i + 1])));
    return bytes;
}

// ---- Connection -------------------------------------------------------------

Connection::Connection(const std::string& conninfo, const std::vector<Statement>& statements)
    : statements_(statements) {
    conn_ = PQconnectdb(conninfo.c_str());
    if (PQstatus(conn_) != CONNECTION_OK) {
        std::string why = PQerrorMessage(conn_);
        PQfinish(conn_);
        conn_ = nullptr;
        while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
        throw DatabaseUnavailable("cannot reach the database: " + why);
    }
    // Timestamps are written and read as UTC text.
    PGresult* r = PQexec(conn_, "SET TIME ZONE 'UTC'");
    if (PQresultStatus(r) != PGRES_COMMAND_OK) Fail(r);
    PQclear(r);
    PrepareAll();
}

Connection::~Connection() {
    if (conn_) PQfinish(conn_);
}

bool Connection::Healthy() const { return conn_ && PQstatus(conn_) == CONNECTION_OK; }

void Connection::PrepareAll() {
    for (const Statement& s : statements_) {
        PGresult* r = PQprepare(conn_, s.name, s.sql, 0, nullptr);
        if (PQresultStatus(r) != PGRES_COMMAND_OK) Fail(r);
        PQclear(r);
    }
}

void Connection::Fail(PGresult* result) {
    // These texts belong to the result, so they are copied before PQclear frees it. State 57P01
    // then raises DatabaseUnavailable, while 23505 on a healthy connection raises DatabaseError.
    std::string message = result ? PQresultErrorMessage(result) : PQerrorMessage(conn_);
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    std::string sqlState = state ? state : "";
    if (result) PQclear(result);
    // Class 08 is a broken connection, 57P0x the server shutting down.
    if (!Healthy() || sqlState.rfind("08", 0) == 0 || sqlState.rfind("57P", 0) == 0)
        throw DatabaseUnavailable("database connection lost");
    throw DatabaseError(message, sqlState);
}

// ---- Transaction ------------------------------------------------------------

Transaction::Transaction(Connection& connection) : connection_(connection) { Exec("BEGIN"); }

Transaction::~Transaction() {
    if (done_ || !connection_.Healthy()) return;
    // The outcome is dropped because a destructor must not throw. On a broken connection the
    // server discards the open transaction itself.
    PQclear(PQexec(connection_.Raw(), "ROLLBACK"));
}

Rows Transaction::Run(const std::string& statement, const std::vector<Param>& params) {
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    for (const Param& p : params) {
        // The pointers reach into params, which outlives the call; a null pointer is how libpq
        // takes SQL NULL. Lengths count only for binary values.
        values.push_back(p.value ? p.value->data() : nullptr);
        lengths.push_back(p.value ? static_cast<int>(p.value->size()) : 0);
        formats.push_back(p.binary ? 1 : 0);
    }
    PGresult* r = PQexecPrepared(connection_.Raw(), statement.c_str(), static_cast<int>(params.size()), values.data(),
                                 lengths.data(), formats.data(), 0);
    const ExecStatusType status = PQresultStatus(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) connection_.Fail(r);
    return Rows(r);
}

void Transaction::Exec(const std::string& sql) {
    PGresult* r = PQexec(connection_.Raw(), sql.c_str());
    if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK) connection_.Fail(r);
    PQclear(r);
}

void Transaction::Commit() {
    Exec("COMMIT");
    // Set only after COMMIT succeeded: when Exec throws, the destructor still tries a ROLLBACK if
    // the connection is healthy.
    done_ = true;
}

// ---- Pool -------------------------------------------------------------------

Pool::Pool(std::string conninfo, std::size_t size, std::vector<Statement> statements)
    : conninfo_(std::move(conninfo)), size_(size), statements_(std::move(statements)) {}

Pool::Lease::~Lease() {
    // A moved-from lease holds no connection, so a slot is given back once.
    if (connection_) pool_.Release(std::move(connection_));
}

Pool::Lease Pool::Acquire(std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex_);
    if (!freed_.wait_for(lock, wait, [&] { return leased_ < size_; }))
        throw DatabaseUnavailable("every database connection is busy");
    // Counting the slot before unlocking keeps leased_ within size_ while a connection is opened
    // without the lock, so a slow connect does not hold up other callers.
    ++leased_;
    std::unique_ptr<Connection> connection;
    while (!idle_.empty() && !connection) {
        connection = std::move(idle_.back());
        idle_.pop_back();
        if (!connection->Healthy()) connection.reset();
    }
    lock.unlock();
    if (!connection) {
        try {
            connection = std::make_unique<Connection>(conninfo_, statements_);
        } catch (...) {
            // No Lease exists yet to return the slot, so it is given back here and a waiter is
            // woken.
            lock.lock();
            --leased_;
            freed_.notify_one();
            throw;
        }
    }
    return Lease(*this, std::move(connection));
}

void Pool::Release(std::unique_ptr<Connection> connection) {
    std::lock_guard lock(mutex_);
    // The count falls even for a broken connection, or its slot would be lost for good.
    --leased_;
    // A broken connection is dropped; the next lease opens a new one.
    if (connection && connection->Healthy()) idle_.push_back(std::move(connection));
    freed_.notify_one();
}

std::size_t Pool::InUse() const {
    std::lock_guard lock(mutex_);
    return leased_;
}

}  // namespace wl::server
