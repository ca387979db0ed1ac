/*
 * Exercises the social sign-in and share library end to end through its shared singleton. Each
 * test registers an app, makes requests whose answers land in optional holders through keep, turns
 * the host's pending work with runPending, and then checks four things: the answers, the
 * authorization sheet the driver finds on screen, the share records and the share log. A sign-in
 * either waits for a tap on the sheet or follows a scripted answer. A share succeeds, follows a
 * scripted state, or fails with a library error code. The last test covers callback URLs that the
 * URL-scheme library takes once app ids are registered.
 */
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ShareTestSupport.h"
#include "foundation/JSON.h"
#include "foundation/Log.h"
#include "foundation/NSURL.h"
#include "kits/share/AuthorizationSheet.h"
#include "uikit/UIButton.h"

namespace {

// Fixture that starts every test with the app registered for platforms 1, 2, 997 and 998, each
// configured with the app key "key".
class ShareLibraryTest : public ShareTest {
protected:
    void SetUp() override {
        ShareTest::SetUp();
        registerAll();
    }
    // The configurator gives every platform a non-empty app key. The
    // RequestsThatCannotRunFailWithAReason cases register without one and get a not-configured
    // error instead.
    static void registerAll(std::vector<int> platforms = {1, 2, 997, 998}) {
        ShareLibrary::shared().registerApp("0a1b2c3d4e5f", platforms, nullptr,
                                           [](int, ShareLibrary::PlatformConfig& config) { config.appKey = "key"; });
    }
    // Returns the whole share log file as one string. Each line is expected to be one JSON
    // dictionary per share, whatever its outcome.
    static std::string readLog() {
        std::ifstream in(ShareLibrary::shareLogPath());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Every test works on the one shared library, so state left by an earlier request, such as a
    // granted authorization, carries into later steps of the same test.
    ShareLibrary& library = ShareLibrary::shared();
};

// With no scripted answer, authorize shows the sheet and only answers once the person taps on it.
// A granted network then answers later requests without the sheet until the authorization is
// cancelled.
TEST_F(ShareLibraryTest, APersonGrantsTheSignInOnTheSheetAndLaterRequestsAnswerWithoutIt) {
    std::optional<UserAnswer> answer;
    library.authorize(SocialPlatformTypeQQ, Value(), keep(answer));
    // The sheet only shows after a turn of pending work here. The answer stays empty until a
    // button is tapped.
    host.runPending();
    ASSERT_TRUE(library.authorizationSheet());
    EXPECT_TRUE(driver.findByText("QQ授权登录"));
    EXPECT_TRUE(driver.findByText("QQ用户"));
    EXPECT_FALSE(answer);
    // VELMORA_SCREENSHOT_DIR keeps the picture for a look.
    const char* folder = std::getenv("VELMORA_SCREENSHOT_DIR");
    // Falls back to the host's data folder when the variable is unset.
    EXPECT_TRUE(driver.writeScreenshot((folder ? std::string(folder) : host.dataFolder()) + "/authorization-sheet.png"));

    ASSERT_TRUE(driver.tapText("授权"));
    host.runPending();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->state, SocialResponseState::Success);
    ASSERT_TRUE(answer->user);
    EXPECT_EQ(answer->user->platformType(), SocialPlatformTypeQQ);
    EXPECT_EQ(answer->user->uid(), library.account(SocialNetwork::QQ).uid);
    EXPECT_EQ(answer->user->nickname(), "QQ用户");
    // The access token is the network's signed statement of this account: payload "." signature, in hex.
    const std::string& token = answer->user->credentialToken();
    const auto dot = token.find('.');
    ASSERT_NE(dot, std::string::npos);
    std::string payload;
    // Reads the hex text before the dot two digits at a time into bytes, for example "7665"
    // becomes "ve". The bound i + 1 < dot stops before a lone trailing digit.
    for (std::size_t i = 0; i + 1 < dot; i += 2) payload += static_cast<char>(std::stoi(token.substr(i, 2), nullptr, 16));
    // rfind with position 0 only matches at the start, so this checks that the payload begins with
    // the version line, the network and the account uid.
    EXPECT_EQ(payload.rfind("velmora-social-1\nqq\n" + library.account(SocialNetwork::QQ).uid + "\n", 0), 0u) << payload;
    EXPECT_EQ(token.size() - dot - 1, 128u);  // a 64-byte Ed25519 signature
    // The sheet is gone and its grant button no longer on screen once it has answered.
    EXPECT_FALSE(library.authorizationSheet());
    EXPECT_FALSE(driver.findByText("授权"));
    EXPECT_TRUE(library.hasAuthorized(SocialPlatformTypeQQ));

