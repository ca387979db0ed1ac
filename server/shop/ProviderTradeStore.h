#pragma once
// Every payment a provider reported, once per provider trade: whether it paid its order,
// or came for an order that another trade had paid already, that had lapsed or whose
// payment attempt was voided, in which case the money is owed back to the customer.
// A notice of a trade already recorded changes nothing, however often it comes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ShopDatabase.h"

namespace testshop {

enum class TradeOutcome { Pending, Paid, Refund };

struct ProviderTrade {
    std::string provider;  // "alipay" or "wxpay"
    std::string tradeNo;   // the provider's own number for the payment
    std::string orderNo;
    std::int64_t cents = 0;
    std::int64_t time = 0;  // seconds since 1970, when the notice came
    TradeOutcome outcome = TradeOutcome::Pending;
    std::string reason;     // why it is to be refunded
};

class ProviderTradeStore {
public:
    explicit ProviderTradeStore(ShopDatabase& database);

    // Records a trade not seen before, pending; false when the provider reported it already.
    bool claim(const ProviderTrade& trade);
    void settle(const std::string& provider, const std::string& tradeNo, TradeOutcome outcome,
                const std::string& reason = "");
    std::optional<ProviderTrade> find(const std::string& provider, const std::string& tradeNo);
    // The payments owed back, oldest first.
    std::vector<ProviderTrade> refunds();

private:
    ShopDatabase& database_;
};

}  // namespace testshop
