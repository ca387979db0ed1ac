#pragma once
// The app's configuration: server addresses, the signing salt, the social, chat and
// payment keys. Every value has a default that points at the local demo server; a JSON
// file named by VELMORA_CONFIG overrides the defaults, and environment variables
// (VELMORA_ followed by the key in upper snake case, e.g. VELMORA_WEB_API_BASE)
// override both. Keys are never logged.

#include <map>
#include <string>
#include <vector>

class VLAppConfig {
public:
    // Loaded on first use from the defaults, the file and the environment.
    static VLAppConfig& sharedInstance();

    // Only the built-in defaults.
    static VLAppConfig defaults();
    // The defaults, then the file named by VELMORA_CONFIG (if any), then the environment.
    static VLAppConfig fromEnvironment();

    // Every key the configuration knows, in a fixed order.
    static const std::vector<std::string>& keys();
    // The environment variable that overrides a key: "webApiBase" -> "VELMORA_WEB_API_BASE".
    static std::string environmentName(const std::string& key);

    // Lays a JSON object of key -> text over the current values. Unknown keys and values
    // that are not text or numbers are reported in *error and skipped; a file that cannot
    // be read or parsed changes nothing. Answers whether the whole file was taken.
    bool loadFile(const std::string& path, std::string* error = nullptr);
    // Lays the environment variables over the current values.
    void loadEnvironment();

    // Any value by key (empty for an unknown key). Base URLs always end with "/".
    std::string value(const std::string& key) const;
    bool setValue(const std::string& key, std::string value);

    // Base URLs; a request URL is a base followed by a path such as "Account/Login".
    std::string webApiBase() const { return value("webApiBase"); }
    void setWebApiBase(std::string v) { setValue("webApiBase", std::move(v)); }
    std::string orderApiBase() const { return value("orderApiBase"); }
    void setOrderApiBase(std::string v) { setValue("orderApiBase", std::move(v)); }
    std::string imageHost() const { return value("imageHost"); }
    void setImageHost(std::string v) { setValue("imageHost", std::move(v)); }
    std::string staticPageHost() const { return value("staticPageHost"); }
    void setStaticPageHost(std::string v) { setValue("staticPageHost", std::move(v)); }

    // The "my" tab's two telephone numbers: the service hotline and the line that hears
    // complaints about the service.
    std::string serviceHotline() const { return value("serviceHotline"); }
    std::string serviceSupervisionPhone() const { return value("serviceSupervisionPhone"); }

    // Request signing: the salt shared with the server (19 characters).
    std::string signSalt() const { return value("signSalt"); }
    void setSignSalt(std::string v) { setValue("signSalt", std::move(v)); }

    // The CA file that HTTPS certificates are checked against; empty: the system store.
    std::string caFile() const { return value("caFile"); }
    void setCAFile(std::string v) { setValue("caFile", std::move(v)); }

    // Social platforms, share library, chat library, analytics and WeChat Pay.
    std::string qqAppId() const { return value("qqAppId"); }
    std::string qqAppKey() const { return value("qqAppKey"); }
    std::string weiboAppKey() const { return value("weiboAppKey"); }
    std::string weiboAppSecret() const { return value("weiboAppSecret"); }
    std::string weiboRedirectURL() const { return value("weiboRedirectURL"); }
    std::string tencentWeiboAppKey() const { return value("tencentWeiboAppKey"); }
    std::string tencentWeiboAppSecret() const { return value("tencentWeiboAppSecret"); }
    std::string tencentWeiboRedirectURL() const { return value("tencentWeiboRedirectURL"); }
    std::string weChatAppId() const { return value("weChatAppId"); }
    std::string weChatAppSecret() const { return value("weChatAppSecret"); }
    std::string weChatPayAppId() const { return value("weChatPayAppId"); }
    // Empty unless the file or the environment gives one: the shop signs the requests.
    std::string weChatPayMerchantKey() const { return value("weChatPayMerchantKey"); }
    std::string shareAppKey() const { return value("shareAppKey"); }
    std::string chatSiteId() const { return value("chatSiteId"); }
    std::string chatKey() const { return value("chatKey"); }
    std::string chatSettingsId() const { return value("chatSettingsId"); }
    // The customer-service chat service (the demo shop plays it on this machine).
    std::string chatServiceBase() const { return value("chatServiceBase"); }
    void setChatServiceBase(std::string v) { setValue("chatServiceBase", std::move(v)); }
    std::string weChatApiBase() const { return value("weChatApiBase"); }
    void setWeChatApiBase(std::string v) { setValue("weChatApiBase", std::move(v)); }
    std::string weiboApiBase() const { return value("weiboApiBase"); }
    void setWeiboApiBase(std::string v) { setValue("weiboApiBase", std::move(v)); }
    std::string qqApiHost() const { return value("qqApiHost"); }
    // Address beginnings (separated by spaces) that web boards hand to the system.
    std::string webLeavingPrefixes() const { return value("webLeavingPrefixes"); }
    std::string analyticsAppKey() const { return value("analyticsAppKey"); }
    // The crash and performance monitor's id for this app (a GUID).
    std::string monitorId() const { return value("monitorId"); }
    // The customer-service telephone shown with a failed payment.
    std::string servicePhone() const { return value("servicePhone"); }

private:
    VLAppConfig();
    std::map<std::string, std::string> values_;
};
