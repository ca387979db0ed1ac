#pragma once
// Session tokens: a random token handed to the app on every successful sign-in, which
// the app sends back in the Authorization header to prove which customer it acts for.
// Only a SHA-256 hash of each token is stored, with the customer and the moment it
// expires.

#include <cstdint>
#include <optional>
#include <string>

#include "ShopDatabase.h"

namespace testshop {

class SessionStore {
public:
    // One customer's newest sessions are kept: the app signs in at every start, so a
    // customer's tokens pile up for the lifetime unless the oldest make way.
    static constexpr std::int64_t kMostPerCustomer = 1000;

    SessionStore(ShopDatabase& database, std::int64_t lifetimeSeconds);

    // A fresh token for the customer, valid for the configured lifetime from now; the
    // customer's oldest beyond kMostPerCustomer stops working.
    std::string issue(std::int64_t cusNo, std::int64_t now);
    // The customer of a token that is known and not expired; nothing otherwise.
    std::optional<std::int64_t> customerOf(const std::string& token, std::int64_t now);
    // The token stops working (it was replaced by a fresh one).
    void revoke(const std::string& token);

    std::int64_t lifetimeSeconds() const { return lifetimeSeconds_; }

private:
    ShopDatabase& database_;
    std::int64_t lifetimeSeconds_;
};

// The token of an "Authorization: Bearer <token>" header; nothing for any other form.
std::optional<std::string> bearerToken(const std::string& authorization);

}  // namespace testshop
