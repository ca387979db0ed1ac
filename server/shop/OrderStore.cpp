/*
 * Keeps orders, their lines, a per-customer tally of ordered goods and delivery times in SQLite
 * through the shared ShopDatabase. Writers take the database mutex, and reads of whole orders run
 * inside a ReadTransaction. The ordered_goods tally moves in add and changeState whenever an order
 * enters or leaves a state that counts toward a purchase limit, and the constructor builds it once
 * from existing orders. Delivery times live in their own table, filled by ship and markReceived or
 * estimated by keepMissingShippingTimes.
 */
#include "OrderStore.h"
#include "ReadTransaction.h"

#include <sqlite3.h>

namespace testshop {

namespace {

// Every statement is IF NOT EXISTS, so running this on each start leaves an existing file as it
// is.
const char* const kOrderSchema = R"SQL(
CREATE TABLE IF NOT EXISTS orders (
    order_no TEXT PRIMARY KEY,
    cus_no INTEGER NOT NULL REFERENCES customers(cus_no),
    state INTEGER NOT NULL,
    shipped INTEGER NOT NULL DEFAULT 0,
    create_time TEXT NOT NULL,
    express_url TEXT NOT NULL DEFAULT '',
    ticket_fee TEXT NOT NULL DEFAULT '0',
    ticket TEXT NOT NULL DEFAULT 'null',
    receive_man TEXT NOT NULL DEFAULT '',
    phone TEXT NOT NULL DEFAULT '',
    province_id INTEGER NOT NULL DEFAULT 0,
    province TEXT NOT NULL DEFAULT '',
    city_id INTEGER NOT NULL DEFAULT 0,
    city TEXT NOT NULL DEFAULT '',
    area_id INTEGER NOT NULL DEFAULT 0,
    area TEXT NOT NULL DEFAULT '',
    street_id INTEGER NOT NULL DEFAULT 0,
    street TEXT NOT NULL DEFAULT '',
    detail TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS orders_by_customer ON orders (cus_no, create_time);
CREATE INDEX IF NOT EXISTS orders_by_state ON orders (state, cus_no);
CREATE TABLE IF NOT EXISTS order_lines (
    order_no TEXT NOT NULL REFERENCES orders(order_no),
    position INTEGER NOT NULL,
    product_id TEXT NOT NULL,
    name TEXT NOT NULL,
    img_url TEXT NOT NULL DEFAULT '',
    color_id TEXT NOT NULL DEFAULT '',
    color_name TEXT NOT NULL DEFAULT '',
    style_id TEXT NOT NULL DEFAULT '',
    style_name TEXT NOT NULL DEFAULT '',
    count INTEGER NOT NULL,
    price TEXT NOT NULL,
    old_price TEXT NOT NULL DEFAULT '',
    can_review INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (order_no, position)
);
-- Units of each goods a customer has in orders that count against its limit (awaiting
-- payment, paid, paid on delivery), so that a limit is checked without reading every order.
CREATE TABLE IF NOT EXISTS ordered_goods (
    cus_no INTEGER NOT NULL,
    product_id TEXT NOT NULL,
    count INTEGER NOT NULL,
    PRIMARY KEY (cus_no, product_id)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS order_deliveries (
    order_no TEXT PRIMARY KEY REFERENCES orders(order_no),
    shipped_at INTEGER,
    received_at INTEGER
);
)SQL";

// Sums the lines of orders in states 0, 1 and 3 per customer and goods. The constructor runs it
// only on a file that had no tally table, so counts are never doubled.
const char* const kCountAllOrderedGoods = R"SQL(
INSERT INTO ordered_goods (cus_no, product_id, count)
    SELECT o.cus_no, l.product_id, SUM(l.count) FROM orders o JOIN order_lines l ON l.order_no = o.order_no
    WHERE o.state IN (0, 1, 3) GROUP BY o.cus_no, l.product_id;
)SQL";

bool countsToLimit(int state) {
    return state == OrderAwaitingPayment || state == OrderPaid || state == OrderCashOnDelivery;
}

// Adds an order's lines to (sign 1) or takes them from (sign -1) its customer's tally.
void tallyOrderedGoods(ShopDatabase& database, const std::string& orderNo, std::int64_t sign) {
    // Sums the order's lines per goods, multiplies by sign and adds the result to any existing
    // row. An order with 2 of goods 7 turns a count of 3 into 5, or back into 3 with sign -1. The
    // lines must already be stored, since the sum reads them.
    Statement tally(database, "INSERT INTO ordered_goods (cus_no, product_id, count) "
                              "SELECT o.cus_no, l.product_id, ? * SUM(l.count) FROM orders o "
                              "JOIN order_lines l ON l.order_no = o.order_no WHERE o.order_no = ? GROUP BY l.product_id "
                              "ON CONFLICT (cus_no, product_id) DO UPDATE SET count = count + excluded.count");
    tally.bind(1, sign).bind(2, orderNo);
    if (!tally.run()) database.fail("cannot count an order's goods");
}

// Column positions here are the indices readOrder reads, so the two must change together.
constexpr const char* kOrderColumns = "SELECT order_no, cus_no, state, shipped, create_time, express_url, ticket_fee, "
                                      "ticket, receive_man, phone, province_id, province, city_id, city, area_id, "
                                      "area, street_id, street, detail FROM orders ";

OrderRecord readOrder(const Statement& row) {
    OrderRecord order;
    order.orderNo = row.text(0);
    order.cusNo = row.integer(1);
    order.state = static_cast<int>(row.integer(2));
    order.shipped = row.integer(3) != 0;
    order.createTime = row.text(4);
    order.expressUrl = row.text(5);
    order.ticketFee = row.text(6);
    // Parsed without exceptions, so a ticket text that is not valid JSON is read as null.
    order.ticket = nlohmann::json::parse(row.text(7), nullptr, false);
    if (order.ticket.is_discarded()) order.ticket = nullptr;
    auto& a = order.address;
    a.name = row.text(8);
    a.phone = row.text(9);
    a.provinceId = row.integer(10);
    a.province = row.text(11);
    a.cityId = row.integer(12);
    a.city = row.text(13);
    a.areaId = row.integer(14);
    a.area = row.text(15);
    a.streetId = row.integer(16);
    a.street = row.text(17);
    a.detail = row.text(18);
    return order;
}

// Reads lines by their stored position, which is the order they were added in.
void readLines(ShopDatabase& database, OrderRecord& order) {
    Statement lines(database, "SELECT product_id, name, img_url, color_id, color_name, style_id, style_name, "
                              "count, price, old_price, can_review FROM order_lines WHERE order_no = ? "
                              "ORDER BY position");
    lines.bind(1, order.orderNo);
    while (lines.step()) {
        OrderLine line;
        line.productId = lines.text(0);
        line.name = lines.text(1);
        line.imgUrl = lines.text(2);
        line.colorId = lines.text(3);
        line.colorName = lines.text(4);
        line.styleId = lines.text(5);
        line.styleName = lines.text(6);
        line.count = lines.integer(7);
        line.price = lines.text(8);
        line.oldPrice = lines.text(9);
        line.canReview = lines.integer(10) != 0;
        order.lines.push_back(std::move(line));
    }
}

}  // namespace

// The express path of an order. With an empty number, it is the prefix the logistics route is
// registered under.
std::string expressPath(const std::string& orderNo) { return "/express/" + orderNo; }

// Whether the tally table exists is checked before the schema creates it, so the backfill runs
// once, on a file that lacked the table.
OrderStore::OrderStore(ShopDatabase& database) : database_(database) {
    std::lock_guard lock(database_.mutex());
    // A file from before the tally has its orders counted once.
    const bool counted = hasTable(database_, "ordered_goods");
    char* error = nullptr;
    if (sqlite3_exec(database_.handle(), kOrderSchema, nullptr, nullptr, &error) != SQLITE_OK ||
        (!counted && sqlite3_exec(database_.handle(), kCountAllOrderedGoods, nullptr, nullptr, &error) != SQLITE_OK)) {
        // error carries SQLite's message and is freed before the exception is thrown.
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw DatabaseError("cannot create the order tables: " + message);
    }
}

bool OrderStore::add(const OrderRecord& order) {
    // The order, its lines and the tally are all written under the database mutex.
    std::lock_guard lock(database_.mutex());
    Statement insert(database_, "INSERT INTO orders (order_no, cus_no, state, shipped, create_time, express_url, "
                                "ticket_fee, ticket, receive_man, phone, province_id, province, city_id, city, "
                                "area_id, area, street_id, street, detail) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const auto& a = order.address;
    insert.bind(1, order.orderNo).bind(2, order.cusNo).bind(3, std::int64_t{order.state});
    insert.bind(4, std::int64_t{order.shipped ? 1 : 0}).bind(5, order.createTime).bind(6, order.expressUrl);
    insert.bind(7, order.ticketFee).bind(8, order.ticket.dump()).bind(9, a.name).bind(10, a.phone);
    insert.bind(11, a.provinceId).bind(12, a.province).bind(13, a.cityId).bind(14, a.city).bind(15, a.areaId);
    insert.bind(16, a.area).bind(17, a.streetId).bind(18, a.street).bind(19, a.detail);
    // A duplicate order number fails the primary key here, and nothing else is written.
    if (!insert.run()) return false;
    // Positions count from 0 in line order and form the second half of each line's key.
    std::int64_t position = 0;
    for (const auto& line : order.lines) {
        Statement add(database_, "INSERT INTO order_lines (order_no, position, product_id, name, img_url, color_id, "
                                 "color_name, style_id, style_name, count, price, old_price, can_review) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        add.bind(1, order.orderNo).bind(2, position++).bind(3, line.productId).bind(4, line.name);
        add.bind(5, line.imgUrl).bind(6, line.colorId).bind(7, line.colorName).bind(8, line.styleId);
        add.bind(9, line.styleName).bind(10, line.count).bind(11, line.price).bind(12, line.oldPrice);
        add.bind(13, std::int64_t{line.canReview ? 1 : 0});
        if (!add.run()) database_.fail("cannot add an order line");
    }
    // The tally runs after the lines are in, since it reads them.
    if (countsToLimit(order.state)) tallyOrderedGoods(database_, order.orderNo, 1);
    return true;
}

std::vector<OrderRecord> OrderStore::list(std::int64_t cusNo, bool paidOnly, std::int64_t skip, std::int64_t take) {
    ReadTransaction reading(database_);
    // paidOnly binds 1 or 0. With 0 the state test is skipped; with 1 only OrderPaid rows pass.
    // Ties in creation time fall back to the order number, so paging stays stable.
    Statement query(database_, (std::string(kOrderColumns) +
                                "WHERE cus_no = ? AND (? = 0 OR state = ?) "
                                "ORDER BY create_time DESC, order_no DESC LIMIT ? OFFSET ?")
                                   .c_str());
    query.bind(1, cusNo).bind(2, std::int64_t{paidOnly ? 1 : 0}).bind(3, std::int64_t{OrderPaid});
    query.bind(4, take).bind(5, skip);
    std::vector<OrderRecord> orders;
    while (query.step()) orders.push_back(readOrder(query));
    // Lines are read once the order query has stepped through all its rows.
    for (auto& order : orders) readLines(database_, order);
    return orders;
}

std::optional<OrderRecord> OrderStore::find(const std::string& orderNo) {
    ReadTransaction reading(database_);
    Statement query(database_, (std::string(kOrderColumns) + "WHERE order_no = ?").c_str());
    query.bind(1, orderNo);
    if (!query.step()) return std::nullopt;
    auto order = readOrder(query);
    readLines(database_, order);
    return order;
}

std::int64_t OrderStore::countAwaiting(std::int64_t cusNo) {
    Statement count(database_, "SELECT COUNT(*) FROM orders WHERE state = ? AND cus_no = ?");
    count.bind(1, std::int64_t{OrderAwaitingPayment}).bind(2, cusNo);
    return count.step() ? count.integer(0) : 0;
}

std::size_t OrderStore::countMadeAfter(std::int64_t cusNo, const std::string& createTime, std::size_t most) {
    // From the index on (cus_no, create_time) alone, and at most `most` entries of it.
    Statement count(database_, "SELECT COUNT(*) FROM (SELECT 1 FROM orders WHERE cus_no = ? AND create_time > ? LIMIT ?)");
    count.bind(1, cusNo).bind(2, createTime).bind(3, static_cast<std::int64_t>(most));  // a bound past int64 turns -1: none
    // COUNT always yields one row, so the 0 covers only a step that fails.
    return count.step() ? static_cast<std::size_t>(count.integer(0)) : 0;
}

std::int64_t OrderStore::countOrdered(std::int64_t cusNo, const std::string& productId) {
    Statement count(database_, "SELECT count FROM ordered_goods WHERE cus_no = ? AND product_id = ?");
    count.bind(1, cusNo).bind(2, productId);
    // No tally row means nothing has been counted yet, so the answer is 0.
    return count.step() ? count.integer(0) : 0;
}

bool OrderStore::changeState(const std::string& orderNo, int from, int to) {
    std::lock_guard lock(database_.mutex());
    // The state test in the WHERE makes this a compare-and-set: when the order is not in from, no
    // row changes and the call answers false.
    Statement update(database_, "UPDATE orders SET state = ? WHERE order_no = ? AND state = ?");
    update.bind(1, std::int64_t{to}).bind(2, orderNo).bind(3, std::int64_t{from});
    if (!update.run() || database_.changes() != 1) return false;
    // The tally moves only when the limit side changes. Going from awaiting payment to paid leaves
    // it alone, while leaving a counting state for one that does not count subtracts the order's
    // lines.
    if (countsToLimit(from) != countsToLimit(to)) tallyOrderedGoods(database_, orderNo, countsToLimit(to) ? 1 : -1);
    return true;
}

bool OrderStore::ship(const std::string& orderNo, std::int64_t at) {
    std::lock_guard lock(database_.mutex());
    // Only paid or paid-on-delivery orders ship. Shipping one again rewrites the same flag and
    // path and still answers true.
    Statement update(database_, "UPDATE orders SET shipped = 1, express_url = ? WHERE order_no = ? AND state IN (?, ?)");
    update.bind(1, expressPath(orderNo)).bind(2, orderNo);
    update.bind(3, std::int64_t{OrderPaid}).bind(4, std::int64_t{OrderCashOnDelivery});
    if (!update.run() || database_.changes() != 1) return false;
    // Shipping again keeps the first time, as a carrier's record would.
    Statement keep(database_, "INSERT OR IGNORE INTO order_deliveries (order_no, shipped_at) VALUES (?, ?)");
    keep.bind(1, orderNo).bind(2, at);
    if (!keep.run()) database_.fail("cannot keep an order's shipping time");
    return true;
}

bool OrderStore::markReceived(const std::string& orderNo, std::int64_t at) {
    std::lock_guard lock(database_.mutex());
    Statement shipped(database_, "SELECT shipped FROM orders WHERE order_no = ?");
    shipped.bind(1, orderNo);
    // An unknown order and one not yet shipped both answer false.
    if (!shipped.step() || shipped.integer(0) == 0) return false;
    // The first arrival holds, and the shipping time with it.
    Statement keep(database_, "INSERT INTO order_deliveries (order_no, received_at) VALUES (?, ?) "
                              "ON CONFLICT (order_no) DO UPDATE SET received_at = COALESCE(received_at, excluded.received_at)");
    keep.bind(1, orderNo).bind(2, at);
    if (!keep.run()) database_.fail("cannot keep an order's arrival");
    // Arrival opens every line of the order to reviews.
    Statement reviewable(database_, "UPDATE order_lines SET can_review = 1 WHERE order_no = ?");
    reviewable.bind(1, orderNo);
    if (!reviewable.run()) database_.fail("cannot open an order's lines to reviews");
    return true;
}

void OrderStore::keepMissingShippingTimes(std::int64_t now) {
    std::lock_guard lock(database_.mutex());
    // Creation times are China time (UTC+8).
    Statement keep(database_, "INSERT INTO order_deliveries (order_no, shipped_at) "
                              "SELECT o.order_no, COALESCE(MIN(CAST(strftime('%s', o.create_time) AS INTEGER) "
                              "- 8 * 3600 + 24 * 3600, ?1), ?1) FROM orders o WHERE o.shipped = 1 AND NOT EXISTS "
                              "(SELECT 1 FROM order_deliveries d WHERE d.order_no = o.order_no AND d.shipped_at IS NOT NULL) "
                              "ON CONFLICT (order_no) DO UPDATE SET shipped_at = excluded.shipped_at");
    // Shipped orders with no shipping time get one estimated from their creation time. Subtracting
    // 8 * 3600 turns China time into UTC and adding 24 * 3600 adds a day, so a creation at 10:00
    // China time gives 02:00 UTC the next day. When strftime cannot read the time, the bound now
    // is used; both uses of ?1 take this one value.
    keep.bind(1, now);
    if (!keep.run()) database_.fail("cannot keep the shipping times of shipped orders");
}

std::optional<OrderDelivery> OrderStore::delivery(const std::string& orderNo) {
    Statement query(database_, "SELECT shipped_at, received_at FROM order_deliveries WHERE order_no = ?");
    query.bind(1, orderNo);
    // No delivery row gives nothing. Within a row, each time that is NULL stays unset.
    if (!query.step()) return std::nullopt;
    OrderDelivery delivery;
    if (!query.isNull(0)) delivery.shippedAt = query.integer(0);
    if (!query.isNull(1)) delivery.receivedAt = query.integer(1);
    return delivery;
}

}  // namespace testshop
