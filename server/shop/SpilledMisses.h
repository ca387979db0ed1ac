#pragma once
// Wrong passwords of the numbers that came while the memory of misses was full: kept on
// disk, by default in a nameless SQLite file that goes when the shop ends (a restart starts
// every count afresh, as for the memory), one row a number. Only numbers with an account come
// here, so the rows are bounded by the accounts; each leaves when its misses would be
// forgotten. Not locked: its owner's lock guards it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct sqlite3_stmt;

namespace testshop {

class DatabaseConnection;

class SpilledMisses {
public:
    struct Misses {
        int count = 0;
        std::int64_t lockedUntil = 0;
    };

    // Throws DatabaseError when the file cannot be made. An empty path: SQLite's private
    // file on disk, removed when the connection closes; another path is a new file there.
    explicit SpilledMisses(const std::string& path = "");
    ~SpilledMisses();

    std::optional<Misses> find(const std::string& phone);
    // Keeps the number's misses until forgetAt; throws DatabaseError when they cannot be written.
    void keep(const std::string& phone, const Misses& misses, std::int64_t forgetAt);
    void erase(const std::string& phone);
    // Rows whose time has come (at or before now) leave; O(log n) when none has.
    void sweep(std::int64_t now);
    std::size_t size() const { return rows_; }

private:
    // Runs a change and gives the statement back.
    void change(sqlite3_stmt* statement);

    std::unique_ptr<DatabaseConnection> connection_;
    std::size_t rows_ = 0;
};

}  // namespace testshop
