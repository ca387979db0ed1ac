#include "OrderAddress.h"

#include "AddressRules.h"
#include "FieldRules.h"

namespace testshop {

std::optional<ShopReply> readOrderAddress(const ShopRequest& request, const ShopState& state, AddressRecord& address) {
    for (auto* name : {"ReceiveMan", "Phone", "Province", "City", "Area", "Street", "DetailAddress"}) {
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
    return readAddressFields(request, fields, address);
}

}  // namespace testshop
