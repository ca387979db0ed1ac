#pragma once
// The trades the providers have opened: one for each order and payment attempt a person
// was shown, charged at most once. Kept in memory and bounded: an order has one trade open
// at a time (the same attempt shown again is the same trade). Only trades awaiting payment
// hold room: to make room a charged trade is forgotten, the first charged first, or one
// older than the time a person may take to pay, the oldest first; while every trade awaits
// payment and is younger than that, a new one waits for room rather than take someone's.
// One buyer's trades awaiting payment are at most a share of the room, so that no customer
// can hold the room the others pay from: at its share, a buyer's new trade takes the place
// of its own oldest once that is older than the time to pay, and waits otherwise.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>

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
    std::string buyer;       // whose order it is, in the shop's words
    bool charged = false;
    std::int64_t openedAt = 0;  // seconds since 1970
};

// A trade opened, or why none was.
struct OpenedTrade {
    enum class Refusal { None, ServiceFull, BuyerAtShare };
    std::optional<Trade> trade;
    Refusal refusal = Refusal::None;

    explicit operator bool() const { return trade.has_value(); }
    const Trade& value() const { return trade.value(); }
};

class ProviderTrades {
public:
    static constexpr std::size_t kMostKept = 10000;
    static constexpr std::size_t kMostKeptPerBuyer = 100;

    // clock: seconds since 1970; waitSeconds: how long a person may take to pay a trade.
    ProviderTrades(std::function<std::int64_t()> clock, std::int64_t waitSeconds);

    // The trade the order has at this provider for the same attempt, when there is one;
    // otherwise a new trade under a fresh number, which replaces the order's unpaid trade
    // of an earlier attempt. None while the trades kept all await payment and are young
    // (ServiceFull), or the buyer's awaiting payment are at its share and young (BuyerAtShare).
    OpenedTrade open(Trade trade);
    std::optional<Trade> find(const std::string& tradeNo) const;
    void markCharged(const std::string& tradeNo);
    std::size_t size() const;

private:
    struct Kept {
        Trade trade;
        std::list<std::string>::iterator place;  // in awaiting_ or, once charged, in charged_
    };
    static std::string orderKey(const Trade& trade) { return trade.provider + " " + trade.outTradeNo; }
    void leaveBuyerShare(const Trade& trade);
    void forget(std::map<std::string, Kept>::iterator kept);
    bool makeRoom(std::int64_t now);

    std::function<std::int64_t()> clock_;
    std::int64_t waitSeconds_;
    mutable std::mutex mutex_;
    std::map<std::string, Kept> trades_;          // by trade number
    std::map<std::string, std::string> byOrder_;  // provider and order number: its latest trade
    std::list<std::string> awaiting_;             // trade numbers awaiting payment, oldest first
    std::list<std::string> charged_;              // charged trade numbers, first charged first
    // Each buyer's trades awaiting payment by when they were opened, then number.
    std::map<std::string, std::set<std::pair<std::int64_t, std::string>>> byBuyer_;
};

}  // namespace testpay
