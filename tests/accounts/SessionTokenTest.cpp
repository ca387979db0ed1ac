// The session token: kept from a sign-in, sent only to the shop's own APIs, refused
// for another customer's data, and a session the shop calls expired signs the user out.

#include <mutex>

#include "../net/LocalServer.h"
#include "AccountsFixture.h"
#include "AppCore/Account/FKUserHelper.h"
#include "AppCore/Account/QNLoginBoard.h"
#include "AppCore/Network/QNEncryption.h"
#include "AppCore/Network/ZWNetworkManager.h"
#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"
#include "ShopState.h"
#include "foundation/NSURL.h"
#include "foundation/NSURLRequest.h"
#include "web/UIWebView.h"

namespace {

class SessionTokenTest : public AccountsTest {
protected:
    // Signs in through the login board as a person does.
    void signInOnTheBoard(const std::string& phone, const std::string& password) {
        QNLoginBoard::pushLoginBoard(root, nullptr);
        host.advance(1);
        auto board = std::dynamic_pointer_cast<QNLoginBoard>(nav->topViewController());
        ASSERT_TRUE(board);
        board->userName()->setText(phone);
        board->userPass()->setText(password);
        tapText("提  交");
        ASSERT_TRUE(waitFor([&] { return nav->topViewController() == root || overlayText() != "请稍后"; }));
        host.advance(1);
    }
    // The profile form of a customer, as the profile board sends it; answers the envelope.
    Value renameCustomer(const std::string& cusNo, const std::string& nickName) {
        Value reply;
        ZWNetworkManager::POST(VLAppConfig::sharedInstance().webApiBase() + "Account/UserInfoSet",
                               QNEncryption::encryption(Value::dictionary({{"CusNo", Value(cusNo)},
                                                                           {"NickName", Value(nickName)},
                                                                           {"HeadUrl", Value("")}}),
                                                        "/Account/UserInfoSet"),
                               [&](const Value& envelope) { reply = envelope; }, {});
        EXPECT_TRUE(waitFor([&] { return !reply.isAbsent(); }));
        return reply;
    }
    const testshop::ReceivedRequest* lastRequestTo(const std::string& path) {
        requests_ = server().requests();
        for (auto it = requests_.rbegin(); it != requests_.rend(); ++it)
            if (it->path == path) return &*it;
        return nullptr;
    }

private:
    std::vector<testshop::ReceivedRequest> requests_;
};

TEST_F(SessionTokenTest, ASignInProvesTheCustomerAndAnotherCustomersDataIsRefused) {
    signInOnTheBoard("13800138000", "velmora123");
    ASSERT_EQ(FKUser::sharedInstance()->userid(), 10001);
    ASSERT_TRUE(VLSessionToken::token());

    Value own = renameCustomer("10001", "小维");
    EXPECT_EQ(asInteger(own["Code"]), 200);
    auto* sent = lastRequestTo("/Account/UserInfoSet");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->tokenCusNo, 10001);

    // Changing CusNo does not reach another customer's data.
    Value other = renameCustomer("10002", "冒名");
    EXPECT_EQ(asInteger(other["Code"]), 421);
    EXPECT_FALSE(asNSString(other["Message"]).text().empty());
    EXPECT_EQ(server().customer(10002)->nickName, "阿莫");
    EXPECT_EQ(FKUser::sharedInstance()->userid(), 10001);  // a refusal of this kind is no sign-out

    // Without a token nobody is anybody.
    VLSessionToken::forget();
    EXPECT_EQ(asInteger(renameCustomer("10001", "无凭据")["Code"]), 420);
    EXPECT_FALSE(lastRequestTo("/Account/UserInfoSet")->hadAuthorization);
}

TEST_F(SessionTokenTest, AnExpiredSessionSignsOutAsAFailedSignInDoes) {
    signInOnTheBoard("13800138000", "velmora123");
    ASSERT_EQ(FKUser::sharedInstance()->userid(), 10001);
    const auto lifetime = server().state().sessions.lifetimeSeconds();
    const auto later = server().now() + lifetime + 1;
    server().setClock([later] { return later; });
    // The signature's time is checked against the server's clock, so the phone's moves too.
    host.clock().set(static_cast<double>(later));

    Value reply = renameCustomer("10001", "过期");
    server().setClock({});
    EXPECT_EQ(asInteger(reply["Code"]), 420);
    EXPECT_EQ(asNSString(reply["Message"]).text(), "登录已失效，请重新登录");
    EXPECT_EQ(FKUser::sharedInstance()->userid(), 0);
    EXPECT_FALSE(VLSessionToken::token());
    // As after a refused sign-in, the typed login stays for the next try.
    EXPECT_EQ(QNSettingModel::sharedInstance()->userName(), "13800138000");
}

