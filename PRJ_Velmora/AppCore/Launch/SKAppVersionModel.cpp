/*
 * Fetches the published version record and acts on the reply. The download address, force flag,
 * version and description are filled in first. Then checkAppVersion may show an update alert, the
 * advert handler receives the start-up image address, and the finish block learns whether the
 * server's navigation time is newer than the stored one. The model is its own alert delegate, and
 * needNextTime_ and alterShow_ keep a declined or open prompt from showing again.
 */
#include "AppCore/Launch/SKAppVersionModel.h"

#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/Network/ZWNetworkManager.h"
#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"
#include "QXServices/Utils/SystemInfo/QXSystemInfo.h"
#include "foundation/NSURL.h"
#include "foundation/UserDefaults.h"
#include "uikit/UIApplication.h"

namespace {

// Read with asFloat like the published Version, so the two compare as plain numbers.
float installedVersion() { return asFloat(QXSystemInfo::appShortVersion()); }

}  // namespace

std::shared_ptr<SKAppVersionModel> SKAppVersionModel::sharedInstance() {
    static const std::shared_ptr<SKAppVersionModel> instance = std::make_shared<SKAppVersionModel>();
    return instance;
}

void SKAppVersionModel::getServiceVersionWithFinishBlock(FinishBlock block) {
    // Only the latest block is kept; a second call replaces the first before its reply arrives.
    block_ = std::move(block);
    std::weak_ptr<SKAppVersionModel> weak =
        std::static_pointer_cast<SKAppVersionModel>(shared_from_this());
    // A failed request runs nothing: no prompt, no advert and no finish block.
    ZWNetworkManager::GET(
        VLAppConfig::sharedInstance().webApiBase() + "Version/ios", Value::dictionary({{"apptype", Value(0)}}),
        [weak](const Value& reply) {
            auto self = weak.lock();
            if (!self) return;
            const Value& data = reply;  // the facade hands over the envelope's Data
            // Fields change only for a dictionary reply; otherwise the earlier values stay, and
            // the steps below still run.
            if (data.isDictionary()) {
                self->downPath_ = asNSString(data["DownloadUrl"]).isText() ? asNSString(data["DownloadUrl"]).text() : "";
                self->isForceUpdate_ = asBool(data["ForceUpdating"]);
                self->setAppVersion(asFloat(data["Version"]));
                Value content = asNSString(data["Description"]);
                self->content_ = content.isText() ? content.text() : "";
            }
            self->checkAppVersion(false);
            if (self->advertHandler_) {
                Value advert = asNSString(data["StartupImg"]);
                self->advertHandler_(advert.isText() ? advert.text() : "");
            }
            Value stored = NSUserDefaults::standardUserDefaults().objectForKey("NAV_UPDATE_TIME_KEY");
            const double storedSeconds = stored.isDate() ? stored.dateValue() : 0;
            Value navTime = asNSNumber(data["NavUpdateTime"]);
            const double navSeconds = navTime.isNumber() ? navTime.doubleValue() : 0;
            // Missing times count as 0: a stored 100 and a server 150 give true, while a reply
            // without NavUpdateTime gives false.
            if (self->block_) self->block_(navSeconds > storedSeconds);
        },
        [](const std::shared_ptr<NSError>&) {});
}

void SKAppVersionModel::setAppVersion(float version) {
    appVersion_ = version;
    // This is the only assignment to the flag, so once a published version below the installed one
    // is seen, it stays true.
    if (version < installedVersion()) isHigherVersion_ = true;
}

void SKAppVersionModel::checkAppVersion(bool tellUpToDate) {
    // Zero means no record has arrived yet; needNextTime_ follows a "later" answer, and alterShow_
    // marks an alert still open.
    if (appVersion_ == 0 || needNextTime_ || alterShow_) return;
    auto self = std::static_pointer_cast<SKAppVersionModel>(shared_from_this());
    std::shared_ptr<UIAlertView> alert;
    if (installedVersion() < appVersion_) {
        if (isForceUpdate_) {
            alert = std::make_shared<UIAlertView>("  您的版本太老了,要跟上时代哦", content_, self, "",
                                                  std::vector<std::string>{"立即更新"});
            alert->setTag(kForceUpdateTag);
        } else {
            alert = std::make_shared<UIAlertView>(" 发现新版本,是否升级？", content_, self, "以后再说",
                                                  std::vector<std::string>{"立即更新"});
        }
    } else if (tellUpToDate) {
        alert = std::make_shared<UIAlertView>(" 当前已经是最新版本", "", self, "确定");
    }
    if (!alert) return;
    alert->show();
    alterShow_ = true;
}

void SKAppVersionModel::alertViewClickedButtonAtIndex(UIAlertView& alert, long buttonIndex) {
    // The force alert has an empty cancel title, so its one button is index 0; the optional alert
    // has "以后再说" at 0 and the update button at 1.
    const bool update = alert.tag() == kForceUpdateTag ? buttonIndex == 0 : buttonIndex == 1;
    if (update) {
        if (auto url = NSURL::URLWithString(downPath_)) UIApplication::sharedApplication()->openURL(url);
    } else if (alert.tag() != kForceUpdateTag) {
        // Only a declined optional update silences later prompts; a force alert can show again on
        // the next check.
        needNextTime_ = true;
    }
    alterShow_ = false;
}
