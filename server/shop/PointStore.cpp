/*
 * Keeps the points lines in SQLite beside the customers table. The constructor creates the table
 * and its per-customer index. add writes a line, then shifts customers.points by the same amount,
 * and page reads a customer's lines back.
 */
#include "PointStore.h"

#include <sqlite3.h>

namespace testshop {

namespace {

const char* const kPointSchema = R"SQL(
CREATE TABLE IF NOT EXISTS point_lines (
    cus_no INTEGER NOT NULL REFERENCES customers(cus_no),
    create_time TEXT NOT NULL,
    point INTEGER NOT NULL,
    memo TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS point_lines_by_customer ON point_lines (cus_no);
)SQL";

}  // namespace

PointStore::PointStore(ShopDatabase& database) : database_(database) {
    std::lock_guard lock(database_.mutex());
    char* error = nullptr;
    // sqlite3_exec runs both statements of the schema; IF NOT EXISTS lets the store start again on
    // an existing database.
    if (sqlite3_exec(database_.handle(), kPointSchema, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw DatabaseError("cannot create the points table: " + message);
    }
}

void PointStore::addHistory(std::int64_t cusNo, const PointLine& line) {
    std::lock_guard lock(database_.mutex());
    Statement insert(database_, "INSERT INTO point_lines (cus_no, create_time, point, memo) VALUES (?, ?, ?, ?)");
    insert.bind(1, cusNo).bind(2, line.createTime).bind(3, line.point).bind(4, line.memo);
    if (!insert.run()) database_.fail("cannot add a points line");
}

void PointStore::add(std::int64_t cusNo, const PointLine& line) {
    addHistory(cusNo, line);
    std::lock_guard lock(database_.mutex());
    // Adding the signed amount moves the total both ways: a line of -30 lowers it by 30.
    Statement total(database_, "UPDATE customers SET points = points + ? WHERE cus_no = ?");
    total.bind(1, line.point).bind(2, cusNo);
    if (!total.run()) database_.fail("cannot move the points total");
}

std::vector<PointLine> PointStore::page(std::int64_t cusNo, std::int64_t skip, std::int64_t take) {
    // Newest means last inserted, by rowid order rather than create_time, whose day-only text
    // cannot order lines of one day.
    Statement select(database_, "SELECT create_time, point, memo FROM point_lines WHERE cus_no = ? "
                                "ORDER BY rowid DESC LIMIT ? OFFSET ?");
    select.bind(1, cusNo).bind(2, take).bind(3, skip);
    std::vector<PointLine> lines;
    while (select.step()) lines.push_back({select.text(0), select.integer(1), select.text(2)});
    return lines;
}

}  // namespace testshop
