// The login board's direct requests to the social platforms, against the WeChat and Weibo
// services the test shop plays: a WeChat authorisation code through the access token and
// the person's information to a signed-in customer, Weibo's user into the user defaults,
// what each says when the platform or the shop refuses, and the QQ platform's pinning.

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "../net/LocalServer.h"
#include "AccountsFixture.h"
#include "AppCore/Account/QNLoginBoard.h"
#include "kits/share/ShareLibrary.h"
#include "net/HTTPClient.h"
#include "net/HTTPEngine.h"
#include "uikit/alerts/UIAlertView.h"

namespace {

// The WeChat app secret the second server is configured with; the cases set the app's own setting
// to it, to another value or to nothing.
constexpr const char* kAppSecret = "test-app-secret-0123456789abcdef";

class PlatformRequestsTest : public AccountsTest {
public:
    // Each test gets its own server without a catalogue and points the shop, WeChat and Weibo
    // bases at it, so every request the board makes is counted there, apart from the binary-wide
    // shop.
    void SetUp() override {
        AccountsTest::SetUp();
        auto options = demoShopOptions();
        options.dataDir.clear();  // the platforms and social customers need no catalogue
        // The server's WeChat app uses the app's own id and kAppSecret, so only a matching secret
        // setting completes an exchange.
        options.weChatApp = {VLAppConfig::sharedInstance().weChatAppId(), kAppSecret};
        platforms = std::make_unique<testshop::TestShopServer>(options);
        platforms->start();
        auto& config = VLAppConfig::sharedInstance();
        config.setWebApiBase(platforms->webBaseURL());
        config.setWeChatApiBase(platforms->webBaseURL());
        config.setWeiboApiBase(platforms->webBaseURL());
        config.setValue("weChatAppSecret", kAppSecret);
        ShareLibrary::reset();
        // Pushed with an empty block: these tests watch the overlay, the defaults and the stack
        // instead of an answer.
        QNLoginBoard::pushLoginBoard(root, {});
        host.advance(1);
        login = std::dynamic_pointer_cast<QNLoginBoard>(nav->topViewController());
        ASSERT_TRUE(login);
    }
    void TearDown() override {
        // Clears the secret setting, which lives in the shared config, before the base teardown
        // runs and the server stops.
        VLAppConfig::sharedInstance().setValue("weChatAppSecret", "");
        AccountsTest::TearDown();
        platforms->stop();
    }

    // An account on a network, as the person has it there; for WeChat the code its app
    // hands over once the person agreed.
    std::string registerAccount(const std::string& network, const std::string& openId, const std::string& nickname,
                                const std::string& picture) {
        // httplib wants the scheme, host and port alone, so the trailing slash of the web base is
        // dropped.
        httplib::Client client(platforms->webBaseURL().substr(0, platforms->webBaseURL().size() - 1));
        auto reply = client.Post("/_test/social/account",
                                 httplib::Params{{"Network", network}, {"OpenID", openId}, {"Nickname", nickname},
                                                 {"HeadImgUrl", picture}});
        EXPECT_TRUE(reply && reply->status == 200);
        // Without a reply the failure is recorded and an empty code comes back, which callers
        // either assert against or pass on.
        if (!reply) return "";
        auto data = nlohmann::json::parse(reply->body)["Data"];
        // An empty text when Data has no Code; the Weibo registration's return is not used.
        return data.value("Code", "");
    }

protected:
    int asked(const std::string& path) const { return requestCount(*platforms, path); }
    const testshop::ReceivedRequest* last(const std::string& path) const {
        // The copy lives in a function-local static so the pointer outlives the call; each call
        // overwrites it, so a pointer kept from an earlier call then shows the later request.
        static testshop::ReceivedRequest found;
        bool any = false;
        for (auto& request : platforms->requests())
            if (request.path == path) found = request, any = true;
        return any ? &found : nullptr;
    }
    // True when the app's HTTP engine has no request in flight, so counts read afterwards are
    // final.
    bool settled() { return HTTPEngine::shared().activeCount() == 0; }
    static std::string defaultsText(const char* key) {
        return NSUserDefaults::standardUserDefaults().stringForKey(key).text();
    }

