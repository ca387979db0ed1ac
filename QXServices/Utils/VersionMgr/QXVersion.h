#pragma once
// A version record from the caller's server, checked by QXVersionCheck.

#include "QXServices/QXServicesExport.h"
QXSERVICES_EXPORT_BEGIN

#include <string>

#include "foundation/Value.h"

class QXVersion : public NSObject {
public:
    // The newest published version, compared numerically ("1.3.0").
    const std::string& versionNo() const { return versionNo_; }
    void setVersionNo(std::string v) { versionNo_ = std::move(v); }
    // The alert's message.
    const std::string& updateTips() const { return updateTips_; }
    void setUpdateTips(std::string v) { updateTips_ = std::move(v); }
    // The user may not skip this version.
    bool forceUpdated() const { return forceUpdated_; }
    void setForceUpdated(bool v) { forceUpdated_ = v; }
    // Opened to update when it is the store's web page of the app.
    const std::string& downloadUrl() const { return downloadUrl_; }
    void setDownloadUrl(std::string v) { downloadUrl_ = std::move(v); }
    // For the caller's own display.
    const std::string& appSize() const { return appSize_; }
    void setAppSize(std::string v) { appSize_ = std::move(v); }
    // The app's numeric store id, for the store link.
    const std::string& appleId() const { return appleId_; }
    void setAppleId(std::string v) { appleId_ = std::move(v); }

    std::string className() const override { return "QXVersion"; }

private:
    std::string versionNo_;
    std::string updateTips_;
    bool forceUpdated_ = false;
    std::string downloadUrl_;
    std::string appSize_;
    std::string appleId_;
};

QXSERVICES_EXPORT_END
