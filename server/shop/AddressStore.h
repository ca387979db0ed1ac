#pragma once
// The customers' delivery addresses. Every call names the customer, and an address is
// read, changed or removed only through the customer it belongs to.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ShopDatabase.h"

namespace testshop {

struct AddressRecord {
    std::int64_t autoId = 0;
    std::string name, phone;
    std::int64_t provinceId = 0, cityId = 0, areaId = 0, streetId = 0;
    std::string province, city, area, street, detail;
    bool isDefault = false;
};

class AddressStore {
public:
    explicit AddressStore(ShopDatabase& database);

    // The customer's addresses, oldest first.
    std::vector<AddressRecord> list(std::int64_t cusNo);
    std::optional<AddressRecord> defaultAddress(std::int64_t cusNo);
    std::size_t count(std::int64_t cusNo);
    // A new address and its id. It becomes the default when flagged so, or when it is the
    // customer's first; a new default takes the flag from the others.
    std::int64_t add(std::int64_t cusNo, const AddressRecord& address);
    // Replaces the fields of the customer's address autoId; false when the customer has none
    // of that id. Flagged default it takes the flag from the others; unflagged it gives it up.
    bool update(std::int64_t cusNo, const AddressRecord& address);
    bool remove(std::int64_t cusNo, std::int64_t autoId);
    // false when the customer has no address of that id.
    bool setDefault(std::int64_t cusNo, std::int64_t autoId);

private:
    void clearDefault(std::int64_t cusNo);
    ShopDatabase& database_;
};

}  // namespace testshop
