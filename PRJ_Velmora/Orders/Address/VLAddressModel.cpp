/*
 * Turns address models into requests on the shop server's web API, and replies back into models.
 * Every address request goes through post, which signs the parameters for its path and passes the
 * reply on only when its Code is 200. The region lists come from a plain GET instead. Add and
 * update share one field set; they differ in whether ids go as text or as numbers, and in the
 * customer and address ids they add. addressFromDic turns list records into models, and the region
 * ids and names those records carry are what the requests send back.
 */
#include "Orders/Address/VLAddressModel.h"

#include "AppCore/Account/FKUser.h"
#include "AppCore/Base/VLValueText.h"
#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/Network/QNEncryption.h"
#include "AppCore/Network/ZWNetworkManager.h"
#include "Orders/Address/VLEntity.h"
#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"

namespace {

// The signed-in user's id as decimal text; updateReq sends the same id as a number.
std::string cusNoText() { return std::to_string(FKUser::sharedInstance()->userid()); }

// Signs the parameters under the path and posts them as JSON to the web API. The reply
// goes to onSuccess when its Code, read as an integer, is 200; any other Code, and a
// transport failure, to the failure block.
void post(const std::string& path, const Value& parameters, std::function<void(const Value&)> onSuccess,
          VLAddressModel::FailureBlock failure) {
    ZWNetworkManager::JSON(
        VLAppConfig::sharedInstance().webApiBase() + path, QNEncryption::encryption(parameters, "/" + path),
        [onSuccess = std::move(onSuccess), failure](const Value& reply) {
            if (asInteger(reply["Code"]) == 200) {
                onSuccess(reply);
            } else if (failure) {
                // The error carries the reply's Code and Message. With no failure block, a refused
                // reply or transport error is dropped without notice.
                failure(NSError::withDescription(ZWEnvelopeErrorDomain, static_cast<long>(asInteger(reply["Code"])),
                                                 valueText(reply["Message"])));
            }
        },
        [failure](const std::shared_ptr<NSError>& error) {
            if (failure) failure(error);
        });
}

// The fields the add and the update share; the region ids come as the caller makes them.
Value addressParameters(const VLAddressModel& address, const std::function<Value(std::int64_t)>& number) {
    // IsDefault goes as the text "1" or "0" in both requests, whatever form number gives the ids.
    return Value::mutableDictionary({
        {"Name", Value(address.name())},
        {"Phone", Value(address.mobile())},
        {"ProvinceId", number(regionId(address.province()))},
        {"Province", Value(regionName(address.province()))},
        {"CityId", number(regionId(address.city()))},
        {"City", Value(regionName(address.city()))},
        {"AreaId", number(regionId(address.area()))},
        {"Area", Value(regionName(address.area()))},
        {"StreetId", number(regionId(address.street()))},
        {"Street", Value(regionName(address.street()))},
        {"DetailAddr", Value(address.detailAddr())},
        {"IsDefault", Value(address.is_default() ? "1" : "0")},
    });
}

}  // namespace

std::shared_ptr<VLAddressModel> VLAddressModel::addressWithId(std::int64_t addrId) {
    auto address = std::make_shared<VLAddressModel>();
    address->setAddrId(addrId);
    return address;
}

std::shared_ptr<VLAddressModel> VLAddressModel::addressFromDic(const Value& record) {
    if (!record.isDictionary()) return nullptr;
    // The record's key is AutoId here, while the requests send AutoID.
    auto address = addressWithId(asInteger(record["AutoId"]));
    address->setName(valueText(record["Name"]));
    address->setMobile(valueText(record["Phone"]));
    // Each region gets an entity built from its id and name, whatever the record holds for them.
    address->setProvince(VLEntity::entityWithId(asInteger(record["ProvinceId"]), valueText(record["Province"])));
    address->setCity(VLEntity::entityWithId(asInteger(record["CityId"]), valueText(record["City"])));
    address->setArea(VLEntity::entityWithId(asInteger(record["AreaId"]), valueText(record["Area"])));
    address->setStreet(VLEntity::entityWithId(asInteger(record["StreetId"]), valueText(record["Street"])));
    address->setDetailAddr(valueText(record["DetailAddr"]));
    address->setIs_default(asBool(record["IsDefault"]));
    return address;
}

