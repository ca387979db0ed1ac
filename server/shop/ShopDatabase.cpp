#include "ShopDatabase.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sqlite3.h>

namespace testshop {

namespace {

const char* const kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS customers (
    cus_no INTEGER PRIMARY KEY AUTOINCREMENT,
    phone TEXT UNIQUE,
    password_hash TEXT,
    nick_name TEXT NOT NULL DEFAULT '',
    head_url TEXT NOT NULL DEFAULT '',
    email TEXT NOT NULL DEFAULT '',
    points INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS social_accounts (
    open_id TEXT PRIMARY KEY,
    account_type TEXT NOT NULL,
    cus_no INTEGER NOT NULL REFERENCES customers(cus_no)
);
CREATE TABLE IF NOT EXISTS addresses (
    auto_id INTEGER PRIMARY KEY AUTOINCREMENT,
    cus_no INTEGER NOT NULL REFERENCES customers(cus_no),
    name TEXT NOT NULL DEFAULT '',
    phone TEXT NOT NULL DEFAULT '',
    province_id INTEGER NOT NULL DEFAULT 0,
    province TEXT NOT NULL DEFAULT '',
    city_id INTEGER NOT NULL DEFAULT 0,
    city TEXT NOT NULL DEFAULT '',
    area_id INTEGER NOT NULL DEFAULT 0,
    area TEXT NOT NULL DEFAULT '',
    street_id INTEGER NOT NULL DEFAULT 0,
    street TEXT NOT NULL DEFAULT '',
    detail TEXT NOT NULL DEFAULT '',
    is_default INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS sessions (
    token_hash TEXT PRIMARY KEY,
    cus_no INTEGER NOT NULL REFERENCES customers(cus_no),
    expires_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS sms_codes (
    phone TEXT NOT NULL,
    action_type INTEGER NOT NULL,
    code TEXT NOT NULL,
    sent_at INTEGER NOT NULL,
    failed_attempts INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (phone, action_type)
);
)SQL";

}  // namespace

ShopDatabase::ShopDatabase(const std::string& path) {
    // Customers' password hashes and codes are for the shop alone: the file is made, or
    // kept, readable by its owner only (SQLite gives its journals the same mode).
    if (!path.empty() && path != ":memory:" && path.rfind("file:", 0) != 0) {
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::fchmod(fd, 0600);
            ::close(fd);
        }
    }
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw DatabaseError("cannot open database " + path + ": " + message);
    }
    sqlite3_busy_timeout(db_, 2000);
    execute("PRAGMA foreign_keys = ON");
    createSchema();
}

ShopDatabase::~ShopDatabase() { sqlite3_close(db_); }

void ShopDatabase::createSchema() { execute(kSchema); }

void ShopDatabase::execute(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw DatabaseError("database set-up failed: " + message);
    }
}

std::int64_t ShopDatabase::lastInsertId() const { return sqlite3_last_insert_rowid(db_); }

int ShopDatabase::changes() const { return sqlite3_changes(db_); }

void ShopDatabase::fail(const char* what) const {
    throw DatabaseError(std::string(what) + ": " + sqlite3_errmsg(db_));
}

Statement::Statement(ShopDatabase& database, const char* sql) : database_(database) {
    if (sqlite3_prepare_v2(database.handle(), sql, -1, &statement_, nullptr) != SQLITE_OK)
        database.fail("cannot prepare statement");
}

Statement::~Statement() { sqlite3_finalize(statement_); }

Statement& Statement::bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) database_.fail("cannot bind");
    return *this;
}

Statement& Statement::bind(int index, const std::string& value) {
    if (sqlite3_bind_text(statement_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK)
        database_.fail("cannot bind");
    return *this;
}

Statement& Statement::bindNull(int index) {
    if (sqlite3_bind_null(statement_, index) != SQLITE_OK) database_.fail("cannot bind");
    return *this;
}

Statement& Statement::reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    return *this;
}

bool Statement::step() {
    int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    database_.fail("query failed");
}

bool Statement::run() {
    int result = sqlite3_step(statement_);
    if (result == SQLITE_DONE || result == SQLITE_ROW) return true;
    if ((result & 0xFF) == SQLITE_CONSTRAINT) return false;
    database_.fail("change failed");
}

std::int64_t Statement::integer(int column) const { return sqlite3_column_int64(statement_, column); }

std::string Statement::text(int column) const {
    auto* bytes = sqlite3_column_text(statement_, column);
    if (!bytes) return "";
    return std::string(reinterpret_cast<const char*>(bytes),
                       static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

bool Statement::isNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

}  // namespace testshop
