#pragma once
// The Alipay payment library, as far as the app's entry points reach it: reading the URL
// the Alipay app reopens this app with after a payment ("<scheme>://safepay/?...") into
// a result dictionary of texts:
//   resultStatus  "9000" paid, "8000" being processed, "4000" failed, "6001" cancelled, ...
//   result        what the payment service signed for the merchant's server
//   memo          a text for the user
// The query is either key=value pairs or one percent-encoded JSON object with those keys.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <functional>
#include <memory>

#include "foundation/NSURL.h"
#include "foundation/Value.h"

inline constexpr const char* kAlipayResultStatusPaid = "9000";
inline constexpr const char* kAlipayResultStatusFailed = "4000";

class AlipaySDK {
public:
    using CompletionBlock = std::function<void(const Value& resultDic)>;

    static AlipaySDK& defaultService();

    // A "safepay" URL's result goes to the block on a later turn of the main queue; an
    // unreadable result comes as a failure ("4000"). Other URLs are not payment results
    // and call nothing.
    void processOrderWithPaymentResult(const std::shared_ptr<NSURL>& url, CompletionBlock completion);

    // Opens the Alipay app on an order string the merchant's server prepared and signed:
    // Alipay's service (payment_provider::gateway()) checks the signature, the person sees
    // the order and pays or cancels; Alipay tells the merchant's server (its notify_url)
    // and answers the app through "<scheme>://safepay/?..." as the real app does. An
    // order string the service refuses ends through the block ("4000", with its memo).
    void payOrder(const std::string& orderString, const std::string& fromScheme, CompletionBlock completion);

    // The result dictionary of a "safepay" URL, or the absent value for any other URL.
    static Value resultFromURL(const std::shared_ptr<NSURL>& url);

private:
    AlipaySDK() = default;
};

VELMORA_PLATFORM_EXPORT_END
