/*
 * Stores one row per provider trade in SQLite. claim inserts a trade as Pending, settle later
 * writes Paid or Refund with a reason, and find and refunds read rows back through readTrade. The
 * primary key on provider and trade number is what lets claim tell a repeated notice from a new
 * one.
 */
#include "ProviderTradeStore.h"

#include <sqlite3.h>

namespace testshop {

namespace {

const char* const kProviderTradeSchema = R"SQL(
CREATE TABLE IF NOT EXISTS provider_trades (
    provider TEXT NOT NULL,
    trade_no TEXT NOT NULL,
    order_no TEXT NOT NULL,
    cents INTEGER NOT NULL,
    time INTEGER NOT NULL,
    outcome INTEGER NOT NULL,
    reason TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (provider, trade_no)
);
)SQL";

// The trailing space lets each query append its WHERE clause; readTrade reads the columns by these
// positions.
constexpr const char* kTradeColumns = "SELECT provider, trade_no, order_no, cents, time, outcome, reason FROM provider_trades ";

ProviderTrade readTrade(const Statement& row) {
    return {row.text(0), row.text(1), row.text(2), row.integer(3), row.integer(4),
            static_cast<TradeOutcome>(row.integer(5)), row.text(6)};
}

}  // namespace

ProviderTradeStore::ProviderTradeStore(ShopDatabase& database) : database_(database) {
    std::lock_guard lock(database_.mutex());
    char* error = nullptr;
    if (sqlite3_exec(database_.handle(), kProviderTradeSchema, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw DatabaseError("cannot create the provider trade table: " + message);
    }
}

bool ProviderTradeStore::claim(const ProviderTrade& trade) {
    std::lock_guard lock(database_.mutex());
    Statement insert(database_, "INSERT INTO provider_trades (provider, trade_no, order_no, cents, time, outcome, reason) "
                                "VALUES (?, ?, ?, ?, ?, ?, '')");
    insert.bind(1, trade.provider).bind(2, trade.tradeNo).bind(3, trade.orderNo).bind(4, trade.cents);
    insert.bind(5, trade.time).bind(6, static_cast<std::int64_t>(TradeOutcome::Pending));
    // A second claim of the same provider and trade number breaks the primary key, so the insert
    // fails and claim returns false. The same trade number under the other provider makes a new
    // row.
    return insert.run();
}

void ProviderTradeStore::settle(const std::string& provider, const std::string& tradeNo, TradeOutcome outcome,
                                const std::string& reason) {
    std::lock_guard lock(database_.mutex());
    Statement update(database_, "UPDATE provider_trades SET outcome = ?, reason = ? WHERE provider = ? AND trade_no = ?");
    update.bind(1, static_cast<std::int64_t>(outcome)).bind(2, reason).bind(3, provider).bind(4, tradeNo);
    if (!update.run()) database_.fail("cannot settle a provider trade");
}

std::optional<ProviderTrade> ProviderTradeStore::find(const std::string& provider, const std::string& tradeNo) {
    std::lock_guard lock(database_.mutex());
    Statement select(database_, (std::string(kTradeColumns) + "WHERE provider = ? AND trade_no = ?").c_str());
    select.bind(1, provider).bind(2, tradeNo);
    if (!select.step()) return std::nullopt;
    return readTrade(select);
}

std::vector<ProviderTrade> ProviderTradeStore::refunds() {
    std::lock_guard lock(database_.mutex());
    // Trades from the same second keep their insertion order through rowid.
    Statement select(database_, (std::string(kTradeColumns) + "WHERE outcome = ? ORDER BY time, rowid").c_str());
    select.bind(1, static_cast<std::int64_t>(TradeOutcome::Refund));
    std::vector<ProviderTrade> list;
    while (select.step()) list.push_back(readTrade(select));
    return list;
}

}  // namespace testshop
