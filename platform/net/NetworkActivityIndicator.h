#pragma once
// The status-bar spinner that shows while requests run, once it is enabled.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <cstddef>
#include <functional>

class NetworkActivityIndicatorManager {
public:
    static NetworkActivityIndicatorManager& sharedManager();

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Visible while enabled and at least one request runs.
    bool isNetworkActivityIndicatorVisible() const { return enabled_ && active_ > 0; }
    // Told when the visibility changes (the status bar draws it).
    void setVisibilityObserver(std::function<void(bool)> observer) { observer_ = std::move(observer); }

private:
    NetworkActivityIndicatorManager();
    void activityChanged(std::size_t active);
    bool enabled_ = false;
    std::size_t active_ = 0;
    std::function<void(bool)> observer_;
};

VELMORA_PLATFORM_EXPORT_END
