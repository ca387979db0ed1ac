#include "kits/alipay/AlipaySDK.h"

#include "foundation/JSON.h"
#include "foundation/RunLoop.h"
#include "kits/url/URLQuery.h"

namespace {
constexpr const char* kUnreadableMemo = "支付结果无法识别";

// A field as text: numbers by their decimal text, anything else empty.
Value textField(const Value& value) {
    if (value.isText()) return value;
    if (value.isNumber()) return Value(value.description());
    return Value("");
}

Value unreadable() {
    return Value::dictionary({{"resultStatus", Value(kAlipayResultStatusFailed)},
                              {"result", Value("")},
                              {"memo", Value(kUnreadableMemo)}});
}

Value fieldsOf(const Value& source) {
    if (!source.isDictionary()) return unreadable();
    Value status = textField(source["resultStatus"]);
    if (status.text().empty()) return unreadable();
    return Value::dictionary(
        {{"resultStatus", status}, {"result", textField(source["result"])}, {"memo", textField(source["memo"])}});
}
}  // namespace

AlipaySDK& AlipaySDK::defaultService() {
    static AlipaySDK* service = new AlipaySDK();  // lives until the process ends
    return *service;
}

Value AlipaySDK::resultFromURL(const std::shared_ptr<NSURL>& url) {
    if (!url || url->host() != "safepay") return Value();
    std::string decoded = URLPercentDecoded(url->query());
    if (!decoded.empty() && decoded.front() == '{') return fieldsOf(JSONSerialization::decode(decoded));
    return fieldsOf(URLQueryItems(url->query()));
}

void AlipaySDK::processOrderWithPaymentResult(const std::shared_ptr<NSURL>& url, CompletionBlock completion) {
    Value result = resultFromURL(url);
    if (result.isAbsent() || !completion) return;
    RunLoop::main().dispatchAsync([completion = std::move(completion), result] { completion(result); });
}
