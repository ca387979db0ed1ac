#pragma once
// What keeps a client from guessing: growing waits after wrong passwords for a number,
// a cap on SMS codes per number and per client, and signed changes taken only once.
// Kept in memory: a restart of the shop starts every count afresh. Each memory forgets an
// entry once it can no longer matter and holds at most a fixed number of entries; misses
// that find their memory full go to a file on disk (SpilledMisses) instead.

#include <array>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ClientRate.h"
#include "ExpiringTable.h"
#include "SignatureLimits.h"
#include "SpilledMisses.h"
#include "WindowCounts.h"

namespace testshop {

// How many keys the memories of wrong passwords and of SMS codes sent hold at most: about
// 170 bytes a number with misses, 270 a number sent codes, 550 a client that sent its 30;
// some 55 MB when all are full. Numbers with misses beyond their memory are kept on disk.
struct TryMemorySizes {
    std::size_t numbersWithMisses = 100'000;
    std::size_t numbersSentCodes = 100'000;
    std::size_t clientsSentCodes = 20'000;
};

class AttemptLimits {
public:
    static constexpr int kFreeWrongPasswords = 5;       // before the first wait
    static constexpr std::int64_t kFirstWait = 30;      // seconds; doubles with each further miss
    static constexpr std::int64_t kLongestWait = 3600;
    // A number's misses are forgotten this long after its last miss or the end of its wait,
    // whichever is later: a day, so that waiting for them to be forgotten buys no more tries
    // (five a day) than the waits let through (one an hour).
    static constexpr std::int64_t kForgetMissesAfter = 24 * 3600;
    static constexpr std::int64_t kSmsWindow = 600;     // seconds
    static constexpr std::size_t kSmsPerNumber = 5;     // per window
    static constexpr std::size_t kSmsPerClient = 30;    // per window
    // Signatures of changes are remembered for their window only, in shares: each signed-in
    // customer's changes in one, the changes made before a sign-in (sign-in, registration,
    // SMS) in one per client address, which also adds to the pool of them all no faster
    // than its rate. A full share, or an address past its rate, is refused its own changes
    // until older ones age out, rather than let a replay through, and leaves every other
    // share alone. An address's rate is kept until its burst is whole again, whether or not
    // any of its changes is still remembered.
    // The misses beyond the memory go to the SQLite file at spillPath; by default ("") a
    // private one that goes when the shop ends.
    explicit AttemptLimits(SignatureLimits signatureLimits = {}, TryMemorySizes sizes = {}, std::string spillPath = "")
        : misses_(sizes.numbersWithMisses), spillPath_(std::move(spillPath)), smsByPhone_(kSmsWindow, sizes.numbersSentCodes),
          smsByClient_(kSmsWindow, sizes.clientsSentCodes), signatureLimits_(signatureLimits),
          clientRate_({signatureLimits.clientBurst, signatureLimits.clientPerMinute, signatureLimits.ratedClients}) {}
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
    // are being checked. Only a name with an account is to be tried, so that what is kept
    // is bounded by the accounts. While the memory is full, the misses of a number it does
    // not hold go to disk: dropping another number's misses to make room would let a flood
    // of tries at other accounts lift that number's wait, and refusing the number would
    // let such a flood shut every other account out. Only when the disk fails is such a
    // number refused, as its misses could not be counted; so is a number whose misses are
    // on disk, as its next one could not be kept there.
    SignInTry trySignIn(const std::string& phone, std::int64_t now);

    // Whether a code may be sent now; counts the send when it may. A client counts by its
    // share (an IPv6 one by its /64). A full memory forgets the number or client whose last
    // code went longest ago: to win a number more codes that way, one sends codes to as many
    // other numbers as the memory holds, five more at most for each such flood, where
    // refusing instead would let one flood stop every registration.
    bool takeSms(const std::string& phone, const std::string& client, std::int64_t now);
    // How many keys each of the two memories holds now.
    TryMemorySizes held();
    // How many numbers have their misses kept on disk now.
    std::size_t numbersWithMissesOnDisk();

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
    using Misses = SpilledMisses::Misses;
    using Digest = std::array<std::uint64_t, 2>;
    struct DigestHash {
        std::size_t operator()(const Digest& digest) const { return static_cast<std::size_t>(digest[0]); }
    };
    struct ShareCount {
        std::size_t remembered = 0;
    };
    using Share = std::pair<const std::string, ShareCount>;  // signer, its count
    struct Expiry {
        std::int64_t at;
        Digest digest;
        Share* share;  // stays put while its count is above zero
        bool client;
        bool operator>(const Expiry& other) const { return at > other.at; }
    };

    void endSignIn(const std::string& phone, int outcome, std::int64_t now);  // -1 failed, 0 dropped, 1 succeeded
    // The number's misses, in memory or on disk; throws DatabaseError when the disk fails.
    std::optional<Misses> missesOf(const std::string& phone);
    // The misses on disk, opened at the first that needs them; null once the disk failed.
    SpilledMisses* spilled();
    void diskFailed(const std::exception& error);

    std::mutex mutex_;
    ExpiringTable<Misses> misses_;
    const std::string spillPath_;
    std::unique_ptr<SpilledMisses> spilled_;
    bool diskFailed_ = false;
    std::map<std::string, int> checking_;  // tries taken and not yet ended, by number
    WindowCounts smsByPhone_, smsByClient_;  // when each code in the window went
    const SignatureLimits signatureLimits_;
    std::mutex signatureMutex_;
    std::unordered_set<Digest, DigestHash> signatures_;
    std::unordered_map<std::string, ShareCount> shares_;
    std::size_t clientSignatures_ = 0;
    std::vector<Expiry> expiries_;  // a heap, soonest first
    KeyedRate clientRate_;          // how fast each address adds to the pool, by its share
};

}  // namespace testshop
