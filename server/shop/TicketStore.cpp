/*
 * Keeps collected coupon tickets in a SQLite table that the constructor creates if it is absent.
 * Reads go through Statement, while writes take the database mutex, so a number chosen by add
 * cannot be chosen twice at once. Begin and end days are stored as China-time "yyyy.MM.dd" text,
 * and used is a 0/1 flag that setUsed sets freely and spend sets only from 0.
 */
#include "TicketStore.h"

#include <sqlite3.h>

#include "ChinaTime.h"

namespace testshop {

namespace {

// The (cus_no, rule_id) index serves both holds and the per-customer listing.
const char* const kTicketSchema = R"SQL(
CREATE TABLE IF NOT EXISTS tickets (
    ticket_no TEXT PRIMARY KEY,
    cus_no INTEGER NOT NULL REFERENCES customers(cus_no),
    rule_id TEXT NOT NULL,
    begin_time TEXT NOT NULL,
    end_time TEXT NOT NULL,
    used INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS tickets_by_customer ON tickets (cus_no, rule_id);
)SQL";

}  // namespace

std::string chinaDate(std::int64_t seconds) { return chinaTimeText(seconds, "%Y.%m.%d"); }

// The error text sqlite3_exec hands back is copied before sqlite3_free releases it, and a failure
// surfaces as DatabaseError.
TicketStore::TicketStore(ShopDatabase& database) : database_(database) {
    std::lock_guard lock(database_.mutex());
    char* error = nullptr;
    if (sqlite3_exec(database_.handle(), kTicketSchema, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw DatabaseError("cannot create the ticket table: " + message);
    }
}

// Ordering by rowid gives the tickets in the order they were collected.
std::vector<HeldTicket> TicketStore::list(std::int64_t cusNo) {
    Statement select(database_, "SELECT ticket_no, rule_id, begin_time, end_time, used FROM tickets "
                                "WHERE cus_no = ? ORDER BY rowid");
    select.bind(1, cusNo);
    std::vector<HeldTicket> list;
    while (select.step())
        list.push_back({select.text(0), select.text(1), select.text(2), select.text(3), select.integer(4) != 0});
    return list;
}

bool TicketStore::holds(std::int64_t cusNo, const std::string& ruleId) {
    Statement select(database_, "SELECT 1 FROM tickets WHERE cus_no = ? AND rule_id = ?");
    select.bind(1, cusNo).bind(2, ruleId);
    return select.step();
}

// The serial is the largest rowid plus one: customer 7, rule "R1" and a largest rowid of 4 give
// "T7-R1-5". The end day is validDays times 86400 seconds after now.
std::string TicketStore::add(std::int64_t cusNo, const std::string& ruleId, std::int64_t now, std::int64_t validDays) {
    std::lock_guard lock(database_.mutex());
    Statement last(database_, "SELECT COALESCE(MAX(rowid), 0) FROM tickets");
    std::int64_t serial = last.step() ? last.integer(0) + 1 : 1;
    auto number = "T" + std::to_string(cusNo) + "-" + ruleId + "-" + std::to_string(serial);
    Statement insert(database_, "INSERT INTO tickets (ticket_no, cus_no, rule_id, begin_time, end_time) "
                                "VALUES (?, ?, ?, ?, ?)");
    insert.bind(1, number).bind(2, cusNo).bind(3, ruleId).bind(4, chinaDate(now));
    insert.bind(5, chinaDate(now + validDays * 24 * 3600));
    if (!insert.run()) database_.fail("cannot add a ticket");
    return number;
}

std::optional<HeldTicket> TicketStore::find(std::int64_t cusNo, const std::string& ticketNo) {
    Statement select(database_, "SELECT ticket_no, rule_id, begin_time, end_time, used FROM tickets "
                                "WHERE cus_no = ? AND ticket_no = ?");
    select.bind(1, cusNo).bind(2, ticketNo);
    if (!select.step()) return std::nullopt;
    return HeldTicket{select.text(0), select.text(1), select.text(2), select.text(3), select.integer(4) != 0};
}

// Unconditional, so it can also return a spent ticket to unspent.
void TicketStore::setUsed(const std::string& ticketNo, bool used) {
    std::lock_guard lock(database_.mutex());
    Statement update(database_, "UPDATE tickets SET used = ? WHERE ticket_no = ?");
    update.bind(1, std::int64_t{used ? 1 : 0}).bind(2, ticketNo);
    if (!update.run()) database_.fail("cannot mark a ticket");
}

}  // namespace testshop

namespace testshop {

// The used = 0 condition makes the spend happen once only; an already spent or unknown number
// changes no row and gives false.
bool TicketStore::spend(const std::string& ticketNo) {
    std::lock_guard lock(database_.mutex());
    Statement update(database_, "UPDATE tickets SET used = 1 WHERE ticket_no = ? AND used = 0");
    update.bind(1, ticketNo);
    return update.run() && database_.changes() == 1;
}

}  // namespace testshop
