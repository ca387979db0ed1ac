#pragma once
// How often one client address may do something that costs the shop: a burst at once, then
// a steady rate (a leaky bucket). An IPv6 client counts by its /64, which one subscriber
// usually holds whole (ClientShare.h). Kept in memory: an address is remembered only until
// its burst is whole again, and at most a fixed number of them; a full memory forgets the
// address whose burst would be whole soonest, which so gets its burst back a little early.
// KeyedRate is the same memory for keys taken as they stand, such as a customer's number.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

#include "ExpiringTable.h"

namespace testshop {

struct ClientRateLimits {
    std::size_t burst = 1;
    std::size_t perMinute = 1;
    std::size_t clients = 1;  // addresses (or keys) remembered at most
};

class KeyedRate {
public:
    explicit KeyedRate(ClientRateLimits limits);

    // Whether the key may act now; counts the act when it may. O(log n) in the keys
    // remembered.
    bool take(const std::string& key, std::int64_t now);
    std::size_t remembered();

private:
    const ClientRateLimits limits_;
    std::mutex mutex_;
    // When each key's next act would be due were it sent at the rate alone, in seconds
    // times perMinute, so that one act is a step of 60.
    ExpiringTable<std::int64_t> dueAt_;
};

class ClientRate {
public:
    explicit ClientRate(ClientRateLimits limits) : rate_(limits) {}

    // Whether the client may act now; counts the act when it may.
    bool take(const std::string& address, std::int64_t now);
    std::size_t remembered() { return rate_.remembered(); }

private:
    KeyedRate rate_;
};

}  // namespace testshop
