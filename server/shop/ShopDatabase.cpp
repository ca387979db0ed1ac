/*
 * Wraps one SQLite file as the shop's database. One writer connection serves a reentrant lock that
 * opens a BEGIN IMMEDIATE transaction on first entry. A pool of reader connections is lent out to
 * statements made outside that lock. A thread-local stack records which connection each thread
 * holds for each database. A Statement built under the WriterLock therefore runs on the writer and
 * sees its uncommitted changes, while one built elsewhere borrows a reader. Errors become
 * DatabaseError, except constraint failures, which run() reports as false.
 */
#include "ShopDatabase.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <exception>

namespace testshop {

namespace {

// IF NOT EXISTS lets the schema run on every open. A table that already exists is left as it is,
// whatever its columns. The two session indexes serve the expiry purge and the per-customer cap in
// SessionStore.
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
CREATE INDEX IF NOT EXISTS sessions_by_expiry ON sessions (expires_at);
CREATE INDEX IF NOT EXISTS sessions_by_customer ON sessions (cus_no);
CREATE INDEX IF NOT EXISTS sms_codes_by_sending ON sms_codes (sent_at);
CREATE INDEX IF NOT EXISTS addresses_by_customer ON addresses (cus_no);
)SQL";


// Pairs of database and connection that each thread holds, newest last. A thread may hold
// connections of several databases at once.
thread_local std::vector<std::pair<const ShopDatabase*, DatabaseConnection*>> heldConnections;

}  // namespace

void WriterLock::lock() {
    // A nested lock only deepens the count, so no second BEGIN is issued and the outermost
    // transaction spans all levels.
    if (heldByThisThread()) {
        ++depth_;
        return;
    }
    mutex_.lock();
    owner_ = std::this_thread::get_id();
    depth_ = 1;
    finished_ = false;
    // Remembered so that unlock can tell whether the scope is being left by an exception thrown
    // after this point.
    exceptionsAtBegin_ = std::uncaught_exceptions();
    auto& writer = *database_.writer_;
    // The thread is registered on the writer before BEGIN, and the catch below unregisters it. A
    // failed BEGIN therefore leaves no held connection, owner or depth behind.
    database_.enter(writer);
    try {
        // IMMEDIATE: the write lock of the file is taken now, so nothing this transaction
        // reads can change before it writes.
        writer.execute("BEGIN IMMEDIATE");
    } catch (...) {
        database_.leave(writer);
        owner_ = std::thread::id();
        depth_ = 0;
        mutex_.unlock();
        throw;
    }
}

void WriterLock::unlock() {
    if (--depth_ > 0) return;
    // The change is kept unless more exceptions are in flight than at lock time. For example,
    // locking with 0 and unwinding with 1 rolls back.
    if (!finished_) finish(std::uncaught_exceptions() <= exceptionsAtBegin_);
    database_.leave(*database_.writer_);
    owner_ = std::thread::id();
    mutex_.unlock();
}

