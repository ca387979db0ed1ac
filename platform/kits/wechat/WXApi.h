#pragma once
// The WeChat client library, as far as the app's entry points reach it: registering the
// app id (WeChat reopens the app with URLs whose scheme is that id), asking whether the
// WeChat app is installed, and reading the URL WeChat reopens the app with into a
// response for the delegate:
//   <appid>://pay/?returnKey=...&ret=0        a PayResp, errCode = ret
//   <appid>://oauth?code=...&state=...        a SendAuthResp
// The library holds no app secret: a sign-in code is exchanged by the app's server.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <string>

#include "foundation/NSURL.h"
#include "kits/wechat/WXApiObject.h"

class WXApiDelegate {
public:
    virtual ~WXApiDelegate() = default;
    virtual void onResp(const std::shared_ptr<BaseResp>& resp) = 0;
};

class WXApi {
public:
    // Answers whether the id was taken (a non-empty id made of letters and digits).
    static bool registerApp(const std::string& appid);
    // The same, with the app's name as WeChat shows it to the person.
    static bool registerApp(const std::string& appid, const std::string& appDescription);
    static const std::string& registeredAppId();
    static const std::string& registeredAppDescription();

    // The WeChat app is installed when its URL scheme opens (UIApplication::setSchemeInstalled).
    static bool isWXAppInstalled();
    static constexpr const char* kAppScheme = "weixin";

    // Hands the response a WeChat return URL carries to the delegate (synchronously) and
    // answers YES; any other URL (another scheme, an unknown kind) answers NO.
    static bool handleOpenURL(const std::shared_ptr<NSURL>& url, const std::shared_ptr<WXApiDelegate>& delegate);
    // The response the URL carries, or nullptr when it is no WeChat return URL for this app.
    static std::shared_ptr<BaseResp> responseFromURL(const std::shared_ptr<NSURL>& url);

    // Opens WeChat on a pay request: WeChat Pay's service (payment_provider::gateway())
    // refuses a request whose sign is not the merchant's and asks the merchant's server
    // what the prepayment is for; the person pays or cancels, WeChat Pay tells the
    // merchant's server and WeChat answers the app with "<appid>://pay/?ret=..." (-1 when
    // the service refused the request or the payment).
    // NO when WeChat is not installed, the app is not registered or the request has no
    // prepayment.
    static bool sendReq(const PayReq& request);

    static void resetForTesting();
};

VELMORA_PLATFORM_EXPORT_END
