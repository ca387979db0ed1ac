/*
 * Builds the JSON records that sign-in replies carry from a customer row, adding the default
 * address to the full record, and passes the head picture through the shop's link.
 */
#include "UserRecord.h"

namespace testshop {

nlohmann::json userRecord(const CustomerRecord& customer, ShopState& state) {
    // A customer with no default address still gets every address key, filled from a
    // default-constructed AddressRecord.
    auto address = state.addresses.defaultAddress(customer.cusNo).value_or(AddressRecord{});
    // One Phone serves as the customer's and as the address's mobile number.
    return {
        {"CusNo", customer.cusNo},
        {"NickName", customer.nickName},
        {"Phone", customer.phone},
        {"email", customer.email},
        {"HeadUrl", state.link(customer.headUrl)},
        {"Points", customer.points},
        {"AutoId", address.autoId},
        {"Name", address.name},
        {"ProvinceId", address.provinceId},
        {"Province", address.province},
        {"CityId", address.cityId},
        {"City", address.city},
        {"AreaId", address.areaId},
        {"Area", address.area},
        {"StreetId", address.streetId},
        {"Street", address.street},
        {"DetailAddr", address.detail},
    };
}

// Leaves out the phone, the email and the whole address.
nlohmann::json socialUserRecord(const CustomerRecord& customer, ShopState& state) {
    return {
        {"NickName", customer.nickName},
        {"HeadUrl", state.link(customer.headUrl)},
        {"CusNo", customer.cusNo},
        {"Points", customer.points},
    };
}

}  // namespace testshop
