/*
 * Serves social sign-in and sharing from one shared instance. Each request first passes
 * checkPlatform; authorize then uses a queued test script, a standing authorisation, or an
 * AuthorizationSheet whose answer reaches finishAuthorization, which answers every waiting request
 * of that network at once. grant stores the account and a signed token, which userFor combines
 * into a SocialUser. share runs the same checks plus a content check, consumes share scripts, and
 * records every attempt. Handlers are posted to the main run loop rather than called inline.
 */
#include "kits/share/ShareLibrary.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "foundation/Log.h"
#include "foundation/NSBundle.h"
#include "foundation/RunLoop.h"
#include "kits/share/AuthorizationSheet.h"
#include "kits/share/SocialAccessToken.h"
#include "kits/share/ShareRecordLog.h"
#include "uikit/UIApplication.h"
#include "uikit/UIWindow.h"

namespace {

// The platform whose registration serves a network.
int configuredPlatformOf(SocialNetwork network) {
    // A network's registration is stored under a single platform type, so every platform type that
    // socialNetworkOf maps to a network reads the same configuration; None finds none.
    switch (network) {
        case SocialNetwork::QQ: return SocialPlatformTypeQQ;
        case SocialNetwork::WeChat: return SocialPlatformTypeWechat;
        case SocialNetwork::SinaWeibo: return SocialPlatformTypeSinaWeibo;
        case SocialNetwork::TencentWeibo: return SocialPlatformTypeTencentWeibo;
        case SocialNetwork::None: break;
    }
    return SocialPlatformTypeUnknown;
}

// One account per network: its nickname appears on the sheet and it is granted on "授权" unless
// setAccount replaced it. Every icon is empty.
std::map<SocialNetwork, ShareLibrary::Account> defaultAccounts() {
    return {
        {SocialNetwork::QQ, {"9A0B1C2D3E4F5A6B7C8D9E0F1A2B3C4D", "QQ用户", ""}},
        {SocialNetwork::WeChat, {"oVLM0demoWeChatUser000000001", "微信用户", ""}},
        {SocialNetwork::SinaWeibo, {"5012345678", "微博用户", ""}},
        {SocialNetwork::TencentWeibo, {"tweibo_demo_user", "腾讯微博用户", ""}},
    };
}

std::shared_ptr<NSError> makeError(long code, const std::string& description) {
    return NSError::withDescription(ShareLibraryErrorDomain, code, description);
}

// The networks' signing key (an Ed25519 private key in hex). The demo default matches
// the public key the demo shop checks tokens with.
std::string signingKeyFromEnvironment() {
    // An unset or empty variable falls back to the built-in key.
    const char* key = std::getenv("VELMORA_SOCIAL_SIGNING_KEY");
    return key && *key ? key : "6349e483cba305dec90936607f74032e0acf4861f0b40b46ecfc07045a50d79b";
}

// Seconds since 1970 on the network's own clock, not the phone's.
std::int64_t networkSeconds() {
    using namespace std::chrono;
    // Whole seconds read from the system clock; token expiry adds kTokenLifetimeSeconds to this.
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::string bundleAppName() {
    // The display name comes first, then the bundle name; a missing, non-text or empty value is
    // skipped, and "此应用" is used when neither gives a name.
    for (const char* key : {"CFBundleDisplayName", "CFBundleName"}) {
        Value name = NSBundle::mainBundle()->objectForInfoDictionaryKey(key);
        if (name.isText() && !name.text().empty()) return name.text();
    }
    return "此应用";
}

void answerLater(const ShareLibrary::UserHandler& handler, SocialResponseState state, std::shared_ptr<SocialUser> user,
                 std::shared_ptr<NSError> error) {
    // Without a handler nothing is posted.
    if (!handler) return;
    // The task holds its own copies of the handler and values, so the answer arrives on a later
    // main loop turn even when it was decided at once.
    RunLoop::main().dispatchAsync([handler, state, user, error] { handler(state, user, error); });
}

}  // namespace

// The signing key is read from the environment at construction, so reset reads it again.
ShareLibrary::ShareLibrary() : accounts_(defaultAccounts()), signingKey_(signingKeyFromEnvironment()) {}

ShareLibrary& ShareLibrary::shared() {
    static ShareLibrary library;
    return library;
}

void ShareLibrary::reset() {
    ShareLibrary& library = shared();
    // The old sheet is removed first because the fresh instance has no sheet_ and would otherwise
    // leave the view in the window; the assignment then replaces every field, including the
    // waiting requests.
    if (library.sheet_) library.sheet_->removeFromSuperview();
    library = ShareLibrary();
}

void ShareLibrary::registerApp(const std::string& appKey, const std::vector<int>& activePlatforms,
                               const ImportHandler& onImport, const ConfigurationHandler& onConfiguration) {
    // configs_ is cleared so platforms missing from the new list stop being active. For each
    // platform in list order the import handler runs before the configuration handler; each config
    // starts empty, so a handler that fills nothing leaves appKey empty and checkPlatform reports
    // not configured. A platform listed twice keeps the later config.
    registered_ = true;
    appKey_ = appKey;
    activePlatforms_ = activePlatforms;
    configs_.clear();
    for (int platform : activePlatforms_) {
        if (onImport) onImport(platform);
        PlatformConfig config;
        if (onConfiguration) onConfiguration(platform, config);
        configs_[platform] = config;
    }
}

std::optional<ShareLibrary::PlatformConfig> ShareLibrary::configuration(int platformType) const {
    auto it = configs_.find(platformType);
    if (it == configs_.end()) return std::nullopt;
    return it->second;
}

// The order of the checks decides which error comes back: an unknown platform wins over a missing
// registration, which wins over an inactive or unkeyed platform. WeChat needs its client for both
// sign-in and sharing, QQ only for sharing, Weibo never.
std::shared_ptr<NSError> ShareLibrary::checkPlatform(int platformType, bool sharing) const {
    SocialNetwork network = socialNetworkOf(platformType);
    if (network == SocialNetwork::None)
        return makeError(ShareLibraryErrorPlatformNotActive, "不支持的平台 " + std::to_string(platformType));
    if (!registered_) return makeError(ShareLibraryErrorNotRegistered, "分享库尚未注册");
    auto config = configuration(configuredPlatformOf(network));
    if (!config) return makeError(ShareLibraryErrorPlatformNotActive, socialNetworkName(network) + "未启用");
    if (config->appKey.empty()) return makeError(ShareLibraryErrorPlatformNotConfigured, socialNetworkName(network) + "未配置");
    bool needsClient = network == SocialNetwork::WeChat || (sharing && network == SocialNetwork::QQ);
    if (needsClient && !isClientInstalled(network))
        return makeError(ShareLibraryErrorClientNotInstalled, "尚未安装" + socialNetworkName(network) + "客户端");
    return nullptr;
}

void ShareLibrary::authorize(int platformType, const Value& settings, UserHandler handler) {
    // Failed checks are answered asynchronously too, with state Fail and the error.
    if (auto error = checkPlatform(platformType, false)) {
        answerLater(handler, SocialResponseState::Fail, nullptr, error);
        return;
    }
    SocialNetwork network = socialNetworkOf(platformType);
    auto scripts = authScripts_.find(network);
    // Scripts are consumed oldest first, one per request, before any standing authorisation is
    // looked at. Success grants the script's account or else the network's account; Fail answers
    // error 105; any other state answers with neither user nor error and leaves the stored
    // authorisation as it was.
    if (scripts != authScripts_.end() && !scripts->second.empty()) {
        Script script = scripts->second.front();
        scripts->second.erase(scripts->second.begin());
        switch (script.state) {
            case SocialResponseState::Success:
                grant(network, script.account.value_or(account(network)));
                answerLater(handler, SocialResponseState::Success, userFor(platformType), nullptr);
                break;
            case SocialResponseState::Fail:
                answerLater(handler, SocialResponseState::Fail, nullptr,
                            makeError(ShareLibraryErrorRefused, socialNetworkName(network) + "授权失败"));
                break;
            default: answerLater(handler, script.state, nullptr, nullptr); break;
        }
        return;
    }
    // An authorised network answers Success without showing the sheet.
    if (hasAuthorized(platformType)) {
        answerLater(handler, SocialResponseState::Success, userFor(platformType), nullptr);
        return;
    }
    askPerson(platformType, settings, std::move(handler));
}

void ShareLibrary::getUserInfo(int platformType, UserHandler handler) {
    // getUserInfo is authorize with empty settings, so it also consumes scripts and may show the
    // sheet.
    authorize(platformType, Value(), std::move(handler));
}

void ShareLibrary::askPerson(int platformType, const Value& /*settings*/, UserHandler handler) {
    SocialNetwork network = socialNetworkOf(platformType);
    // A second request for the network whose sheet is up joins the queue and is answered together
    // with the first.
    if (sheet_ && sheetNetwork_ == network) {
        pending_.push_back({platformType, std::move(handler)});
        return;
    }
    // A request of another network replaces the sheet; the earlier one is cancelled.
    if (sheet_) finishAuthorization(sheetNetwork_, false);

    auto window = UIApplication::sharedApplication()->keyWindow();
    // Without a key window only this request fails; it is not queued and no sheet is shown, though
    // a sheet of another network was already cancelled above.
    if (!window) {
        answerLater(handler, SocialResponseState::Fail, nullptr,
                    makeError(ShareLibraryErrorNoWindow, "没有可以显示授权的窗口"));
        return;
    }
    // The request is queued before the sheet appears. The answer callback reaches the library
    // through shared() and carries its network, so finishAuthorization knows which requests to
    // answer.
    pending_.push_back({platformType, std::move(handler)});
    sheetNetwork_ = network;
    sheet_ = std::make_shared<AuthorizationSheet>(
        window->bounds(), socialNetworkName(network), appName_.empty() ? bundleAppName() : appName_,
        account(network).nickname, [network](bool granted) { shared().finishAuthorization(network, granted); });
    window->addSubview(sheet_);
}

void ShareLibrary::finishAuthorization(SocialNetwork network, bool granted) {
    // The sheet is taken down only when it belongs to this network.
    if (sheet_ && sheetNetwork_ == network) {
        sheet_->removeFromSuperview();
        sheet_.reset();
        sheetNetwork_ = SocialNetwork::None;
    }
    // A grant from the sheet uses the network's current account.
    if (granted) grant(network, account(network));
    NSLog("ShareLibrary: %s authorisation %s", socialNetworkName(network).c_str(), granted ? "granted" : "cancelled");
    std::vector<PendingRequest> answered;
    // stable_partition gathers this network's requests at the end while keeping the order of both
    // groups; they are moved out and erased before any answer is posted.
    auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                       [network](const PendingRequest& r) { return socialNetworkOf(r.platformType) != network; });
    answered.assign(std::make_move_iterator(split), std::make_move_iterator(pending_.end()));
    pending_.erase(split, pending_.end());
    for (auto& request : answered) {
        // Each request gets a user built for its own platform type; a cancel carries neither user
        // nor error.
        if (granted) answerLater(request.handler, SocialResponseState::Success, userFor(request.platformType), nullptr);
        else answerLater(request.handler, SocialResponseState::Cancel, nullptr, nullptr);
    }
}

