#pragma once
// The shop's SQLite store, kept in WAL mode: one writer connection that changes go
// through one at a time, and a pool of reader connections that read beside it, each from
// the last committed state. Statements take their values only through bound parameters
// and are prepared once per connection.
//
// A thread's statements use the connection of what it holds: the writer while it holds
// mutex() (a transaction), the reader of its open ReadTransaction, or else a reader
// borrowed for the one statement.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "DatabaseConnection.h"

struct sqlite3;
struct sqlite3_stmt;

namespace testshop {

struct DatabaseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ShopDatabase;

// The writer, for std::lock_guard. The first hold on a thread begins a transaction that
// its last release commits (or rolls back while an exception unwinds); holds nest, so a
// store's change inside a request that holds it already joins the request's transaction,
// and the request's checks and changes are one step that no other change can split.
class WriterLock {
public:
    void lock();
    void unlock();
    bool heldByThisThread() const { return owner_.load() == std::this_thread::get_id(); }
    // Commits now rather than at the last release, so a failure to store is an error
    // the caller can answer; only for the outermost holder.
    void commit();

private:
    friend class ShopDatabase;
    explicit WriterLock(ShopDatabase& database) : database_(database) {}
    void finish(bool keep);

    ShopDatabase& database_;
    std::mutex mutex_;
    std::atomic<std::thread::id> owner_{};
    int depth_ = 0;
    int exceptionsAtBegin_ = 0;
    bool finished_ = false;
};

class ShopDatabase {
public:
    // Throws DatabaseError when the file cannot be opened or is not a file (":memory:").
    explicit ShopDatabase(const std::string& path);
    ~ShopDatabase();
    ShopDatabase(const ShopDatabase&) = delete;
    ShopDatabase& operator=(const ShopDatabase&) = delete;

    // Held by a store for the length of one change (see WriterLock).
    WriterLock& mutex() { return writerLock_; }
    std::int64_t lastInsertId() const;
    int changes() const;  // rows touched by the last change
    // The writer's handle; only while holding mutex().
    sqlite3* handle() const;
    [[noreturn]] void fail(const char* what) const;

    // Makes another database file's tables readable on the writer as name.table, read-only
    // and without taking its locks, so the file must not change while attached (one put in
    // place whole, by rename). Neither may be done inside a transaction.
    void attachUnchanging(const std::string& path, const std::string& name);
    void detach(const std::string& name);
    // Runs a statement on the writer outside any transaction (a journal mode change).
    void executeOutsideTransaction(const char* sql);

    // A reader connection lent to one user, back to the pool when the lease ends.
    class ReaderLease {
    public:
        ReaderLease(ShopDatabase& database, std::unique_ptr<DatabaseConnection> connection)
            : database_(&database), connection_(std::move(connection)) {}
        ReaderLease(ReaderLease&&) = default;
        ReaderLease& operator=(ReaderLease&&) = delete;
        ~ReaderLease();
        DatabaseConnection& connection() const { return *connection_; }

    private:
        ShopDatabase* database_;
        std::unique_ptr<DatabaseConnection> connection_;
    };
    ReaderLease borrowReader();

    // The connection this thread's statements use now; null when it holds none.
    DatabaseConnection* threadConnection() const;
    // Marks a connection as this thread's until leave(): the writer under the lock, or a
    // reader of a read transaction.
    void enter(DatabaseConnection& connection) const;
    void leave(DatabaseConnection& connection) const;

private:
    friend class WriterLock;
    static constexpr std::size_t kIdleReaders = 64;  // more are opened when busy, and closed after

    void createSchema();

    std::string path_;
    std::unique_ptr<DatabaseConnection> writer_;
    WriterLock writerLock_{*this};
    std::mutex poolMutex_;
    std::vector<std::unique_ptr<DatabaseConnection>> idleReaders_;
};

class Statement {
public:
    Statement(ShopDatabase& database, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, const std::string& value);
    Statement& bindNull(int index);

    // Ready to run again with new values.
    Statement& reset();

    // Advances to the next row; false when there is none.
    bool step();
    // Runs a change; false when a constraint (a unique phone, say) refused it.
    bool run();

    std::int64_t integer(int column) const;
    std::string text(int column) const;
    bool isNull(int column) const;

private:
    [[noreturn]] void fail(const char* what) const;

    std::optional<ShopDatabase::ReaderLease> lease_;  // when the thread held no connection
    DatabaseConnection* connection_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
};

// Whether the shop file has a table of that name (an earlier file may lack a newer one).
bool hasTable(ShopDatabase& database, const std::string& name);

}  // namespace testshop
