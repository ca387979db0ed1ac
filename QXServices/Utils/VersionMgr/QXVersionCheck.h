#pragma once
// The ready update prompt: compares the installed version with a record from the
// caller's server and, when the record is newer, asks the user to update (or, for a
// forced update, only offers to), then opens the app's store page. A version the user
// skips is kept in user defaults and not offered again.

#include "QXServices/QXServicesExport.h"
QXSERVICES_EXPORT_BEGIN

#include <memory>
#include <string>

#include "QXServices/Utils/VersionMgr/QXVersion.h"
#include "uikit/UIView.h"
#include "uikit/alerts/UIAlertView.h"

// User-defaults key of the version the user chose to skip.
inline constexpr const char* kQXSkippedVersionKey = "APP_VERSION";

class QXVersionCheck : public NSObject, public UIAlertViewDelegate {
public:
    // The store's web host; hosts may point it elsewhere with VELMORA_APP_STORE_HOST.
    static std::string appStoreHost();

    static std::shared_ptr<QXVersionCheck> standardCheck();

    // "<release version>.<build number>" of the main bundle, e.g. "1.2.0.15".
    std::string currentAppVersion() const;
    // Shows the alert when the record is newer than what is installed, unless one is on
    // screen already or the user skipped this version (a forced update cannot be skipped).
    void checkIfNewVersion();
    // Only ever over https: a store link given over plain HTTP is opened as its https
    // form; otherwise the link is built from the record's numeric store id (nothing is
    // opened without one).
    void openAppPageInAppStore();
    void alertViewClickedButtonAtIndex(UIAlertView& alertView, long buttonIndex) override;

    const std::shared_ptr<UIAlertView>& visibleLocalAlert() const { return visibleLocalAlert_; }
    void setVisibleLocalAlert(std::shared_ptr<UIAlertView> alert) { visibleLocalAlert_ = std::move(alert); }
    const std::shared_ptr<QXVersion>& version() const { return version_; }
    void setVersion(std::shared_ptr<QXVersion> version) { version_ = std::move(version); }
    // Kept for the caller.
    const std::shared_ptr<UIView>& superView() const { return superView_; }
    void setSuperView(std::shared_ptr<UIView> view) { superView_ = std::move(view); }

    std::string className() const override { return "QXVersionCheck"; }

private:
    void showAlert(bool withSkip);
    std::shared_ptr<UIAlertView> visibleLocalAlert_;
    std::shared_ptr<QXVersion> version_;
    std::shared_ptr<UIView> superView_;
};

QXSERVICES_EXPORT_END
