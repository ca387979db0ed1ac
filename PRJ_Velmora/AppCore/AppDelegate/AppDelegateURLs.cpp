// URLs that reopen the app: "safepay" carries an Alipay result, "pay" a WeChat Pay
// result; anything else is a social app's callback for the share library.

#include "AppCore/AppDelegate/AppDelegate.h"
#include "AppCore/Base/QXViewBoard+HUD.h"
#include "Orders/Checkout/VLCheckoutBoard.h"
#include "Orders/Payment/VLAliPayUtil.h"
#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"
#include "foundation/Log.h"
#include "foundation/UserDefaults.h"
#include "kits/alipay/AlipaySDK.h"
#include "kits/share/URLSchemeShareLibrary.h"
#include "uikit/UINavigationController.h"

std::optional<bool> AppDelegate::applicationHandleOpenURL(UIApplication&, const std::shared_ptr<NSURL>& url) {
    // On this entry point only WeChat sees the URL.
    return WXApi::handleOpenURL(url, self());
}

std::optional<bool> AppDelegate::applicationOpenURLSourceApplication(UIApplication&, const std::shared_ptr<NSURL>& url,
                                                                     const std::string&, const Value&) {
    if (!url) return false;
    // The older entry point takes the payment result without waiting for it.
    if (url->host() == "safepay") AlipaySDK::defaultService().processOrderWithPaymentResult(url, [](const Value&) {});
    // The share library answers first, for a safepay URL as well. WeChat gets the URL only when
    // the share library does not take it.
    bool taken = URLSchemeShareLibrary::shared().handleOpenURL(url);
    if (!taken) taken = WXApi::handleOpenURL(url, self());
    return taken;
}

std::optional<bool> AppDelegate::applicationOpenURLOptions(UIApplication&, const std::shared_ptr<NSURL>& url,
                                                           const Value&) {
    if (!url) return false;
    NSLog("openURL host: %s", url->host().c_str());
    if (url->host() == "safepay") {
        std::weak_ptr<AppDelegate> weak = self();
        // Only a paid result status starts the five-second wait, which carries the result on to
        // the payment utility. Other statuses end here.
        AlipaySDK::defaultService().processOrderWithPaymentResult(url, [weak](const Value& result) {
            auto strong = weak.lock();
            if (strong && asNSString(result["resultStatus"]).text() == kAlipayResultStatusPaid)
                strong->checkWait(5, result);
        });
        // The share library's answer is returned while the Alipay result may still be on its way.
        return URLSchemeShareLibrary::shared().handleOpenURL(url);
    }
    // "pay" carries WeChat Pay's result; every other host goes to the share library.
    if (url->host() == "pay") return WXApi::handleOpenURL(url, self());
    return URLSchemeShareLibrary::shared().handleOpenURL(url);
}

void AppDelegate::onResp(const std::shared_ptr<BaseResp>& resp) {
    // Responses other than a payment's are ignored.
    auto pay = std::dynamic_pointer_cast<PayResp>(resp);
    if (!pay) return;
    auto top = topBoard();
    bool payBoard = std::dynamic_pointer_cast<VLCheckoutBoard>(top) != nullptr;
    // Every code but the user's cancel takes this path, errors included. The wait starts only
    // while a checkout board is on top and an order id is stored; otherwise nothing is shown.
    if (pay->errCode() != WXErrCodeUserCancel) {
        NSLog("WeChat Pay result %d on %s in %s", pay->errCode(), top ? top->className().c_str() : "(null)",
              selectedNavigationController() ? selectedNavigationController()->className().c_str() : "(null)");
        Value orderID = NSUserDefaults::standardUserDefaults().stringForKey(VLOrderIDDefaultsKey);
        if (payBoard && !orderID.text().empty()) checkWait(5, Value());
        return;
    }
    // A cancel gets an error overlay on the checkout board; on any other board it goes unseen.
    if (payBoard) showError(*std::static_pointer_cast<QXViewBoard>(top), "用户中途取消!");
}
