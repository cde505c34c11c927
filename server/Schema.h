#pragma once
// The database's schema, as numbered migrations applied in order. `migrate`
// applies the missing ones in one transaction; the server refuses to start
// on a schema that is not exactly the newest it knows.
#include <string>

namespace wl::server {

class Schema {
public:
    // The newest migration's number.
    static int Latest();
    // Applies every missing migration; returns the schema version afterwards.
    // Throws std::runtime_error when the database is newer than this server.
    static int Migrate(const std::string& conninfo);
    // Empty when the database has the newest schema, else why the server cannot start.
    static std::string Problem(const std::string& conninfo);
};

}  // namespace wl::server
