#pragma once
// The server's way into PostgreSQL: a small pool of libpq connections and one
// transaction per request. Every statement is prepared once per connection
// and every value is bound, never written into the SQL text.
#include <libpq-fe.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace wl::server {

// The database cannot be reached (down, restarting, no free connection):
// the request answers 503 and the next one tries again.
class DatabaseUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A statement the database refused (a bug or a constraint we did not expect).
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(const std::string& message, std::string sqlState)
        : std::runtime_error(message), state(std::move(sqlState)) {}
    std::string state;
};

// One answer's rows, owned.
class Rows {
public:
    explicit Rows(PGresult* result) : result_(result, PQclear) {}
    int Count() const { return PQntuples(result_.get()); }
    bool Null(int row, int column) const { return PQgetisnull(result_.get(), row, column) != 0; }
    std::string Text(int row, int column) const { return PQgetvalue(result_.get(), row, column); }
    long long Int(int row, int column) const { return std::stoll(Text(row, column)); }
    double Real(int row, int column) const { return std::stod(Text(row, column)); }
    bool Bool(int row, int column) const { return Text(row, column) == "t"; }
    // A bytea column (PostgreSQL sends it as hex text).
    std::string Bytes(int row, int column) const;
    long long Affected() const { return std::atoll(PQcmdTuples(result_.get())); }

private:
    std::shared_ptr<PGresult> result_;
};

// A bound value: text, or bytes sent in binary (bytea), or SQL NULL.
struct Param {
    Param(std::string text) : value(std::move(text)) {}
    Param(const char* text) : value(std::string(text)) {}
    Param(long long number) : value(std::to_string(number)) {}
    Param(int number) : value(std::to_string(number)) {}
    Param(double number);
    Param(bool flag) : value(std::string(flag ? "true" : "false")) {}
    static Param Binary(std::string bytes) {
        Param p{std::move(bytes)};
        p.binary = true;
        return p;
    }
    static Param Null() {
        Param p{std::string()};
        p.value.reset();
        return p;
    }
    std::optional<std::string> value;
    bool binary = false;
};

class Connection;

// BEGIN on creation, ROLLBACK unless Commit() was called.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Runs a statement by the name it was prepared under (see Statements).
    Rows Run(const std::string& statement, const std::vector<Param>& params = {});
    // Runs SQL without parameters (schema changes).
    void Exec(const std::string& sql);
    void Commit();

private:
    Connection& connection_;
    bool done_ = false;
};

// The prepared statements every connection knows: name and SQL.
struct Statement {
    const char* name;
    const char* sql;
};

class Connection {
public:
    Connection(const std::string& conninfo, const std::vector<Statement>& statements);
    ~Connection();
    bool Healthy() const;
    PGconn* Raw() { return conn_; }
    // Raises DatabaseUnavailable when the connection broke, DatabaseError otherwise.
    [[noreturn]] void Fail(PGresult* result);
    void PrepareAll();

private:
    PGconn* conn_ = nullptr;
    const std::vector<Statement>& statements_;
};

// A fixed number of connections, each opened on first need and opened again
// after it broke (the database restarted), so the server recovers by itself.
class Pool {
public:
    Pool(std::string conninfo, std::size_t size, std::vector<Statement> statements);

    class Lease {
    public:
        Lease(Pool& pool, std::unique_ptr<Connection> connection) : pool_(pool), connection_(std::move(connection)) {}
        ~Lease();
        Lease(Lease&& other) noexcept : pool_(other.pool_), connection_(std::move(other.connection_)) {}
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Connection& operator*() { return *connection_; }

    private:
        Pool& pool_;
        std::unique_ptr<Connection> connection_;
    };

    // Waits up to `wait` for a free connection; DatabaseUnavailable after that
    // or when the database cannot be reached.
    Lease Acquire(std::chrono::milliseconds wait = std::chrono::milliseconds(2000));

    std::size_t Size() const { return size_; }
    std::size_t InUse() const;

private:
    void Release(std::unique_ptr<Connection> connection);

    std::string conninfo_;
    std::size_t size_;
    std::vector<Statement> statements_;
    mutable std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<Connection>> idle_;
    std::size_t leased_ = 0;
};

}  // namespace wl::server
