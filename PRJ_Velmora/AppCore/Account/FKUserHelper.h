#pragma once
// The sign-ins not tied to the login board: the silent password sign-in at start-up, the
// social sign-in by open id, the reader that fills FKUser (and its default address) from
// the server's user record, and the sign-in to the customer-service chat.

#include <functional>
#include <memory>
#include <string>

#include "foundation/Value.h"

class SocialUser;
class UIViewController;

// The open id of the last social sign-in (user defaults), sent again at start-up.
inline constexpr const char* kUserDefaultsToken = "TOKEN";

class FKUserHelper : public NSObject {
public:
    using FinishBlock = std::function<void()>;

    static std::shared_ptr<FKUserHelper> sharedInstance();
    std::string className() const override { return "FKUserHelper"; }

    // The finish block of the last sign-in started here.
    const FinishBlock& block() const { return block_; }
    void setBlock(FinishBlock block) { block_ = std::move(block); }

    // Silent password sign-in with the login kept in the settings; the first argument is
    // not used. The block runs after a successful sign-in.
    void getUserInfo(const Value& ignored, FinishBlock finishBlock);

    // Fills FKUser and its default address from a user record; false for anything that is
    // not a dictionary (nothing changes then).
    static bool LoginParseUserInfoDictionary(const Value& record);

    // Social sign-in with a platform user from the share library (Weibo, QQ, WeChat);
    // a user of any other platform is not signed in.
    void loginExtWithSnsAccount(const std::shared_ptr<SocialUser>& user, const std::shared_ptr<UIViewController>& board,
                                FinishBlock finishBlock);

    // Social sign-in by open id. On success the board, when given, has its navigation
    // controller pop the top board; the finish block is kept but never called. The access
    // token the network handed out proves the account to the shop (sent as AccessToken);
    // the silent sign-in at start-up has none and proves itself with the session token.
    void jointLogin(const std::string& openId, const std::string& nickName, const std::string& headUrl,
                    const std::string& accountType, const std::shared_ptr<UIViewController>& board,
                    FinishBlock finishBlock, const std::string& accessToken = {});

    // The signed social sign-in itself: on success the user record is taken (name, picture,
    // id, session token, the open id kept for the silent sign-in) and done hears true; a
    // refusal signs out and done hears false with the shop's message (or "登录失败"); no
    // reply: false and no message.
    using JointLoginDone = std::function<void(bool signedIn, const std::string& message)>;
    static void jointLoginRequest(const std::string& openId, const std::string& nickName, const std::string& headUrl,
                                  const std::string& accountType, const std::string& accessToken, JointLoginDone done);

    // What a refused sign-in does, and what a reply saying the session has ended does:
    // nobody is signed in and the session token is forgotten. The stored login stays.
    static void signOutAfterFailedSignIn();
    // Log-out: nobody is signed in, the settings' customer id is 0, the social open id
    // (TOKEN), the session token and the kept password are forgotten; the typed login
    // name stays.
    static void signOut();

    // Signs the user into the customer-service chat; true when it took the user.
    static bool loginChatService();

    // True when the dictionary says the account is a real one (see FKUser::ustatus).
    static bool judgeUserStatus(const Value& dictionary);
    static bool judgeUserLogined();

    // "notify.FKUserHelper.GET_USERINFO_FINISH"
    static std::string GET_USERINFO_FINISH();

    // Readers of an older account service's replies ({code, data, msg} / {paramz}).
    static bool parseUserInfoDictionary(const Value& reply, bool isLogin);
    static bool parsePhoneCheckDictionary(const Value& reply);
    static bool parseMDPasswordDictionary(const Value& reply);

private:
    FinishBlock block_;
};
