/*
 * Keeps after-sale applications and customer reviews in two tables that it creates on
 * construction, and moves rows of an older after_sales table into the new one. An application
 * names one order line by order_no with its product, color and style ids. A partial unique index
 * allows a line only one application whose finished_at is null, and finishApplications sets
 * finished_at so that the line can be applied for again. A review is keyed by order and product
 * and is added together with clearing can_review on that product's order lines. Picture lists are
 * stored as JSON arrays of strings.
 */
#include "AfterSaleStore.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

namespace testshop {

namespace {

// IF NOT EXISTS lets this run on every start. Because the unique index covers only rows WHERE
// finished_at IS NULL, a second open application for the same line fails its insert, while
// finished ones do not count.
const char* const kAfterSaleSchema = R"SQL(
CREATE TABLE IF NOT EXISTS after_sale_applications (
    application_id INTEGER PRIMARY KEY AUTOINCREMENT,
    order_no TEXT NOT NULL REFERENCES orders(order_no),
    product_id TEXT NOT NULL,
    color_id TEXT NOT NULL,
    style_id TEXT NOT NULL,
    cus_no INTEGER NOT NULL,
    action_type TEXT NOT NULL,
    num TEXT NOT NULL,
    order_fee TEXT NOT NULL,
    question TEXT NOT NULL,
    imgs TEXT NOT NULL,
    created_at INTEGER NOT NULL,
    finished_at INTEGER
);
CREATE UNIQUE INDEX IF NOT EXISTS after_sale_open_line
    ON after_sale_applications (order_no, product_id, color_id, style_id) WHERE finished_at IS NULL;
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

// A list holding a.jpg and b.jpg is stored as ["a.jpg","b.jpg"].
std::string picturesJson(const std::vector<std::string>& pictures) { return nlohmann::json(pictures).dump(); }

// Parses without exceptions: text that is not a JSON array gives an empty list, and elements that
// are not strings are skipped.
std::vector<std::string> picturesOf(const std::string& text) {
    std::vector<std::string> pictures;
    auto list = nlohmann::json::parse(text, nullptr, false);
    if (list.is_array())
        for (auto& url : list)
            if (url.is_string()) pictures.push_back(url.get<std::string>());
    return pictures;
}

// Runs SQL text that returns no rows and reports only whether it succeeded; the error message is
// not collected.
bool execute(ShopDatabase& database, const char* sql) {
    return sqlite3_exec(database.handle(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Applications of a store made before they named a line, one an order, are kept with no
// line, which none of the order's lines matches.
const char* const kMoveOrderApplications = R"SQL(
INSERT INTO after_sale_applications (order_no, product_id, color_id, style_id, cus_no, action_type, num,
                                     order_fee, question, imgs, created_at)
    SELECT order_no, '', '', '', cus_no, action_type, num, order_fee, question, imgs, created_at FROM after_sales;
DROP TABLE after_sales;
)SQL";

// Both selects read the same twelve columns in the order readApplications expects, oldest
// application first.
const char* const kOrderApplications =
    "SELECT order_no, product_id, color_id, style_id, cus_no, action_type, num, order_fee, question, imgs, "
    "created_at, finished_at FROM after_sale_applications WHERE order_no = ? ORDER BY application_id";
const char* const kLineApplications =
    "SELECT order_no, product_id, color_id, style_id, cus_no, action_type, num, order_fee, question, imgs, "
    "created_at, finished_at FROM after_sale_applications "
    "WHERE order_no = ? AND product_id = ? AND color_id = ? AND style_id = ? ORDER BY application_id";

// finished_at is read only when it is not NULL, so an open application keeps an empty finishedAt.
std::vector<AfterSaleRecord> readApplications(Statement& select) {
    std::vector<AfterSaleRecord> list;
    while (select.step()) {
        AfterSaleRecord a;
        a.orderNo = select.text(0);
        a.productId = select.text(1);
        a.colorId = select.text(2);
        a.styleId = select.text(3);
        a.cusNo = select.integer(4);
        a.actionType = select.text(5);
        a.num = select.text(6);
        a.orderFee = select.text(7);
        a.question = select.text(8);
        a.pictures = picturesOf(select.text(9));
        a.createdAt = select.integer(10);
        if (!select.isNull(11)) a.finishedAt = select.integer(11);
        list.push_back(std::move(a));
    }
    return list;
}

}  // namespace

AfterSaleStore::AfterSaleStore(ShopDatabase& database) : database_(database) {
    // The lock is held while the tables are made and old rows moved; on failure the SQLite message
    // is copied, then freed, and thrown as DatabaseError.
    std::lock_guard lock(database_.mutex());
    char* error = nullptr;
    if (sqlite3_exec(database_.handle(), kAfterSaleSchema, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw DatabaseError("cannot create the after-sale tables: " + message);
    }
    // The move runs only when hasTable reports an after_sales table; the moved rows take empty
    // line ids and no finished_at, so each of them stays open.
    if (hasTable(database_, "after_sales") &&
        sqlite3_exec(database_.handle(), kMoveOrderApplications, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw DatabaseError("cannot move the earlier after-sale applications: " + message);
    }
}

bool AfterSaleStore::addApplication(const AfterSaleRecord& a) {
    std::lock_guard lock(database_.mutex());
    Statement insert(database_, "INSERT INTO after_sale_applications (order_no, product_id, color_id, style_id, "
                                "cus_no, action_type, num, order_fee, question, imgs, created_at) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, a.orderNo).bind(2, a.productId).bind(3, a.colorId).bind(4, a.styleId).bind(5, a.cusNo);
    insert.bind(6, a.actionType).bind(7, a.num).bind(8, a.orderFee).bind(9, a.question);
    insert.bind(10, picturesJson(a.pictures)).bind(11, a.createdAt);
    // application_id and finished_at are left to the table, so a new application gets the next id
    // and starts open; a rejected insert, such as one the open-line index refuses, answers false.
    return insert.run();
}

std::vector<AfterSaleRecord> AfterSaleStore::applications(const std::string& orderNo) {
    Statement select(database_, kOrderApplications);
    select.bind(1, orderNo);
    return readApplications(select);
}

std::vector<AfterSaleRecord> AfterSaleStore::applications(const std::string& orderNo, const std::string& productId,
                                                          const std::string& colorId, const std::string& styleId) {
    Statement select(database_, kLineApplications);
    select.bind(1, orderNo).bind(2, productId).bind(3, colorId).bind(4, styleId);
    return readApplications(select);
}

// Marks every open application of the order as finished at the time given and answers how many
// rows changed, which is 0 when none were open.
int AfterSaleStore::finishApplications(const std::string& orderNo, std::int64_t at) {
    std::lock_guard lock(database_.mutex());
    Statement finish(database_, "UPDATE after_sale_applications SET finished_at = ? "
                                "WHERE order_no = ? AND finished_at IS NULL");
    finish.bind(1, at).bind(2, orderNo);
    if (!finish.run()) database_.fail("cannot finish the after-sale applications");
    return database_.changes();
}

bool AfterSaleStore::addReview(const CustomerReview& r) {
    std::lock_guard lock(database_.mutex());
    // Closing the line and adding the review stand or fall together, inside any larger change.
    if (!execute(database_, "SAVEPOINT review")) return false;
    // Only lines still open for review change, so a second review of the same product, or a
    // product absent from the order, changes nothing and is refused before the insert.
    Statement close(database_, "UPDATE order_lines SET can_review = 0 "
                               "WHERE order_no = ? AND product_id = ? AND can_review != 0");
    close.bind(1, r.orderNo).bind(2, r.productId);
    // closed needs at least one changed row; when the order has several lines of one product, this
    // single update closes all of them.
    bool closed = close.run() && database_.changes() > 0;
    bool added = false;
    if (closed) {
        Statement insert(database_, "INSERT INTO customer_reviews (order_no, product_id, cus_no, nick_name, "
                                    "head_url, create_time, review_text, imgs) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        insert.bind(1, r.orderNo).bind(2, r.productId).bind(3, r.cusNo).bind(4, r.nickName).bind(5, r.headUrl);
        insert.bind(6, r.createTime).bind(7, r.text).bind(8, picturesJson(r.pictures));
        added = insert.run();
    }
    // On any failure the savepoint is rolled back, which undoes the line closing. RELEASE then
    // ends the savepoint in both cases, and the primary key on order and product also makes a
    // repeated insert fail.
    if (!added) execute(database_, "ROLLBACK TO review");
    execute(database_, "RELEASE review");
    return added;
}

std::vector<CustomerReview> AfterSaleStore::reviewsOf(const std::string& productId) {
    // Newest review comes first by rowid; product_id is not selected because the caller already
    // supplies it.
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
