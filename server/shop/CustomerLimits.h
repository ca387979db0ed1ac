#pragma once
// What one signed-in customer, or one client address making customers, may make the shop
// keep. Anyone can be a signed-in customer (the demo passwords are public, and the social
// sign-in's network key ships in the app), so each thing a customer adds to is bounded, at
// figures an honest customer never meets; beyond them the request is refused with a message
// and nothing already kept is dropped or changed.

#include <cstddef>
#include <cstdint>

#include "ClientRate.h"

namespace testshop {

struct CustomerLimits {
    // Feedback: a burst at once, then a rate, per customer (as without a sign-in per address),
    // and so many rows kept per customer. About 200 bytes of memory for each customer remembered.
    ClientRateLimits feedbackRate{5, 2, 20'000};
    std::size_t feedbackRowsPerCustomer = 100;
    // Orders made in a day, whatever the payment way, and lines in one order.
    std::size_t ordersPerDay = 100;
    std::size_t linesPerOrder = 200;
    // Payment attempts handed out for one order, the first included.
    std::size_t paymentAttemptsPerOrder = 20;
    std::size_t addressesPerCustomer = 50;
    // A nickname in characters, a head picture's address in bytes.
    std::size_t longestNickname = 32;
    std::size_t longestHeadAddress = 1024;
    // New customers made by social sign-in from one client address (an IPv6 one by its /64)
    // in a day; an open id that already has a customer is never counted or refused.
    std::size_t socialCustomersPerClientPerDay = 20;
    // Addresses whose count of those is remembered at most, up to about 500 bytes each; a full
    // memory forgets the one whose count would lapse soonest (ClientWindowCount.h).
    std::size_t socialCustomerClients = 10'000;
    // Picture uploads: bytes a customer may upload in a minute and in a day, and what the
    // uploads folder may hold in all, each picture counted as what it costs on disk (its bytes
    // in whole blocks of the folder, at least one); pictures in one request, and pictures a
    // customer may store in a day (every file costs an inode too, however small).
    std::size_t uploadBytesPerMinute = 20 * 1024 * 1024;
    std::size_t uploadBytesPerDay = 100 * 1024 * 1024;
    std::uint64_t uploadsFolderBytes = std::uint64_t(4) << 30;
    std::size_t uploadPicturesPerRequest = 9;
    std::size_t uploadPicturesPerDay = 1000;
};

}  // namespace testshop
