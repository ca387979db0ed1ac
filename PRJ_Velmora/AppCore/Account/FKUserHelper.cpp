/*
 * Signs the process's user in without the login board and fills the FKUser singleton from the
 * server's replies. The silent sign-in reads the login kept in QNSettingModel, posts it encrypted
 * to Account/Login, takes the session token, parses the record and then runs the stored finish
 * block. A social sign-in maps the platform to an account type, and jointLoginRequest posts the
 * open id; on success it fills FKUser, keeps the open id under TOKEN and signs into the chat
 * service. A refusal goes through signOutAfterFailedSignIn. The remaining static readers parse the
 * older {code, data, msg} and {paramz} replies into the same singleton.
 */
#include "AppCore/Account/FKUserHelper.h"

#include "AppCore/Account/FKUser.h"
#include "AppCore/Base/QXViewBoard+HUD.h"
#include "AppCore/Base/VLValueText.h"
#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/Network/QNEncryption.h"
#include "AppCore/Network/VLReplyMessage.h"
#include "AppCore/Network/VLSessionToken.h"
#include "AppCore/Network/VLReplyText.h"
#include "AppCore/Network/ZWNetworkManager.h"
#include "AppCore/Settings/QNSettingModel.h"
#include "Orders/Address/VLAddressModel.h"
#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"
#include "QXServices/Categories/NSString/NSString+Contains.h"
#include "foundation/DateFormatter.h"
#include "foundation/Log.h"
#include "foundation/UserDefaults.h"
#include "kits/chat/ChatService.h"
#include "kits/share/SocialPlatform.h"
#include "kits/share/SocialUser.h"
#include "kits/hud/ProgressHUD.h"
#include "uikit/UINavigationController.h"

namespace {

// Reads Code as an integer; only the silent sign-in uses this check, because jointLoginRequest
// compares Code as text instead.
bool isSuccessCode(const Value& reply) { return asInteger(reply["Code"]) == 200; }

}  // namespace

// A function-local static, so the helper is created once, on first call, and the same pointer is
// returned to every caller.
std::shared_ptr<FKUserHelper> FKUserHelper::sharedInstance() {
    static const std::shared_ptr<FKUserHelper> instance = std::make_shared<FKUserHelper>();
    return instance;
}

void FKUserHelper::getUserInfo(const Value&, FinishBlock finishBlock) {
    // The block is stored before the kept login is checked, so a call with no kept login still
    // replaces the previous block.
    block_ = std::move(finishBlock);
    auto settings = QNSettingModel::sharedInstance();
    auto name = settings->userName();
    auto pass = settings->userPass();
    // Both the name and the password must be present and non-empty; otherwise no request is sent
    // and nobody is signed out.
    if (!name || name->empty() || !pass || pass->empty()) return;

    Value parameters = QNEncryption::encryption(
        Value::dictionary({{"Loginname", Value(*name)}, {"Pwd", Value(*pass)}}), "/Account/Login");
    auto weak = std::weak_ptr<FKUserHelper>(sharedInstance());
    ZWNetworkManager::JSON(
        VLAppConfig::sharedInstance().webApiBase() + "Account/Login", parameters,
        [weak](const Value& reply) {
            if (!isSuccessCode(reply)) {
                signOutAfterFailedSignIn();
                return;
            }
            // The session token is taken before the record is parsed, and the block runs only when
            // Data was a dictionary and a block is set.
            VLSessionToken::takeFromSignIn(reply["Data"]);
            auto self = weak.lock();
            // The block runs through the weak pointer, so it runs only while the helper instance
            // is still alive.
            if (LoginParseUserInfoDictionary(reply["Data"]) && self && self->block_) self->block_();
        },
        [](const std::shared_ptr<NSError>&) {
            // The restored id stays: the next start tries again.
        });
}