void ShareLibrary::grant(SocialNetwork network, const Account& account) {
    authorized_[network] = account;
    // Granting again replaces the account and issues a fresh token with a new expiry.
    tokens_[network] = accessToken(network, account.uid);
}

std::string ShareLibrary::accessToken(SocialNetwork network, const std::string& uid) const {
    // The token expires kTokenLifetimeSeconds (7200 s) after the current system-clock second and
    // is made with signingKey_.
    return makeSocialAccessToken(network, uid, networkSeconds() + kTokenLifetimeSeconds, signingKey_);
}

void ShareLibrary::cancelAuthorize(int platformType) {
    SocialNetwork network = socialNetworkOf(platformType);
    // Both the account and its token go; erasing a network that was never authorised does nothing.
    authorized_.erase(network);
    tokens_.erase(network);
}

bool ShareLibrary::hasAuthorized(int platformType) const {
    return authorized_.count(socialNetworkOf(platformType)) > 0;
}

// Null when the network is not authorised; the token field is empty if no token is stored.
std::shared_ptr<SocialUser> ShareLibrary::userFor(int platformType) const {
    SocialNetwork network = socialNetworkOf(platformType);
    auto it = authorized_.find(network);
    if (it == authorized_.end()) return nullptr;
    auto token = tokens_.find(network);
    return std::make_shared<SocialUser>(platformType, it->second.uid, it->second.nickname, it->second.icon,
                                        token == tokens_.end() ? std::string() : token->second);
}

