/*
 * Tests how the signed-in user is rebuilt and signed in again without the login board: the stored
 * consumer id at start-up, the silent sign-in from a stored name and password, the readers that
 * turn server replies into the shared FKUser, and the social sign-in through jointLogin. Each test
 * arranges QNSettingModel, NSUserDefaults or a scripted reply, calls resetSignedInUser or an
 * FKUserHelper method, then waits on the shared user's id, which every sign-in path writes. The
 * social tests also show that the open id stored under TOKEN signs in again only together with the
 * kept session token.
 */
#include "AccountsFixture.h"
#include "AppCore/Account/FKUserHelper.h"
#include "Orders/Address/VLAddressModel.h"
#include "AppCore/Network/ZWNetworkManager.h"
#include "foundation/JSON.h"
#include "kits/share/ShareLibrary.h"
#include "uikit/UINavigationController.h"
#include "tests/support/SharedStateReset.h"

namespace {

using SilentSignInTest = AccountsTest;

TEST_F(SilentSignInTest, TheUserStartsWithTheStoredIdAndSigningInAsName) {
    QNSettingModel::sharedInstance()->setConsumer(17);
    // Rebuilds the shared user from the settings, so the stored consumer becomes userid while
    // name, gender and level hold placeholder values until a sign-in answers.
    resetSignedInUser();
    auto user = FKUser::sharedInstance();
    EXPECT_EQ(user->userid(), 17);
    EXPECT_EQ(user->uname(), "登录中");
    EXPECT_EQ(user->ugender(), -1);
    EXPECT_EQ(user->quinceLevel(), 1);
    EXPECT_FALSE(user->uAvatar());
    EXPECT_FALSE(user->address());
}

TEST_F(SilentSignInTest, WithoutAStoredPasswordNothingIsSentAndTheIdStays) {
    QNSettingModel::sharedInstance()->setConsumer(17);
    QNSettingModel::sharedInstance()->setUserName("13800138000");
    resetSignedInUser();
    bool finished = false;
    // With a stored name but no password, getUserInfo sends no login request and never calls its
    // block.
    FKUserHelper::sharedInstance()->getUserInfo(Value(), [&] { finished = true; });
    // Running 0.3 s with a condition that never holds gives any request time to reach the server.
    driver.runUntil([] { return false; }, 0.3);
    EXPECT_EQ(requestsTo("/Account/Login"), 0);
    EXPECT_FALSE(finished);
    EXPECT_EQ(FKUser::sharedInstance()->userid(), 17);
    EXPECT_EQ(FKUser::sharedInstance()->uname(), "登录中");
}

TEST_F(SilentSignInTest, StoredCredentialsSignInAgainWithASignedRequest) {
    auto settings = QNSettingModel::sharedInstance();
    settings->setConsumer(10001);
    settings->setUserName("13800138000");
    settings->setUserPass("velmora123");
    resetSignedInUser();
    int finished = 0;
    FKUserHelper::sharedInstance()->getUserInfo(Value(), [&] { ++finished; });
    // The block runs exactly once for an answered sign-in, which the count of 1 checks.
    ASSERT_TRUE(waitFor([&] { return finished > 0; }));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(FKUser::sharedInstance()->uname(), "小维");
    ASSERT_TRUE(FKUser::sharedInstance()->address());
    // The address in the login reply fills the user's address.
    EXPECT_EQ(FKUser::sharedInstance()->address()->detailAddr(), "衡山路 88 号 2 楼");
    EXPECT_TRUE(VLSessionToken::token());  // a fresh session for this run
    for (const auto& request : server().requests()) {
        if (request.path == "/Account/Login") { EXPECT_EQ(request.signature, testshop::SignatureStatus::Valid); }
    }
}

TEST_F(SilentSignInTest, ARefusedSilentSignInSignsOutAndATransportFailureKeepsTheId) {
    auto settings = QNSettingModel::sharedInstance();
    settings->setConsumer(10001);
    settings->setUserName("13800138000");
    settings->setUserPass("changed-elsewhere");
    resetSignedInUser();
    FKUserHelper::sharedInstance()->getUserInfo(Value(), {});
    // A stored password the server refuses signs the user out, which clears userid to 0.
    ASSERT_TRUE(waitFor([&] { return FKUser::sharedInstance()->userid() == 0; }));

    // A server that cannot be reached changes nothing.
    FKUser::sharedInstance()->setUserid(10001);
    // Nothing listens on port 1 of localhost, so every connection to it fails.
    VLAppConfig::sharedInstance().setWebApiBase("http://127.0.0.1:1/");
    bool failed = false;
    // This request goes to the same unreachable base just before the silent sign-in, and its
    // failure plus 0.3 s more gives the sign-in time to fail as well.
    ZWNetworkManager::JSON("http://127.0.0.1:1/Account/Login", Value::dictionary({}), [](const Value&) {},
                           [&](const std::shared_ptr<NSError>&) { failed = true; });
    FKUserHelper::sharedInstance()->getUserInfo(Value(), {});
    ASSERT_TRUE(waitFor([&] { return failed; }));
    driver.runUntil([] { return false; }, 0.3);
    // The earlier id stays, because a transport failure is not a refusal.
    EXPECT_EQ(FKUser::sharedInstance()->userid(), 10001);
}

TEST_F(SilentSignInTest, TheUserRecordReaderTakesLenientValues) {
    // A record that is not a dictionary is refused and leaves the user signed out.
    EXPECT_FALSE(FKUserHelper::LoginParseUserInfoDictionary(Value("not a record")));
    EXPECT_FALSE(FKUserHelper::LoginParseUserInfoDictionary(Value::array({})));
    EXPECT_EQ(FKUser::sharedInstance()->userid(), 0);

    // The values come in loose types: CusNo and AutoId as text, Phone as a double, Points as an
    // integer, and NickName and DetailAddr as null.
    Value record = Value::dictionary({{"CusNo", Value("23")}, {"NickName", Value::null()}, {"Phone", Value(13800000000.0)},
                                      {"Points", Value(120)}, {"AutoId", Value("9")}, {"ProvinceId", Value("310000")},
                                      {"Province", Value("上海市")}, {"DetailAddr", Value::null()}});
    ASSERT_TRUE(FKUserHelper::LoginParseUserInfoDictionary(record));
    auto user = FKUser::sharedInstance();
    EXPECT_EQ(user->userid(), 23);
    // Reading a record also stores its id as the consumer in the settings.
    EXPECT_EQ(QNSettingModel::sharedInstance()->consumer(), 23);
    EXPECT_EQ(user->uname(), "");
    // Points are kept as text, so 120 becomes "120".
    EXPECT_EQ(user->groupBuyPoints(), "120");
    EXPECT_TRUE(user->uphone().isNumber());  // kept as the server sent it
    EXPECT_EQ(user->ustatus(), 0);
    ASSERT_TRUE(user->address());
    EXPECT_EQ(user->address()->addrId(), 9);
    EXPECT_EQ(user->address()->province()->entity_id(), 310000);
    // The address mobile is the phone number as text, so 13800000000.0 reads as 13800000000.
    EXPECT_EQ(user->address()->mobile(), "13800000000");
    EXPECT_TRUE(user->address()->is_default());

    // Without NickName the user has no nickname, which is not the empty one null gives.
    ASSERT_TRUE(FKUserHelper::LoginParseUserInfoDictionary(Value::dictionary({{"CusNo", Value(24)}})));
    EXPECT_EQ(user->uname(), std::optional<std::string>());
}

TEST_F(SilentSignInTest, AccountStatusReadsReporterOrANamedUser) {
    struct Case { const char* json; bool real; };
    // A true reporter, either boolean or "1", marks a real account; otherwise data.username
    // decides, where a plain name counts but anonymous_42 and a missing name do not.
    for (const Case& c : {Case{R"({"reporter":true})", true}, Case{R"({"reporter":"1"})", true},
                          Case{R"({"data":{"username":"小维"}})", true},
                          Case{R"({"data":{"username":"anonymous_42"}})", false}, Case{R"({"data":{}})", false},
                          Case{R"({"CusNo":1})", false}}) {
        EXPECT_EQ(FKUserHelper::judgeUserStatus(JSONSerialization::decode(c.json)), c.real) << c.json;
    }
    // Observers must match this exact notification name.
    EXPECT_EQ(FKUserHelper::GET_USERINFO_FINISH(), "notify.FKUserHelper.GET_USERINFO_FINISH");
}

TEST_F(SilentSignInTest, ARefusedAccountMessageLeavesWithTheBoardOnScreen) {
    auto pushed = std::make_shared<VLBaseBoard>();
    nav->pushViewController(pushed, false);
    host.runPending();
    // The true flag makes the refusal's msg show as an overlay over the board on top.
    EXPECT_FALSE(FKUserHelper::parseUserInfoDictionary(JSONSerialization::decode(R"({"code":403,"msg":"账号已停用"})"), true));
    ASSERT_TRUE(ProgressHUD::isVisible());
    EXPECT_EQ(ProgressHUD::status(), "账号已停用");
    // Popping that board takes its overlay with it.
    nav->popViewControllerAnimated(false);
    host.runPending();
    EXPECT_FALSE(ProgressHUD::isVisible());
}

class SocialSignInTest : public AccountsTest {
protected:
    // Signs in with a fixed open id and profile, passing the access token that the share library
    // holds for that id.
    void jointLogin(const std::shared_ptr<UIViewController>& board, std::function<void()> block = {}) {
        FKUserHelper::sharedInstance()->jointLogin("open-id-1", "微信用户", "http://img/1.png", "10", board, std::move(block),
                                                   ShareLibrary::shared().accessToken(SocialNetwork::WeChat, "open-id-1"));
    }
};

TEST_F(SocialSignInTest, ASocialSignInKeepsTheOpenIdAndPopsTheGivenBoardWithoutCallingTheBlock) {
    auto pushed = std::make_shared<VLBaseBoard>();
    nav->pushViewController(pushed, false);
    host.runPending();
    bool called = false;
    jointLogin(pushed, [&] { called = true; });
    ASSERT_TRUE(waitFor([&] { return FKUser::sharedInstance()->userid() != 0; }));
    // One second lets the given board pop.
    host.advance(1);
    EXPECT_EQ(nav->topViewController(), root);
    // The given board is popped and the block is never called.
    EXPECT_FALSE(called);
    EXPECT_EQ(FKUser::sharedInstance()->uname(), "微信用户");
    EXPECT_EQ(NSUserDefaults::standardUserDefaults().stringForKey("TOKEN").text(), "open-id-1");
    // Only TOKEN remembers a social sign-in.
    EXPECT_EQ(QNSettingModel::sharedInstance()->consumer(), 0);
    EXPECT_FALSE(FKUser::sharedInstance()->address());

    // At start-up the stored open id with the kept session signs the same customer in
    // again, under a fresh session.
    const int customer = FKUser::sharedInstance()->userid();
    const auto session = VLSessionToken::token();
    ASSERT_TRUE(session);
    // Mimics start-up with the open id stored under TOKEN, an empty profile, no board and no
    // block.
    auto silent = [] {
        FKUserHelper::sharedInstance()->jointLogin(NSUserDefaults::standardUserDefaults().stringForKey("TOKEN").text(),
                                                   "", "", "", nullptr, {});
    };
    resetSignedInUser();
    silent();
    ASSERT_TRUE(waitFor([&] { return FKUser::sharedInstance()->userid() == customer; }));
    EXPECT_EQ(nav->topViewController(), root);
    ASSERT_TRUE(VLSessionToken::token());
    // The fresh session replaces the token kept before.
    EXPECT_NE(VLSessionToken::token(), session);

    // The open id alone, without the session, signs nobody in.
    VLSessionToken::forget();
    resetSignedInUser();
    // Setting the id gives the wait something to watch, since a refused sign-in writes 0.
    FKUser::sharedInstance()->setUserid(customer);
    silent();
    ASSERT_TRUE(waitFor([&] { return FKUser::sharedInstance()->userid() == 0; }));
}

TEST_F(SocialSignInTest, TheReplyCodeIsComparedAsTextAndARefusalSignsOut) {
    // A reply without NickName leaves the user without one, not with an empty one.
    struct Case { const char* reply; int userid; std::optional<std::string> uname; };
    // Code is compared as text, so 200 and "200" succeed, while "200.0" signs out just as the 415
    // refusal does.
    for (const Case& c : {Case{R"({"Code":200,"Data":{"CusNo":"31","NickName":"a","Points":5}})", 31, "a"},
                          Case{R"({"Code":"200","Data":{"CusNo":32}})", 32, std::nullopt},
                          Case{R"({"Code":"200.0","Data":{"CusNo":33}})", 0, std::nullopt},
                          Case{R"({"Code":415,"Message":"用户不存在"})", 0, std::nullopt}}) {
        // 99 is a marker, and the wait ends once the reply writes any id, including 0 on a
        // refusal.
        FKUser::sharedInstance()->setUserid(99);
        script("/Account/JointLogin", c.reply);
        jointLogin(nullptr);
        ASSERT_TRUE(waitFor([&] { return FKUser::sharedInstance()->userid() != 99; })) << c.reply;
        EXPECT_EQ(FKUser::sharedInstance()->userid(), c.userid) << c.reply;
        // Names are checked only after a sign-in that succeeded.
        if (c.userid != 0) {
            EXPECT_EQ(FKUser::sharedInstance()->uname(), c.uname) << c.reply;
        }
    }
}

}  // namespace
