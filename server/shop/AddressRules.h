#pragma once
// The rules of a delivery address, one source for the address form's add and update and for
// an order's address: a receiver of at most 20 characters, a phone number, a province, city,
// area and street that name a chain of the region tree, and a detail of at most 100
// characters. Requests name the fields differently and name regions by id or by name; each
// caller says how, and the rules and their messages are these.

#include <functional>
#include <optional>
#include <string>

#include "AddressStore.h"
#include "RegionTable.h"
#include "ShopReply.h"
#include "ShopRequest.h"

namespace testshop {

struct AddressFields {
    const char* receiver;  // "Name" in the form, "ReceiveMan" in an order
    const char* phone;
    const char* detail;    // "DetailAddr" in the form, "DetailAddress" in an order
    // The region of a level (0 province … 3 street) under the parent the level above named
    // (0 for a province), as the request names it; nothing when it names none there.
    std::function<std::optional<Region>(const ShopRequest&, int level, std::int64_t parentId)> region;
};

// Region levels named by id: ProvinceId, CityId, AreaId, StreetId.
std::optional<Region> regionById(const RegionTable& regions, const ShopRequest& request, int level, std::int64_t parentId);
// Region levels named by name: Province, City, Area, Street.
std::optional<Region> regionByName(const RegionTable& regions, const ShopRequest& request, int level,
                                   std::int64_t parentId);

// Fills the address (all but its id and default flag), or the refusal of the first rule the
// request breaks: Code 400 for a field that is no text or number, 431 with a message naming
// what is wrong, 432 for a phone that is no phone number.
std::optional<ShopReply> readAddressFields(const ShopRequest& request, const AddressFields& fields,
                                           AddressRecord& address);

}  // namespace testshop
