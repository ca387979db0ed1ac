/*
 * Keeps each customer's cart in one SQLite table of the shared ShopDatabase, which the constructor
 * creates if it is missing. Each row is one customer, goods, colour and style, with its count.
 * Every write holds the database mutex, and the reads here run without taking it. add() merges
 * into an existing line through an upsert. take() lowers a line's count, then deletes every one of
 * that customer's lines left at zero or below.
 */
#include "CartStore.h"

#include <sqlite3.h>

namespace testshop {

namespace {

// line_id only grows, which gives lines() its oldest-first order. The UNIQUE key is what add()'s
// upsert conflicts on, and it is why a line is found by goods, colour and style alone.
const char* const kCartSchema = R"SQL(
CREATE TABLE IF NOT EXISTS cart_lines (
    line_id INTEGER PRIMARY KEY AUTOINCREMENT,
    cus_no INTEGER NOT NULL REFERENCES customers(cus_no),
    goods_id INTEGER NOT NULL,
    color_id TEXT NOT NULL,
    style_id TEXT NOT NULL,
    count INTEGER NOT NULL,
    UNIQUE (cus_no, goods_id, color_id, style_id)
);
)SQL";

}  // namespace

// CREATE IF NOT EXISTS keeps existing carts across starts. If it fails, SQLite's message is freed
// and thrown as a DatabaseError.
CartStore::CartStore(ShopDatabase& database) : database_(database) {
    std::lock_guard lock(database_.mutex());
    char* error = nullptr;
    if (sqlite3_exec(database_.handle(), kCartSchema, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw DatabaseError("cannot create the cart table: " + message);
    }
}

std::vector<CartLine> CartStore::lines(std::int64_t cusNo) {
    Statement select(database_, "SELECT line_id, goods_id, color_id, style_id, count FROM cart_lines "
                                "WHERE cus_no = ? ORDER BY line_id");
    select.bind(1, cusNo);
    std::vector<CartLine> list;
    while (select.step())
        list.push_back({select.integer(0), select.integer(1), select.text(2), select.text(3), select.integer(4)});
    return list;
}

std::int64_t CartStore::countOfGoods(std::int64_t cusNo, std::int64_t goodsId) {
    // SUM over no rows is NULL, and COALESCE turns it into 0. For example, lines of 2 red and 3
    // blue of one goods give 5.
    Statement select(database_, "SELECT COALESCE(SUM(count), 0) FROM cart_lines WHERE cus_no = ? AND goods_id = ?");
    select.bind(1, cusNo).bind(2, goodsId);
    return select.step() ? select.integer(0) : 0;
}

std::int64_t CartStore::countOfLine(std::int64_t cusNo, std::int64_t goodsId, const std::string& colorId,
                                    const std::string& styleId) {
    Statement select(database_, "SELECT count FROM cart_lines WHERE cus_no = ? AND goods_id = ? AND color_id = ? "
                                "AND style_id = ?");
    select.bind(1, cusNo).bind(2, goodsId).bind(3, colorId).bind(4, styleId);
    // No row means no such line, so the count is 0.
    return select.step() ? select.integer(0) : 0;
}

void CartStore::add(std::int64_t cusNo, std::int64_t goodsId, const std::string& colorId, const std::string& styleId,
                    std::int64_t count) {
    std::lock_guard lock(database_.mutex());
    // On a clash the new count is added to the stored one. Adding 2 to a line of 3 leaves 5.
    Statement upsert(database_, "INSERT INTO cart_lines (cus_no, goods_id, color_id, style_id, count) "
                                "VALUES (?, ?, ?, ?, ?) ON CONFLICT (cus_no, goods_id, color_id, style_id) "
                                "DO UPDATE SET count = count + excluded.count");
    upsert.bind(1, cusNo).bind(2, goodsId).bind(3, colorId).bind(4, styleId).bind(5, count);
    if (!upsert.run()) database_.fail("cannot add a cart line");
}

bool CartStore::remove(std::int64_t cusNo, std::int64_t goodsId, const std::string& colorId,
                       const std::string& styleId) {
    std::lock_guard lock(database_.mutex());
    Statement erase(database_, "DELETE FROM cart_lines WHERE cus_no = ? AND goods_id = ? AND color_id = ? AND style_id = ?");
    erase.bind(1, cusNo).bind(2, goodsId).bind(3, colorId).bind(4, styleId);
    // The DELETE succeeds even when it matches nothing, so changes() tells whether a line was
    // really removed.
    return erase.run() && database_.changes() > 0;
}

void CartStore::take(std::int64_t cusNo, std::int64_t goodsId, const std::string& colorId, const std::string& styleId,
                     std::int64_t count) {
    std::lock_guard lock(database_.mutex());
    Statement lower(database_, "UPDATE cart_lines SET count = count - ? WHERE cus_no = ? AND goods_id = ? "
                               "AND color_id = ? AND style_id = ?");
    lower.bind(1, count).bind(2, cusNo).bind(3, goodsId).bind(4, colorId).bind(5, styleId);
    if (!lower.run()) database_.fail("cannot take an ordered line off the cart");
    // Runs under the same lock as the UPDATE. A take larger than the line's count, such as 5 from
    // 3, leaves -2, and this statement removes the line. It sweeps all of the customer's lines at
    // or below zero, not only this one.
    Statement empty(database_, "DELETE FROM cart_lines WHERE cus_no = ? AND count <= 0");
    empty.bind(1, cusNo);
    if (!empty.run()) database_.fail("cannot take an ordered line off the cart");
}

}  // namespace testshop
