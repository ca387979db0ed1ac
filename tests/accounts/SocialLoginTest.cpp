/*
 * Drives the login board's social sign-in row in a headless host. Each case scripts the share
 * library's next authorisation answer, taps a platform button and lets the run loop work. It then
 * checks the shared user, the stored token, the requests the test shop received and which board is
 * on top. The fixture pushes a fresh login board before each case and appends every flag passed to
 * the board's completion block to answers, so an empty list shows the block was never called. A
 * last case checks that chat sign-in works only once the chat library has a site.
 */
#include "AccountsFixture.h"
#include "AppCore/Account/FKUserHelper.h"
#include "AppCore/Account/QNLoginBoard.h"
#include "foundation/Log.h"
#include "kits/chat/ChatService.h"
#include "kits/share/ShareLibrary.h"
#include "kits/wechat/WXApi.h"

namespace {

class SocialLoginTest : public AccountsTest {
protected:
    void SetUp() override {
        AccountsTest::SetUp();
        ShareLibrary::reset();
        // Every call of the board's completion block appends its flag to answers; the sign-in
        // cases expect none.
        QNLoginBoard::pushLoginBoard(root, [this](bool signedIn) { answers.push_back(signedIn); });
        // One second of host time lets the push finish, so the login board is on top when it is
        // looked up next.
        host.advance(1);
        login = std::dynamic_pointer_cast<QNLoginBoard>(nav->topViewController());
        ASSERT_TRUE(login);
    }
    // Taps a platform button of the social row with the next answer scripted.
    void signInWith(const std::string& button, SocialNetwork network, SocialResponseState state) {
        // The uid and nickname carry the button's label, so each case can tell its own account
        // from an earlier one: the 微信 button yields uid-微信 and 昵称微信.
        ShareLibrary::shared().scriptAuthorization(network, state,
                                                   ShareLibrary::Account{"uid-" + button, "昵称" + button, ""});
        ASSERT_TRUE(driver.tapAccessibilityLabel(button));
        host.runPending();
    }
    std::shared_ptr<QNLoginBoard> login;
    std::vector<bool> answers;
};

TEST_F(SocialLoginTest, EachPlatformSignsInByOpenIdAndClosesTheBoardWithoutTheBlock) {
    struct Case { std::string button; SocialNetwork network; std::string accountType; };
    for (const Case& c : {Case{"微信", SocialNetwork::WeChat, "10"}, Case{"qq", SocialNetwork::QQ, "20"},
                          Case{"微博", SocialNetwork::SinaWeibo, "30"}}) {
        SCOPED_TRACE(c.button);
        // A successful case closes the board and resets login at its end, so every case after the
        // first pushes a new board here.
        if (!login) {
            QNLoginBoard::pushLoginBoard(root, [this](bool signedIn) { answers.push_back(signedIn); });
            host.advance(1);
        }
        // Clearing the id makes the wait below see this platform's sign-in, not the one before it.
        FKUser::sharedInstance()->setUserid(0);
        // Only this case's requests remain, so the JointLogin check below sees this platform's
        // account type alone.
        server().clearRequests();
        signInWith(c.button, c.network, SocialResponseState::Success);
        ASSERT_TRUE(waitFor([&] { return FKUser::sharedInstance()->userid() != 0; })) << overlayText();
        host.advance(1);
        EXPECT_EQ(nav->topViewController(), root);
        EXPECT_EQ(FKUser::sharedInstance()->uname(), "昵称" + c.button);
        // The token kept in user defaults is the uid the scripted platform handed back.
        EXPECT_EQ(NSUserDefaults::standardUserDefaults().stringForKey("TOKEN").text(), "uid-" + c.button);
        for (const auto& request : server().requests()) {
            if (request.path == "/Account/JointLogin") {
                // WeChat, QQ and Weibo are sent as account types 10, 20 and 30.
                EXPECT_EQ(request.field("AccountType"), c.accountType);
                EXPECT_EQ(request.field("AccessToken"), "******");  // sent, and kept out of the log
            }
        }
        login.reset();
    }
    EXPECT_TRUE(answers.empty());
    // QQ's authorisation is given back once the user is known.
    EXPECT_FALSE(ShareLibrary::shared().hasAuthorized(SocialPlatformTypeQQ));
    // WeChat sign-in registers the app with WeChat under the app's name.
    EXPECT_EQ(WXApi::registeredAppDescription(), "韦尔莫");
}

TEST_F(SocialLoginTest, AnAccountTheNetworkDidNotSignForIsNotSignedIn) {
    // A stand-in network whose key the shop does not know: its tokens prove nothing.
    ShareLibrary::shared().setSigningKey(std::string(63, '0') + "1");
    signInWith("微信", SocialNetwork::WeChat, SocialResponseState::Success);
    // The test waits until the joint login has been sent once.
    ASSERT_TRUE(waitFor([&] { return requestsTo("/Account/JointLogin") == 1; }));
    // The loop then runs 0.3 s more with a condition that never holds, so the reply has time to be
    // acted on before the checks.
    driver.runUntil([] { return false; }, 0.3);
    for (const auto& request : server().requests()) {
        if (request.path == "/Account/JointLogin") {
            // The shop refuses the joint login with 422; afterwards no user, no session token, and
            // the board stays open.
            EXPECT_EQ(request.replyCode, 422);
        }
    }
    EXPECT_EQ(FKUser::sharedInstance()->userid(), 0);
    EXPECT_FALSE(VLSessionToken::token());
    EXPECT_EQ(nav->topViewController(), login);
}

TEST_F(SocialLoginTest, ACancelledOrFailedAuthorisationEndsSilently) {
    // A cancelled and then a failed authorisation are tried on the same board, and neither may
    // reach the shop.
    for (auto state : {SocialResponseState::Cancel, SocialResponseState::Fail}) {
        signInWith("微信", SocialNetwork::WeChat, state);
        driver.runUntil([] { return false; }, 0.3);
        EXPECT_EQ(nav->topViewController(), login);
    }
    EXPECT_EQ(requestsTo("/Account/JointLogin"), 0);
    EXPECT_EQ(FKUser::sharedInstance()->userid(), 0);
}

TEST_F(SocialLoginTest, AFailedQQUserRequestEndsSilentlyAndGivesTheAuthorisationBack) {
    // The authorisation is granted, the user-information request after it fails.
    ShareLibrary::shared().scriptAuthorization(SocialNetwork::QQ, SocialResponseState::Success);
    // Scripted answers are used in order: the first grants QQ and the second fails the
    // user-information request.
    ShareLibrary::shared().scriptAuthorization(SocialNetwork::QQ, SocialResponseState::Fail);
    ASSERT_TRUE(driver.tapAccessibilityLabel("qq"));
    driver.runUntil([] { return false; }, 0.3);
    EXPECT_EQ(nav->topViewController(), login);
    EXPECT_EQ(requestsTo("/Account/JointLogin"), 0);
    EXPECT_FALSE(ShareLibrary::shared().hasAuthorized(SocialPlatformTypeQQ));
    EXPECT_TRUE(answers.empty());
}

TEST_F(SocialLoginTest, TheLogNamesNoIdsOrTokens) {
    std::vector<std::string> lines;
    // Every log line written during the sign-in is captured; the sink is cleared before the checks
    // so later output is not collected.
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    signInWith("微信", SocialNetwork::WeChat, SocialResponseState::Success);
    waitFor([&] { return FKUser::sharedInstance()->userid() != 0; });
    setLogSink({});
    // At least one line must have been written, or the loop below would pass with nothing to
    // check.
    ASSERT_FALSE(lines.empty());
    for (const auto& line : lines) EXPECT_EQ(line.find("uid-微信"), std::string::npos) << line;
}

TEST(ChatSignInTest, TheSignedInUserEntersTheChatOnceTheLibraryIsSetUp) {
    ChatService::shared().resetForTesting();
    FKUser::sharedInstance()->setUserid(42);
    FKUser::sharedInstance()->setUname("小维");
    // Until the chat library has a site, chat sign-in reports failure.
    EXPECT_FALSE(FKUserHelper::loginChatService());
    ChatService::shared().initWithSiteId("site", "key");
    EXPECT_TRUE(FKUserHelper::loginChatService());
    // The shared user's numeric id is passed as decimal text, and the level comes through as 1.
    EXPECT_EQ(ChatService::shared().userId(), "42");
    EXPECT_EQ(ChatService::shared().userName(), "小维");
    EXPECT_EQ(ChatService::shared().userLevel(), "1");
    // Resetting again leaves the shared chat service empty for later tests.
    ChatService::shared().resetForTesting();
}

}  // namespace
