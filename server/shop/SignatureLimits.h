#pragma once
// How much of the memory of signed changes each signer may hold, and how fast a client
// address may add to the pool that the changes made before a sign-in share.

#include <cstddef>

namespace testshop {

struct SignatureLimits {
    // Each signed-in customer's changes (about 100 bytes each).
    std::size_t perCustomer = 2'000;
    // One client address's changes made before a sign-in (sign-in, registration, SMS).
    std::size_t perClient = 10'000;
    // All client addresses together, and everything.
    std::size_t clientPool = 200'000;
    std::size_t remembered = 1'000'000;
    // One client address adds this many at once, then this many a minute: a signature is
    // remembered for up to two minutes, so one address holds at most about a burst and two
    // minutes' worth of the pool, and filling it takes over a thousand addresses. A person
    // signing in, asking for codes or registering stays far below either.
    std::size_t clientBurst = 60;
    std::size_t clientPerMinute = 30;
    // Addresses whose rate is remembered at most (about 200 bytes each), each until its burst
    // is whole again; a full memory forgets the one whose burst would be whole soonest. Far
    // more than the few thousand addresses whose bursts alone fill the pool, which then
    // refuses them anyway.
    std::size_t ratedClients = 20'000;
};

}  // namespace testshop
