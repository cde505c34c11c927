#pragma once
// A private PostgreSQL cluster for one test binary: initdb into a fresh
// folder, a Unix socket there and no TCP port, run as a system user of its
// own when the tests run as root (PostgreSQL refuses root). Each test takes
// a fresh database copied from one that is migrated once.
#include <string>

namespace wl::test {

class PostgresCluster {
public:
    // The binary's cluster, started on first use and stopped at exit.
    static PostgresCluster& Shared();

    // libpq connection text for `database`.
    std::string Conninfo(const std::string& database) const;
    // A new empty database; `migrated` copies the migrated template instead.
    std::string NewDatabase(bool migrated);
    // Runs SQL on `database` and returns the first column of the first row ("" when none).
    std::string Query(const std::string& database, const std::string& sql) const;

    void Stop();
    void Start();

    ~PostgresCluster();

private:
    PostgresCluster();
    std::string folder_;
    int databases_ = 0;
};

}  // namespace wl::test
