#pragma once
// One SQLite connection of the shop and the statements prepared on it, kept for reuse:
// preparing costs more than most of the shop's queries. A connection is used by one
// thread at a time (the writer under its lock, a reader while borrowed from the pool).

#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace testshop {

class DatabaseConnection {
public:
    enum class Role { Writer, Reader };

    // Throws DatabaseError when the file cannot be opened.
    DatabaseConnection(const std::string& path, Role role);
    ~DatabaseConnection();
    DatabaseConnection(const DatabaseConnection&) = delete;
    DatabaseConnection& operator=(const DatabaseConnection&) = delete;

    sqlite3* handle() const { return db_; }
    // A prepared statement of this text, from the cache when one is idle there.
    sqlite3_stmt* take(const char* sql);
    // Back into the cache, reset and without its values.
    void give(sqlite3_stmt* statement);
    // Runs statements without values (schema, pragmas, transaction control).
    void execute(const char* sql);

private:
    static constexpr std::size_t kCachedStatements = 256;

    sqlite3* db_ = nullptr;
    std::unordered_multimap<std::string, sqlite3_stmt*> idle_;
};

}  // namespace testshop
