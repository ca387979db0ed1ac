#pragma once
// The share and social sign-in library: QQ, WeChat and Weibo accounts a person signs in
// with, and shares to those platforms.
//
// An authorisation asks the person: a small sheet over the key window names the
// platform and the account, and "授权" or "取消" decides. Tests can script the answer of
// the next request of a network instead (success with an account, cancel, failure).
// Every share is recorded with its target and content, readable here and appended to
// <home>/Library/ShareLibrary/shares.log; tokens are never written anywhere.
//
// Answers always arrive on a later turn of the main loop, as they would from another app.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/NSError.h"
#include "foundation/Value.h"
#include "kits/share/SocialPlatform.h"
#include "kits/share/SocialShareContent.h"
#include "kits/share/SocialUser.h"

class AuthorizationSheet;
class UIView;

inline constexpr const char* ShareLibraryErrorDomain = "ShareLibraryErrorDomain";
enum ShareLibraryErrorCode : long {
    ShareLibraryErrorNotRegistered = 100,
    ShareLibraryErrorPlatformNotActive = 101,
    ShareLibraryErrorPlatformNotConfigured = 102,
    ShareLibraryErrorClientNotInstalled = 103,
    ShareLibraryErrorNoWindow = 104,
    ShareLibraryErrorRefused = 105,      // a scripted failure
    ShareLibraryErrorNothingToShare = 106,
};

class ShareLibrary {
public:
    // What the app gives a platform at registration.
    struct PlatformConfig {
        std::string appKey;       // app id or app key
        std::string appSecret;
        std::string redirectURL;
        std::string authType;     // "both": the platform's app or the web; "sso"; "web"
    };
    // An account of a social network that a person signs in with.
    struct Account {
        std::string uid;
        std::string nickname;
        std::string icon;
    };

    using ImportHandler = std::function<void(int platformType)>;
    using ConfigurationHandler = std::function<void(int platformType, PlatformConfig& config)>;
    using UserHandler =
        std::function<void(SocialResponseState state, std::shared_ptr<SocialUser> user, std::shared_ptr<NSError> error)>;
    using ShareHandler = std::function<void(SocialResponseState state, const Value& userData,
                                            const SocialShareContent& content, std::shared_ptr<NSError> error)>;

    static ShareLibrary& shared();
    // Back to a fresh process: nothing registered or authorised, default accounts, every
    // client installed, no scripts, no records, no sheet.
    static void reset();

    // Registration: the active platforms in order; the import handler is asked once per
    // platform (to connect client libraries), the configuration handler fills each one's
    // keys. Registering again replaces the earlier registration.
    void registerApp(const std::string& appKey, const std::vector<int>& activePlatforms,
                     const ImportHandler& onImport, const ConfigurationHandler& onConfiguration);
    bool isRegistered() const { return registered_; }
    const std::string& appKey() const { return appKey_; }
    const std::vector<int>& activePlatforms() const { return activePlatforms_; }
    // The configuration a platform got; nothing when it is not active.
    std::optional<PlatformConfig> configuration(int platformType) const;

    // Sign-in. An authorised network answers at once; otherwise the person is asked.
    // Settings may carry "scopes" (a list of texts), shown on the sheet.
    void authorize(int platformType, const Value& settings, UserHandler handler);
    void cancelAuthorize(int platformType);
    bool hasAuthorized(int platformType) const;
    // The platform user, authorising first when needed.
    void getUserInfo(int platformType, UserHandler handler);

    // Shares to a platform (WeChat session or Moments, QQ, Weibo...).
    void share(int platformType, SocialShareContent content, ShareHandler handler);
    const std::vector<SocialShareRecord>& shareRecords() const { return records_; }
    static std::string shareLogPath();

    // The accounts people sign in with (defaults: one demo account per network).
    void setAccount(SocialNetwork network, Account account);
    Account account(SocialNetwork network) const;

    // Whether the network's own app is on the device (all are by default). WeChat needs
    // its app to sign in and to share; QQ to share; Weibo falls back to the web.
    void setClientInstalled(SocialNetwork network, bool installed);
    bool isClientInstalled(SocialNetwork network) const;

    // Tests: the next request of the network gets this answer without a sheet. A success
    // answers with the given account, or the network's account.
    void scriptAuthorization(SocialNetwork network, SocialResponseState state, std::optional<Account> account = {});
    void scriptShare(SocialNetwork network, SocialResponseState state);

    // How long an authorisation's access token is good for.
    static constexpr std::int64_t kTokenLifetimeSeconds = 7200;
    // The key the networks sign access tokens with (an Ed25519 private key in hex):
    // VELMORA_SOCIAL_SIGNING_KEY, or the demo key the demo shop knows.
    void setSigningKey(std::string privateKeyHex) { signingKey_ = std::move(privateKeyHex); }
    // The access token the network hands out for an account authorised now.
    std::string accessToken(SocialNetwork network, const std::string& uid) const;

    // The sheet asking the person, while it is up.
    std::shared_ptr<UIView> authorizationSheet() const;
    // The app's name on the sheet (default: the bundle's display name).
    void setAppName(std::string name) { appName_ = std::move(name); }

private:
    ShareLibrary();
    struct Script {
        SocialResponseState state;
        std::optional<Account> account;
    };
    struct PendingRequest {
        int platformType;
        UserHandler handler;
    };

    // Why a request of the platform cannot run, or nothing.
    std::shared_ptr<NSError> checkPlatform(int platformType, bool sharing) const;
    void askPerson(int platformType, const Value& settings, UserHandler handler);
    void finishAuthorization(SocialNetwork network, bool granted);
    void grant(SocialNetwork network, const Account& account);
    std::shared_ptr<SocialUser> userFor(int platformType) const;
    void record(int platformType, SocialResponseState state, const SocialShareContent& content);

    bool registered_ = false;
    std::string appKey_;
    std::vector<int> activePlatforms_;
    std::map<int, PlatformConfig> configs_;
    std::map<SocialNetwork, Account> accounts_;
    std::map<SocialNetwork, Account> authorized_;
    std::map<SocialNetwork, std::string> tokens_;
    std::map<SocialNetwork, bool> installed_;
    std::map<SocialNetwork, std::vector<Script>> authScripts_;
    std::map<SocialNetwork, std::vector<SocialResponseState>> shareScripts_;
    std::vector<SocialShareRecord> records_;
    std::vector<PendingRequest> pending_;  // waiting for the person's answer
    std::shared_ptr<AuthorizationSheet> sheet_;
    SocialNetwork sheetNetwork_ = SocialNetwork::None;
    std::string appName_;
    std::string signingKey_;
};

VELMORA_PLATFORM_EXPORT_END
