/*
 * Appends each event to a file as one JSON object per line, and reads the file back as records.
 * append stamps the record with a UTC ISO-8601 time from the main run loop's clock and turns the
 * attributes into values JSON can hold. It then encodes the record, opens the file for appending,
 * writes the whole line and closes the file. mutex_ guards path_, failureReported_ and the write
 * itself. Failures go to NSLog only for the first one in a row, and any successful write re-arms
 * the report.
 */
#include "kits/monitor/EventLog.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fstream>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

#include "foundation/JSON.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "foundation/Sandbox.h"

namespace {
// Milliseconds are truncated, not rounded. For example, 1.5 gives "1970-01-01T00:00:01.500Z".
// gmtime_r gives UTC and writes into the local tm rather than shared storage.
std::string isoTime(double secondsSince1970) {
    double whole = std::floor(secondsSince1970);
    auto seconds = static_cast<std::time_t>(whole);
    int millis = static_cast<int>((secondsSince1970 - whole) * 1000.0);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm);
    char full[48];
    std::snprintf(full, sizeof full, "%s.%03dZ", text, millis);
    return full;
}

// What JSON can carry, kept; anything else by its description.
Value loggable(const Value& value) {
    // Absent becomes JSON null. Arrays and dictionaries are rebuilt recursively, so a nested
    // unsupported value is also replaced by its description.
    switch (value.kind()) {
    case Value::Kind::Absent: return Value::null();
    case Value::Kind::Null:
    case Value::Kind::Text:
    case Value::Kind::Integer:
    case Value::Kind::Boolean: return value;
    // NaN and infinities have no JSON form, so they are written as their description text.
    case Value::Kind::Floating: return std::isfinite(value.doubleValue()) ? value : Value(value.description());
    case Value::Kind::Array: {
        std::vector<Value> out;
        for (auto& e : value.elements()) out.push_back(loggable(e));
        return Value::array(std::move(out));
    }
    case Value::Kind::Dictionary: {
        std::vector<DictionaryEntry> out;
        for (auto& [k, v] : value.entries()) out.emplace_back(k, loggable(v));
        return Value::dictionary(std::move(out));
    }
    default: return Value(value.description());
    }
}

// Loops because write may accept only part of the buffer. EINTR is retried. A zero or negative
// result returns false and leaves errno for the caller.
bool writeAll(int fd, const std::string& line) {
    std::size_t done = 0;
    while (done < line.size()) {
        ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}
}  // namespace

EventLog& EventLog::shared() {
    static EventLog* log = new EventLog();  // lives until the process ends
    return *log;
}

std::string EventLog::path() const {
    std::lock_guard lock(mutex_);
    if (!path_.empty()) return path_;
    return Sandbox::homeDirectory() + "/Library/Logs/analytics.jsonl";
}

void EventLog::setPath(std::string path) {
    std::lock_guard lock(mutex_);
    path_ = std::move(path);
}

bool EventLog::append(const std::string& source, const std::string& kind, const std::string& name,
                      const Value& attributes) {
    Value record = Value::dictionary({
        {"time", Value(isoTime(RunLoop::main().now()))},
        {"source", Value(source)},
        {"kind", Value(kind)},
        {"name", Value(name)},
        {"attributes", attributes.isDictionary() ? loggable(attributes) : Value::dictionary()},
    });
    std::string error;
    auto json = JSONSerialization::encode(record, 0, &error);
    // Read before taking the lock, because path() locks the same non-recursive mutex and calling
    // it under the lock would deadlock.
    std::string file = path();
    std::lock_guard lock(mutex_);
    auto fail = [&](const std::string& why) {
        if (!failureReported_) NSLog("Analytics log %s cannot be written: %s", file.c_str(), why.c_str());
        failureReported_ = true;
        return false;
    };
    if (!json) return fail(error);  // names that are not valid UTF-8
    std::error_code ec;
    // Errors are dropped into ec, and a directory that cannot be made shows up as the open failure
    // below.
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    // O_APPEND puts every write at the current end of the file. A new file is created readable and
    // writable by the owner only.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return fail(std::strerror(errno));
    bool ok = writeAll(fd, *json + "\n");
    // Saved before close, which may change errno.
    int writeErrno = errno;
    ::close(fd);
    if (!ok) return fail(std::strerror(writeErrno));
    // Re-arms the report so the next failure after a success is logged again.
    failureReported_ = false;
    return true;
}

// Reads without the mutex. A missing file yields an empty vector, and any line that does not
// decode to a dictionary is left out.
std::vector<Value> EventLog::records() const {
    std::vector<Value> out;
    std::ifstream in(path());
    std::string line;
    while (std::getline(in, line)) {
        Value record = JSONSerialization::decode(line);
        if (record.isDictionary()) out.push_back(record);
    }
    return out;
}

void EventLog::resetForTesting() {
    std::lock_guard lock(mutex_);
    path_.clear();
    failureReported_ = false;
}
