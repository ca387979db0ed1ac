#include "OrderAddress.h"

#include <string>

#include "AddressRules.h"
#include "FieldRules.h"

namespace testshop {

namespace {

// The same delivery address: receiver, the four regions and the detail, and the address's
// phone or the account's. The sign-in record gives the default address the account's phone
// (one Phone key serves both), and an app ordering to it sends that.
bool sameDelivery(const AddressRecord& sent, const AddressRecord& stored, const std::string& accountPhone) {
    return sent.name == stored.name && (sent.phone == stored.phone || sent.phone == accountPhone) &&
           sent.provinceId == stored.provinceId && sent.cityId == stored.cityId && sent.areaId == stored.areaId &&
           sent.streetId == stored.streetId && sent.detail == stored.detail;
}

}  // namespace

std::optional<ShopReply> readOrderAddress(const ShopRequest& request, ShopState& state, std::int64_t cusNo,
                                          AddressRecord& address) {
    for (auto* name : {"ReceiveMan", "Phone", "Province", "City", "Area", "Street", "DetailAddress", "AutoID"}) {
        auto* value = request.fields.find(name);
        if (value && !scalarText(*value)) return ShopReply::refusal(ShopCode::BadRequest);
    }
    if (!request.fields.nonEmptyText("ReceiveMan") && !request.fields.nonEmptyText("Phone") &&
        !request.fields.nonEmptyText("Province"))
        return ShopReply::refusal(ShopCode::OrderAddressMissing);
    auto regions = state.regions();
    AddressFields fields{"ReceiveMan", "Phone", "DetailAddress",
                         [&](const ShopRequest& r, int level, std::int64_t parent) {
                             return regionByName(*regions, r, level, parent);
                         }};
    AddressRecord sent;
    if (auto refusal = readAddressFields(request, fields, sent)) return refusal;

    std::optional<std::int64_t> id;
    if (request.fields.has("AutoID")) {
        id = customerNumber(request.fields.text("AutoID"));
        if (!id) return ShopReply::refusal(ShopCode::OrderAddressNotOwn);
    }
    auto customer = state.customers.byCusNo(cusNo);
    const std::string accountPhone = customer ? customer->phone : "";
    for (auto& stored : state.addresses.list(cusNo)) {
        if ((id && stored.autoId != *id) || !sameDelivery(sent, stored, accountPhone)) continue;
        address = stored;
        return std::nullopt;
    }
    return ShopReply::refusal(ShopCode::OrderAddressNotOwn);
}

}  // namespace testshop
