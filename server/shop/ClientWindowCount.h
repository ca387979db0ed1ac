#pragma once
// How many times one client address did something within a sliding window (a day, say): at
// most so many in any such window. An IPv6 client counts by its /64, which one subscriber
// usually holds whole (ClientShare.h). Kept in memory (WindowCounts.h): an address is
// remembered until the window has passed its last act, and at most a fixed number of
// addresses; a full memory forgets the address whose last act is oldest, which so gets its
// count back early. Refusing new addresses instead would let one flood from many addresses
// stop everyone for a window.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

#include "WindowCounts.h"

namespace testshop {

class ClientWindowCount {
public:
    ClientWindowCount(std::size_t most, std::int64_t windowSeconds, std::size_t clients);

    // Whether the client may act now; counts the act when it may. O(log n) in the addresses
    // remembered, plus the acts of this one.
    bool take(const std::string& address, std::int64_t now);
    std::size_t remembered();

private:
    const std::size_t most_;
    std::mutex mutex_;
    WindowCounts acts_;
};

}  // namespace testshop
