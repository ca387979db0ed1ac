#pragma once
// The one signed-in user of the process. Actions that need an account test userid()
// (0: nobody is signed in); requests that name the customer send it as CusNo. Only the
// id outlives the process, through the settings file.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/Value.h"

class VLAddressModel;

struct FKCoordinate {
    double latitude = 0;
    double longitude = 0;
};

class FKUser : public NSObject {
public:
    // Made on first use, with the id the settings file keeps.
    static std::shared_ptr<FKUser> sharedInstance();
    FKUser();
    std::string className() const override { return "FKUser"; }

    std::int32_t userid() const { return userid_; }
    void setUserid(std::int32_t userid) { userid_ = userid; }
    // Nothing when the sign-in reply carried no nickname, which is not the empty one.
    const std::optional<std::string>& uname() const { return uname_; }
    void setUname(std::optional<std::string> uname) { uname_ = std::move(uname); }
    const std::optional<std::string>& uAvatar() const { return uAvatar_; }
    void setUAvatar(std::optional<std::string> avatar) { uAvatar_ = std::move(avatar); }
    std::int32_t ugender() const { return ugender_; }
    void setUgender(std::int32_t gender) { ugender_ = gender; }
    const std::optional<std::string>& birthday() const { return birthday_; }
    void setBirthday(std::optional<std::string> birthday) { birthday_ = std::move(birthday); }
    // Phone and e-mail exactly as the server sent them (text, number or nothing).
    const Value& uphone() const { return uphone_; }
    void setUphone(Value phone) { uphone_ = std::move(phone); }
    const Value& uemail() const { return uemail_; }
    void setUemail(Value email) { uemail_ = std::move(email); }
    const std::optional<std::string>& groupBuyPoints() const { return groupBuyPoints_; }
    void setGroupBuyPoints(std::optional<std::string> points) { groupBuyPoints_ = std::move(points); }
    std::int32_t ustatus() const { return ustatus_; }
    void setUstatus(std::int32_t status) { ustatus_ = status; }
    FKCoordinate ucoor() const { return ucoor_; }
    void setUcoor(FKCoordinate coordinate) { ucoor_ = coordinate; }
    std::int32_t nutritionNum() const { return nutritionNum_; }
    void setNutritionNum(std::int32_t n) { nutritionNum_ = n; }
    std::int32_t quinceNum() const { return quinceNum_; }
    void setQuinceNum(std::int32_t n) { quinceNum_ = n; }
    std::int32_t quinceLevel() const { return quinceLevel_; }
    void setQuinceLevel(std::int32_t level) { quinceLevel_ = level; }
    // The default delivery address.
    std::shared_ptr<VLAddressModel> address() const { return address_; }
    void setAddress(std::shared_ptr<VLAddressModel> address) { address_ = std::move(address); }

private:
    std::int32_t userid_ = 0;
    std::optional<std::string> uname_;
    std::optional<std::string> uAvatar_;
    std::int32_t ugender_ = -1;
    std::optional<std::string> birthday_;
    Value uphone_;
    Value uemail_;
    std::optional<std::string> groupBuyPoints_;
    std::int32_t ustatus_ = 0;
    FKCoordinate ucoor_;
    std::int32_t nutritionNum_ = 0;
    std::int32_t quinceNum_ = 0;
    std::int32_t quinceLevel_ = 1;
    std::shared_ptr<VLAddressModel> address_;
};
