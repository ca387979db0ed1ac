#include "AppCore/Config/VLAppConfig.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "foundation/JSON.h"
#include "foundation/Log.h"

namespace {

struct Setting {
    const char* key;
    const char* defaultValue;
};

// Defaults for the local demo server (velmora-server's default ports: the web API on
// 8080, the order API over HTTPS on the next port). The keys are demo values of the right
// shape; real ones come from the file or the environment.
const Setting kSettings[] = {
    {"webApiBase", "http://127.0.0.1:8080/"},
    {"orderApiBase", "https://127.0.0.1:8081/"},
    {"imageHost", "http://127.0.0.1:8080/images/"},
    {"staticPageHost", "http://127.0.0.1:8080/pages/"},
    {"serviceHotline", "400-820-6688"},
    {"serviceSupervisionPhone", "021-6088-1234"},
    {"signSalt", "VelmoraShopSalt2026"},
    {"caFile", ""},
    {"qqAppId", "1105000001"},
    {"qqAppKey", "VlmDemoQQKey0001"},
    {"weiboAppKey", "2105000001"},
    {"weiboAppSecret", "0f1e2d3c4b5a69788796a5b4c3d2e1f0"},
    {"weiboRedirectURL", "http://127.0.0.1:8080/oauth/weibo"},
    {"tencentWeiboAppKey", "801500001"},
    {"tencentWeiboAppSecret", "a1b2c3d4e5f60718293a4b5c6d7e8f90"},
    {"tencentWeiboRedirectURL", "http://127.0.0.1:8080/oauth/tencent"},
    {"weChatAppId", "wx0a1b2c3d4e5f6071"},
    // No app secret is built into the app: it comes from the settings file or the environment.
    {"weChatAppSecret", ""},
    {"weChatPayAppId", "wx8091a2b3c4d5e6f7"},
    // No payment key is built into the app: the shop signs WeChat Pay requests itself.
    {"weChatPayMerchantKey", ""},
    {"shareAppKey", "0a1b2c3d4e5f"},
    {"chatSiteId", "vlm1000"},
    {"chatKey", "6F9619FF-8B86-D011-B42D-00C04FC964FF"},
    {"chatSettingsId", "vlm1000_1000000000001"},
    {"chatServiceBase", "http://127.0.0.1:8080/"},
    // The social networks' open platforms (WeChat's OAuth and user information, Weibo's
    // users); the demo shop plays them. The QQ open platform's host names the certificate
    // file its requests are pinned to.
    {"weChatApiBase", "http://127.0.0.1:8080/"},
    {"weiboApiBase", "http://127.0.0.1:8080/"},
    {"qqApiHost", "graph.qq.com"},
    // Web-page links that other apps open: texts, embedded videos, the app store (old and new).
    {"webLeavingPrefixes",
     "sms: http://www.youtube.com/embed/ http://itunes.apple.com/ https://itunes.apple.com/ http://phobos.apple.com/"},
    {"analyticsAppKey", "0a1b2c3d4e5f60718293a4b5"},
    {"monitorId", "3F2504E0-4F89-11D3-9A0C-0305E82C3301"},
    {"servicePhone", "400-820-6688"},
};

bool isBaseURLKey(const std::string& key) {
    return key == "webApiBase" || key == "orderApiBase" || key == "imageHost" || key == "staticPageHost" ||
           key == "chatServiceBase" || key == "weChatApiBase" || key == "weiboApiBase";
}

}  // namespace

VLAppConfig::VLAppConfig() = default;

VLAppConfig VLAppConfig::defaults() {
    VLAppConfig config;
    for (auto& s : kSettings) config.values_[s.key] = s.defaultValue;
    return config;
}

VLAppConfig VLAppConfig::fromEnvironment() {
    VLAppConfig config = defaults();
    if (const char* file = std::getenv("VELMORA_CONFIG"); file && *file) {
        std::string error;
        if (!config.loadFile(file, &error)) NSLog("Configuration %s: %s", file, error.c_str());
    }
    config.loadEnvironment();
    return config;
}

VLAppConfig& VLAppConfig::sharedInstance() {
    static VLAppConfig* config = new VLAppConfig(fromEnvironment());  // lives until the process ends
    return *config;
}

const std::vector<std::string>& VLAppConfig::keys() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> k;
        for (auto& s : kSettings) k.emplace_back(s.key);
        return k;
    }();
    return all;
}

std::string VLAppConfig::environmentName(const std::string& key) {
    std::string name = "VELMORA_";
    for (char c : key) {
        if (std::isupper(static_cast<unsigned char>(c))) name += '_';
        name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return name;
}

std::string VLAppConfig::value(const std::string& key) const {
    auto found = values_.find(key);
    return found == values_.end() ? std::string() : found->second;
}

bool VLAppConfig::setValue(const std::string& key, std::string value) {
    if (!values_.count(key)) return false;
    // A base URL is followed directly by a path, so it must end with a slash.
    if (isBaseURLKey(key) && !value.empty() && value.back() != '/') value += '/';
    values_[key] = std::move(value);
    return true;
}

void VLAppConfig::loadEnvironment() {
    for (auto& key : keys())
        if (const char* v = std::getenv(environmentName(key).c_str())) setValue(key, v);
}

bool VLAppConfig::loadFile(const std::string& path, std::string* error) {
    auto fail = [error](std::string message) {
        if (error) *error = std::move(message);
        return false;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("the file cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    std::string problem;
    Value object = JSONSerialization::decode(text.str(), 0, &problem);
    if (!object.isDictionary()) return fail(problem.empty() ? "the file does not hold a JSON object" : problem);

    std::string skipped;
    for (auto& [key, v] : object.entries()) {
        bool taken = false;
        if (v.isText())
            taken = setValue(key, v.text());
        else if (v.isNumber() && !v.isBoolean())
            taken = setValue(key, v.description());
        if (!taken) skipped += (skipped.empty() ? "" : ", ") + key;
    }
    if (!skipped.empty()) return fail("skipped unknown keys or values that are not text: " + skipped);
    return true;
}
