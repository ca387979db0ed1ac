/*
 * Keeps the service's trades in memory under one mutex, indexed by number, by provider and order,
 * in queues of awaiting and charged trades, and by buyer and opening time. open reuses, voids or
 * frees room before issuing a number, and markCharged moves a trade between the queues. forget
 * removes a trade from every index at once, which keeps the indexes in step.
 */
#include "ProviderTrades.h"

#include <openssl/rand.h>

#include <iterator>
#include <stdexcept>
#include <utility>

namespace testpay {

namespace {

// Twelve random bytes become 24 lower-case hex digits; when the random source fails, this throws
// instead of returning a number.
std::string freshNumber() {
    unsigned char bytes[12];
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random bytes for a trade number");
    static const char* digits = "0123456789abcdef";
    std::string number;
    for (unsigned char byte : bytes) {
        number += digits[byte >> 4];
        number += digits[byte & 15];
    }
    return number;
}

}  // namespace

ProviderTrades::ProviderTrades(std::function<std::int64_t()> clock, std::int64_t waitSeconds)
    : clock_(std::move(clock)), waitSeconds_(waitSeconds) {}

void ProviderTrades::leaveBuyerShare(const Trade& trade) {
    auto buyer = byBuyer_.find(trade.buyer);
    if (buyer == byBuyer_.end()) return;
    buyer->second.erase({trade.openedAt, trade.tradeNo});
    if (buyer->second.empty()) byBuyer_.erase(buyer);
}

void ProviderTrades::forget(std::map<std::string, Kept>::iterator kept) {
    auto& trade = kept->second.trade;
    auto order = byOrder_.find(orderKey(trade));
    // When a charged trade is dropped, byOrder_ may already name a later trade of that order, so
    // the entry goes only if it still points here.
    if (order != byOrder_.end() && order->second == kept->first) byOrder_.erase(order);
    // markCharged has already taken charged trades out of their buyer's set.
    if (!trade.charged) leaveBuyerShare(trade);
    (trade.charged ? charged_ : awaiting_).erase(kept->second.place);
    trades_.erase(kept);
}

bool ProviderTrades::makeRoom(std::int64_t now) {
    while (trades_.size() >= kMostKept) {
        // Nobody pays a lapsed trade any more, and a charged one only repeats its notice.
        auto oldest = awaiting_.empty() ? trades_.end() : trades_.find(awaiting_.front());
        // A trade opened at or before now minus waitSeconds_ has lapsed: with a 1800-second wait
        // and now at 10000, one opened at 8200 goes and one opened at 8201 stays.
        if (oldest != trades_.end() && oldest->second.trade.openedAt <= now - waitSeconds_) forget(oldest);
        else if (!charged_.empty()) forget(trades_.find(charged_.front()));
        else return false;
    }
    return true;
}

OpenedTrade ProviderTrades::open(Trade trade) {
    auto now = clock_();
    std::lock_guard lock(mutex_);
    if (auto order = byOrder_.find(orderKey(trade)); order != byOrder_.end()) {
        auto earlier = trades_.find(order->second);
        if (earlier->second.trade.attemptId == trade.attemptId) return {earlier->second.trade};
        // A later attempt voids the earlier one; a charged trade stays so its notice can be sent again.
        if (!earlier->second.trade.charged) forget(earlier);
    }
    // Only trades awaiting payment sit in byBuyer_, so a buyer holding 100 of them loses its
    // oldest only once that one has lapsed.
    if (auto buyer = byBuyer_.find(trade.buyer); buyer != byBuyer_.end() && buyer->second.size() >= kMostKeptPerBuyer) {
        auto oldest = buyer->second.begin();
        if (oldest->first > now - waitSeconds_) return {std::nullopt, OpenedTrade::Refusal::BuyerAtShare};
        forget(trades_.find(oldest->second));
    }
    if (!makeRoom(now)) return {std::nullopt, OpenedTrade::Refusal::ServiceFull};
    trade.tradeNo = (trade.provider == "alipay" ? "ali" : "wxt") + freshNumber();
    trade.openedAt = now;
    trade.charged = false;
    awaiting_.push_back(trade.tradeNo);
    trades_[trade.tradeNo] = {trade, std::prev(awaiting_.end())};
    byOrder_[orderKey(trade)] = trade.tradeNo;
    byBuyer_[trade.buyer].insert({trade.openedAt, trade.tradeNo});
    return {trade};
}

std::optional<Trade> ProviderTrades::find(const std::string& tradeNo) const {
    std::lock_guard lock(mutex_);
    auto found = trades_.find(tradeNo);
    if (found == trades_.end()) return std::nullopt;
    return found->second.trade;
}

void ProviderTrades::markCharged(const std::string& tradeNo) {
    std::lock_guard lock(mutex_);
    auto found = trades_.find(tradeNo);
    if (found == trades_.end() || found->second.trade.charged) return;
    auto& kept = found->second;
    // Paid, it holds no room of its buyer's share any more.
    leaveBuyerShare(kept.trade);
    // splice moves the list node itself, so the iterator in place stays valid and now points into
    // charged_.
    charged_.splice(charged_.end(), awaiting_, kept.place);
    kept.trade.charged = true;
}

std::size_t ProviderTrades::size() const {
    std::lock_guard lock(mutex_);
    return trades_.size();
}

}  // namespace testpay
