#pragma once
// The crash and performance monitor: started once with the app's monitor id, it records
// page views (begin and end with how long the page was shown) and a process that dies of
// an uncaught exception, as lines of the event log (source "monitor").

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <string>

#include "kits/monitor/PageTimes.h"

class CrashMonitor {
public:
    static CrashMonitor& shared();

    void startWithAppID(const std::string& monitorId);
    bool isStarted() const { return started_; }
    const std::string& appID() const { return monitorId_; }

    // Page views under a monitor id (the app passes its own on every call).
    void pageBegin(const std::string& monitorId, const std::string& pageName);
    void pageEnd(const std::string& monitorId, const std::string& pageName);

    void resetForTesting();

private:
    CrashMonitor() = default;
    bool started_ = false;
    std::string monitorId_;
    PageTimes pages_;
};

VELMORA_PLATFORM_EXPORT_END
