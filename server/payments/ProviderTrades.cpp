#include "ProviderTrades.h"

#include <openssl/rand.h>

#include <stdexcept>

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

Trade ProviderTrades::open(Trade trade) {
    trade.tradeNo = (trade.provider == "alipay" ? "ali" : "wxt") + freshNumber();
    std::lock_guard lock(mutex_);
    while (order_.size() >= kMostOpen) {
        // The oldest unpaid trade goes; a charged one stays, so its notice can be sent again.
        auto oldest = order_.begin();
        while (oldest != order_.end() && trades_[*oldest].charged) ++oldest;
        if (oldest == order_.end()) oldest = order_.begin();
        trades_.erase(*oldest);
        order_.erase(oldest);
    }
    trades_[trade.tradeNo] = trade;
    order_.push_back(trade.tradeNo);
    return trade;
}

std::optional<Trade> ProviderTrades::find(const std::string& tradeNo) const {
    std::lock_guard lock(mutex_);
    auto found = trades_.find(tradeNo);
    if (found == trades_.end()) return std::nullopt;
    return found->second;
}

void ProviderTrades::markCharged(const std::string& tradeNo) {
    std::lock_guard lock(mutex_);
    if (auto found = trades_.find(tradeNo); found != trades_.end()) found->second.charged = true;
}

}  // namespace testpay