void ShareLibrary::share(int platformType, SocialShareContent content, ShareHandler handler) {
    SocialResponseState state = SocialResponseState::Success;
    std::shared_ptr<NSError> error = checkPlatform(platformType, true);
    // Content is checked only after the platform passes, so a platform error wins; content counts
    // as empty when text, images, url and title are all empty.
    if (!error && content.text.empty() && content.images.empty() && content.url.empty() && content.title.empty())
        error = makeError(ShareLibraryErrorNothingToShare, "分享内容为空");
    SocialNetwork network = socialNetworkOf(platformType);
    if (!error) {
        auto scripts = shareScripts_.find(network);
        // Share scripts are consumed only when every check passed, so a failed check leaves the
        // script for the next share.
        if (scripts != shareScripts_.end() && !scripts->second.empty()) {
            state = scripts->second.front();
            scripts->second.erase(scripts->second.begin());
            // Only a scripted Fail gets an error; a scripted Cancel reports Cancel without one.
            if (state == SocialResponseState::Fail)
                error = makeError(ShareLibraryErrorRefused, "分享到" + socialNetworkName(network) + "失败");
        }
    }
    // Any error, from a check or a script, forces the final state to Fail.
    if (error) state = SocialResponseState::Fail;
    // Every attempt is recorded with its final state, failures included, before the handler is
    // posted.
    record(platformType, state, content);
    if (!handler) return;
    // userData carries only the platform type.
    Value userData = Value::dictionary({{"platformType", Value(platformType)}});
    RunLoop::main().dispatchAsync([handler, state, userData, content, error] { handler(state, userData, content, error); });
}

