#pragma once
// What feedback sent without a sign-in may add to the shop's disk. Anyone can sign such a
// request (the salt is in every copy of the app), so one client address sends a few at
// once and then a few a minute, and all of them together keep at most so many rows and
// bytes of text; beyond that such feedback is refused, and nothing kept is dropped for it.
// A person writes feedback rarely, and a signed-in customer's is not counted here.

#include <cstddef>

#include "ClientRate.h"

namespace testshop {

struct FeedbackLimits {
    // About 200 bytes of memory for each address remembered.
    ClientRateLimits perClient{5, 2, 20'000};
    std::size_t anonymousRows = 10'000;
    std::size_t anonymousBytes = 16 * 1024 * 1024;  // of the texts: Info, OSType, OSVersion, AppVersion
};

}  // namespace testshop
