#pragma once
// The published version record of the app: the update prompt, the start-up advert and
// whether the installed app is newer than the published one (which hides social sign-in).

#include <functional>
#include <memory>
#include <string>

#include "uikit/alerts/UIAlertView.h"

class SKAppVersionModel : public NSObject, public UIAlertViewDelegate {
public:
    using FinishBlock = std::function<void(bool navigationChanged)>;
    // Who shows the start-up advert (the application delegate's launch overlay); the
    // record hands it the advert's address, so that the record need not know the delegate.
    using AdvertHandler = std::function<void(const std::string& advertURL)>;
    static constexpr long kForceUpdateTag = 123321;

    static std::shared_ptr<SKAppVersionModel> sharedInstance();

    // GET Version/ios; the block hears whether the navigation changed since the stored time.
    void getServiceVersionWithFinishBlock(FinishBlock block);
    // Prompts for an update; with tellUpToDate also says when there is none.
    void checkAppVersion(bool tellUpToDate);
    void setAppVersion(float version);
    void setAdvertHandler(AdvertHandler handler) { advertHandler_ = std::move(handler); }

    const std::string& downPath() const { return downPath_; }
    bool isForceUpdate() const { return isForceUpdate_; }
    float appVersion() const { return appVersion_; }
    const std::string& content() const { return content_; }
    bool isHigherVersion() const { return isHigherVersion_; }

    void alertViewClickedButtonAtIndex(UIAlertView& alert, long buttonIndex) override;

private:
    std::string downPath_;
    bool isForceUpdate_ = false;
    float appVersion_ = 0;
    std::string content_;
    bool isHigherVersion_ = false;
    FinishBlock block_;
    AdvertHandler advertHandler_;
    bool needNextTime_ = false;
    bool alterShow_ = false;
};