// The order matters: the id, name, contact values and status go into FKUser first, then the
// default address. After that the id is saved to the settings so it survives a restart, and only
// then does the chat sign-in read the new id and name.
bool FKUserHelper::LoginParseUserInfoDictionary(const Value& record) {
    if (!record.isDictionary()) return false;
    auto user = FKUser::sharedInstance();
    user->setUserid(asInt(record["CusNo"]));
    user->setUname(optionalReplyText(record["NickName"]));
    user->setUphone(record["Phone"]);
    user->setUemail(record["email"]);
    user->setUAvatar(optionalReplyText(record["HeadUrl"]));
    user->setGroupBuyPoints(optionalReplyText(record["Points"]));
    // Status is 1 only when judgeUserStatus accepts this record; judgeUserLogined later requires
    // it to be non-zero.
    user->setUstatus(judgeUserStatus(record) ? 1 : 0);

    // The record carries the customer's default address under the address list's keys.
    auto address = VLAddressModel::addressFromDic(record);
    address->setIs_default(true);
    user->setAddress(address);

    QNSettingModel::sharedInstance()->setConsumer(user->userid());
    // The chat sign-in's result is not checked here: a record that is a dictionary always yields
    // true.
    loginChatService();
    return true;
}

void FKUserHelper::loginExtWithSnsAccount(const std::shared_ptr<SocialUser>& user,
                                          const std::shared_ptr<UIViewController>& board, FinishBlock finishBlock) {
    // With a null user nothing happens and the previous block stays.
    if (!user) return;
    // The platform user's ids and picture stay out of the log; its description names the platform only.
    NSLog("social sign-in: %s", user->description().c_str());
    block_ = std::move(finishBlock);
    std::string accountType;
    // Weibo maps to "30", QZone to "20" and WeChat to "10". For any other platform the method
    // returns after the block has already been replaced, and no request is sent.
    switch (user->platformType()) {
        case SocialPlatformTypeSinaWeibo: accountType = "30"; break;
        case SocialPlatformTypeQZone: accountType = "20"; break;
        case SocialPlatformTypeWechat: accountType = "10"; break;
        default: return;
    }
    jointLogin(user->uid(), user->nickname(), user->icon(), accountType, board, block_, user->credentialToken());
}

void FKUserHelper::jointLogin(const std::string& openId, const std::string& nickName, const std::string& headUrl,
                              const std::string& accountType, const std::shared_ptr<UIViewController>& board,
                              FinishBlock finishBlock, const std::string& accessToken) {
    block_ = std::move(finishBlock);  // kept for the record; a social sign-in never calls it
    // hadBoard separates "no board was given" from "the board has gone since": in both cases
    // nothing is popped.
    std::weak_ptr<UIViewController> weakBoard = board;
    jointLoginRequest(openId, nickName, headUrl, accountType, accessToken,
                      [weakBoard, hadBoard = board != nullptr](bool signedIn, const std::string&) {
                          if (!signedIn || !hadBoard) return;
                          if (auto board = weakBoard.lock())
                              if (auto nav = board->navigationController()) nav->popViewControllerAnimated(true);
                      });
}

// Unlike the silent sign-in, this request is a POST, and the access token field is left out
// entirely when empty. The start-up path relies on this, since it has no token.
void FKUserHelper::jointLoginRequest(const std::string& openId, const std::string& nickName, const std::string& headUrl,
                                     const std::string& accountType, const std::string& accessToken,
                                     JointLoginDone done) {
    Value fields = Value::mutableDictionary({{"Openid", Value(openId)},
                                             {"NickName", Value(nickName)},
                                             {"HeadUrl", Value(headUrl)},
                                             {"AccountType", Value(accountType)}});
    if (!accessToken.empty()) fields.set("AccessToken", Value(accessToken));
    Value parameters = QNEncryption::encryption(fields, "/Account/JointLogin");
    ZWNetworkManager::POST(
        VLAppConfig::sharedInstance().webApiBase() + "Account/JointLogin", parameters,
        [openId, done](const Value& reply) {
            auto user = FKUser::sharedInstance();
            // Code is compared as text, so a reply whose Code reads "200" is accepted whether it
            // was sent as a number or as text, provided valueText renders both that way.
            if (valueText(reply["Code"]) != "200") {
                signOutAfterFailedSignIn();
                if (done) done(false, replyMessage(reply, "登录失败"));
                return;
            }
            // Data is coerced to a dictionary first, so the field reads below work on whatever
            // that coercion yields.
            Value data = asNSDictionary(reply["Data"]);
            VLSessionToken::takeFromSignIn(data);
            user->setUname(optionalReplyText(data["NickName"]));
            user->setUAvatar(optionalReplyText(data["HeadUrl"]));
            user->setUserid(asInt(data["CusNo"]));
            user->setGroupBuyPoints(optionalReplyText(data["Points"]));
            // The open id is stored only after success; it is what signOut removes.
            NSUserDefaults::standardUserDefaults().setObject(Value(openId), kUserDefaultsToken);
            loginChatService();
            if (done) done(true, "");
        },
        [done](const std::shared_ptr<NSError>&) {
            if (done) done(false, "");
        });
}

