/*
 * Checks session tokens end to end through a running shop server. Signing in or registering hands
 * out a 64-character token, and requests carry it as a Bearer Authorization header. The codes seen
 * are 420 for a missing, unknown, expired or replaced token, 421 for a token that belongs to
 * another customer, and 422 for a social sign-in without a valid access token from that network.
 * The tests also read the database file and the request log directly, to make sure no token
 * appears there in plain text.
 */
#include <filesystem>
#include <fstream>
#include <iterator>

#include "ShopServerFixture.h"
#include "ShopState.h"
#include "SocialTokens.h"

namespace testshop {
namespace {

class SessionTokens : public ShopServerFixture {
protected:
    // Posts a signed form that renames the customer; the reply's Code shows whether the current
    // session was accepted.
    nlohmann::json rename(std::int64_t cusNo, const std::string& nickName) {
        return postForm("/Account/UserInfoSet",
                        signedForm("/Account/UserInfoSet", {{"CusNo", std::to_string(cusNo)}, {"NickName", nickName}}));
    }
    // Records a failure if the sign-in does not return 200 but carries on, returning an empty
    // string when Data has no Token.
    std::string tokenOf(const std::string& phone, const std::string& password) {
        auto reply = login(phone, password);
        EXPECT_EQ(reply["Code"], 200) << reply.dump();
        return reply["Data"].value("Token", "");
    }
};

TEST_F(SessionTokens, EverySignInHandsOutAFreshTokenThatIsStoredOnlyAsItsHash) {
    auto first = tokenOf(kDemoPhone, kDemoPassword);
    auto second = tokenOf(kDemoPhone, kDemoPassword);
    EXPECT_EQ(first.size(), 64u);
    EXPECT_NE(first, second);

    const std::string phone = "13712345678";
    auto code = smsCode(phone, 0);
    auto registered = postJson("/Account/Reg", {{"Loginname", phone}, {"Pwd", "secret1"}, {"SmsCode", code}});
    ASSERT_EQ(registered["Code"], 200) << registered.dump();
    auto third = registered["Data"].value("Token", "");
    EXPECT_EQ(third.size(), 64u);

    // Reads the raw database bytes, so a token stored verbatim anywhere in the file, in any table,
    // would be found.
    std::ifstream file(std::filesystem::path(server->runDir()) / "shop.sqlite", std::ios::binary);
    std::string stored{std::istreambuf_iterator<char>(file), {}};
    ASSERT_FALSE(stored.empty());
    for (auto& token : {first, second, third}) EXPECT_EQ(stored.find(token), std::string::npos);
}

TEST_F(SessionTokens, UserDataAnswersOnlyTheTokensOwnCustomer) {
    auto own = tokenOf(kDemoPhone, kDemoPassword);
    auto other = tokenOf(kOtherPhone, kOtherPassword);
    struct Case {
        std::string authorization;
        int code;
    } cases[] = {
        {"", 420},
        {"Bearer " + std::string(64, 'a'), 420},
        {"Basic " + own, 420},
        {"Bearer " + other, 421},
        {"bearer  " + own, 200},
    };
    for (auto& c : cases) {
        httplib::Headers headers;
        if (!c.authorization.empty()) headers.emplace("Authorization", c.authorization);
        auto form = signedForm("/Account/UserInfoSet", {{"CusNo", std::to_string(kDemoCusNo)}, {"NickName", "改名"}});
        auto reply = envelopeOf(web->Post("/Account/UserInfoSet", headers, form));
        EXPECT_EQ(reply["Code"], c.code) << c.authorization;
        if (c.code != 200) {
            EXPECT_FALSE(reply["Message"].get<std::string>().empty());
        }
    }
    // Only the accepted request changed the name; a CusNo in the query counts as much as one in the body.
    EXPECT_EQ(server->customer(kOtherCusNo)->nickName, "阿莫");
    sessionToken = own;
    auto fields = signedForm("/Account/UserInfoSet", {{"CusNo", std::to_string(kDemoCusNo)}, {"NickName", "x"}});
    auto path = "/Account/UserInfoSet?CusNo=" + std::to_string(kOtherCusNo);
    // The body names the token's own customer but the query names another, so the request is
    // refused with 421.
    EXPECT_EQ(envelopeOf(web->Post(path.c_str(), authorization(), fields))["Code"], 421);
}

TEST_F(SessionTokens, ATokenExpiresAfterTheConfiguredLifetime) {
    sessionToken = tokenOf(kDemoPhone, kDemoPassword);
    const auto lifetime = server->state().sessions.lifetimeSeconds();
    // One second before the lifetime the token still works; at exactly the lifetime it is refused,
    // and the name keeps the value from the last accepted rename.
    clock += lifetime - 1;
    EXPECT_EQ(rename(kDemoCusNo, "仍有效")["Code"], 200);
    clock += 1;
    EXPECT_EQ(rename(kDemoCusNo, "已过期")["Code"], 420);
    EXPECT_EQ(server->customer(kDemoCusNo)->nickName, "仍有效");
}

// The app signs in at every start: one customer's sessions make way, the oldest first,
// rather than pile up for the lifetime, and other customers' sessions are left alone.
TEST_F(SessionTokens, ACustomerKeepsItsNewestSessionsOnly) {
    auto& sessions = server->state().sessions;
    auto others = sessions.issue(kOtherCusNo, clock);
    auto oldest = sessions.issue(kDemoCusNo, clock);
    auto second = sessions.issue(kDemoCusNo, clock);
    // With oldest and second already issued, the loop fills the demo customer up to
    // kMostPerCustomer sessions, so the next issue is one over the cap and drops only the oldest.
    for (std::int64_t i = 2; i < SessionStore::kMostPerCustomer; ++i) sessions.issue(kDemoCusNo, clock);
    EXPECT_EQ(sessions.customerOf(oldest, clock), kDemoCusNo);
    auto newest = sessions.issue(kDemoCusNo, clock);
    EXPECT_EQ(sessions.customerOf(oldest, clock), std::nullopt);
    EXPECT_EQ(sessions.customerOf(second, clock), kDemoCusNo);
    EXPECT_EQ(sessions.customerOf(newest, clock), kDemoCusNo);
    EXPECT_EQ(sessions.customerOf(others, clock), kOtherCusNo);
}

TEST_F(SessionTokens, TheSilentSocialSignInRenewsOnlyTheSessionOfThatAccount) {
    auto first = postJson("/Account/JointLogin", {{"Openid", "wx-open-1"}, {"NickName", "微信用户"}, {"AccountType", "10"},
                                                  {"AccessToken", signedSocialToken("wechat", "wx-open-1", clock + 7200)}});
    ASSERT_EQ(first["Code"], 200) << first.dump();
    auto socialToken = first["Data"].value("Token", "");
    ASSERT_FALSE(socialToken.empty());
    // The silent sign-in sends only the open id with no access token, so it can succeed only
    // through a session token of that same social account.
    auto silent = [&] { return postJson("/Account/JointLogin", {{"Openid", "wx-open-1"}, {"AccountType", ""}}); };

    EXPECT_EQ(silent()["Code"], 420);  // no token: an open id alone proves nothing
    sessionToken = tokenOf(kDemoPhone, kDemoPassword);
    EXPECT_EQ(silent()["Code"], 421);  // another customer's session

    sessionToken = socialToken;
    auto renewed = silent();
    ASSERT_EQ(renewed["Code"], 200) << renewed.dump();
    EXPECT_EQ(renewed["Data"]["CusNo"], first["Data"]["CusNo"]);
    auto fresh = renewed["Data"].value("Token", "");
    EXPECT_NE(fresh, socialToken);
    // Renewing replaces the token: the old one is refused at once, while the fresh one keeps
    // renewing.
    EXPECT_EQ(silent()["Code"], 420);  // the presented token was replaced
    sessionToken = fresh;
    EXPECT_EQ(silent()["Code"], 200);
}

TEST_F(SessionTokens, ASocialSignInNeedsTheNetworksSignedAccessTokenForThatAccount) {
    const std::string openId = "qq-open-7";
    const std::int64_t later = clock + 600;
    struct Case {
        const char* what;
        std::string accessToken;
        int code;
    } cases[] = {
        {"missing", "", 422},
        {"not a token", "abc.def", 422},
        {"signed by another key", signedSocialToken("qq", openId, later, std::string(63, '0') + "1"), 422},
        {"for another account", signedSocialToken("qq", "qq-open-8", later), 422},
        {"of another network", signedSocialToken("wechat", openId, later), 422},
        {"expired", signedSocialToken("qq", openId, clock), 422},
        {"altered", [&] {
             auto token = signedSocialToken("qq", openId, later);
             // Flips the last character between '0' and '1', so the token differs from the signed
             // one in just that position.
             token[token.size() - 1] = token.back() == '0' ? '1' : '0';
             return token;
         }(), 422},
        {"valid", signedSocialToken("qq", openId, later), 200},
    };
    for (auto& c : cases) {
        nlohmann::json form = {{"Openid", openId}, {"NickName", "QQ用户"}, {"AccountType", "20"}};
        if (!c.accessToken.empty()) form["AccessToken"] = c.accessToken;
        auto reply = postJson("/Account/JointLogin", form);
        EXPECT_EQ(reply["Code"], c.code) << c.what;
        // A refused social sign-in must not hand out a session token at all; only the valid case
        // gets one.
        EXPECT_EQ(reply["Data"].contains("Token"), c.code == 200) << c.what;
    }
    // The token never reaches the log.
    for (auto& request : server->requests()) {
        if (request.hasField("AccessToken")) {
            // Any request that carried an access token is logged with the value masked as six
            // asterisks.
            EXPECT_EQ(request.field("AccessToken"), "******");
        }
    }
}

}  // namespace
}  // namespace testshop
