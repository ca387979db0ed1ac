#pragma once
// A delivery address: receiver, mobile, the four region parts, the detail text and
// whether it is the customer's default.

#include <cstdint>
#include <memory>
#include <string>

#include "Orders/Address/VLEntity.h"

class VLAddressModel : public NSObject {
public:
    static std::shared_ptr<VLAddressModel> addressWithId(std::int64_t addressId);
    std::string className() const override { return "VLAddressModel"; }

    std::int64_t addressId() const { return addressId_; }
    void setAddressId(std::int64_t addressId) { addressId_ = addressId; }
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
    std::int64_t addressId_ = 0;
    std::string name_;
    std::string mobile_;
    std::shared_ptr<VLEntity> province_;
    std::shared_ptr<VLEntity> city_;
    std::shared_ptr<VLEntity> area_;
    std::shared_ptr<VLEntity> street_;
    std::string detailAddr_;
    bool isDefault_ = false;
};