void WriterLock::finish(bool keep) {
    finished_ = true;
    sqlite3* db = database_.writer_->handle();
    if (sqlite3_get_autocommit(db)) return;  // SQLite ended it itself after an error
    // A failed COMMIT here is logged and rolled back rather than thrown, because unlock may run
    // while an exception is already unwinding.
    if (keep && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return;
    if (keep) std::fprintf(stderr, "velmora-server: a change could not be stored: %s\n", sqlite3_errmsg(db));
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void WriterLock::commit() {
    // Only the outermost holder can commit, and only once. A nested call does nothing, and after a
    // commit unlock skips finish.
    if (!heldByThisThread() || depth_ != 1 || finished_) return;
    finished_ = true;
    sqlite3* db = database_.writer_->handle();
    // SQLite has already rolled back, so the change is reported as lost instead of being committed
    // as empty.
    if (sqlite3_get_autocommit(db)) throw DatabaseError("the change was undone after an error");
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return;
    std::string message = sqlite3_errmsg(db);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw DatabaseError("cannot store the change: " + message);
}

ShopDatabase::ShopDatabase(const std::string& path) : path_(path) {
    // Readers open the same file: a private or in-memory database would be another one.
    if (path.empty() || path == ":memory:" || path.rfind("file:", 0) == 0)
        throw DatabaseError("the shop's database must be a file, not \"" + path + "\"");
    // Customers' password hashes and codes are for the shop alone: the file is made, or
    // kept, readable by its owner only (SQLite gives its journals the same mode).
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // If open fails, the mode is left alone and the writer connection below opens the path itself.
    // fchmod also narrows a file that already existed with a wider mode.
    if (fd >= 0) {
        ::fchmod(fd, 0600);
        ::close(fd);
    }
    writer_ = std::make_unique<DatabaseConnection>(path, DatabaseConnection::Role::Writer);
    createSchema();
}

ShopDatabase::~ShopDatabase() {
    // Readers are closed before the writer.
    idleReaders_.clear();
    writer_.reset();
}

void ShopDatabase::createSchema() {
    // The schema is made under the writer lock, so it runs in one transaction that is committed on
    // unlock.
    std::lock_guard lock(writerLock_);
    writer_->execute(kSchema);
}

sqlite3* ShopDatabase::handle() const { return writer_->handle(); }

std::int64_t ShopDatabase::lastInsertId() const { return sqlite3_last_insert_rowid(writer_->handle()); }

int ShopDatabase::changes() const { return sqlite3_changes(writer_->handle()); }

void ShopDatabase::fail(const char* what) const {
    auto* connection = threadConnection();
    // The message comes from the connection this thread holds, or from the writer when it holds
    // none.
    throw DatabaseError(std::string(what) + ": " + sqlite3_errmsg((connection ? connection : writer_.get())->handle()));
}

void ShopDatabase::executeOutsideTransaction(const char* sql) {
    // Refused inside this thread's transaction. Taking the mutex again below would not go through
    // the depth count, and ATTACH and DETACH cannot run inside a transaction.
    if (writerLock_.heldByThisThread()) throw DatabaseError(std::string("cannot run inside a transaction: ") + sql);
    // Taking the raw mutex instead of the WriterLock means no BEGIN is issued.
    std::lock_guard raw(writerLock_.mutex_);
    writer_->execute(sql);
}

void ShopDatabase::attachUnchanging(const std::string& path, const std::string& name) {
    // A URI: the path's own '%', '?' and '#' are escaped so they stay part of it.
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            // For example, '?' becomes "%3F".
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    // mode=ro with immutable=1 opens the file read-only, and SQLite then neither locks it nor
    // checks it for changes.
    uri += "?mode=ro&immutable=1";
    // %Q quotes the URI as an SQL string and %w quotes the name as an identifier. Only the writer
    // connection gets the attachment, not the pooled readers.
    char* sql = sqlite3_mprintf("ATTACH DATABASE %Q AS %w", uri.c_str(), name.c_str());
    std::string text = sql ? sql : "";
    sqlite3_free(sql);
    executeOutsideTransaction(text.c_str());
}

void ShopDatabase::detach(const std::string& name) {
    char* sql = sqlite3_mprintf("DETACH DATABASE %w", name.c_str());
    std::string text = sql ? sql : "";
    sqlite3_free(sql);
    executeOutsideTransaction(text.c_str());
}

ShopDatabase::ReaderLease ShopDatabase::borrowReader() {
    {
        // The pool mutex is held only while an idle reader is taken; a new connection is opened
        // after it is released.
        std::lock_guard lock(poolMutex_);
        if (!idleReaders_.empty()) {
            auto connection = std::move(idleReaders_.back());
            idleReaders_.pop_back();
            return ReaderLease(*this, std::move(connection));
        }
    }
    return ReaderLease(*this, std::make_unique<DatabaseConnection>(path_, DatabaseConnection::Role::Reader));
}

ShopDatabase::ReaderLease::~ReaderLease() {
    if (!connection_) return;
    std::lock_guard lock(database_->poolMutex_);
    // Past kIdleReaders the connection is simply destroyed. A moved-from lease has no connection
    // and returns nothing.
    if (database_->idleReaders_.size() < kIdleReaders) database_->idleReaders_.push_back(std::move(connection_));
}

DatabaseConnection* ShopDatabase::threadConnection() const {
    // The search runs from the newest entry, so the innermost connection this thread holds for
    // this database wins.
    for (auto it = heldConnections.rbegin(); it != heldConnections.rend(); ++it)
        if (it->first == this) return it->second;
    return nullptr;
}

void ShopDatabase::enter(DatabaseConnection& connection) const { heldConnections.emplace_back(this, &connection); }

void ShopDatabase::leave(DatabaseConnection& connection) const {
    // Only the most recent matching entry is removed; next(it).base() turns the reverse iterator
    // into the element's forward iterator.
    auto it = std::find(heldConnections.rbegin(), heldConnections.rend(), std::pair<const ShopDatabase*, DatabaseConnection*>(this, &connection));
    if (it != heldConnections.rend()) heldConnections.erase(std::next(it).base());
}

Statement::Statement(ShopDatabase& database, const char* sql) {
    connection_ = database.threadConnection();
    if (!connection_) {
        // The lease lives as long as the Statement, so the reader goes back to the pool only when
        // the statement is destroyed.
        lease_.emplace(database.borrowReader());
        connection_ = &lease_->connection();
    }
    statement_ = connection_->take(sql);
}

// The prepared statement goes back to the connection it was taken from.
Statement::~Statement() { connection_->give(statement_); }

void Statement::fail(const char* what) const {
    throw DatabaseError(std::string(what) + ": " + sqlite3_errmsg(connection_->handle()));
}

Statement& Statement::bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) fail("cannot bind");
    return *this;
}

Statement& Statement::bind(int index, const std::string& value) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the string may go away right after the bind.
    if (sqlite3_bind_text(statement_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK)
        fail("cannot bind");
    return *this;
}

Statement& Statement::bindNull(int index) {
    if (sqlite3_bind_null(statement_, index) != SQLITE_OK) fail("cannot bind");
    return *this;
}

Statement& Statement::reset() {
    sqlite3_reset(statement_);
    // Clearing the bindings after the reset makes each reuse start with every parameter NULL.
    sqlite3_clear_bindings(statement_);
    return *this;
}

bool Statement::step() {
    int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    fail("query failed");
}

bool Statement::run() {
    int result = sqlite3_step(statement_);
    if (result == SQLITE_DONE || result == SQLITE_ROW) return true;
    // Any constraint violation, such as a duplicate phone or token_hash, gives false rather than
    // throwing; the mask folds extended result codes into their primary code.
    if ((result & 0xFF) == SQLITE_CONSTRAINT) return false;
    fail("change failed");
}

// A NULL column reads as 0.
std::int64_t Statement::integer(int column) const { return sqlite3_column_int64(statement_, column); }

std::string Statement::text(int column) const {
    auto* bytes = sqlite3_column_text(statement_, column);
    // A NULL column reads as an empty string; isNull tells the two apart.
    if (!bytes) return "";
    // The length comes from sqlite3_column_bytes, so embedded NUL bytes are kept.
    return std::string(reinterpret_cast<const char*>(bytes),
                       static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

bool Statement::isNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

bool hasTable(ShopDatabase& database, const std::string& name) {
    // Looks only at tables of the main database: views, indexes and attached databases are not
    // searched.
    Statement find(database, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    find.bind(1, name);
    return find.step();
}

}  // namespace testshop
