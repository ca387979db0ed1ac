/*
 * Records analytics as lines of the event log under the "analytics" source, timing page views with
 * PageTimes against the main run loop's clock.
 */
#include "kits/monitor/AnalyticsClient.h"

#include "foundation/RunLoop.h"
#include "kits/monitor/EventLog.h"

namespace {
constexpr const char* kSource = "analytics";
}

AnalyticsClient& AnalyticsClient::shared() {
    // Never deleted, so no destructor runs at exit.
    static AnalyticsClient* client = new AnalyticsClient();  // lives until the process ends
    return *client;
}

void AnalyticsClient::startWithConfigure(const AnalyticsConfig& config) {
    // A second start is ignored and keeps the first configuration.
    if (started_) return;
    started_ = true;
    config_ = config;
    EventLog::shared().append(kSource, "start", "analytics",
                              Value::dictionary({{"channel", Value(config.channelId)}}));
}

void AnalyticsClient::beginLogPageView(const std::string& pageName) {
    pages_.begin(pageName, RunLoop::main().now());
    EventLog::shared().append(kSource, "pageBegin", pageName);
}

void AnalyticsClient::endLogPageView(const std::string& pageName) {
    Value attributes = Value::mutableDictionary();
    // The duration is added only when PageTimes gives one, for a page begun earlier under that
    // name.
    if (auto shown = pages_.end(pageName, RunLoop::main().now())) attributes.set("duration", Value(*shown));
    EventLog::shared().append(kSource, "pageEnd", pageName, attributes);
}

void AnalyticsClient::event(const std::string& eventId, const Value& attributes) {
    EventLog::shared().append(kSource, "event", eventId, attributes);
}

// Forgets the start, the configuration and open pages; lines already logged stay.
void AnalyticsClient::resetForTesting() {
    started_ = false;
    config_ = {};
    pages_.clear();
}
