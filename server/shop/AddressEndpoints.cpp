// Delivery addresses and the region lists of the address form. An address is listed,
// changed, flagged default or removed only for the customer it belongs to.

#include "AddressRules.h"
#include "FieldRules.h"
#include "SignedInCustomer.h"
#include "ShopRouter.h"

namespace testshop {

namespace {

nlohmann::json addressJson(const AddressRecord& address) {
    return {
        {"AutoId", address.autoId},       {"Name", address.name},         {"Phone", address.phone},
        {"ProvinceId", address.provinceId}, {"Province", address.province}, {"CityId", address.cityId},
        {"City", address.city},           {"AreaId", address.areaId},     {"Area", address.area},
        {"StreetId", address.streetId},   {"Street", address.street},     {"DetailAddr", address.detail},
        {"IsDefault", address.isDefault},
    };
}

// An id field: a positive whole number, as text or as a JSON number.
std::optional<std::int64_t> idField(const ShopRequest& request, const char* name) {
    return customerNumber(request.fields.text(name));
}

// IsDefault: "1" or "0" as the app sends it (a number or a boolean will do); missing is "0".
std::optional<bool> defaultFlag(const ShopRequest& request) {
    if (!request.fields.has("IsDefault")) return false;
    auto text = request.fields.text("IsDefault");
    if (text == "1") return true;
    if (text == "0") return false;
    return std::nullopt;
}

// The address fields of an add or update, checked; the region names are the region list's own.
std::optional<ShopReply> readAddress(const ShopRequest& request, ShopState& state, AddressRecord& address) {
    auto regions = state.regions();
    AddressFields fields{"Name", "Phone", "DetailAddr", [&](const ShopRequest& r, int level, std::int64_t parent) {
                             return regionById(*regions, r, level, parent);
                         }};
    if (auto refusal = readAddressFields(request, fields, address)) return refusal;
    auto isDefault = defaultFlag(request);
    if (!isDefault) return ShopReply::refusal(ShopCode::BadRequest);
    address.isDefault = *isDefault;
    return std::nullopt;
}

ShopReply addressList(const ShopRequest& request, ShopState& state) {
    auto customer = signedInCustomer(request, state);
    if (!customer) return *customer.refusal;
    nlohmann::json list = nlohmann::json::array();
    for (auto& address : state.addresses.list(customer.cusNo)) list.push_back(addressJson(address));
    return ShopReply::success(list);
}

ShopReply setDefault(const ShopRequest& request, ShopState& state) {
    auto customer = signedInCustomer(request, state);
    if (!customer) return *customer.refusal;
    auto autoId = idField(request, "AutoID");
    if (!autoId) return ShopReply::refusal(ShopCode::BadRequest);
    if (!state.addresses.setDefault(customer.cusNo, *autoId)) return ShopReply::refusal(ShopCode::AddressUnknown);
    return ShopReply::success("", "设置成功");
}

ShopReply addAddress(const ShopRequest& request, ShopState& state) {
    auto customer = signedInCustomer(request, state);
    if (!customer) return *customer.refusal;
    // Anyone can be a customer, so a customer keeps only so many; one removed makes room.
    const auto most = state.customerLimits.addressesPerCustomer;
    if (state.addresses.count(customer.cusNo) >= most)
        return ShopReply::refusal(ShopCode::BadAddress, "收货地址最多" + std::to_string(most) + "个");
    AddressRecord address;
    if (auto refusal = readAddress(request, state, address)) return *refusal;
    address.autoId = state.addresses.add(customer.cusNo, address);
    return ShopReply::success({{"AutoId", address.autoId}}, "添加成功");
}

ShopReply updateAddress(const ShopRequest& request, ShopState& state) {
    auto customer = signedInCustomer(request, state);
    if (!customer) return *customer.refusal;
    auto autoId = idField(request, "AutoID");
    if (!autoId) return ShopReply::refusal(ShopCode::BadRequest);
    AddressRecord address;
    if (auto refusal = readAddress(request, state, address)) return *refusal;
    address.autoId = *autoId;
    if (!state.addresses.update(customer.cusNo, address)) return ShopReply::refusal(ShopCode::AddressUnknown);
    return ShopReply::success("", "修改成功");
}

// The app names only the address; the customer is the one the request comes from.
ShopReply deleteAddress(const ShopRequest& request, ShopState& state) {
    auto customer = signedInCustomer(request, state);
    if (!customer) return *customer.refusal;
    auto autoId = idField(request, "AutoID");
    if (!autoId) return ShopReply::refusal(ShopCode::BadRequest);
    if (!state.addresses.remove(customer.cusNo, *autoId)) return ShopReply::refusal(ShopCode::AddressUnknown);
    return ShopReply::success("", "删除成功");
}

// The regions under a parent: the provinces under 0.
ShopReply regionList(const ShopRequest& request, ShopState& state) {
    auto parent = wholeNumber(request.fields.text("value"));
    if (!parent || *parent < 0) return ShopReply::refusal(ShopCode::BadRequest);
    nlohmann::json list = nlohmann::json::array();
    for (auto& region : state.regions()->children(*parent)) list.push_back({{"Value", region.id}, {"Name", region.name}});
    return ShopReply::success(list);
}

}  // namespace

void addAddressEndpoints(ShopRouter& router) {
    router.add("/Account/CusAddressList", Signing::Required, addressList);
    router.add("/Account/CusAddrDefault", Signing::Required, setDefault, Effect::Changes);
    router.add("/Account/CusAddrAdd", Signing::Required, addAddress, Effect::Changes);
    router.add("/Account/CusAddrUpdate", Signing::Required, updateAddress, Effect::Changes);
    router.add("/Account/CusAddrDelete", Signing::Required, deleteAddress, Effect::Changes);
    router.add("/Common/Addr", Signing::IfPresent, regionList);
}

}  // namespace testshop
