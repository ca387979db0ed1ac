#include "OrderAddress.h"

#include "FieldRules.h"

namespace testshop {

namespace {

ShopReply refuseAddress(const std::string& message) { return ShopReply::refusal(ShopCode::BadAddress, message); }

// The region of this name under the parent, or nothing.
std::optional<Region> regionNamed(const RegionTable& regions, std::int64_t parentId, const std::string& name) {
    for (auto& region : regions.children(parentId))
        if (region.name == name) return region;
    return std::nullopt;
}

}  // namespace

std::optional<ShopReply> readOrderAddress(const ShopRequest& request, const ShopState& state, AddressRecord& address) {
    for (auto* name : {"ReceiveMan", "Phone", "Province", "City", "Area", "Street", "DetailAddress"}) {
        auto* value = request.fields.find(name);
        if (value && !scalarText(*value)) return ShopReply::refusal(ShopCode::BadRequest);
    }
    auto name = request.fields.nonEmptyText("ReceiveMan");
    if (!name && !request.fields.nonEmptyText("Phone") && !request.fields.nonEmptyText("Province"))
        return ShopReply::refusal(ShopCode::OrderAddressMissing);
    if (!name) return refuseAddress("请填写收货人");
    auto nameLength = utf16Length(*name);
    if (!nameLength || *nameLength > kMaxReceiverLength) return refuseAddress("收货人不能超过20个字");
    auto phone = request.fields.nonEmptyText("Phone");
    if (!phone) return refuseAddress("请填写联系电话");
    if (!isPhoneNumber(*phone)) return ShopReply::refusal(ShopCode::BadPhone);

    auto regions = state.regions();
    std::int64_t parent = 0;
    std::vector<Region> chain;
    for (auto* field : {"Province", "City", "Area", "Street"}) {
        auto region = regionNamed(*regions, parent, request.fields.text(field).value_or(""));
        if (!region) return refuseAddress(chain.size() < 3 ? "请选择所在地区" : "请选择街道");
        chain.push_back(*region);
        parent = region->id;
    }
    auto detail = request.fields.nonEmptyText("DetailAddress");
    if (!detail) return refuseAddress("请填写详细地址");
    auto detailLength = utf16Length(*detail);
    if (!detailLength || *detailLength > kMaxDetailLength) return refuseAddress("详细地址不能超过100个字");

    address.name = *name;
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