    // The QQ user information comes from the same authorisation, as QZone.
    std::optional<UserAnswer> info;
    // QZone shares QQ's grant, so no sheet opens and the answer carries the same uid.
    library.getUserInfo(SocialPlatformTypeQZone, keep(info));
    EXPECT_FALSE(library.authorizationSheet());
    host.runPending();
    ASSERT_TRUE(info && info->user);
    EXPECT_EQ(info->user->platformType(), SocialPlatformTypeQZone);
    EXPECT_EQ(info->user->uid(), answer->user->uid());

    // Cancelling QQ also drops QZone. The next QQ request then brings the sheet back at once, with
    // no pending turn needed.
    library.cancelAuthorize(SocialPlatformTypeQQ);
    EXPECT_FALSE(library.hasAuthorized(SocialPlatformTypeQZone));
    std::optional<UserAnswer> again;
    library.authorize(SocialPlatformTypeQQ, Value(), keep(again));
    EXPECT_TRUE(library.authorizationSheet());
}

TEST_F(ShareLibraryTest, CancellingOnTheSheetAnswersCancelWithoutAUser) {
    std::optional<UserAnswer> answer;
    // getUserInfo on a network with no grant opens the same sign-in sheet as authorize.
    library.getUserInfo(SocialPlatformTypeWechat, keep(answer));
    EXPECT_TRUE(driver.findByText("微信授权登录"));
    ASSERT_TRUE(driver.tapText("取消"));
    host.runPending();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->state, SocialResponseState::Cancel);
    EXPECT_FALSE(answer->user);
    EXPECT_FALSE(library.hasAuthorized(SocialPlatformTypeWechat));
    EXPECT_FALSE(library.authorizationSheet());
}

// Only one sheet exists at a time. The Weibo request is answered with Cancel, and the WeChat sheet
// takes its place.
TEST_F(ShareLibraryTest, ARequestOfAnotherNetworkReplacesTheSheetAndCancelsTheFirst) {
    std::optional<UserAnswer> weibo, weChat;
    library.authorize(SocialPlatformTypeSinaWeibo, Value(), keep(weibo));
    library.authorize(SocialPlatformTypeWechat, Value(), keep(weChat));
    host.runPending();
    ASSERT_TRUE(weibo);
    EXPECT_EQ(weibo->state, SocialResponseState::Cancel);
    EXPECT_FALSE(driver.findByText("新浪微博授权登录"));
    ASSERT_TRUE(driver.tapText("授权"));
    host.runPending();
    ASSERT_TRUE(weChat);
    EXPECT_EQ(weChat->state, SocialResponseState::Success);
    EXPECT_EQ(weChat->user->platformType(), SocialPlatformTypeWechat);
}

// A scripted answer replaces the sheet for that network, yet it is still delivered asynchronously.
// A Success without a scripted account answers with the library's own account for the network, a
// Cancel carries neither user nor error, and a Fail carries an error.
TEST_F(ShareLibraryTest, ScriptedAnswersSkipTheSheet) {
    struct Case {
        SocialResponseState state;
        std::optional<ShareLibrary::Account> account;
        bool user;
        bool error;
    };
    const ShareLibrary::Account scripted{"openid-77", "小明", "http://example.com/a.png"};
    for (const Case& c : {Case{SocialResponseState::Success, scripted, true, false},
                          Case{SocialResponseState::Success, std::nullopt, true, false},
                          Case{SocialResponseState::Cancel, std::nullopt, false, false},
                          Case{SocialResponseState::Fail, std::nullopt, false, true}}) {
        SCOPED_TRACE(static_cast<int>(c.state));
        // Drops any grant from the previous case so that each authorize goes through the scripted
        // answer.
        library.cancelAuthorize(SocialPlatformTypeSinaWeibo);
        library.scriptAuthorization(SocialNetwork::SinaWeibo, c.state, c.account);
        std::optional<UserAnswer> answer;
        library.authorize(SocialPlatformTypeSinaWeibo, Value(), keep(answer));
        EXPECT_FALSE(library.authorizationSheet());
        EXPECT_FALSE(answer) << "answers arrive on a later turn";
        host.runPending();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->state, c.state);
        EXPECT_EQ(answer->user != nullptr, c.user);
        EXPECT_EQ(answer->error != nullptr, c.error);
        if (c.user) {
            // With no scripted account, the library's own Weibo account is what the user must
            // match.
            const auto expected = c.account.value_or(library.account(SocialNetwork::SinaWeibo));
            EXPECT_EQ(answer->user->uid(), expected.uid);
            EXPECT_EQ(answer->user->nickname(), expected.nickname);
            EXPECT_EQ(answer->user->icon(), expected.icon);
        }
    }
}

