#include "AppCore/Network/VLSessionToken.h"

#include <cctype>

#include "AppCore/Config/VLAppConfig.h"
#include "kits/keychain/SecretStore.h"

namespace {

// Beside the password of the last sign-in (QNSettingModel).
constexpr const char* kSecretService = "com.velmora.settings";
constexpr const char* kSecretAccount = "SESSION_TOKEN";

// A base URL ends with "/", so a URL that starts with it is on that host, port and path;
// "http://shop:8080.elsewhere/" or "http://shop:80801/" are not.
bool isUnder(const std::string& url, const std::string& base) {
    return !base.empty() && base.back() == '/' && url.compare(0, base.size(), base) == 0;
}

// The characters of a bearer token; anything else (a line break above all) never goes into a header.
bool isTokenText(const std::string& text) {
    if (text.empty() || text.size() > 512) return false;
    for (unsigned char c : text)
        if (!(std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '+' || c == '/' || c == '='))
            return false;
    return true;
}

}  // namespace

std::optional<std::string> VLSessionToken::token() {
    auto stored = SecretStore::shared().secret(kSecretService, kSecretAccount);
    if (stored && stored->empty()) return std::nullopt;
    return stored;
}

void VLSessionToken::setToken(const std::optional<std::string>& token) {
    if (token && !token->empty())
        SecretStore::shared().setSecret(kSecretService, kSecretAccount, *token);
    else
        SecretStore::shared().removeSecret(kSecretService, kSecretAccount);
}

void VLSessionToken::takeFromSignIn(const Value& data) {
    Value token = data.isDictionary() ? data["Token"] : Value();
    setToken(token.isText() && isTokenText(token.text()) ? std::optional<std::string>(token.text()) : std::nullopt);
}

bool VLSessionToken::isShopURL(const std::string& url) {
    auto& config = VLAppConfig::sharedInstance();
    return isUnder(url, config.webApiBase()) || isUnder(url, config.orderApiBase());
}

std::optional<std::string> VLSessionToken::authorizationFor(const std::string& url) {
    if (!isShopURL(url)) return std::nullopt;
    auto current = token();
    if (!current) return std::nullopt;
    return "Bearer " + *current;
}
