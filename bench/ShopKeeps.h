#pragma once
// What the shop keeps for its customers, read from its SQLite file with statements of its
// own (beside the running shop, or after it stopped): rows of the tables a client adds to,
// the bytes of the nicknames, and the database's own size in pages (what it holds, its
// write-ahead log included, however much of it is still in the log). A figure whose table
// a build lacks is left out.

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace shopkeeps {

struct Figure {
    const char* name;
    const char* sql;  // one row, one whole number
};

inline const std::vector<Figure>& figures() {
    static const std::vector<Figure> all = {
        {"feedback rows", "SELECT COUNT(*) FROM feedback"},
        {"orders", "SELECT COUNT(*) FROM orders"},
        {"order lines", "SELECT COUNT(*) FROM order_lines"},
        {"payment attempts", "SELECT COUNT(*) FROM payment_attempts"},
        {"trades", "SELECT COUNT(*) FROM provider_trades"},
        {"point lines", "SELECT COUNT(*) FROM point_lines"},
        {"addresses", "SELECT COUNT(*) FROM addresses"},
        {"customers", "SELECT COUNT(*) FROM customers"},
        {"social accounts", "SELECT COUNT(*) FROM social_accounts"},
        {"nickname bytes", "SELECT COALESCE(SUM(LENGTH(CAST(nick_name AS BLOB))), 0) FROM customers"},
        {"longest nickname", "SELECT COALESCE(MAX(LENGTH(CAST(nick_name AS BLOB))), 0) FROM customers"},
    };
    return all;
}

using Counts = std::map<std::string, std::int64_t>;

struct Reading {
    bool opened = false;
    Counts counts;
    double databaseMegabytes = 0;  // its pages, in use or free
};

inline std::optional<std::int64_t> wholeNumber(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    std::optional<std::int64_t> value;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
        value = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return value;
}

// Every figure the file answers; nothing when it cannot be opened.
inline Reading read(const std::string& database) {
    Reading reading;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return reading;
    }
    reading.opened = true;
    sqlite3_busy_timeout(db, 10000);  // the shop may be writing
    for (auto& figure : figures())
        if (auto value = wholeNumber(db, figure.sql)) reading.counts[figure.name] = *value;
    auto pages = wholeNumber(db, "PRAGMA page_count"), pageSize = wholeNumber(db, "PRAGMA page_size");
    reading.databaseMegabytes = double(pages.value_or(0) * pageSize.value_or(0)) / (1024.0 * 1024.0);
    sqlite3_close(db);
    return reading;
}

}  // namespace shopkeeps