void VLAddressModel::addressListReq(std::int64_t, ListBlock success, FailureBlock failure) {
    post("Account/CusAddressList", Value::dictionary({{"CusNo", Value(cusNoText())}}),
         [success](const Value& reply) {
             std::vector<std::shared_ptr<VLAddressModel>> addresses;
             const Value list = asNSArray(reply["Data"]);  // held: a one-element array is made anew
             // Records that are not dictionaries are left out, so the list can be shorter than
             // Data.
             for (const Value& record : list.elements())
                 if (auto address = addressFromDic(record)) addresses.push_back(address);
             if (success) success(addresses);
         },
         failure);
}

void VLAddressModel::setDefaultReq(std::int64_t addrId, MessageBlock success, FailureBlock failure) {
    post("Account/CusAddrDefault",
         Value::dictionary({{"CusNo", Value(cusNoText())}, {"AutoID", Value(std::to_string(addrId))}}),
         [success](const Value& reply) {
             if (success) success(valueText(reply["Message"]));
         },
         failure);
}

void VLAddressModel::newAddrReq(const std::shared_ptr<VLAddressModel>& address, DoneBlock success,
                                FailureBlock failure) {
    // With no address, neither block runs.
    if (!address) return;
    // Every value as decimal text.
    Value parameters = addressParameters(*address, [](std::int64_t id) { return Value(std::to_string(id)); });
    // The customer goes as text here, unlike in updateReq.
    parameters.set("CusNo", Value(cusNoText()));
    post("Account/CusAddrAdd", parameters, [success](const Value&) { if (success) success(); }, failure);
}

void VLAddressModel::updateReq(const std::shared_ptr<VLAddressModel>& address, DoneBlock success,
                               FailureBlock failure) {
    if (!address) return;
    // The customer, the address and the regions as numbers; IsDefault stays text.
    Value parameters = addressParameters(*address, [](std::int64_t id) { return Value(static_cast<long long>(id)); });
    parameters.set("CusNo", Value(FKUser::sharedInstance()->userid()));
    parameters.set("AutoID", Value(static_cast<long long>(address->addrId())));
    post("Account/CusAddrUpdate", parameters, [success](const Value&) { if (success) success(); }, failure);
}

void VLAddressModel::deleteReq(std::int64_t addrId, MessageBlock success, FailureBlock failure) {
    post("Account/CusAddrDelete", Value::dictionary({{"AutoID", Value(std::to_string(addrId))}}),
         [success](const Value& reply) {
             if (success) success(valueText(reply["Message"]));
         },
         failure);
}

void VLAddressModel::entitiesReq(std::int64_t parentId, EntitiesBlock success, FailureBlock failure) {
    // Unlike the other requests, this one skips post and QNEncryption. There is no Code check, and
    // the success block reads the reply data directly.
    ZWNetworkManager::GET(
        VLAppConfig::sharedInstance().webApiBase() + "Common/Addr",
        Value::dictionary({{"value", Value(static_cast<long long>(parentId))}}),
        [success](const Value& data) {
            std::vector<std::shared_ptr<VLEntity>> regions;
            // Data that is not an array gives success an empty list. Records that entityFromDic
            // rejects are left out.
            if (data.isArray())
                for (const Value& record : data.elements())
                    if (auto region = VLEntity::entityFromDic(record)) regions.push_back(region);
            if (success) success(regions);
        },
        [failure](const std::shared_ptr<NSError>& error) {
            if (failure) failure(error);
        });
}
