/*
 * Keeps each customer's favourite goods in a SQLite table, each call holding the shared database's
 * lock except list. The constructor creates the table if it is absent. add inserts a row or
 * re-stamps an existing one with the next running number. remove deletes one row, and list reads a
 * customer's goods ids by that number, highest first. The number runs across all customers, so a
 * favourite just added or re-added always sorts ahead of the customer's earlier ones.
 */
#include "FavouriteStore.h"

#include <sqlite3.h>

#include <string>

namespace testshop {

namespace {

// `added` is a running number, so two favourites added in one second keep their order.
const char* const kFavouriteSchema = R"SQL(
CREATE TABLE IF NOT EXISTS favourites (
    cus_no INTEGER NOT NULL REFERENCES customers(cus_no),
    goods_id INTEGER NOT NULL,
    added INTEGER NOT NULL,
    PRIMARY KEY (cus_no, goods_id)
);
)SQL";

}  // namespace

FavouriteStore::FavouriteStore(ShopDatabase& database) : database_(database) {
    std::lock_guard lock(database_.mutex());
    char* error = nullptr;
    if (sqlite3_exec(database_.handle(), kFavouriteSchema, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw DatabaseError("cannot create the favourites table: " + message);
    }
}

void FavouriteStore::add(std::int64_t cusNo, std::int64_t goodsId) {
    std::lock_guard lock(database_.mutex());
    // The new number is one more than the largest in the whole table, or 1 for an empty table.
    // With rows stamped 3 and 5, adding goods already kept re-stamps it 6 and moves it to the
    // front of list.
    Statement(database_,
              "INSERT INTO favourites (cus_no, goods_id, added) "
              "VALUES (?1, ?2, (SELECT COALESCE(MAX(added), 0) + 1 FROM favourites)) "
              "ON CONFLICT (cus_no, goods_id) DO UPDATE SET added = excluded.added")
        .bind(1, cusNo)
        .bind(2, goodsId)
        .run();
}

bool FavouriteStore::remove(std::int64_t cusNo, std::int64_t goodsId) {
    std::lock_guard lock(database_.mutex());
    Statement(database_, "DELETE FROM favourites WHERE cus_no = ?1 AND goods_id = ?2").bind(1, cusNo).bind(2, goodsId).run();
    // changes() reports the rows the delete just touched, so a favourite that was not kept gives
    // false.
    return database_.changes() > 0;
}

std::vector<std::int64_t> FavouriteStore::list(std::int64_t cusNo) {
    Statement query(database_, "SELECT goods_id FROM favourites WHERE cus_no = ?1 ORDER BY added DESC");
    query.bind(1, cusNo);
    std::vector<std::int64_t> ids;
    while (query.step()) ids.push_back(query.integer(0));
    return ids;
}

}  // namespace testshop
