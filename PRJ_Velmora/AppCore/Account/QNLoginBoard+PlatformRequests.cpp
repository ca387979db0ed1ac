// The login board's direct requests to the social platforms' web services. Their replies
// are the platforms' own JSON, not the shop's envelope, so they go through a plain client.

#include "AppCore/Account/QNLoginBoard.h"

#include "AppCore/Account/FKUserHelper.h"
#include "AppCore/Base/QXViewBoard+HUD.h"
#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/Network/VLReplyText.h"
#include "foundation/NSBundle.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "foundation/UserDefaults.h"
#include "net/HTTPClient.h"
#include "uikit/UINavigationController.h"
#include "uikit/alerts/UIAlertView.h"

namespace {

// Seconds; platformClient builds a new client per request, so each request gets this timeout.
constexpr double kPlatformTimeout = 15;

std::shared_ptr<HTTPClient> platformClient() {
    auto client = HTTPClient::client();
    client->setTimeoutInterval(kPlatformTimeout);
    return client;
}

// A text field of a platform's reply; empty when absent or not a text.
std::string replyField(const Value& reply, const char* key) {
    // A reply that is not a dictionary, a missing key and a non-text value all give "", and every
    // caller treats "" as failure.
    return reply.isDictionary() ? optionalReplyText(reply[key]).value_or("") : std::string();
}

}  // namespace

// Step one of the WeChat sign-in: the authorisation code is exchanged for an access token and open
// id, then weiCharUserInfo fetches the profile and jointLogin signs into the shop. With no app
// secret configured, the error is shown and no request is made.
void QNLoginBoard::weiCharToKen(const std::string& code) {
    auto& config = VLAppConfig::sharedInstance();
    if (config.weChatAppSecret().empty()) {
        NSLog("WeChat: no app secret in the settings; the code is not exchanged");
        showError(*this, "获取资料失败");
        return;
    }
    showLoadingWithStatus(*this, "正在获取数据");
    // The callbacks hold the board weakly and do nothing once it has gone.
    std::weak_ptr<QNLoginBoard> weak = sharedAs<QNLoginBoard>();
    Value parameters = Value::dictionary({{"appid", Value(config.weChatAppId())},
                                          {"secret", Value(config.weChatAppSecret())},
                                          {"code", Value(code)},
                                          {"grant_type", Value("authorization_code")}});
    platformClient()->GET(
        config.weChatApiBase() + "sns/oauth2/access_token", parameters,
        [weak](const HTTPResponse&, const Value& reply) {
            auto self = weak.lock();
            if (!self) return;
            auto token = replyField(reply, "access_token");
            auto openId = replyField(reply, "openid");
            // Both values are needed for the next request, so a reply missing either one stops
            // here and shows the error.
            if (token.empty() || openId.empty()) {
                NSLog("WeChat: no access token (errcode %s)", replyField(reply, "errcode").c_str());
                showError(*self, "获取资料失败");
                return;
            }
            self->weiCharUserInfo(token, openId);
        },
        [weak](const HTTPResponse&, const std::shared_ptr<NSError>&) {
            if (auto self = weak.lock()) showError(*self, "网络错误或超时");
        });
}

