#pragma once
// What keeps a client from guessing: growing waits after wrong passwords for a number,
// a cap on SMS codes per number and per client, and signed changes taken only once.
// Kept in memory: a restart of the shop starts every count afresh.

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>

namespace testshop {

class AttemptLimits {
public:
    static constexpr int kFreeWrongPasswords = 5;       // before the first wait
    static constexpr std::int64_t kFirstWait = 30;      // seconds; doubles with each further miss
    static constexpr std::int64_t kLongestWait = 3600;
    static constexpr std::int64_t kSmsWindow = 600;     // seconds
    static constexpr std::size_t kSmsPerNumber = 5;     // per window
    static constexpr std::size_t kSmsPerClient = 30;    // per window

    // Seconds until this number may try a password again; 0 when it may now.
    std::int64_t signInWait(const std::string& phone, std::int64_t now);
    void signInFailed(const std::string& phone, std::int64_t now);
    void signInSucceeded(const std::string& phone);

    // Whether a code may be sent now; counts the send when it may.
    bool takeSms(const std::string& phone, const std::string& client, std::int64_t now);

    // False when this signature was seen before; it is remembered until it would be stale
    // anyway (expiresAt).
    bool firstUse(const std::string& signature, std::int64_t expiresAt, std::int64_t now);

private:
    struct Misses {
        int count = 0;
        std::int64_t lockedUntil = 0;
    };
    static bool take(std::deque<std::int64_t>& sends, std::size_t cap, std::int64_t now);

    std::mutex mutex_;
    std::map<std::string, Misses> misses_;
    std::map<std::string, std::deque<std::int64_t>> smsByPhone_, smsByClient_;
    std::map<std::string, std::int64_t> signatures_;  // signature -> when it may be forgotten
};

}  // namespace testshop
