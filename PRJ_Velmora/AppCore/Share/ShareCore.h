#pragma once
// The app's way into the share and social sign-in library: the social sign-in's
// authorisation and user requests, and shares of a ShareObj to QQ, WeChat friends,
// WeChat Moments or Sina Weibo.
//
// The first argument of most calls is the app share index:
//   -1 the person picks a target in the share sheet, 0 QQ, 1 WeChat friends,
//   2 WeChat Moments, 3 Sina Weibo, 4 QQ user information (sign-in only).
// Completions get the library's answer unchanged; its state 1 is success, 2 failure.

#include <functional>
#include <memory>

#include "foundation/NSError.h"
#include "foundation/Value.h"
#include "kits/share/SocialPlatform.h"
#include "kits/share/SocialShareContent.h"
#include "kits/share/SocialUser.h"

class ShareObj;

class ShareCore {
public:
    using StateBlock =
        std::function<void(SocialResponseState state, std::shared_ptr<SocialUser> user, std::shared_ptr<NSError> error)>;
    using ShareBlock = std::function<void(SocialResponseState state, const Value& userData,
                                          const SocialShareContent& content, std::shared_ptr<NSError> error)>;

    // Registers the platforms with the library; every other call runs it first, and it
    // does its work once per library.
    static void initialize();

    static void oauthWithPlatform(int platform, StateBlock completion);
    static void oauthWithPlatformType(int platformType, StateBlock completion);
    static void unOauthWithPlatform(int platform);
    static bool isOauthWithPlatform(int platform);
    static void getUserInfo(int platform, StateBlock completion);
    static void getUserInfoWithPlatformType(int platformType, StateBlock completion);

    // Shares the payload to its platform. A picture given as a URL text is fetched first;
    // a picture that cannot be fetched ends the share without a completion.
    static void postSnsWithObject(const std::shared_ptr<ShareObj>& object, ShareBlock completion);
    // Shares from texts: "platform" ("FSocialSnsTypeQQ", ...), "title", "content", "image",
    // "webUrl"; "FSocialSnsTypeAll" (or an unknown platform) opens the share sheet.
    static void postWebSnsWithParameters(const Value& parameters, ShareBlock completion);

    // The library's platform code of an app share index; 0 for none.
    static int platformTypeChanged(int platform);
};
