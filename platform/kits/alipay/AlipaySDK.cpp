/*
 * Simulates the payment library. payOrder posts the order to the payment service, presents a sheet
 * to confirm or cancel, posts the payment, and reports the outcome as a result dictionary. That
 * dictionary is sent as JSON inside a return URL the app opens, or passed straight to the block
 * when the URL cannot be opened. resultFromURL and processOrderWithPaymentResult read such URLs
 * back. Every result is normalised to three text fields, and anything unreadable becomes a
 * failure.
 */
#include "kits/alipay/AlipaySDK.h"

#include <algorithm>
#include <cctype>

#include "foundation/JSON.h"
#include "foundation/Log.h"
#include "kits/payment/PaymentProvider.h"
#include "kits/payment/PaymentSheet.h"
#include "uikit/UIApplication.h"
#include "uikit/graphics/UIColor.h"
#include "foundation/RunLoop.h"
#include "kits/url/URLQuery.h"

namespace {
// The memo put in a failure whose return URL could not be read.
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

// Keeps only the three known keys. A non-dictionary source, or one without a non-empty status,
// becomes the failure result. A numeric status such as 9000 is turned into its text.
Value fieldsOf(const Value& source) {
    if (!source.isDictionary()) return unreadable();
    Value status = textField(source["resultStatus"]);
    if (status.text().empty()) return unreadable();
    return Value::dictionary(
        {{"resultStatus", status}, {"result", textField(source["result"])}, {"memo", textField(source["memo"])}});
}
}  // namespace

namespace {

// Keeps unreserved characters and writes every other byte as %XX in uppercase hex, so '{' becomes
// "%7B". A multi-byte UTF-8 character is encoded byte by byte.
std::string percentEncoded(const std::string& text) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

// Back to the app through its return URL; the block only when the app cannot be opened.
void answer(const std::string& scheme, const std::string& status, const std::string& result, const std::string& memo,
            const AlipaySDK::CompletionBlock& completion) {
    Value dic = Value::dictionary({{"resultStatus", Value(status)}, {"result", Value(result)}, {"memo", Value(memo)}});
    // If encoding fails, an empty object is sent, which resultFromURL then reads as unreadable.
    auto json = JSONSerialization::encode(dic).value_or("{}");
    auto url = NSURL::URLWithString(scheme + "://safepay/?" + percentEncoded(json));
    // When the app accepts the URL, the result reaches the app through its URL handling, and the
    // block is not called here.
    if (url && UIApplication::sharedApplication()->openIncomingURL(url)) return;
    if (completion) completion(dic);
}
}  // namespace

// Two requests run in order: "alipay/order" opens the trade, then "alipay/pay" settles it after
// the person confirms in the sheet. A refused order goes straight to the block, without a URL.
void AlipaySDK::payOrder(const std::string& orderString, const std::string& fromScheme, CompletionBlock completion) {
    // Alipay's service checks the merchant's signature and opens a trade; the person then
    // pays or cancels in the sheet.
    payment_provider::post(
        "alipay/order", {{"order_string", orderString}},
        [fromScheme, completion](bool opened, const Value& trade, const std::string& message) {
            // A trade without a payable amount is treated like a refused order.
            auto amount = payment_provider::payableAmount(trade);
            if (!opened || !amount) {
                if (opened) NSLog("Alipay: the order named no amount that can be paid");
                else NSLog("Alipay: the order was refused: %s", message.c_str());
                Value failed = Value::dictionary({{"resultStatus", Value(kAlipayResultStatusFailed)},
                                                  {"result", Value("")},
                                                  {"memo", Value(message.empty() ? "订单信息无效" : message)}});
                if (completion) completion(failed);
                return;
            }
            // Only the trade number is carried into the sheet's callback; it is all the pay
            // request needs.
            std::string tradeNo = trade["trade_no"].text();
            PaymentSheet::present(
                "支付宝", trade["subject"].text(), *amount, "确认付款",
                UIColor::colorWithRed(0, 160 / 255.0, 233 / 255.0, 1), [tradeNo, fromScheme, completion](bool pay) {
                    // The sheet may already be gone, so each use checks for null.
                    auto sheet = PaymentSheet::current();
                    if (!pay) {
                        if (sheet) sheet->dismiss();
                        // A cancellation is answered with status "6001".
                        answer(fromScheme, "6001", "", "用户中途取消", completion);
                        return;
                    }
                    if (sheet) sheet->setWorking("正在付款…");
                    payment_provider::post(
                        "alipay/pay", {{"trade_no", tradeNo}},
                        [fromScheme, completion](bool paid, const Value& result, const std::string& message) {
                            // The sheet is dismissed before answering, whatever the outcome.
                            if (auto sheet = PaymentSheet::current()) sheet->dismiss();
                            if (paid) answer(fromScheme, kAlipayResultStatusPaid, result["result"].text(), "", completion);
                            else answer(fromScheme, kAlipayResultStatusFailed, "", message.empty() ? "支付失败" : message,
                                        completion);
                        });
                });
        });
}

AlipaySDK& AlipaySDK::defaultService() {
    // Never deleted, so the reference stays valid through exit.
    static AlipaySDK* service = new AlipaySDK();  // lives until the process ends
    return *service;
}

Value AlipaySDK::resultFromURL(const std::shared_ptr<NSURL>& url) {
    // A null URL or any other host gives the absent value, which processOrderWithPaymentResult
    // treats as "not a payment result".
    if (!url || url->host() != "safepay") return Value();
    std::string decoded = URLPercentDecoded(url->query());
    // A decoded query starting with '{' is read as JSON; otherwise it is read as key=value pairs.
    // Both go through fieldsOf, so bad input yields status "4000".
    if (!decoded.empty() && decoded.front() == '{') return fieldsOf(JSONSerialization::decode(decoded));
    return fieldsOf(URLQueryItems(url->query()));
}

void AlipaySDK::processOrderWithPaymentResult(const std::shared_ptr<NSURL>& url, CompletionBlock completion) {
    Value result = resultFromURL(url);
    if (result.isAbsent() || !completion) return;
    // The block runs on a later main-loop turn with its own copy of the result, never before this
    // call returns.
    RunLoop::main().dispatchAsync([completion = std::move(completion), result] { completion(result); });
}