// The settings' customer id and kept password stay, so the next start can still try the silent
// sign-in.
void FKUserHelper::signOutAfterFailedSignIn() {
    FKUser::sharedInstance()->setUserid(0);
    VLSessionToken::forget();
}

// Unlike signOutAfterFailedSignIn, this also clears the persisted customer id and the kept
// password.
void FKUserHelper::signOut() {
    NSUserDefaults::standardUserDefaults().removeObjectForKey(kUserDefaultsToken);
    FKUser::sharedInstance()->setUserid(0);
    auto settings = QNSettingModel::sharedInstance();
    settings->setConsumer(0);
    // The kept password goes too, so nothing can sign the account in silently again.
    settings->setUserPass(std::nullopt);
    VLSessionToken::forget();
}

bool FKUserHelper::loginChatService() {
    auto user = FKUser::sharedInstance();
    // The id goes as decimal text and a missing nickname as empty text; 0 from the chat service
    // counts as success.
    const int result = ChatService::shared().login(std::to_string(user->userid()), user->uname().value_or(""), "1");
    if (result == 0) NSLog("chat sign-in done");
    return result == 0;
}

// Example: {"reporter": 1} gives true. {"data": {"username": "anonymous_7"}} gives false. A
// dictionary with neither key gives false, because the name is then absent.
bool FKUserHelper::judgeUserStatus(const Value& dictionary) {
    if (asBool(dictionary["reporter"])) return true;
    Value name = asNSString(asNSDictionary(dictionary["data"])["username"]);
    return !name.isAbsent() && !containsaString(name, Value("anonymous"));
}

// Both conditions are needed: an id from a record that judgeUserStatus rejected still reads as not
// signed in.
bool FKUserHelper::judgeUserLogined() {
    auto user = FKUser::sharedInstance();
    return user->userid() > 0 && user->ustatus() != 0;
}

std::string FKUserHelper::GET_USERINFO_FINISH() { return "notify.FKUserHelper.GET_USERINFO_FINISH"; }

// The second argument is not read. A code other than 200 clears the id, hides any overlay and
// shows msg. A 200 reply whose data is not a dictionary returns false and changes nothing.
bool FKUserHelper::parseUserInfoDictionary(const Value& reply, bool) {
    auto user = FKUser::sharedInstance();
    Value data = reply["data"];
    if (asInteger(reply["code"]) != 200 || !data.isDictionary()) {
        if (asInteger(reply["code"]) != 200) {
            user->setUserid(0);
            hideOverlayWhenBoardsLeave();
            ProgressHUD::showStatus(valueText(reply["msg"]));
        }
        return false;
    }
    user->setUserid(asInt(data["uid"]));
    // A truename equal to the literal on this line is replaced by the fixed display name; any
    // other value is stored as text.
    user->setUname(is(asNSString(data["truename"]), Value("游客")) ? "榅桲新闻客户端网友" : valueText(data["truename"]));
    user->setUphone(data["phone"]);
    user->setUemail(data["email"]);
    user->setUAvatar(optionalReplyText(data["head_pic"]));
    if (data.contains("birthday")) {
        NSDateFormatter formatter;
        formatter.setDateFormat("yyyy/MM/dd");
        // The integer birthday is passed to the formatter as a date value and stored as yyyy/MM/dd
        // text; without the key, the earlier birthday stays.
        user->setBirthday(formatter.stringFromDate(static_cast<double>(asInteger(data["birthday"]))));
    }
    // Here the whole reply is checked, so judgeUserStatus looks for reply.reporter and
    // reply.data.username.
    user->setUstatus(judgeUserStatus(reply) ? 1 : 0);
    // The old service sent the address as a line of text; the user's address is a
    // structured model, so a text is not put in its place.
    QNSettingModel::sharedInstance()->setConsumer(user->userid());
    // The customer id is saved even when it is 0, and that case returns false.
    return user->userid() != 0;
}

// The result is inverted: paramz.result false gives true here, while the password reader below
// passes it through unchanged.
bool FKUserHelper::parsePhoneCheckDictionary(const Value& reply) { return !asBool(reply["paramz"]["result"]); }

bool FKUserHelper::parseMDPasswordDictionary(const Value& reply) { return asBool(reply["paramz"]["result"]); }
