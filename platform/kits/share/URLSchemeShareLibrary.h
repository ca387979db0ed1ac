#pragma once
// The URL-scheme share library: the social apps reopen this app through callback URLs
// whose schemes are made from the app's ids: "tencent<QQ app id>", "wb<Weibo app key>"
// and the WeChat app id itself (its "pay" host belongs to the WeChat client library).

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <string>
#include <vector>

class NSURL;

class URLSchemeShareLibrary {
public:
    static URLSchemeShareLibrary& shared();
    // Nothing registered, nothing handled.
    static void reset();

    void registerApps(const std::string& qqAppId, const std::string& weiboAppKey, const std::string& weChatAppId);
    const std::string& qqAppId() const { return qqAppId_; }
    const std::string& weiboAppKey() const { return weiboAppKey_; }
    const std::string& weChatAppId() const { return weChatAppId_; }

    // Whether the URL is a callback of a registered app, which it then takes.
    bool handleOpenURL(const std::shared_ptr<NSURL>& url);
    // The callback URLs taken, oldest first.
    const std::vector<std::string>& handledURLs() const { return handled_; }

private:
    URLSchemeShareLibrary() = default;
    std::string qqAppId_, weiboAppKey_, weChatAppId_;
    std::vector<std::string> handled_;
};

VELMORA_PLATFORM_EXPORT_END
