#pragma once
// The analytics client: configured with the app key and the distribution channel, it
// records page views and named events as lines of the event log (source "analytics").
// The app key identifies the app to the analytics service and is not written to the log.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <string>

#include "foundation/Value.h"
#include "kits/monitor/PageTimes.h"

struct AnalyticsConfig {
    std::string appKey;
    std::string channelId;
};

class AnalyticsClient {
public:
    static AnalyticsClient& shared();

    void startWithConfigure(const AnalyticsConfig& config);
    bool isStarted() const { return started_; }
    const AnalyticsConfig& configuration() const { return config_; }

    void beginLogPageView(const std::string& pageName);
    void endLogPageView(const std::string& pageName);
    // An event with optional attributes (a dictionary).
    void event(const std::string& eventId, const Value& attributes = {});

    void resetForTesting();

private:
    AnalyticsClient() = default;
    bool started_ = false;
    AnalyticsConfig config_;
    PageTimes pages_;
};

VELMORA_PLATFORM_EXPORT_END
