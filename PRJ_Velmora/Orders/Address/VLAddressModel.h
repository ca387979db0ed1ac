#pragma once
// A delivery address: receiver, mobile, the four region parts, the detail text and
// whether it is the customer's default. Its class methods carry every address request
// of the shop server: the customer's list, set default, add, update, delete and the
// region lists of the region picker. A model is identified by its instance: boards hand
// the same one around.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Orders/Address/VLEntity.h"
#include "foundation/NSError.h"

class VLAddressModel : public NSObject {
public:
    using FailureBlock = std::function<void(const std::shared_ptr<NSError>& error)>;
    using ListBlock = std::function<void(const std::vector<std::shared_ptr<VLAddressModel>>& addresses)>;
    using MessageBlock = std::function<void(const std::string& message)>;
    using DoneBlock = std::function<void()>;
    using EntitiesBlock = std::function<void(const std::vector<std::shared_ptr<VLEntity>>& regions)>;

    static std::shared_ptr<VLAddressModel> addressWithId(std::int64_t addrId);
    // An address record of the list (AutoId, Name, Phone, the region ids and names,
    // DetailAddr, IsDefault), read leniently; nothing for anything but a dictionary.
    static std::shared_ptr<VLAddressModel> addressFromDic(const Value& record);
    std::string className() const override { return "VLAddressModel"; }

    // The signed-in customer's addresses in server order; the argument is not used.
    static void addressListReq(std::int64_t unused, ListBlock success, FailureBlock failure);
    // Success gets the reply's Message.
    static void setDefaultReq(std::int64_t addrId, MessageBlock success, FailureBlock failure);
    static void newAddrReq(const std::shared_ptr<VLAddressModel>& address, DoneBlock success, FailureBlock failure);
    static void updateReq(const std::shared_ptr<VLAddressModel>& address, DoneBlock success, FailureBlock failure);
    // Names only the address; success gets the reply's Message.
    static void deleteReq(std::int64_t addrId, MessageBlock success, FailureBlock failure);
    // The regions under a parent region; the provinces under 0.
    static void entitiesReq(std::int64_t parentId, EntitiesBlock success, FailureBlock failure);

    std::int64_t addrId() const { return addrId_; }
    void setAddrId(std::int64_t addrId) { addrId_ = addrId; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& mobile() const { return mobile_; }
    void setMobile(std::string mobile) { mobile_ = std::move(mobile); }
    std::shared_ptr<VLEntity> province() const { return province_; }
    void setProvince(std::shared_ptr<VLEntity> province) { province_ = std::move(province); }
    std::shared_ptr<VLEntity> city() const { return city_; }
    void setCity(std::shared_ptr<VLEntity> city) { city_ = std::move(city); }
    std::shared_ptr<VLEntity> area() const { return area_; }
    void setArea(std::shared_ptr<VLEntity> area) { area_ = std::move(area); }
    std::shared_ptr<VLEntity> street() const { return street_; }
    void setStreet(std::shared_ptr<VLEntity> street) { street_ = std::move(street); }
    const std::string& detailAddr() const { return detailAddr_; }
    void setDetailAddr(std::string detail) { detailAddr_ = std::move(detail); }
    bool is_default() const { return isDefault_; }
    void setIs_default(bool isDefault) { isDefault_ = isDefault; }

private:
    std::int64_t addrId_ = 0;
    std::string name_;
    std::string mobile_;
    std::shared_ptr<VLEntity> province_;
    std::shared_ptr<VLEntity> city_;
    std::shared_ptr<VLEntity> area_;
    std::shared_ptr<VLEntity> street_;
    std::string detailAddr_;
    bool isDefault_ = false;
};
