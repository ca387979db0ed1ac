#pragma once
// After-sale applications and the customers' own reviews. An order takes one application
// (the request names the order, not a line); a review is of one goods of one order and
// closes that goods' lines of the order to further reviews. Reviews are kept apart from
// the demo catalogue's, which is rebuilt at every start, and listed before them.

#include <cstdint>
#include <string>
#include <vector>

#include "ShopDatabase.h"

namespace testshop {

struct AfterSaleRecord {
    std::string orderNo;
    std::int64_t cusNo = 0;
    std::string actionType;  // "0" return, "1" exchange
    std::string num, orderFee, question;
    std::vector<std::string> pictures;  // "/uploads/<name>", in the order sent
    std::int64_t createdAt = 0;
};

struct CustomerReview {
    std::string orderNo, productId;
    std::int64_t cusNo = 0;
    std::string nickName, headUrl, createTime, text;
    std::vector<std::string> pictures;  // "/uploads/<name>", in the order sent
};

class AfterSaleStore {
public:
    explicit AfterSaleStore(ShopDatabase& database);

    // false when the order has an application already.
    bool addApplication(const AfterSaleRecord& application);
    std::vector<AfterSaleRecord> applications(const std::string& orderNo);

    // Adds the review and clears the review flag of the order's lines of that goods, in
    // one step; false (and nothing changed) when none of those lines was open to review.
    bool addReview(const CustomerReview& review);
    std::vector<CustomerReview> reviewsOf(const std::string& productId);

private:
    ShopDatabase& database_;
};

}  // namespace testshop
