/*
 * Stores the miss count and lock time of each phone in a SQLite table on its own writer
 * connection, and keeps a count of the rows in memory. The table is created fresh, so the count
 * starts at zero; only keep, erase and sweep move it, using SQLite's changed-row count. While the
 * count is zero, find, erase and sweep skip SQLite entirely. Each statement is taken from the
 * connection, bound and run, and it is given back before any error is thrown.
 */
#include "SpilledMisses.h"

#include <sqlite3.h>

#include "DatabaseConnection.h"
#include "ShopDatabase.h"

namespace testshop {

SpilledMisses::SpilledMisses(const std::string& path)
    : connection_(std::make_unique<DatabaseConnection>(path, DatabaseConnection::Role::Writer)) {
    connection_->execute(
        "CREATE TABLE misses (phone TEXT PRIMARY KEY, count INTEGER NOT NULL, locked_until INTEGER NOT NULL, "
        "forget_at INTEGER NOT NULL)");
    // The forget_at index lets sweep find due rows without scanning the whole table.
    connection_->execute("CREATE INDEX misses_by_forget_at ON misses (forget_at)");
}

SpilledMisses::~SpilledMisses() = default;

std::optional<SpilledMisses::Misses> SpilledMisses::find(const std::string& phone) {
    if (rows_ == 0) return std::nullopt;
    auto* statement = connection_->take("SELECT count, locked_until FROM misses WHERE phone = ?1");
    // SQLITE_STATIC is enough because phone outlives the step within this call.
    sqlite3_bind_text(statement, 1, phone.data(), static_cast<int>(phone.size()), SQLITE_STATIC);
    std::optional<Misses> found;
    int step = sqlite3_step(statement);
    if (step == SQLITE_ROW) found = Misses{sqlite3_column_int(statement, 0), sqlite3_column_int64(statement, 1)};
    // Given back before the throw below, so a read error still returns the statement.
    connection_->give(statement);
    if (step != SQLITE_ROW && step != SQLITE_DONE) throw DatabaseError("cannot read the misses kept on disk");
    return found;
}

void SpilledMisses::change(sqlite3_stmt* statement) {
    int step = sqlite3_step(statement);
    // The error message is read before the statement is given back.
    std::string why = step == SQLITE_DONE ? "" : sqlite3_errmsg(connection_->handle());
    connection_->give(statement);
    if (step != SQLITE_DONE) throw DatabaseError("cannot change the misses kept on disk: " + why);
}

void SpilledMisses::keep(const std::string& phone, const Misses& misses, std::int64_t forgetAt) {
    auto run = [&](const char* sql) {
        auto* statement = connection_->take(sql);
        sqlite3_bind_text(statement, 1, phone.data(), static_cast<int>(phone.size()), SQLITE_STATIC);
        sqlite3_bind_int(statement, 2, misses.count);
        sqlite3_bind_int64(statement, 3, misses.lockedUntil);
        sqlite3_bind_int64(statement, 4, forgetAt);
        change(statement);
        // A nonzero change count after the UPDATE means the phone already had a row.
        return sqlite3_changes(connection_->handle()) > 0;
    };
    // The number's row when it has one, else a new row: the count of rows follows without a look first.
    if (run("UPDATE misses SET count = ?2, locked_until = ?3, forget_at = ?4 WHERE phone = ?1")) return;
    run("INSERT INTO misses (phone, count, locked_until, forget_at) VALUES (?1, ?2, ?3, ?4)");
    // Reached only when the INSERT succeeded, since change throws otherwise.
    ++rows_;
}

void SpilledMisses::erase(const std::string& phone) {
    if (rows_ == 0) return;
    auto* statement = connection_->take("DELETE FROM misses WHERE phone = ?1");
    sqlite3_bind_text(statement, 1, phone.data(), static_cast<int>(phone.size()), SQLITE_STATIC);
    change(statement);
    // Subtracts the rows actually deleted, 0 or 1, so an unknown phone leaves the count as it is.
    rows_ -= static_cast<std::size_t>(sqlite3_changes(connection_->handle()));
}

void SpilledMisses::sweep(std::int64_t now) {
    if (rows_ == 0) return;
    auto* statement = connection_->take("DELETE FROM misses WHERE forget_at <= ?1");
    sqlite3_bind_int64(statement, 1, now);
    change(statement);
    // Subtracts every row the sweep removed, so size() keeps matching the table.
    rows_ -= static_cast<std::size_t>(sqlite3_changes(connection_->handle()));
}

}  // namespace testshop
