#pragma once
// The app on a headless screen against a fresh demo shop for each test (web and order
// APIs), signed in as the demo customer 10001 (three addresses, the first one the default,
// and fourteen orders), with a root board to open the screens from.

#include <vector>

#include "ShopState.h"
#include "tests/support/SignedInShopFixture.h"

class SignedInTest : public SignedInShopTest {
protected:
    std::vector<testshop::AddressRecord> storedAddresses(std::int64_t cusNo = kCustomer) {
        return server->state().addresses.list(cusNo);
    }
};
