#pragma once
// The trades the providers have opened: one for each order string or pay request a
// person was shown, charged at most once. Kept in memory and bounded: the oldest trades
// nobody paid are forgotten first.

#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace testpay {

struct Trade {
    std::string tradeNo;     // the provider's own number
    std::string provider;    // "alipay" or "wxpay"
    std::string outTradeNo;  // the shop's order number
    std::string attemptId;   // Alipay's passback_params, or WeChat Pay's prepay id
    std::string subject;
    std::string amount;      // yuan, "176.90"
    std::string notifyURL;
    std::string orderString; // Alipay's, for the result the app is handed back
    bool charged = false;
};

class ProviderTrades {
public:
    static constexpr std::size_t kMostOpen = 10000;

    // Keeps a new trade under a fresh number; answers the trade as kept.
    Trade open(Trade trade);
    std::optional<Trade> find(const std::string& tradeNo) const;
    void markCharged(const std::string& tradeNo);

private:
    mutable std::mutex mutex_;
    std::map<std::string, Trade> trades_;
    std::deque<std::string> order_;  // trade numbers, oldest first
};

}  // namespace testpay
