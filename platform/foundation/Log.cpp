/*
 * Formats printf-style messages, cuts over-long ones, and writes each as one line under a
 * process-wide mutex. The line goes either to a sink set by setLogSink or to stderr with a local
 * timestamp and the process id. The mutex and the sink are heap objects that are never freed, so
 * logging keeps working during static destruction.
 */
#include "foundation/Log.h"

#include "foundation/UnicodeText.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <vector>

#include <unistd.h>

namespace {
std::mutex& logMutex() {
    static std::mutex* m = new std::mutex();
    return *m;
}
std::function<void(const std::string&)>& logSink() {
    static auto* sink = new std::function<void(const std::string&)>();
    return *sink;
}

// A line names what went wrong; a reply's text of hundreds of kilobytes pasted into it
// would bury the log. Cut at a character boundary, saying how long it was.
constexpr std::size_t kMaxMessageBytes = 2048;

void cutLongMessage(std::string& message) {
    if (message.size() <= kMaxMessageBytes) return;
    std::size_t whole = message.size();
    // For example, a 5000-byte message keeps at most 2048 bytes, ending on a whole character, and
    // then gets "… (5000 bytes in all)".
    message.resize(utf8Prefix(message, kMaxMessageBytes).size());
    message += "\u2026 (" + std::to_string(whole) + " bytes in all)";
}

std::string timestamp() {
    using namespace std::chrono;
    auto now = system_clock::now();
    auto seconds = system_clock::to_time_t(now);
    // Milliseconds within the current second: 1234567 ms since the epoch gives 567, and "%03lld"
    // pads 7 to "007".
    auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm parts{};
    localtime_r(&seconds, &parts);
    char buffer[40];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &parts);
    char out[64];
    std::snprintf(out, sizeof out, "%s.%03lld", buffer, static_cast<long long>(millis));
    return out;
}
}  // namespace

void NSLog(const char* format, ...) {
    if (!format) return;
    va_list args;
    va_start(args, format);
    va_list copy;
    // A va_list can be read only once, so the copy is used to measure the length and the original
    // is used to write.
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A negative length, meaning a formatting error, leaves the message empty. Passing size()+1
    // lets vsnprintf put its terminating null in the slot std::string keeps after the last
    // character.
    std::string message(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    if (length > 0) std::vsnprintf(message.data(), message.size() + 1, format, args);
    va_end(args);
    cutLongMessage(message);

    // The lock stays held while the sink runs, so messages reach it one at a time; a sink that
    // calls NSLog or setLogSink would wait on this same non-recursive mutex.
    std::lock_guard lock(logMutex());
    if (auto& sink = logSink()) {
        sink(message);
        return;
    }
    std::fprintf(stderr, "%s Velmora[%d] %s\n", timestamp().c_str(), static_cast<int>(getpid()), message.c_str());
}

void setLogSink(std::function<void(const std::string&)> sink) {
    std::lock_guard lock(logMutex());
    // Replaced under the log lock, so no message is ever passed to a sink while it is being
    // swapped.
    logSink() = std::move(sink);
}
