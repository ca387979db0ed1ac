#pragma once
// The social networks' open platforms as the test shop plays them beside itself: the
// accounts people have there, the one-time authorisation codes the WeChat app hands an app
// after the person agreed, and the access tokens WeChat's OAuth service gives for them.
// Kept in memory, for the life of the process; codes and tokens until they lapse, at most
// kMostGrants of each (a new one beyond that ends the one that would lapse soonest).

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "ExpiringTable.h"

namespace testshop {

struct SocialAccount {
    std::string network;  // "wechat", "weibo", "qq"
    std::string openId;
    std::string nickname;
    std::string headImageURL;
};

// The app registered with WeChat: its app id and the secret only it and WeChat know.
// VELMORA_WE_CHAT_APP_ID and VELMORA_WE_CHAT_APP_SECRET, as the app reads them; without a
// secret every token request is refused.
struct WeChatAppSettings {
    std::string appId;
    std::string appSecret;
    static WeChatAppSettings fromEnvironment();
};

class SocialOpenStore {
public:
    static constexpr std::int64_t kCodeLifetimeSeconds = 300;
    static constexpr std::int64_t kTokenLifetimeSeconds = 7200;
    static constexpr std::size_t kMostGrants = 100'000;

    explicit SocialOpenStore(WeChatAppSettings weChat)
        : weChat_(std::move(weChat)), codes_(kMostGrants), tokens_(kMostGrants) {}
    const WeChatAppSettings& weChat() const { return weChat_; }

    void addAccount(SocialAccount account);
    std::optional<SocialAccount> account(const std::string& network, const std::string& openId) const;

    // A WeChat authorisation code for the account, good once, for five minutes.
    std::string issueCode(const std::string& openId, std::int64_t now);
    // The open id the code was issued for; the code is spent either way.
    std::optional<std::string> takeCode(const std::string& code, std::int64_t now);

    // A WeChat access token for the account, and the open id a token still valid belongs to.
    std::string issueToken(const std::string& openId, std::int64_t now);
    std::optional<std::string> tokenOwner(const std::string& token, std::int64_t now);

private:
    // Lapsed grants go, and room is made for one more.
    static void makeRoom(ExpiringTable<std::string>& grants, std::int64_t now);

    const WeChatAppSettings weChat_;
    mutable std::mutex mutex_;
    std::map<std::pair<std::string, std::string>, SocialAccount> accounts_;
    ExpiringTable<std::string> codes_, tokens_;  // the open id each was issued for
};

}  // namespace testshop