// Each case starts from a fresh library registered for all four platforms, then breaks one
// precondition. The request must fail on the next turn with that error code and no sheet. Platform
// 5 was never registered, so it counts as not active.
TEST_F(ShareLibraryTest, RequestsThatCannotRunFailWithAReason) {
    struct Case {
        std::function<void()> arrange;
        int platform;
        long code;
    };
    const Case cases[] = {
        {[] { ShareLibrary::reset(); }, SocialPlatformTypeQQ, ShareLibraryErrorNotRegistered},
        {[] { registerAll({1, 998}); }, SocialPlatformTypeWechat, ShareLibraryErrorPlatformNotActive},
        {[] { ShareLibrary::shared().registerApp("k", {1}, nullptr, nullptr); }, SocialPlatformTypeSinaWeibo,
         ShareLibraryErrorPlatformNotConfigured},
        {[] { ShareLibrary::shared().setClientInstalled(SocialNetwork::WeChat, false); }, SocialPlatformTypeWechat,
         ShareLibraryErrorClientNotInstalled},
        {[] {}, 5, ShareLibraryErrorPlatformNotActive},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Resets and registers again so that a change made by one case, such as an uninstalled
        // client, does not leak into the next.
        ShareLibrary::reset();
        registerAll();
        c.arrange();
        std::optional<UserAnswer> answer;
        ShareLibrary::shared().authorize(c.platform, Value(), keep(answer));
        host.runPending();
        EXPECT_FALSE(ShareLibrary::shared().authorizationSheet());
        ASSERT_TRUE(answer && answer->error);
        EXPECT_EQ(answer->state, SocialResponseState::Fail);
        EXPECT_EQ(answer->error->code(), c.code);
    }
    // Weibo signs in on the web when its app is missing.
    ShareLibrary::shared().setClientInstalled(SocialNetwork::SinaWeibo, false);
    std::optional<UserAnswer> web;
    ShareLibrary::shared().authorize(SocialPlatformTypeSinaWeibo, Value(), keep(web));
    EXPECT_TRUE(ShareLibrary::shared().authorizationSheet());
}

// A share answers its callback once on a later turn and is recorded with its platform, state,
// text, url and images. The share log gains one JSON line per share. Neither the log lines nor the
// log file may contain the sign-in token or uid.
TEST_F(ShareLibraryTest, SharesAreRecordedWithTargetAndContentAndLoggedWithoutTokens) {
    std::vector<std::string> logLines;
    // The sink captures logLines by reference. It is cleared again before the test's locals go
    // away.
    setLogSink([&](const std::string& line) { logLines.push_back(line); });
    std::optional<UserAnswer> signIn;
    library.scriptAuthorization(SocialNetwork::WeChat, SocialResponseState::Success);
    library.authorize(SocialPlatformTypeWechat, Value(), keep(signIn));
    host.runPending();
    ASSERT_TRUE(signIn && signIn->user);
    const std::string token = signIn->user->credentialToken();

    int answered = 0;
    SocialResponseState state = SocialResponseState::Begin;
    // The fields are text, images, url, title and one more left empty. The title is what the
    // callback later checks.
    SocialShareContent content{"¥99.00", {Value("http://127.0.0.1/p.jpg")}, "http://shop.example/goods/7", "好物", {}};
    library.share(SocialPlatformTypeWechatTimeline, content,
                  [&](SocialResponseState s, const Value&, const SocialShareContent& shared, std::shared_ptr<NSError>) {
                      ++answered;
                      state = s;
                      EXPECT_EQ(shared.title, "好物");
                  });
    library.scriptShare(SocialNetwork::SinaWeibo, SocialResponseState::Fail);
    // A share with no callback is still recorded. This is why answered ends at 1 while there are
    // two records.
    library.share(SocialPlatformTypeSinaWeibo, content, nullptr);
    host.runPending();
    setLogSink(nullptr);
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(state, SocialResponseState::Success);

    ASSERT_EQ(library.shareRecords().size(), 2u);
    const SocialShareRecord& first = library.shareRecords()[0];
    EXPECT_EQ(first.platformType, SocialPlatformTypeWechatTimeline);
    EXPECT_EQ(first.state, SocialResponseState::Success);
    EXPECT_EQ(first.text, "¥99.00");
    EXPECT_EQ(first.url, "http://shop.example/goods/7");
    EXPECT_EQ(first.images, std::vector<std::string>{"http://127.0.0.1/p.jpg"});
    EXPECT_EQ(library.shareRecords()[1].state, SocialResponseState::Fail);

    const std::string file = readLog();
    std::istringstream lines(file);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        Value entry = JSONSerialization::decode(line);
        ASSERT_TRUE(entry.isDictionary()) << line;
        ++count;
    }
    // One log line per share, the failed Weibo share included.
    EXPECT_EQ(count, 2);
    EXPECT_NE(file.find("好物"), std::string::npos);
    for (const auto& text : logLines) {
        EXPECT_EQ(text.find(token), std::string::npos) << text;
        EXPECT_EQ(text.find(signIn->user->uid()), std::string::npos) << text;
    }
    EXPECT_EQ(file.find(token), std::string::npos);
    // The user's description leaves out the uid, but rawData still holds it. The description of
    // rawData must not contain the token.
    EXPECT_EQ(signIn->user->description().find(signIn->user->uid()), std::string::npos);
    EXPECT_EQ(signIn->user->rawData()["uid"].text(), signIn->user->uid());
    EXPECT_EQ(signIn->user->rawData().description().find(token), std::string::npos);
}

