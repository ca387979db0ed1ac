#pragma once
// The shop's SQLite store: one connection shared by the listener threads under a lock,
// and statements that take their values only through bound parameters.

#include <cstdint>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace testshop {

struct DatabaseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ShopDatabase;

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
    ShopDatabase& database_;
    sqlite3_stmt* statement_ = nullptr;
};

class ShopDatabase {
public:
    explicit ShopDatabase(const std::string& path);
    ~ShopDatabase();
    ShopDatabase(const ShopDatabase&) = delete;
    ShopDatabase& operator=(const ShopDatabase&) = delete;

    // Held by every store for the length of one operation.
    std::recursive_mutex& mutex() { return mutex_; }
    std::int64_t lastInsertId() const;
    int changes() const;  // rows touched by the last change
    sqlite3* handle() const { return db_; }
    [[noreturn]] void fail(const char* what) const;

private:
    void createSchema();
    void execute(const char* sql);

    sqlite3* db_ = nullptr;
    std::recursive_mutex mutex_;
};

}  // namespace testshop
