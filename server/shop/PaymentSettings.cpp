/*
 * Reads the WeChat Pay and Alipay account numbers and the payment window from the environment.
 * Each keeps its built-in default when its variable is unset or empty; keys and the other fields
 * keep the struct's defaults.
 */
#include "PaymentSettings.h"

#include <cstdlib>

namespace testshop {

namespace {
std::string environmentOr(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}
}  // namespace

PaymentSettings PaymentSettings::fromEnvironment() {
    PaymentSettings settings;
    settings.weChatPayAppId = environmentOr("VELMORA_WXPAY_APP_ID", "wx8091a2b3c4d5e6f7");
    settings.weChatMerchantId = environmentOr("VELMORA_WXPAY_MERCHANT_ID", "1900012345");
    settings.alipayPartner = environmentOr("VELMORA_ALIPAY_PARTNER", "2088000000000001");
    const char* window = std::getenv("VELMORA_ORDER_PAY_SECONDS");
    if (window && *window) {
        char* end = nullptr;
        long long seconds = std::strtoll(window, &end, 10);
        // Only a whole positive decimal number is taken, so "90s" or "0" keeps the default of 30
        // minutes.
        if (end && !*end && seconds > 0) settings.paymentWindowSeconds = seconds;
    }
    return settings;
}

}  // namespace testshop
