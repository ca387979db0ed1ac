#pragma once
// What the shop shares with the payment providers: the key their notifications and our
// Alipay order strings are signed with, the WeChat Pay merchant account and its key, and
// how long an order may wait for its payment.

#include <cstdint>
#include <string>

namespace testshop {

struct PaymentSettings {
    std::string providerKey;         // VELMORA_PAY_PROVIDER_KEY: shared with the providers only
    std::string weChatPayAppId;      // VELMORA_WXPAY_APP_ID
    std::string weChatMerchantId;    // VELMORA_WXPAY_MERCHANT_ID
    std::string weChatMerchantKey;   // VELMORA_WXPAY_MERCHANT_KEY: signs the request that opens WeChat
    std::string alipayPartner;       // VELMORA_ALIPAY_PARTNER
    std::int64_t paymentWindowSeconds = 30 * 60;  // VELMORA_ORDER_PAY_SECONDS: then the order lapses
    std::string servicePhone;        // shown with a failed payment

    static PaymentSettings fromEnvironment();
};

}  // namespace testshop
