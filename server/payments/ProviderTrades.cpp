#include "ProviderTrades.h"

#include <openssl/rand.h>

#include <iterator>
#include <stdexcept>
#include <utility>

namespace testpay {

namespace {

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

void ProviderTrades::forget(std::map<std::string, Kept>::iterator kept) {
    auto order = byOrder_.find(orderKey(kept->second.trade));
    if (order != byOrder_.end() && order->second == kept->first) byOrder_.erase(order);
    auto buyer = byBuyer_.find(kept->second.trade.buyer);
    buyer->second.erase({kept->second.trade.openedAt, kept->first});
    if (buyer->second.empty()) byBuyer_.erase(buyer);
    ages_.erase(kept->second.age);
    trades_.erase(kept);
}

std::optional<Trade> ProviderTrades::open(Trade trade) {
    auto now = clock_();
    std::lock_guard lock(mutex_);
    if (auto order = byOrder_.find(orderKey(trade)); order != byOrder_.end()) {
        auto earlier = trades_.find(order->second);
        if (earlier->second.trade.attemptId == trade.attemptId) return earlier->second.trade;
        // A later attempt voids the earlier one; a charged trade stays so its notice can be sent again.
        if (!earlier->second.trade.charged) forget(earlier);
    }
    if (auto buyer = byBuyer_.find(trade.buyer); buyer != byBuyer_.end() && buyer->second.size() >= kMostKeptPerBuyer) {
        auto oldest = buyer->second.begin();
        if (oldest->first > now - waitSeconds_) return std::nullopt;
        forget(trades_.find(oldest->second));
    }
    while (trades_.size() >= kMostKept) {
        auto oldest = trades_.find(ages_.front());
        if (oldest->second.trade.openedAt > now - waitSeconds_) return std::nullopt;
        forget(oldest);
    }
    trade.tradeNo = (trade.provider == "alipay" ? "ali" : "wxt") + freshNumber();
    trade.openedAt = now;
    ages_.push_back(trade.tradeNo);
    trades_[trade.tradeNo] = {trade, std::prev(ages_.end())};
    byOrder_[orderKey(trade)] = trade.tradeNo;
    byBuyer_[trade.buyer].insert({trade.openedAt, trade.tradeNo});
    return trade;
}

std::optional<Trade> ProviderTrades::find(const std::string& tradeNo) const {
    std::lock_guard lock(mutex_);
    auto found = trades_.find(tradeNo);
    if (found == trades_.end()) return std::nullopt;
    return found->second.trade;
}

void ProviderTrades::markCharged(const std::string& tradeNo) {
    std::lock_guard lock(mutex_);
    if (auto found = trades_.find(tradeNo); found != trades_.end()) found->second.trade.charged = true;
}

std::size_t ProviderTrades::size() const {
    std::lock_guard lock(mutex_);
    return trades_.size();
}

}  // namespace testpay
