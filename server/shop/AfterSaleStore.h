#pragma once
// After-sale applications and the customers' own reviews. An application is for one line
// of an order (its goods, colour and style), and a line has one open application at a
// time; once the shop has finished it, another may be made. A review is of one goods of
// one order and closes that goods' lines of the order to further reviews. Reviews are
// kept apart from the demo catalogue's, which is rebuilt at every start, and listed
// before them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ShopDatabase.h"

namespace testshop {

struct AfterSaleRecord {
    std::string orderNo;
    std::string productId, colorId, styleId;  // the line
    std::int64_t cusNo = 0;
    std::string actionType;  // "0" return, "1" exchange
    std::string num, orderFee, question;
    std::vector<std::string> pictures;  // "/uploads/<name>", in the order sent
    std::int64_t createdAt = 0;
    std::optional<std::int64_t> finishedAt;  // nothing while open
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

    // false when the line has an open application already.
    bool addApplication(const AfterSaleRecord& application);
    // The order's applications, or those of one of its lines, in the order made.
    std::vector<AfterSaleRecord> applications(const std::string& orderNo);
    std::vector<AfterSaleRecord> applications(const std::string& orderNo, const std::string& productId,
                                              const std::string& colorId, const std::string& styleId);
    // The shop has dealt with the order's open applications; how many there were.
    int finishApplications(const std::string& orderNo, std::int64_t at);

    // Adds the review and clears the review flag of the order's lines of that goods, in
    // one step; false (and nothing changed) when none of those lines was open to review.
    bool addReview(const CustomerReview& review);
    std::vector<CustomerReview> reviewsOf(const std::string& productId);

private:
    ShopDatabase& database_;
};

}  // namespace testshop
