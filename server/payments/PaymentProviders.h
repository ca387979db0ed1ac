#pragma once
// Alipay and WeChat Pay as one service of their own beside the shop, on a listener of its
// own. The app's payment-app stand-ins hand it what the shop prepared; the service checks
// the shop's signature, shows nothing itself (the stand-in's sheet does) and, once the
// person confirms, "charges" and tells the shop with the provider's own key:
//
//   POST alipay/order   {order_string}      the shop's signed Alipay order string; the shop
//                                           is asked what its attempt is for
//                                           -> {trade_no, subject, total_fee, out_trade_no}
//   POST alipay/pay     {trade_no}          -> {result}: the order string and success="true"
//   POST wxpay/request  {appid, partnerid, prepayid, noncestr, timestamp, package, sign}
//                                           the WeChat Pay request, sign by the merchant key;
//                                           the shop is asked what the prepayment is for
//                                           -> {trade_no, subject, total_fee, out_trade_no}
//   POST wxpay/pay      {trade_no}          -> {}
//
// Replies are the envelope {Code, Data, Message}; a refusal's Message is for the person.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ConnectionGate.h"

namespace testpay {

struct ProviderOptions {
    std::string host = "127.0.0.1";
    int port = 0;                 // 0 picks a free one
    std::string merchantKey;      // checks what the shop signed
    std::string alipayKey;        // signs Alipay's notices
    std::string weChatPayKey;     // signs WeChat Pay's notices and questions
    std::string merchantBaseURL;  // where the shop answers WeChat Pay ("http://127.0.0.1:8080/")
    std::string caFile;           // the shop's certificate, when it answers over HTTPS
    // What one client may cost the service: the same gate as the shop's listeners.
    testgate::GateLimits limits = defaultLimits();

    static testgate::GateLimits defaultLimits();
    std::function<std::int64_t()> clock = [] {
        return std::int64_t(std::chrono::duration_cast<std::chrono::seconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count());
    };
    std::int64_t tradeWaitSeconds = 30 * 60;  // how long a person may take to pay a trade
};

class PaymentProviders {
public:
    explicit PaymentProviders(ProviderOptions options);
    ~PaymentProviders();
    PaymentProviders(const PaymentProviders&) = delete;
    PaymentProviders& operator=(const PaymentProviders&) = delete;

    // Binds and serves on a background thread; answers the port. Throws std::runtime_error
    // when it cannot listen.
    int start();
    void stop();
    std::string baseURL() const;  // "http://<host>:<port>/"

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace testpay
