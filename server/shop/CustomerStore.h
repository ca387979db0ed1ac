#pragma once
// Customers and their social sign-in accounts.

#include <cstdint>
#include <optional>
#include <string>

#include "ShopDatabase.h"

namespace testshop {

struct CustomerRecord {
    std::int64_t cusNo = 0;
    std::string phone;
    std::string nickName;
    std::string headUrl;
    std::string email;
    std::int64_t points = 0;
};

class CustomerStore {
public:
    CustomerStore(ShopDatabase& database, int hashIterations);

    std::optional<CustomerRecord> byCusNo(std::int64_t cusNo);
    std::optional<CustomerRecord> byPhone(const std::string& phone);
    std::optional<CustomerRecord> byOpenId(const std::string& openId);

    // Whether a customer signs in with this name and a password.
    bool signsInWithPassword(const std::string& phone);
    // The customer whose phone and password these are; nothing otherwise.
    std::optional<CustomerRecord> signIn(const std::string& phone, const std::string& password);
    // Nothing when the phone already has an account. cusNo 0 lets the store choose.
    std::optional<CustomerRecord> create(const CustomerRecord& customer, const std::string& password);
    // The same with the password's hash made before (hashPassword), as the demo data keeps it.
    std::optional<CustomerRecord> createWithHash(const CustomerRecord& customer, const std::string& passwordHash);
    int hashIterations() const { return hashIterations_; }
    // The customer of a social account, created with this nickname and avatar when new.
    CustomerRecord socialCustomer(const std::string& openId, const std::string& accountType,
                                  const std::string& nickName, const std::string& headUrl);
    bool setPassword(const std::string& phone, const std::string& password);
    bool updateProfile(std::int64_t cusNo, const std::string& nickName, const std::string& headUrl);

private:
    ShopDatabase& database_;
    int hashIterations_;
};

}  // namespace testshop
