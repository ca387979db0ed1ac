/*
 * Checks the fields of a delivery address in a fixed order and fills an AddressRecord from them.
 * readAddressFields first refuses any receiver, phone, detail or region-name field that holds no
 * scalar. It then checks the receiver, the phone, the four region levels and the detail, and
 * returns the first refusal it meets. The four levels are found through the caller's
 * AddressFields::region, for which regionById and regionByName are two ready choices.
 */
#include "AddressRules.h"

#include <vector>

#include "FieldRules.h"

namespace testshop {

namespace {

// Both arrays are indexed by level 0 to 3 in the same order, so a level outside 0..3 must never
// reach regionById or regionByName.
constexpr const char* kRegionIdFields[] = {"ProvinceId", "CityId", "AreaId", "StreetId"};
constexpr const char* kRegionNameFields[] = {"Province", "City", "Area", "Street"};

ShopReply refuseAddress(const std::string& message) { return ShopReply::refusal(ShopCode::BadAddress, message); }

}  // namespace

// An id counts only when the region exists and its parent is the id the level above chose; for
// example, a city id whose parent is another province gives nothing.
std::optional<Region> regionById(const RegionTable& regions, const ShopRequest& request, int level, std::int64_t parentId) {
    auto id = customerNumber(request.fields.text(kRegionIdFields[level]));
    auto* region = id ? regions.find(*id) : nullptr;
    if (!region || region->parentId != parentId) return std::nullopt;
    return *region;
}

// Takes the first child of the parent whose name matches exactly; a missing field is compared as
// empty text, which matches only a region with an empty name.
std::optional<Region> regionByName(const RegionTable& regions, const ShopRequest& request, int level,
                                   std::int64_t parentId) {
    auto name = request.fields.text(kRegionNameFields[level]).value_or("");
    for (auto& region : regions.children(parentId))
        if (region.name == name) return region;
    return std::nullopt;
}

std::optional<ShopReply> readAddressFields(const ShopRequest& request, const AddressFields& fields,
                                           AddressRecord& address) {
    // The region name fields are checked here even when the caller reads regions by id, so a
    // non-scalar Province refuses either kind of request.
    for (auto* name : {fields.receiver, fields.phone, fields.detail, "Province", "City", "Area", "Street"}) {
        auto* value = request.fields.find(name);
        if (value && !scalarText(*value)) return ShopReply::refusal(ShopCode::BadRequest);
    }
    auto receiver = request.fields.nonEmptyText(fields.receiver);
    if (!receiver) return refuseAddress("请填写收货人");
    // A receiver whose length utf16Length cannot give is refused with the same message as one that
    // is too long.
    auto receiverLength = utf16Length(*receiver);
    if (!receiverLength || *receiverLength > kMaxReceiverLength) return refuseAddress("收货人不能超过20个字");
    auto phone = request.fields.nonEmptyText(fields.phone);
    if (!phone) return refuseAddress("请填写联系电话");
    if (!isPhoneNumber(*phone)) return ShopReply::refusal(ShopCode::BadPhone);

    std::vector<Region> chain;
    // Each level looks under the id chosen one level up, starting from 0 for the province, so the
    // four regions form one parent chain; levels 0 to 2 share one message and level 3 has its own.
    for (int level = 0; level < 4; ++level) {
        auto region = fields.region(request, level, chain.empty() ? 0 : chain.back().id);
        if (!region) return refuseAddress(level < 3 ? "请选择所在地区" : "请选择街道");
        chain.push_back(*region);
    }
    auto detail = request.fields.nonEmptyText(fields.detail);
    if (!detail) return refuseAddress("请填写详细地址");
    auto detailLength = utf16Length(*detail);
    if (!detailLength || *detailLength > kMaxDetailLength) return refuseAddress("详细地址不能超过100个字");

    // The address is written only after every check has passed, so a refused request leaves the
    // caller's record untouched.
    address.name = *receiver;
    address.phone = *phone;
    address.provinceId = chain[0].id;
    address.province = chain[0].name;
    address.cityId = chain[1].id;
    address.city = chain[1].name;
    address.areaId = chain[2].id;
    address.area = chain[2].name;
    address.streetId = chain[3].id;
    address.street = chain[3].name;
    address.detail = *detail;
    return std::nullopt;
}

}  // namespace testshop
