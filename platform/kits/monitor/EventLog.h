#pragma once
// The log the crash and performance monitor and the analytics client both write: one
// JSON object a line in <home>/Library/Logs/analytics.jsonl:
//   {"time":"2025-12-13T00:00:00.000Z","source":"analytics","kind":"pageBegin","name":"首页","attributes":{}}
//
// Each line is appended with a single write and the file is closed again, so a crash
// never leaves a half-written record behind the last complete one. A log that cannot be
// written is reported once (until a write succeeds again); the app carries on.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <mutex>
#include <string>
#include <vector>

#include "foundation/Value.h"

class EventLog {
public:
    static EventLog& shared();

    // The log file; under the current sandbox home unless set.
    std::string path() const;
    void setPath(std::string path);

    // Appends one record stamped with the main run loop's clock. Attributes are a
    // dictionary; values JSON cannot carry are written as their description.
    // Answers whether the line reached the file.
    bool append(const std::string& source, const std::string& kind, const std::string& name,
                const Value& attributes = {});

    // Every record in the log, oldest first; lines that do not read as a record are skipped.
    std::vector<Value> records() const;

    // Back to the default path, the failure report re-armed (tests).
    void resetForTesting();

private:
    EventLog() = default;
    mutable std::mutex mutex_;
    std::string path_;
    bool failureReported_ = false;
};

VELMORA_PLATFORM_EXPORT_END
