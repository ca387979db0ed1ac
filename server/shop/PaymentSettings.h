#pragma once
// What the shop shares with the payment providers: the keys of the payments (made in the
// run folder, see PaymentKeys.h), the WeChat Pay merchant account and the Alipay partner,
// how long an order may wait for its payment and how many may wait at once.

#include <cstdint>
#include <string>

#include "PaymentKeys.h"

namespace testshop {

struct PaymentSettings {
    PaymentKeys keys;                // filled from the run folder when the server is made
    std::string weChatPayAppId;      // VELMORA_WXPAY_APP_ID
    std::string weChatMerchantId;    // VELMORA_WXPAY_MERCHANT_ID
    std::string alipayPartner;       // VELMORA_ALIPAY_PARTNER
    std::int64_t paymentWindowSeconds = 30 * 60;  // VELMORA_ORDER_PAY_SECONDS: then the order lapses
    // Orders one customer may have awaiting payment at once: each holds the payment
    // service's trades, so one customer cannot take the room everyone pays from.
    std::int64_t mostAwaitingOrders = 20;
    std::string servicePhone;        // shown with a failed payment

    static PaymentSettings fromEnvironment();
};

}  // namespace testshop
