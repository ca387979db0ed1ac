/*
 * Keeps two tables: one row per order with its payment deadline, coupon, current attempt and the
 * provider that paid, and one row per payment attempt. Each method holds the database mutex for
 * its statements. startAttempt records a new attempt and makes it the order's current one; attempt
 * then tells whether an attempt id is still current. overdue lists waiting, unpaid orders whose
 * deadline has passed. The constructor creates the tables when absent, so it must run before any
 * other method.
 */
#include "PaymentStore.h"
#include "OrderStore.h"

#include <sqlite3.h>

namespace testshop {

namespace {

const char* const kPaymentSchema = R"SQL(
CREATE TABLE IF NOT EXISTS order_payments (
    order_no TEXT PRIMARY KEY REFERENCES orders(order_no),
    deadline INTEGER NOT NULL,
    ticket_no TEXT NOT NULL DEFAULT '',
    prepay_id TEXT NOT NULL DEFAULT '',
    paid_by TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS order_payments_by_prepay ON order_payments (prepay_id);
CREATE TABLE IF NOT EXISTS payment_attempts (
    attempt_id TEXT PRIMARY KEY,
    order_no TEXT NOT NULL REFERENCES orders(order_no)
);
-- An order's attempts are counted before each new one.
CREATE INDEX IF NOT EXISTS payment_attempts_by_order ON payment_attempts (order_no);
)SQL";

// The column order must match kPaymentColumns and the select in overdue.
OrderPayment readPayment(const Statement& row) {
    return {row.text(0), row.integer(1), row.text(2), row.text(3), row.text(4)};
}

constexpr const char* kPaymentColumns = "SELECT order_no, deadline, ticket_no, prepay_id, paid_by FROM order_payments ";

}  // namespace

PaymentStore::PaymentStore(ShopDatabase& database) : database_(database) {
    std::lock_guard lock(database_.mutex());
    char* error = nullptr;
    if (sqlite3_exec(database_.handle(), kPaymentSchema, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw DatabaseError("cannot create the payment table: " + message);
    }
}

void PaymentStore::add(const OrderPayment& payment) {
    std::lock_guard lock(database_.mutex());
    Statement insert(database_, "INSERT INTO order_payments (order_no, deadline, ticket_no, prepay_id, paid_by) "
                                "VALUES (?, ?, ?, ?, ?)");
    insert.bind(1, payment.orderNo).bind(2, payment.deadline).bind(3, payment.ticketNo);
    insert.bind(4, payment.prepayId).bind(5, payment.paidBy);
    // A payment row for an order number already kept makes the insert fail.
    if (!insert.run()) database_.fail("cannot add an order payment");
}

std::optional<OrderPayment> PaymentStore::find(const std::string& orderNo) {
    std::lock_guard lock(database_.mutex());
    Statement select(database_, (std::string(kPaymentColumns) + "WHERE order_no = ?").c_str());
    select.bind(1, orderNo);
    if (!select.step()) return std::nullopt;
    return readPayment(select);
}

std::optional<OrderPayment> PaymentStore::findByPrepayId(const std::string& prepayId) {
    // Rows without an attempt hold the empty default, so an empty id would match any of them; it
    // finds nothing instead.
    if (prepayId.empty()) return std::nullopt;
    std::lock_guard lock(database_.mutex());
    Statement select(database_, (std::string(kPaymentColumns) + "WHERE prepay_id = ?").c_str());
    select.bind(1, prepayId);
    if (!select.step()) return std::nullopt;
    return readPayment(select);
}

void PaymentStore::startAttempt(const std::string& orderNo, const std::string& attemptId) {
    std::lock_guard lock(database_.mutex());
    // The attempt row comes first: an id already taken fails here before the order's current id is
    // replaced.
    Statement insert(database_, "INSERT INTO payment_attempts (attempt_id, order_no) VALUES (?, ?)");
    insert.bind(1, attemptId).bind(2, orderNo);
    if (!insert.run()) database_.fail("cannot keep a payment attempt");
    Statement update(database_, "UPDATE order_payments SET prepay_id = ? WHERE order_no = ?");
    update.bind(1, attemptId).bind(2, orderNo);
    if (!update.run()) database_.fail("cannot keep a payment attempt");
}

std::optional<PaymentAttempt> PaymentStore::attempt(const std::string& attemptId) {
    if (attemptId.empty()) return std::nullopt;
    std::lock_guard lock(database_.mutex());
    // The comparison is 1 while this attempt is the order's current one, 0 once a later attempt
    // replaced it, and NULL when the order has no payment row; only 1 counts as current.
    Statement select(database_, "SELECT a.order_no, p.prepay_id = a.attempt_id FROM payment_attempts a "
                                "LEFT JOIN order_payments p ON p.order_no = a.order_no WHERE a.attempt_id = ?");
    select.bind(1, attemptId);
    if (!select.step()) return std::nullopt;
    return PaymentAttempt{attemptId, select.text(0), select.integer(1) == 1};
}

std::size_t PaymentStore::countAttempts(const std::string& orderNo) {
    std::lock_guard lock(database_.mutex());
    Statement count(database_, "SELECT COUNT(*) FROM payment_attempts WHERE order_no = ?");
    count.bind(1, orderNo);
    // No row gives a count of 0.
    return count.step() ? static_cast<std::size_t>(count.integer(0)) : 0;
}

void PaymentStore::setPaidBy(const std::string& orderNo, const std::string& provider) {
    std::lock_guard lock(database_.mutex());
    Statement update(database_, "UPDATE order_payments SET paid_by = ? WHERE order_no = ?");
    update.bind(1, provider).bind(2, orderNo);
    if (!update.run()) database_.fail("cannot mark a payment");
}

std::vector<OrderPayment> PaymentStore::overdue(std::int64_t now) {
    std::lock_guard lock(database_.mutex());
    // Read from the orders still waiting, so lapsed and settled ones cost nothing here.
    Statement select(database_, "SELECT p.order_no, p.deadline, p.ticket_no, p.prepay_id, p.paid_by "
                                "FROM orders o JOIN order_payments p ON p.order_no = o.order_no "
                                "WHERE o.state = ? AND p.deadline <= ? AND p.paid_by = '' ORDER BY p.order_no");
    // The state is bound as a 64-bit integer, matching the integer column it is compared with.
    select.bind(1, std::int64_t{OrderAwaitingPayment}).bind(2, now);
    std::vector<OrderPayment> list;
    while (select.step()) list.push_back(readPayment(select));
    return list;
}

}  // namespace testshop
