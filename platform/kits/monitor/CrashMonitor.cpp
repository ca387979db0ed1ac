/*
 * Writes the monitor's start, page views and any death by uncaught exception as lines of the
 * shared event log, all under the source "monitor". The first startWithAppID installs a
 * process-wide terminate handler that chains to whatever handler was there before. The handler
 * state lives in file-level statics rather than in the singleton, so resetForTesting can put the
 * earlier handler back. Page begin and end times come from the main run loop's clock, and
 * PageTimes pairs them into the duration attribute.
 */
#include "kits/monitor/CrashMonitor.h"

#include <exception>

#include "foundation/RunLoop.h"
#include "kits/monitor/EventLog.h"

namespace {
constexpr const char* kMonitorSource = "monitor";
std::terminate_handler previousTerminate = nullptr;
bool terminateInstalled = false;

// Leaves a line saying why the process died, then lets the previous handler end it.
[[noreturn]] void recordUncaughtException() {
    std::string what = "unknown exception";
    // current_exception is null when terminate runs with no exception in flight, and then the
    // "unknown exception" text stays.
    if (auto current = std::current_exception()) {
        try {
            // Rethrowing is the only way to reach the stored object's what(). Exceptions not
            // derived from std::exception fall into catch (...) and keep the default text.
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
    }
    EventLog::shared().append(kMonitorSource, "crash", "uncaughtException",
                              Value::dictionary({{"reason", Value(what)}}));
    // abort keeps the function noreturn when there was no earlier handler or that handler returns.
    if (previousTerminate) previousTerminate();
    std::abort();
}
}  // namespace

CrashMonitor& CrashMonitor::shared() {
    static CrashMonitor* monitor = new CrashMonitor();  // lives until the process ends
    return *monitor;
}

void CrashMonitor::startWithAppID(const std::string& monitorId) {
    // A second start is ignored, so the first monitor id is the one kept.
    if (started_) return;
    started_ = true;
    monitorId_ = monitorId;
    // Kept apart from started_ so set_terminate is never called twice. A second call would record
    // this handler as the previous one, and it would then call itself.
    if (!terminateInstalled) {
        previousTerminate = std::set_terminate(recordUncaughtException);
        terminateInstalled = true;
    }
    EventLog::shared().append(kMonitorSource, "start", "monitor", Value::dictionary({{"monitorId", Value(monitorId)}}));
}

void CrashMonitor::pageBegin(const std::string& monitorId, const std::string& pageName) {
    pages_.begin(pageName, RunLoop::main().now());
    EventLog::shared().append(kMonitorSource, "pageBegin", pageName, Value::dictionary({{"monitorId", Value(monitorId)}}));
}

void CrashMonitor::pageEnd(const std::string& monitorId, const std::string& pageName) {
    Value attributes = Value::mutableDictionary({{"monitorId", Value(monitorId)}});
    // The duration is added only when PageTimes holds a matching begin. For example, a begin at
    // 10.0 and an end at 12.5 log a duration of 2.5.
    if (auto shown = pages_.end(pageName, RunLoop::main().now())) attributes.set("duration", Value(*shown));
    EventLog::shared().append(kMonitorSource, "pageEnd", pageName, attributes);
}

void CrashMonitor::resetForTesting() {
    if (terminateInstalled) {
        std::set_terminate(previousTerminate);
        terminateInstalled = false;
        previousTerminate = nullptr;
    }
    started_ = false;
    monitorId_.clear();
    pages_.clear();
}