    std::unique_ptr<testshop::TestShopServer> platforms;
    std::shared_ptr<QNLoginBoard> login;
};

TEST_F(PlatformRequestsTest, AWeChatCodeBecomesASignedInCustomerAndTheBoardCloses) {
    auto code = registerAccount("wechat", "oWXdemo0001", "微信小明", "http://127.0.0.1:9/head.png");
    ASSERT_FALSE(code.empty());
    // The code runs the whole chain: the token exchange, the user information, then the shop's
    // joint sign-in.
    login->weiCharToKen(code);
    EXPECT_EQ(overlayText(), "正在获取数据");
    ASSERT_TRUE(waitFor([&] { return FKUser::sharedInstance()->userid() != 0; })) << overlayText();
    EXPECT_EQ(overlayText(), "登录成功");
    EXPECT_EQ(FKUser::sharedInstance()->uname(), "微信小明");
    EXPECT_EQ(defaultsText("NICK"), "微信小明");
    EXPECT_EQ(defaultsText("HEADURL"), "http://127.0.0.1:9/head.png");
    EXPECT_EQ(defaultsText("OPENID"), "oWXdemo0001");
    // The same value as the AccountType field the joint sign-in sends.
    EXPECT_EQ(defaultsText("ACCOUNT_T"), "10");
    EXPECT_EQ(defaultsText("TOKEN"), "oWXdemo0001") << "the silent sign-in's open id, never the access token";

    auto* exchange = last("/sns/oauth2/access_token");
    ASSERT_TRUE(exchange);
    EXPECT_EQ(exchange->field("appid"), VLAppConfig::sharedInstance().weChatAppId());
    EXPECT_EQ(exchange->field("grant_type"), "authorization_code");
    EXPECT_EQ(last("/sns/userinfo")->field("openid"), "oWXdemo0001") << "the person's open id, not the app id";
    EXPECT_EQ(last("/sns/userinfo")->field("lang"), "zh_CN");
    auto* signIn = last("/Account/JointLogin");
    ASSERT_TRUE(signIn);
    EXPECT_EQ(signIn->field("AccountType"), "10");
    // The joint sign-in must carry a signature the shop accepts.
    EXPECT_EQ(signIn->signature, testshop::SignatureStatus::Valid);

    // The success shows for a second, then the board goes.
    host.advance(0.5);
    // Half a second in, the board is still up; the next advance passes the point where it pops.
    EXPECT_EQ(nav->topViewController(), login);
    host.advance(1);
    EXPECT_EQ(nav->topViewController(), root);
}

TEST_F(PlatformRequestsTest, AWeChatExchangeThatFailsSaysSoAndSignsNobodyIn) {
    struct Case {
        const char* what;
        std::function<std::string(PlatformRequestsTest&)> code;
        std::string secretSetting;
        int exchanges;  // requests that reach WeChat's token service
        const char* overlay;
    } cases[] = {
        {"no app secret in the settings", [](auto& t) { return t.registerAccount("wechat", "oWX2", "甲", ""); }, "", 0,
         "获取资料失败"},
        {"a wrong app secret", [](auto& t) { return t.registerAccount("wechat", "oWX3", "乙", ""); }, "wrong-secret", 1,
         "获取资料失败"},
        {"a code WeChat never gave", [](auto&) { return std::string("0123456789abcdef"); }, kAppSecret, 1, "获取资料失败"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        platforms->clearRequests();
        // With no secret in the settings no exchange is sent at all; a wrong secret or an unknown
        // code is sent once and refused.
        VLAppConfig::sharedInstance().setValue("weChatAppSecret", c.secretSetting);
        // The code is made here, after clearRequests, so each case registers a fresh account;
        // registration posts to its own path, outside the counts below.
        login->weiCharToKen(c.code(*this));
        // Waiting for both the overlay and an idle engine keeps a late request from slipping past
        // the counts.
        ASSERT_TRUE(waitFor([&] { return overlayText() == c.overlay && settled(); })) << overlayText();
        EXPECT_EQ(asked("/sns/oauth2/access_token"), c.exchanges);
        // A failed exchange stops the chain before the user information and the shop sign-in.
        EXPECT_EQ(asked("/sns/userinfo") + asked("/Account/JointLogin"), 0);
        EXPECT_EQ(FKUser::sharedInstance()->userid(), 0);
        // Lets the failure overlay go before the next case.
        host.advance(3);
    }
    // A code is good once.
    VLAppConfig::sharedInstance().setValue("weChatAppSecret", kAppSecret);
    auto code = registerAccount("wechat", "oWX4", "丙", "");
    login->weiCharToKen(code);
    ASSERT_TRUE(waitFor([&] { return FKUser::sharedInstance()->userid() != 0; })) << overlayText();
    // Clears the user so that the second attempt's result is seen on its own.
    FKUser::sharedInstance()->setUserid(0);
    host.advance(0.5);
    // A fresh board is pushed for the second use, since the first one is on its way out after its
    // success.
    auto again = std::make_shared<QNLoginBoard>();
    nav->pushViewController(again, false);
    host.runPending();
    again->weiCharToKen(code);
    ASSERT_TRUE(waitFor([&] { return overlayText() == "获取资料失败" && settled(); })) << overlayText();
    EXPECT_EQ(FKUser::sharedInstance()->userid(), 0);
}

TEST_F(PlatformRequestsTest, ASignInTheShopRefusesShowsItsMessageNotSuccess) {
    // An open id and a token WeChat never issued, which the shop refuses at the joint sign-in.
    login->jointLogin("oWXforged", "冒名", "", "10", "not-a-token-wechat-gave");
    EXPECT_EQ(overlayText(), "正在登录");
    ASSERT_TRUE(waitFor([&] { return asked("/Account/JointLogin") == 1 && settled(); }));
    host.advance(0.1);
    EXPECT_NE(overlayText(), "登录成功");
    // Whatever message the shop sends must show, not an empty overlay.
    EXPECT_FALSE(overlayText().empty());
    EXPECT_EQ(FKUser::sharedInstance()->userid(), 0);
    host.advance(2);
    EXPECT_EQ(nav->topViewController(), login) << "the board stays for another try";

    // No answer at all says so too.
    VLAppConfig::sharedInstance().setWebApiBase("http://127.0.0.1:" + std::to_string(closedPort()) + "/");
    // The same sign-in sent to a port nothing listens at ends in the network error overlay, and
    // the board stays.
    login->jointLogin("oWXforged", "冒名", "", "10", "not-a-token-wechat-gave");
    ASSERT_TRUE(waitFor([&] { return overlayText() == "网络错误或超时"; })) << overlayText();
    EXPECT_EQ(nav->topViewController(), login);
}

TEST_F(PlatformRequestsTest, WeiboNamesThePersonOrTheAlertSaysItCouldNot) {
    const std::string uid = "5012345678";
    registerAccount("weibo", uid, "微博小红", "http://127.0.0.1:9/hd.jpg");
    // The share library's access token for this uid; the failure cases swap in a forged one and
    // one for another uid.
    auto token = ShareLibrary::shared().accessToken(SocialNetwork::SinaWeibo, uid);
    login->weiboApi(token, uid);
    // Waits on the nickname key in the defaults, which a successful Weibo answer fills.
    ASSERT_TRUE(waitFor([&] { return !defaultsText("NICKNAME_THIRD").empty(); }));
    EXPECT_EQ(defaultsText("NICKNAME_THIRD"), "微博小红");
    EXPECT_EQ(defaultsText("PICURL_THIRD"), "http://127.0.0.1:9/hd.jpg");
    // The users/show request carries the uid given to weiboApi.
    EXPECT_EQ(last("/2/users/show.json")->field("uid"), uid);
    EXPECT_FALSE(driver.findByText("获取资料失败"));

    struct Case {
        const char* what;
        std::string token, uid, base;
    } failures[] = {
        {"a token Weibo did not sign", "forged", uid, ""},
        {"another person's token", ShareLibrary::shared().accessToken(SocialNetwork::SinaWeibo, "5099999999"), uid, ""},
        {"no answer", token, uid, "http://127.0.0.1:" + std::to_string(closedPort()) + "/"},
    };
    for (auto& c : failures) {
        SCOPED_TRACE(c.what);
        // Removed first so that the empty check below tells this case's outcome, not the success
        // before it.
        NSUserDefaults::standardUserDefaults().removeObjectForKey("NICKNAME_THIRD");
        // Only the no-answer case moves the Weibo base, and it stays moved; it is the last case.
        if (!c.base.empty()) VLAppConfig::sharedInstance().setWeiboApiBase(c.base);
        login->weiboApi(c.token, c.uid);
        // Each failure shows the same alert text with its title.
        ASSERT_TRUE(waitFor([&] { return driver.findByText("获取资料失败") != nullptr; }));
        EXPECT_TRUE(driver.findByText("提示"));
        EXPECT_EQ(defaultsText("NICKNAME_THIRD"), "");
        // Answering the alert clears it before the next case looks for a new one.
        ASSERT_TRUE(driver.answerAlert("确定"));
        host.advance(0.5);
    }
}

TEST_F(PlatformRequestsTest, TheQQPolicyTrustsOnlyItsPinnedCertificateAndChecksTheHost) {
    auto policy = QNLoginBoard::customSecurityPolicy();
    EXPECT_EQ(policy.pinningMode(), SSLPinningMode::Certificate);
    EXPECT_FALSE(policy.allowInvalidCertificates());
    EXPECT_TRUE(policy.validatesDomainName());
    // The app carries no certificate of the platform, so the policy trusts nothing.
    EXPECT_TRUE(policy.pinnedCertificateFiles().empty());
    auto client = HTTPClient::client();
    // With nothing pinned, applying the policy to a client is refused.
    EXPECT_FALSE(policy.applyTo(*client));

    // Pinned to a server's own certificate, requests to it go through; pinned to another
    // server's, they are refused.
    auto other = std::make_unique<testshop::TestShopServer>([] {
        // The second server, also without a catalogue, brings a certificate of its own whose pin
        // must not match.
        auto options = demoShopOptions();
        options.dataDir.clear();
        return options;
    }());
    other->start();
    struct Case {
        std::string pinned;
        bool answered;
    } cases[] = {{platforms->caFilePath(), true}, {other->caFilePath(), false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.pinned);
        // Each case pins one CA file and requests the version record from the first server's order
        // API, which runs over HTTPS.
        auto pinned = SecurityPolicy::policyWithPinningMode(SSLPinningMode::Certificate);
        pinned.setPinnedCertificateFiles({c.pinned});
        auto pinnedClient = HTTPClient::client();
        ASSERT_TRUE(pinned.applyTo(*pinnedClient));
        bool done = false, answered = false;
        pinnedClient->GET(
            platforms->orderBaseURL() + "Version/ios", Value(),
            [&](const HTTPResponse&, const Value&) { done = answered = true; },
            [&](const HTTPResponse&, const std::shared_ptr<NSError>&) { done = true; });
        // Either callback ends the wait; only the success callback marks the request answered.
        ASSERT_TRUE(waitFor([&] { return done; }));
        EXPECT_EQ(answered, c.answered);
    }
    // Stopped here, since TearDown stops only the platforms server.
    other->stop();
}

}  // namespace
