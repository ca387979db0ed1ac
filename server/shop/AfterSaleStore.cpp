#include "AfterSaleStore.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

namespace testshop {

namespace {

const char* const kAfterSaleSchema = R"SQL(
CREATE TABLE IF NOT EXISTS after_sales (
    order_no TEXT PRIMARY KEY REFERENCES orders(order_no),
    cus_no INTEGER NOT NULL,
    action_type TEXT NOT NULL,
    num TEXT NOT NULL,
    order_fee TEXT NOT NULL,
    question TEXT NOT NULL,
    imgs TEXT NOT NULL,
    created_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS customer_reviews (
    order_no TEXT NOT NULL REFERENCES orders(order_no),
    product_id TEXT NOT NULL,
    cus_no INTEGER NOT NULL,
    nick_name TEXT NOT NULL,
    head_url TEXT NOT NULL,
    create_time TEXT NOT NULL,
    review_text TEXT NOT NULL,
    imgs TEXT NOT NULL,
    PRIMARY KEY (order_no, product_id)
);
CREATE INDEX IF NOT EXISTS customer_reviews_by_goods ON customer_reviews (product_id);
)SQL";

std::string picturesJson(const std::vector<std::string>& pictures) { return nlohmann::json(pictures).dump(); }

std::vector<std::string> picturesOf(const std::string& text) {
    std::vector<std::string> pictures;
    auto list = nlohmann::json::parse(text, nullptr, false);
    if (list.is_array())
        for (auto& url : list)
            if (url.is_string()) pictures.push_back(url.get<std::string>());
    return pictures;
}

bool execute(ShopDatabase& database, const char* sql) {
    return sqlite3_exec(database.handle(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace

AfterSaleStore::AfterSaleStore(ShopDatabase& database) : database_(database) {
    std::lock_guard lock(database_.mutex());
    char* error = nullptr;
    if (sqlite3_exec(database_.handle(), kAfterSaleSchema, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw DatabaseError("cannot create the after-sale tables: " + message);
    }
}

bool AfterSaleStore::addApplication(const AfterSaleRecord& a) {
    std::lock_guard lock(database_.mutex());
    Statement insert(database_, "INSERT INTO after_sales (order_no, cus_no, action_type, num, order_fee, question, "
                                "imgs, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, a.orderNo).bind(2, a.cusNo).bind(3, a.actionType).bind(4, a.num).bind(5, a.orderFee);
    insert.bind(6, a.question).bind(7, picturesJson(a.pictures)).bind(8, a.createdAt);
    return insert.run();
}

std::vector<AfterSaleRecord> AfterSaleStore::applications(const std::string& orderNo) {
    Statement select(database_, "SELECT cus_no, action_type, num, order_fee, question, imgs, created_at "
                                "FROM after_sales WHERE order_no = ?");
    select.bind(1, orderNo);
    std::vector<AfterSaleRecord> list;
    while (select.step())
        list.push_back({orderNo, select.integer(0), select.text(1), select.text(2), select.text(3), select.text(4),
                        picturesOf(select.text(5)), select.integer(6)});
    return list;
}

bool AfterSaleStore::addReview(const CustomerReview& r) {
    std::lock_guard lock(database_.mutex());
    // Closing the line and adding the review stand or fall together, inside any larger change.
    if (!execute(database_, "SAVEPOINT review")) return false;
    Statement close(database_, "UPDATE order_lines SET can_review = 0 "
                               "WHERE order_no = ? AND product_id = ? AND can_review != 0");
    close.bind(1, r.orderNo).bind(2, r.productId);
    bool closed = close.run() && database_.changes() > 0;
    bool added = false;
    if (closed) {
        Statement insert(database_, "INSERT INTO customer_reviews (order_no, product_id, cus_no, nick_name, "
                                    "head_url, create_time, review_text, imgs) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        insert.bind(1, r.orderNo).bind(2, r.productId).bind(3, r.cusNo).bind(4, r.nickName).bind(5, r.headUrl);
        insert.bind(6, r.createTime).bind(7, r.text).bind(8, picturesJson(r.pictures));
        added = insert.run();
    }
    if (!added) execute(database_, "ROLLBACK TO review");
    execute(database_, "RELEASE review");
    return added;
}

std::vector<CustomerReview> AfterSaleStore::reviewsOf(const std::string& productId) {
    Statement select(database_, "SELECT order_no, cus_no, nick_name, head_url, create_time, review_text, imgs "
                                "FROM customer_reviews WHERE product_id = ? ORDER BY rowid DESC");
    select.bind(1, productId);
    std::vector<CustomerReview> list;
    while (select.step())
        list.push_back({select.text(0), productId, select.integer(1), select.text(2), select.text(3), select.text(4),
                        select.text(5), picturesOf(select.text(6))});
    return list;
}

}  // namespace testshop
