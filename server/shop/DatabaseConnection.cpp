#include "DatabaseConnection.h"

#include <sqlite3.h>

#include "ShopDatabase.h"

namespace testshop {

DatabaseConnection::DatabaseConnection(const std::string& path, Role role) {
    // Each connection is only ever used by one thread at a time, so SQLite's own
    // per-connection lock is not needed.
    // URIs let a file be attached read-only (the shop's own path is never one).
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw DatabaseError("cannot open database " + path + ": " + message);
    }
    sqlite3_busy_timeout(db_, 5000);
    if (role == Role::Writer) {
        // WAL: readers go on while the writer writes, and a commit is one append to the
        // log. NORMAL syncs the log at checkpoints only: a commit survives the shop's
        // process dying at once (the log is in the system's cache), though not a power cut.
        execute("PRAGMA journal_mode = WAL");
        execute("PRAGMA synchronous = NORMAL");
        execute("PRAGMA foreign_keys = ON");
    } else {
        // A reader that tried to write would be a fault of the code, not a race.
        execute("PRAGMA query_only = ON");
    }
}

DatabaseConnection::~DatabaseConnection() {
    for (auto& [sql, statement] : idle_) sqlite3_finalize(statement);
    sqlite3_close(db_);
}

sqlite3_stmt* DatabaseConnection::take(const char* sql) {
    auto found = idle_.find(sql);
    if (found != idle_.end()) {
        auto* statement = found->second;
        idle_.erase(found);
        return statement;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
        throw DatabaseError(std::string("cannot prepare statement: ") + sqlite3_errmsg(db_));
    return statement;
}

void DatabaseConnection::give(sqlite3_stmt* statement) {
    if (!statement) return;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (idle_.size() >= kCachedStatements) {
        sqlite3_finalize(statement);
        return;
    }
    idle_.emplace(sqlite3_sql(statement), statement);
}

void DatabaseConnection::execute(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        throw DatabaseError(std::string("database: ") + message);
    }
}

}  // namespace testshop
