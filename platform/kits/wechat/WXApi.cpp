/*
 * Keeps the registered app id and description in process-wide statics and turns a return URL of
 * the form <appid>://pay or <appid>://oauth into a PayResp or SendAuthResp for the delegate. A pay
 * request is posted to the payment provider, whose answer opens a payment sheet. The person's
 * choice, and a second post, end in an incoming URL of the same pay form that responseFromURL
 * reads. Every pay outcome, a refusal included, comes back as such a URL and not as sendReq's
 * return value.
 */
#include "kits/wechat/WXApi.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

#include "foundation/Log.h"
#include "kits/payment/PaymentProvider.h"
#include "kits/payment/PaymentSheet.h"
#include "kits/url/URLQuery.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/UIApplication.h"

namespace {
// Function-local statics, built on first use; a rejected registerApp leaves them unchanged and
// resetForTesting empties them.
std::string& appIdStorage() {
    static std::string id;
    return id;
}

std::string& appDescriptionStorage() {
    static std::string description;
    return description;
}

// Each byte goes through unsigned char, so bytes above 127 reach tolower as valid non-negative
// values.
std::string lowercased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The whole text as a decimal integer, or nothing.
std::optional<int> integerFrom(const std::string& text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars must consume the whole text: "12" gives 12 and "-2" gives -2, but "12a", "" and
    // out-of-range numbers give nothing.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::shared_ptr<BaseResp> payResponse(const Value& query) {
    auto resp = std::make_shared<PayResp>();
    resp->setReturnKey(query["returnKey"].text());
    if (auto code = integerFrom(query["ret"].text())) {
        resp->setErrCode(*code);
    } else {
        // Without a result the payment's fate is unknown; the app then asks its server.
        resp->setErrCode(WXErrCodeCommon);
        resp->setErrStr("unreadable pay result");
    }
    return resp;
}

std::shared_ptr<BaseResp> authResponse(const Value& query) {
    auto resp = std::make_shared<SendAuthResp>();
    resp->setCode(query["code"].text());
    resp->setState(query["state"].text());
    // An explicit ret wins; otherwise the code decides, so "oauth?code=abc&state=s" gives
    // WXSuccess and "oauth?state=s" gives WXErrCodeAuthDeny.
    if (auto code = integerFrom(query["ret"].text())) resp->setErrCode(*code);
    else resp->setErrCode(resp->code().empty() ? WXErrCodeAuthDeny : WXSuccess);
    return resp;
}
}  // namespace

bool WXApi::registerApp(const std::string& appid) {
    // The empty check is needed because all_of holds on an empty range; "wx12ab" passes, "wx-12ab"
    // fails.
    bool valid = !appid.empty() && std::all_of(appid.begin(), appid.end(), [](unsigned char c) { return std::isalnum(c); });
    if (!valid) return false;
    appIdStorage() = appid;
    return true;
}

bool WXApi::registerApp(const std::string& appid, const std::string& appDescription) {
    if (!registerApp(appid)) return false;
    appDescriptionStorage() = appDescription;
    return true;
}

const std::string& WXApi::registeredAppId() { return appIdStorage(); }

const std::string& WXApi::registeredAppDescription() { return appDescriptionStorage(); }

bool WXApi::isWXAppInstalled() {
    return UIApplication::sharedApplication()->canOpenURL(NSURL::URLWithString(std::string(kAppScheme) + "://"));
}

std::shared_ptr<BaseResp> WXApi::responseFromURL(const std::shared_ptr<NSURL>& url) {
    if (!url || appIdStorage().empty() || url->scheme() != lowercased(appIdStorage())) return nullptr;
    Value query = URLQueryItems(url->query());
    if (url->host() == "pay") return payResponse(query);
    if (url->host() == "oauth") return authResponse(query);
    return nullptr;
}

bool WXApi::handleOpenURL(const std::shared_ptr<NSURL>& url, const std::shared_ptr<WXApiDelegate>& delegate) {
    auto resp = responseFromURL(url);
    if (!resp) return false;
    // True even without a delegate: it only says the URL was a return URL for this app.
    if (delegate) delegate->onResp(resp);
    return true;
}

namespace {
// Back to the app with the pay result: 0 paid, -1 failed, -2 cancelled.
void answerPay(const std::string& appId, int ret) {
    auto url = NSURL::URLWithString(lowercased(appId) + "://pay/?returnKey=&ret=" + std::to_string(ret));
    if (url) UIApplication::sharedApplication()->openIncomingURL(url);
}

void showPaySheet(const std::string& appId, const std::string& tradeNo, const Value& trade, const std::string& amount) {
    PaymentSheet::present(
        "微信支付", trade["subject"].text(), amount, "确认支付",
        UIColor::colorWithRed(26 / 255.0, 173 / 255.0, 25 / 255.0, 1), [appId, tradeNo](bool pay) {
            // The sheet is looked up again when the person answers; if none is current, only the
            // answer is sent.
            auto sheet = PaymentSheet::current();
            if (!pay) {
                if (sheet) sheet->dismiss();
                answerPay(appId, WXErrCodeUserCancel);
                return;
            }
            if (sheet) sheet->setWorking("正在支付…");
            // The paying post reports only success or failure; its callback closes whichever sheet
            // is current then, before answering.
            payment_provider::post("wxpay/pay", {{"trade_no", tradeNo}}, [appId](bool paid, const Value&, const std::string&) {
                if (auto sheet = PaymentSheet::current()) sheet->dismiss();
                answerPay(appId, paid ? WXSuccess : WXErrCodeCommon);
            });
        });
}
}  // namespace

bool WXApi::sendReq(const PayReq& request) {
    // These checks fail before anything is posted, so false means no answer URL will come.
    if (!isWXAppInstalled() || appIdStorage().empty() || request.prepayId.empty()) return false;
    // WeChat Pay's service checks the request's signature and asks the merchant what the
    // prepayment is for before the person sees anything.
    payment_provider::Fields fields{{"appid", request.openID},
                                    {"partnerid", request.partnerId},
                                    {"prepayid", request.prepayId},
                                    {"noncestr", request.nonceStr},
                                    {"timestamp", std::to_string(request.timeStamp)},
                                    {"package", request.package},
                                    {"sign", request.sign}};
    // Copied so the callbacks answer with the id registered when the request was sent, even if it
    // changes meanwhile.
    std::string appId = appIdStorage();
    payment_provider::post("wxpay/request", fields, [appId](bool opened, const Value& trade, const std::string& message) {
        if (!opened) {
            NSLog("WeChat Pay: the pay request was refused: %s", message.c_str());
            answerPay(appId, WXErrCodeCommon);
            return;
        }
        auto amount = payment_provider::payableAmount(trade);
        if (!amount) {
            NSLog("WeChat Pay: the pay request named no amount that can be paid");
            answerPay(appId, WXErrCodeCommon);
            return;
        }
        showPaySheet(appId, trade["trade_no"].text(), trade, *amount);
    });
    // True only means the request was posted; how it ended arrives later as a pay URL.
    return true;
}

void WXApi::resetForTesting() {
    // Afterwards responseFromURL returns nullptr and sendReq false until an app is registered
    // again.
    appIdStorage().clear();
    appDescriptionStorage().clear();
}