// Shares that cannot run still answer Fail through the callback with an error code and are
// recorded. QQ fails because its client is uninstalled; the Weibo share fails because its content
// is empty.
TEST_F(ShareLibraryTest, SharesThatCannotRunFailAndAreRecordedAsFailed) {
    library.setClientInstalled(SocialNetwork::QQ, false);
    std::vector<long> codes;
    auto collect = [&](SocialResponseState s, const Value&, const SocialShareContent&, std::shared_ptr<NSError> e) {
        EXPECT_EQ(s, SocialResponseState::Fail);
        // Records 0 when a Fail arrives without an error, so that a missing error shows up as a
        // mismatch.
        codes.push_back(e ? e->code() : 0);
    };
    library.share(SocialPlatformTypeQQ, {"t", {}, "", "", {}}, collect);
    library.share(SocialPlatformTypeSinaWeibo, {}, collect);
    host.runPending();
    EXPECT_EQ(codes, (std::vector<long>{ShareLibraryErrorClientNotInstalled, ShareLibraryErrorNothingToShare}));
    ASSERT_EQ(library.shareRecords().size(), 2u);
    EXPECT_EQ(library.shareRecords()[0].state, SocialResponseState::Fail);
}

// The importer callback runs once per registered platform in the order given. A platform that was
// not registered, such as 6, has no configuration.
TEST_F(ShareLibraryTest, RegistrationConfiguresEachActivePlatformInOrder) {
    std::vector<int> imported;
    library.registerApp("0a1b2c3d4e5f", {1, 2, 997, 998}, [&](int p) { imported.push_back(p); },
                        [](int p, ShareLibrary::PlatformConfig& config) { config.appKey = "k" + std::to_string(p); });
    EXPECT_EQ(imported, (std::vector<int>{1, 2, 997, 998}));
    EXPECT_EQ(library.configuration(997)->appKey, "k997");
    EXPECT_FALSE(library.configuration(6));
}

// Uses the plain ShareTest fixture, so nothing is registered at first. Before registerApps even a
// matching QQ scheme is refused.
TEST_F(ShareTest, CallbackURLsOfRegisteredAppsAreTaken) {
    auto& urls = URLSchemeShareLibrary::shared();
    struct Case { const char* url; bool taken; };
    const Case before[] = {{"tencent1105000001://qzapp/mqzone/0", false}};
    for (const Case& c : before) EXPECT_EQ(urls.handleOpenURL(NSURL::URLWithString(c.url)), c.taken) << c.url;

    // The WeChat id is registered with an upper-case letter, but the lower-case URL below is still
    // taken, so the scheme comparison ignores case.
    urls.registerApps("1105000001", "2105000001", "wx0A1b2c3d4e5f6071");
    const Case cases[] = {
        {"tencent1105000001://qzapp/mqzone/0?generalpastboard=1", true},
        {"wb2105000001://response?id=1", true},
        {"wx0a1b2c3d4e5f6071://oauth?code=abc&state=1", true},
        {"wx0a1b2c3d4e5f6071://platformId=wechat", true},
        {"wx0a1b2c3d4e5f6071://pay/?returnKey=&ret=0", false},
        {"tencent1105000002://qzapp", false},
        {"velmora://safepay/?x=1", false},
        {"http://example.com/", false},
    };
    for (const Case& c : cases) EXPECT_EQ(urls.handleOpenURL(NSURL::URLWithString(c.url)), c.taken) << c.url;
    EXPECT_FALSE(urls.handleOpenURL(nullptr));
    // Only taken URLs are kept: the four true cases. Refused and null URLs add nothing.
    EXPECT_EQ(urls.handledURLs().size(), 4u);
}

}  // namespace