void ShareLibrary::record(int platformType, SocialResponseState state, const SocialShareContent& content) {
    SocialShareRecord entry;
    entry.platformType = platformType;
    entry.state = state;
    entry.text = content.text;
    entry.url = content.url;
    entry.title = content.title;
    entry.time = RunLoop::main().now();
    // Images are kept as their descriptions from describeSharedImage; the entry holds no token.
    for (const Value& image : content.images) entry.images.push_back(describeSharedImage(image));
    records_.push_back(entry);
    // Each entry is kept in memory and also appended to the log file.
    appendShareRecord(shareLogPath(), entry);
}

std::string ShareLibrary::shareLogPath() { return shareRecordLogPath(); }

void ShareLibrary::setAccount(SocialNetwork network, Account account) { accounts_[network] = std::move(account); }

ShareLibrary::Account ShareLibrary::account(SocialNetwork network) const {
    auto it = accounts_.find(network);
    // A network without an account gets an empty one.
    return it == accounts_.end() ? Account{} : it->second;
}

void ShareLibrary::setClientInstalled(SocialNetwork network, bool installed) { installed_[network] = installed; }

bool ShareLibrary::isClientInstalled(SocialNetwork network) const {
    auto it = installed_.find(network);
    // A network never set counts as installed, so every client is present until set false.
    return it == installed_.end() || it->second;
}

void ShareLibrary::scriptAuthorization(SocialNetwork network, SocialResponseState state, std::optional<Account> account) {
    // Scripts are appended here and taken oldest first by authorize and share.
    authScripts_[network].push_back({state, std::move(account)});
}

void ShareLibrary::scriptShare(SocialNetwork network, SocialResponseState state) {
    shareScripts_[network].push_back(state);
}

// Null while no sheet is up.
std::shared_ptr<UIView> ShareLibrary::authorizationSheet() const { return sheet_; }