TEST_F(SessionTokenTest, ARefusedSignInForgetsTheTokenAndAReplyWithoutOneSignsInAlike) {
    signInOnTheBoard("13800138000", "velmora123");
    ASSERT_TRUE(VLSessionToken::token());
    signInOnTheBoard("13800138000", "wrong-pass");
    EXPECT_EQ(FKUser::sharedInstance()->userid(), 0);
    EXPECT_FALSE(VLSessionToken::token());
    nav->popToRootViewControllerAnimated(false);
    host.advance(5);

    // A shop that issues no token: the sign-in works as before, with no token kept.
    VLSessionToken::setToken("left-over-token");
    script("/Account/Login", R"({"Code":200,"Data":{"CusNo":10001,"NickName":"小维"},"Message":""})");
    signInOnTheBoard("13800138000", "velmora123");
    EXPECT_EQ(FKUser::sharedInstance()->userid(), 10001);
    EXPECT_EQ(nav->topViewController(), root);
    EXPECT_FALSE(VLSessionToken::token());

    // A token that could break a header line is not kept.
    script("/Account/Login", R"({"Code":200,"Data":{"CusNo":10001,"Token":"abc\r\nX-Other: 1"}})");
    signInOnTheBoard("13800138000", "velmora123");
    EXPECT_FALSE(VLSessionToken::token());
}

TEST_F(SessionTokenTest, TheTokenGoesOnlyToTheWebAndOrderAPIs) {
    // Another host serving a page with a picture, and a JSON reply.
    LocalServer elsewhere;
    std::mutex mutex;
    std::vector<std::string> seen;  // path and whether it came with an Authorization header
    auto record = [&](const httplib::Request& request) {
        std::lock_guard lock(mutex);
        seen.push_back(request.path + (request.has_header("Authorization") ? " with token" : " without"));
    };
    elsewhere.http().Get("/page.html", [&](const httplib::Request& request, httplib::Response& response) {
        record(request);
        response.set_content("<html><body><img src=\"/pic.png\" width=10 height=10></body></html>", "text/html");
    });
    elsewhere.http().Get("/pic.png", [&](const httplib::Request& request, httplib::Response& response) {
        record(request);
        response.set_content(std::string("\x89PNG\r\n\x1A\n", 8), "image/png");
    });
    elsewhere.http().Get("/api", [&](const httplib::Request& request, httplib::Response& response) {
        record(request);
        response.set_content(R"({"Code":200,"Data":"","Message":""})", "application/json");
    });
    elsewhere.start();
    auto seenCount = [&] {
        std::lock_guard lock(mutex);
        return seen.size();
    };

    signInOnTheBoard("13800138000", "velmora123");
    ASSERT_TRUE(VLSessionToken::token());
    auto& config = VLAppConfig::sharedInstance();
    config.setOrderApiBase(server().orderBaseURL());
    config.setCAFile(server().caFilePath());

    bool done = false;
    ZWNetworkManager::GET(elsewhere.url("/api"), Value::dictionary({{"CusNo", Value("10001")}}),
                          [&](const Value&) { done = true; }, [&](const std::shared_ptr<NSError>&) { done = true; });
    ASSERT_TRUE(waitFor([&] { return done; }));
    auto webView = std::make_shared<UIWebView>(CGRectMake(0, 64, 375, 603));
    host.window()->addSubview(webView);
    webView->loadRequest(NSURLRequest::requestWithURL(NSURL::URLWithString(elsewhere.url("/page.html"))));
    ASSERT_TRUE(waitFor([&] { return seenCount() == 3; }));
    {
        std::lock_guard lock(mutex);
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(seen, (std::vector<std::string>{"/api without", "/page.html without", "/pic.png without"}));
    }
    webView->removeFromSuperview();

    // Both of the shop's APIs get it: the web API over HTTP and the order API over HTTPS.
    for (const std::string& base : {config.webApiBase(), config.orderApiBase()}) {
        done = false;
        ZWNetworkManager::JSON(base + "Order/Anything", Value::dictionary({{"CusNo", Value("10001")}}),
                               [&](const Value&) { done = true; }, [&](const std::shared_ptr<NSError>&) { done = true; });
        ASSERT_TRUE(waitFor([&] { return done; })) << base;
        auto* sent = lastRequestTo("/Order/Anything");
        ASSERT_TRUE(sent) << base;
        EXPECT_EQ(sent->tokenCusNo, 10001) << base;
        EXPECT_EQ(sent->listener, base == config.webApiBase() ? testshop::Listener::Web : testshop::Listener::Order);
    }
    // A host that merely begins like the shop's is another host.
    EXPECT_FALSE(VLSessionToken::authorizationFor(config.webApiBase().substr(0, config.webApiBase().size() - 1) +
                                                  "0/Account/Login"));
    config.setOrderApiBase(VLAppConfig::defaults().orderApiBase());
    config.setCAFile("");
}

TEST_F(SessionTokenTest, SigningOutForgetsTheSessionTheSocialAccountAndThePasswordButKeepsTheLoginName) {
    signInOnTheBoard("13800138000", "velmora123");
    ASSERT_TRUE(VLSessionToken::token());
    NSUserDefaults::standardUserDefaults().setObject(Value("open-id-1"), "TOKEN");

    FKUserHelper::signOut();
    EXPECT_EQ(FKUser::sharedInstance()->userid(), 0);
    EXPECT_EQ(QNSettingModel::sharedInstance()->consumer(), 0);
    EXPECT_FALSE(NSUserDefaults::standardUserDefaults().stringForKey("TOKEN").isText());
    EXPECT_FALSE(VLSessionToken::token());
    EXPECT_EQ(QNSettingModel::sharedInstance()->userName(), "13800138000");
    EXPECT_EQ(QNSettingModel::sharedInstance()->userPass(), std::nullopt);
    // Requests no longer carry the session.
    EXPECT_EQ(asInteger(renameCustomer("10001", "已退出")["Code"]), 420);
}

}  // namespace
