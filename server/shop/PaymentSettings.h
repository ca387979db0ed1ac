#pragma once
// What the shop shares with the payment providers: the keys of the payments (made in the
// run folder, see PaymentKeys.h), the WeChat Pay merchant account and the Alipay partner,
// and how long an order may wait for its payment.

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
    std::string servicePhone;        // shown with a failed payment

    static PaymentSettings fromEnvironment();
};

}  // namespace testshop
