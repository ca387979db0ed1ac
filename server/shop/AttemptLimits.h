#pragma once
// What keeps a client from guessing: growing waits after wrong passwords for a number,
// a cap on SMS codes per number and per client, and signed changes taken only once.
// Kept in memory: a restart of the shop starts every count afresh.

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "SignatureLimits.h"

namespace testshop {

class AttemptLimits {
public:
    static constexpr int kFreeWrongPasswords = 5;       // before the first wait
    static constexpr std::int64_t kFirstWait = 30;      // seconds; doubles with each further miss
    static constexpr std::int64_t kLongestWait = 3600;
    static constexpr std::int64_t kSmsWindow = 600;     // seconds
    static constexpr std::size_t kSmsPerNumber = 5;     // per window
    static constexpr std::size_t kSmsPerClient = 30;    // per window
    // Signatures of changes are remembered for their window only, in shares: each signed-in
    // customer's changes in one, the changes made before a sign-in (sign-in, registration,
    // SMS) in one per client address, which also adds to the pool of them all no faster
    // than its rate. A full share, or an address past its rate, is refused its own changes
    // until older ones age out, rather than let a replay through, and leaves every other
    // share alone.
    explicit AttemptLimits(SignatureLimits signatureLimits = {}) : signatureLimits_(signatureLimits) {}
    const SignatureLimits& signatureLimits() const { return signatureLimits_; }

    // One try at a number's password, taken while the number may try. Tries being checked
    // count against the free ones, so tries at the same moment cannot check more passwords
    // than tries one after another would. Ends with failed() or succeeded(); a try dropped
    // without either (an error on the way) counts as neither.
    class SignInTry {
    public:
        SignInTry(SignInTry&& other) noexcept;
        SignInTry& operator=(SignInTry&&) = delete;
        ~SignInTry();
        explicit operator bool() const { return limits_ != nullptr; }
        void failed(std::int64_t now);
        void succeeded();

    private:
        friend class AttemptLimits;
        SignInTry(AttemptLimits* limits, std::string phone) : limits_(limits), phone_(std::move(phone)) {}
        AttemptLimits* limits_;
        std::string phone_;
    };
    // Refused (false) while the number waits, or while as many tries as it may make now
    // are being checked.
    SignInTry trySignIn(const std::string& phone, std::int64_t now);

    // Whether a code may be sent now; counts the send when it may.
    bool takeSms(const std::string& phone, const std::string& client, std::int64_t now);

    enum class SignatureUse { First, Seen, TooMany };
    // Whose share a signature counts against.
    struct Signer {
        static Signer customer(std::int64_t cusNo);
        // An IPv6 client by its /64, which one subscriber usually holds whole.
        static Signer client(const std::string& address);
        std::string share;
        bool isClient = false;
    };
    // Seen when this signature was used before; it is remembered until it would be stale
    // anyway (expiresAt), against the signer's share. O(log n) in the signatures remembered.
    SignatureUse useSignature(const std::string& signature, const Signer& signer, std::int64_t expiresAt,
                              std::int64_t now);
    std::size_t rememberedSignatures();

private:
    struct Misses {
        int count = 0;
        int checking = 0;  // tries taken and not yet ended
        std::int64_t lockedUntil = 0;
    };
    using Digest = std::array<std::uint64_t, 2>;
    struct DigestHash {
        std::size_t operator()(const Digest& digest) const { return static_cast<std::size_t>(digest[0]); }
    };
    struct ShareCount {
        std::size_t remembered = 0;
        // A client's rate: when its next change would be due were it sent at the rate alone,
        // in seconds times clientPerMinute, so that one change is a step of 60.
        std::int64_t dueAt = 0;
    };
    using Share = std::pair<const std::string, ShareCount>;  // signer, its count
    struct Expiry {
        std::int64_t at;
        Digest digest;
        Share* share;  // stays put while its count is above zero
        bool client;
        bool operator>(const Expiry& other) const { return at > other.at; }
    };

    static bool take(std::deque<std::int64_t>& sends, std::size_t cap, std::int64_t now);
    bool withinClientRate(ShareCount& share, std::int64_t now) const;
    void endSignIn(const std::string& phone, int outcome, std::int64_t now);  // -1 failed, 0 dropped, 1 succeeded

    std::mutex mutex_;
    std::map<std::string, Misses> misses_;
    std::map<std::string, std::deque<std::int64_t>> smsByPhone_, smsByClient_;
    const SignatureLimits signatureLimits_;
    std::mutex signatureMutex_;
    std::unordered_set<Digest, DigestHash> signatures_;
    std::unordered_map<std::string, ShareCount> shares_;
    std::size_t clientSignatures_ = 0;
    std::vector<Expiry> expiries_;  // a heap, soonest first
};

}  // namespace testshop
