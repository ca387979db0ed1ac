/*
 * Decides whether to prompt for an update and acts on the user's answer. checkIfNewVersion
 * compares the main bundle's version with the record set through setVersion and shows an alert
 * that this object answers as its delegate. alertViewClickedButtonAtIndex then stores the skipped
 * version in user defaults or calls openAppPageInAppStore, which builds an https store link. The
 * record must be set before checking, and the object must be owned by a shared_ptr so that it can
 * be handed to the alert as its delegate.
 */
#include "QXServices/Utils/VersionMgr/QXVersionCheck.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "foundation/Log.h"
#include "foundation/NSBundle.h"
#include "foundation/NumericCompare.h"
#include "foundation/UserDefaults.h"
#include "uikit/UIApplication.h"

namespace {

constexpr const char* kAlertTitle = "提示";
constexpr const char* kSkipTitle = "暂不更新";
constexpr const char* kUpdateTitle = "立即更新";

// Text values are returned as they are, numbers through their description, and anything else as an
// empty string.
std::string infoText(const Value& info, const char* key) {
    const Value& value = info[key];
    if (value.isText()) return value.text();
    return value.isNumber() ? value.description() : std::string();
}

bool isDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

std::string lowercased(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::string QXVersionCheck::appStoreHost() {
    // An empty variable counts as unset, so the default host is used.
    const char* host = std::getenv("VELMORA_APP_STORE_HOST");
    return host && *host ? host : "itunes.apple.com";
}

std::shared_ptr<QXVersionCheck> QXVersionCheck::standardCheck() {
    // Created on the first call and shared by every later caller.
    static const auto shared = std::make_shared<QXVersionCheck>();
    return shared;
}

std::string QXVersionCheck::currentAppVersion() const {
    Value info = NSBundle::mainBundle()->infoDictionary();
    // A missing key leaves its part empty, so the result can look like "1.2.0." with nothing after
    // the last dot.
    return infoText(info, "CFBundleShortVersionString") + "." + infoText(info, "CFBundleVersion");
}

void QXVersionCheck::checkIfNewVersion() {
    // A record without a version offers nothing to compare against.
    if (!version_ || version_->versionNo().empty()) return;
    if (compareNumeric(currentAppVersion(), version_->versionNo()) >= 0) return;
    if (visibleLocalAlert_ && visibleLocalAlert_->isVisible()) return;
    if (version_->forceUpdated()) {
        showAlert(false);
        return;
    }
    Value skipped = NSUserDefaults::standardUserDefaults().stringForKey(kQXSkippedVersionKey);
    if (skipped.isText() && skipped.text() == version_->versionNo()) return;
    showAlert(true);
}

void QXVersionCheck::showAlert(bool withSkip) {
    // The alert holds its delegate weakly, so it does not keep this object alive; outside a
    // shared_ptr the delegate is empty.
    auto self = std::dynamic_pointer_cast<QXVersionCheck>(weak_from_this().lock());
    std::weak_ptr<UIAlertViewDelegate> delegate = std::static_pointer_cast<UIAlertViewDelegate>(self);
    visibleLocalAlert_ = std::make_shared<UIAlertView>(kAlertTitle, version_->updateTips(), delegate,
                                                       withSkip ? kSkipTitle : "", std::vector<std::string>{kUpdateTitle});
    visibleLocalAlert_->show();
}

void QXVersionCheck::alertViewClickedButtonAtIndex(UIAlertView& /*alertView*/, long buttonIndex) {
    if (!version_) return;
    if (version_->forceUpdated()) {
        openAppPageInAppStore();
        return;
    }
    // Index 0 is the skip button, which exists only when the update is not forced; index 1 is the
    // update button.
    if (buttonIndex == 0) {
        auto& defaults = NSUserDefaults::standardUserDefaults();
        defaults.setObject(Value(version_->versionNo()), kQXSkippedVersionKey);
        defaults.synchronize();
    } else if (buttonIndex == 1) {
        openAppPageInAppStore();
    }
}

void QXVersionCheck::openAppPageInAppStore() {
    std::string host = appStoreHost();
    std::string link;
    const std::string& download = version_ ? version_->downloadUrl() : std::string();
    auto given = NSURL::URLWithString(download);
    if (given && given->scheme() == "http" && lowercased(given->host()) == host) {
        // The store's own page, asked for over plain HTTP: the same page over https.
        link = "https:" + given->resourceSpecifier();
    } else if (version_ && isDigits(version_->appleId())) {
        link = "https://" + host + "/app/id" + version_->appleId();
    } else {
        NSLog("No store page to open: the version record has no numeric store id.");
        return;
    }
    UIApplication::sharedApplication()->openURL(NSURL::URLWithString(link));
}
