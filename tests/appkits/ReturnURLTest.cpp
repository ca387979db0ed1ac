/*
 * Checks how payment and login return URLs become results for WXApi and AlipaySDK. For WXApi, the
 * fixture registers one app id, which is also the only URL scheme the handler accepts, and resets
 * the registration around each test. handleOpenURL maps pay and oauth URLs to PayResp or
 * SendAuthResp objects passed to a recording delegate, and declines anything not addressed to that
 * app. For AlipaySDK, resultFromURL reads safepay URLs either as query parameters or as a
 * percent-encoded JSON object, and processOrderWithPaymentResult delivers that result on a later
 * main-loop turn. In both, a result that cannot be read is reported as a failure, never as
 * success.
 */
#include <gtest/gtest.h>

#include "foundation/RunLoop.h"
#include "kits/alipay/AlipaySDK.h"
#include "kits/wechat/WXApi.h"
#include "uikit/UIApplication.h"

namespace {

// Registered as the app id and used as the scheme of every return URL below.
constexpr const char* kAppId = "wx0123456789abcdef";

class RecordingWXDelegate : public WXApiDelegate {
public:
    std::vector<std::shared_ptr<BaseResp>> responses;
    void onResp(const std::shared_ptr<BaseResp>& resp) override { responses.push_back(resp); }
};

class WeChatReturn : public ::testing::Test {
protected:
    void SetUp() override {
        WXApi::resetForTesting();
        // handleOpenURL only claims URLs once an app id is registered, so a failed registration
        // stops each test here.
        ASSERT_TRUE(WXApi::registerApp(kAppId));
    }
    void TearDown() override { WXApi::resetForTesting(); }
};

TEST_F(WeChatReturn, PayReturnURLsBecomePayResponsesWithTheirErrorCode) {
    // Each case gives the URL, the error code the PayResp must carry and the decoded returnKey:
    // %2B decodes to +, ret -2 means user cancel, and a ret that is absent, not plain decimal or
    // empty reads as the common error rather than 0.
    struct Case {
        std::string url;
        int errCode;
        std::string returnKey;
    } cases[] = {
        {"wx0123456789abcdef://pay/?returnKey=&ret=0", WXSuccess, ""},
        {"wx0123456789abcdef://pay/?returnKey=abc%2B1&ret=-2", WXErrCodeUserCancel, "abc+1"},
        {"wx0123456789abcdef://pay/?ret=-1", WXErrCodeCommon, ""},
        {"WX0123456789ABCDEF://pay/?ret=0", WXSuccess, ""},  // schemes compare without case
        // Without a readable result the payment is unknown, never a success.
        {"wx0123456789abcdef://pay/?returnKey=k", WXErrCodeCommon, "k"},
        {"wx0123456789abcdef://pay/?ret=0x1", WXErrCodeCommon, ""},
        {"wx0123456789abcdef://pay/?ret=", WXErrCodeCommon, ""},
    };
    for (auto& c : cases) {
        auto delegate = std::make_shared<RecordingWXDelegate>();
        // Each of these URLs is claimed and yields exactly one response per call.
        EXPECT_TRUE(WXApi::handleOpenURL(NSURL::URLWithString(c.url), delegate)) << c.url;
        ASSERT_EQ(delegate->responses.size(), 1u) << c.url;
        // Pay URLs must produce the PayResp subtype, not just a BaseResp.
        auto pay = std::dynamic_pointer_cast<PayResp>(delegate->responses[0]);
        ASSERT_TRUE(pay) << c.url;
        EXPECT_EQ(pay->errCode(), c.errCode) << c.url;
        EXPECT_EQ(pay->returnKey(), c.returnKey) << c.url;
    }
}

TEST_F(WeChatReturn, OtherResponsesAreBaseResponsesTheDelegateCanIgnore) {
    auto delegate = std::make_shared<RecordingWXDelegate>();
    EXPECT_TRUE(WXApi::handleOpenURL(NSURL::URLWithString("wx0123456789abcdef://oauth?code=0a1b&state=login"), delegate));
    ASSERT_EQ(delegate->responses.size(), 1u);
    EXPECT_FALSE(std::dynamic_pointer_cast<PayResp>(delegate->responses[0]));
    // An oauth URL becomes a SendAuthResp carrying its code parameter.
    auto auth = std::dynamic_pointer_cast<SendAuthResp>(delegate->responses[0]);
    ASSERT_TRUE(auth);
    EXPECT_EQ(auth->code(), "0a1b");
    EXPECT_EQ(auth->errCode(), WXSuccess);
    // Without a code, the login is reported as denied.
    EXPECT_TRUE(WXApi::handleOpenURL(NSURL::URLWithString("wx0123456789abcdef://oauth?state=login"), delegate));
    EXPECT_EQ(delegate->responses[1]->errCode(), WXErrCodeAuthDeny);
}

TEST_F(WeChatReturn, URLsNotForThisAppAreDeclined) {
    auto delegate = std::make_shared<RecordingWXDelegate>();
    // Declined cases: another app id, another scheme, a host other than pay or oauth, and another
    // service's scheme; a null URL is declined too.
    for (const char* url : {"wxffffffffffffffff://pay/?ret=0", "vlm://pay/?ret=0", "wx0123456789abcdef://unknown/?ret=0",
                            "tencent1234567890://qzapp/mqzone/0"})
        EXPECT_FALSE(WXApi::handleOpenURL(NSURL::URLWithString(url), delegate)) << url;
    EXPECT_FALSE(WXApi::handleOpenURL(nullptr, delegate));
    EXPECT_TRUE(delegate->responses.empty());
    // A missing delegate is a message to nothing.
    EXPECT_TRUE(WXApi::handleOpenURL(NSURL::URLWithString("wx0123456789abcdef://pay/?ret=0"), nullptr));

    WXApi::resetForTesting();
    // After reset no app id is registered, so even this app's own URL is declined.
    EXPECT_FALSE(WXApi::handleOpenURL(NSURL::URLWithString("wx0123456789abcdef://pay/?ret=0"), delegate));
    EXPECT_FALSE(WXApi::registerApp(""));
    // Registration refuses an empty id and an id containing scheme punctuation.
    EXPECT_FALSE(WXApi::registerApp("wx01://"));
}

TEST_F(WeChatReturn, InstalledMeansWeChatsSchemeOpens) {
    auto app = UIApplication::sharedApplication();
    app->reset();
    EXPECT_FALSE(WXApi::isWXAppInstalled());
    // isWXAppInstalled only asks whether the weixin scheme can be opened, so marking that scheme
    // installed flips the answer.
    app->setSchemeInstalled("weixin", true);
    EXPECT_TRUE(WXApi::isWXAppInstalled());
    app->reset();
}

TEST(AlipayReturn, SafepayURLsBecomeResultDictionaries) {
    // The JSON form may carry a numeric resultStatus such as 8000, which still reads back as text;
    // unreadable forms, including a JSON array, fall back to status 4000 with a fixed memo.
    struct Case {
        std::string url;
        std::string status, result, memo;
    } cases[] = {
        {"vlm://safepay/?resultStatus=9000&result=partner%3D%22208%22&memo=", "9000", "partner=\"208\"", ""},
        {"vlm://safepay/?resultStatus=6001&memo=%E7%94%A8%E6%88%B7%E5%8F%96%E6%B6%88", "6001", "", "用户取消"},
        {"vlm://safepay/?%7B%22resultStatus%22%3A%229000%22%2C%22result%22%3A%22ok%22%2C%22memo%22%3A%22%22%7D",
         "9000", "ok", ""},
        {"vlm://safepay/?%7B%22resultStatus%22%3A8000%7D", "8000", "", ""},
        // What cannot be read is a failure, never a payment.
        {"vlm://safepay/?result=x", "4000", "", "支付结果无法识别"},
        {"vlm://safepay/", "4000", "", "支付结果无法识别"},
        {"vlm://safepay/?%7Bbroken", "4000", "", "支付结果无法识别"},
        {"vlm://safepay/?%5B9000%5D", "4000", "", "支付结果无法识别"},
    };
    for (auto& c : cases) {
        Value r = AlipaySDK::resultFromURL(NSURL::URLWithString(c.url));
        EXPECT_EQ(r["resultStatus"].text(), c.status) << c.url;
        EXPECT_EQ(r["result"].text(), c.result) << c.url;
        EXPECT_EQ(r["memo"].text(), c.memo) << c.url;
    }
    // A host other than safepay gives an absent result, not a failure dictionary.
    EXPECT_TRUE(AlipaySDK::resultFromURL(NSURL::URLWithString("vlm://pay/?resultStatus=9000")).isAbsent());
}

TEST(AlipayReturn, TheCallbackComesOnALaterTurnOfTheMainQueue) {
    // With a manual clock only runPending advances the loop, so results stays empty until then.
    RunLoop::main().setClock(std::make_shared<ManualClock>());
    std::vector<Value> results;
    auto& alipay = AlipaySDK::defaultService();
    alipay.processOrderWithPaymentResult(NSURL::URLWithString("vlm://safepay/?resultStatus=9000"),
                                         [&](const Value& r) { results.push_back(r); });
    // A URL that is not a safepay return produces no callback.
    alipay.processOrderWithPaymentResult(NSURL::URLWithString("vlm://share/?x=1"),
                                         [&](const Value& r) { results.push_back(r); });
    // A null callback is accepted and has no effect.
    alipay.processOrderWithPaymentResult(NSURL::URLWithString("vlm://safepay/?resultStatus=4000"), nullptr);
    EXPECT_TRUE(results.empty());
    RunLoop::main().runPending();
    ASSERT_EQ(results.size(), 1u);
    // Only the first call's result arrives, and the paid constant must match the 9000 status it
    // sent.
    EXPECT_EQ(results[0]["resultStatus"].text(), kAlipayResultStatusPaid);
}

}  // namespace