// The open id is read again from the profile reply, and that value, not the argument, is what gets
// stored and signed in.
void QNLoginBoard::weiCharUserInfo(const std::string& accessToken, const std::string& openId) {
    std::weak_ptr<QNLoginBoard> weak = sharedAs<QNLoginBoard>();
    // The open id is the person's, from the token reply: the app id names no user.
    Value parameters = Value::dictionary(
        {{"access_token", Value(accessToken)}, {"openid", Value(openId)}, {"lang", Value("zh_CN")}});
    platformClient()->GET(
        VLAppConfig::sharedInstance().weChatApiBase() + "sns/userinfo", parameters,
        [weak, accessToken](const HTTPResponse&, const Value& reply) {
            auto self = weak.lock();
            if (!self) return;
            auto openId = replyField(reply, "openid");
            if (openId.empty()) {
                NSLog("WeChat: no user information (errcode %s)", replyField(reply, "errcode").c_str());
                showError(*self, "获取资料失败");
                return;
            }
            auto nickname = replyField(reply, "nickname");
            auto head = replyField(reply, "headimgurl");
            // The access token is a credential: it stays in memory. TOKEN keeps the open id,
            // which the sign-in stores once it succeeds.
            auto& defaults = NSUserDefaults::standardUserDefaults();
            // These four defaults are written before the shop sign-in, so they are set even when
            // that sign-in is refused.
            defaults.setObject(Value(nickname), "NICK");
            defaults.setObject(Value(head), "HEADURL");
            defaults.setObject(Value(openId), "OPENID");
            defaults.setObject(Value("10"), "ACCOUNT_T");
            // This calls the board's jointLogin, which shows the progress and success messages,
            // rather than FKUserHelper's version.
            self->jointLogin(openId, nickname, head, "10", accessToken);
        },
        [weak](const HTTPResponse&, const std::shared_ptr<NSError>&) {
            if (auto self = weak.lock()) showError(*self, "网络错误或超时");
        });
}

// Refusals show the shop's message; an empty message means no reply, and the network message is
// shown instead.
void QNLoginBoard::jointLogin(const std::string& openId, const std::string& nickName, const std::string& headUrl,
                              const std::string& accountType, const std::string& accessToken) {
    showLoadingWithStatus(*this, "正在登录");
    std::weak_ptr<QNLoginBoard> weak = sharedAs<QNLoginBoard>();
    FKUserHelper::jointLoginRequest(
        openId, nickName, headUrl, accountType, accessToken, [weak](bool signedIn, const std::string& message) {
            auto self = weak.lock();
            if (!self) return;
            if (!signedIn) {
                showError(*self, message.empty() ? "网络错误或超时" : message);
                return;
            }
            showSuccess(*self, "登录成功");
            // yanchi: the success is seen for a second before the board goes.
            RunLoop::main().dispatchAfter(1, [weak] {
                if (auto self = weak.lock())
                    if (auto nav = self->navigationController()) nav->popViewControllerAnimated(true);
            });
        });
}

// Fetches the Weibo profile only: on success the name and large avatar go into user defaults and
// nobody is signed in. The closures do not hold the board, and a failure shows an alert with no
// delegate.
void QNLoginBoard::weiboApi(const std::string& accessToken, const std::string& userId) {
    auto failed = [] {
        auto alert = std::make_shared<UIAlertView>("提示", "获取资料失败", std::weak_ptr<UIAlertViewDelegate>(), "确定");
        alert->show();
    };
    platformClient()->GET(
        VLAppConfig::sharedInstance().weiboApiBase() + "2/users/show.json",
        Value::dictionary({{"access_token", Value(accessToken)}, {"uid", Value(userId)}}),
        [failed](const HTTPResponse&, const Value& reply) {
            // The name alone decides success; a missing avatar is stored as "".
            auto name = replyField(reply, "name");
            if (name.empty()) {
                NSLog("Weibo: no user (error_code %s)", replyField(reply, "error_code").c_str());
                failed();
                return;
            }
            auto& defaults = NSUserDefaults::standardUserDefaults();
            defaults.setObject(Value(name), "NICKNAME_THIRD");
            defaults.setObject(Value(replyField(reply, "avatar_hd")), "PICURL_THIRD");
        },
        [failed](const HTTPResponse&, const std::shared_ptr<NSError>&) { failed(); });
}

// Certificate pinning with the .cer file in the main bundle named after the QQ API host.
SecurityPolicy QNLoginBoard::customSecurityPolicy() {
    auto policy = SecurityPolicy::policyWithPinningMode(SSLPinningMode::Certificate);
    auto file = NSBundle::mainBundle()->pathForResource(VLAppConfig::sharedInstance().qqApiHost(), "cer");
    // When that file is absent, the policy gets an empty list of pinned certificates.
    policy.setPinnedCertificateFiles(file.empty() ? std::vector<std::string>{} : std::vector<std::string>{file});
    return policy;
}
