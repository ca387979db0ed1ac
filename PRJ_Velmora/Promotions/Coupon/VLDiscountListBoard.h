#pragma once
// One list of the coupon centre: the customer's coupons of one state, or the coupon rules
// still to collect. The four lists differ only in what they ask the shop and how they
// draw, which each list's kind says.

#include <memory>
#include <string>
#include <vector>

#include "AppCore/Base/VLListPaging.h"
#include "AppCore/Base/VLTableViewBoard.h"

class VLDiscountModel;

struct VLDiscountListKind {
    const char* path;          // after the web API base
    const char* ticketState;   // "1" not used, "2" used, "3" expired; nullptr for the rules
    bool signedRequest;        // signed under "/" + path
    const char* cellType;      // the ticket cell's type
};

class VLDiscountListBoard : public VLTableViewBoard {
public:
    static constexpr std::size_t kPageSize = 10;

    explicit VLDiscountListBoard(VLDiscountListKind kind) : kind_(kind) {}
    std::string className() const override { return "VLDiscountListBoard"; }
    void viewDidLoad() override;

    // Loads a page, from 1; page 1 replaces the list. The rules come as one page.
    void getDataDiscount(long page);
    // Collects a coupon of the rule; the model is marked collected when the shop agrees.
    void getTicket(const std::string& ruleId, const std::shared_ptr<VLDiscountModel>& coupon);

    const std::vector<std::shared_ptr<VLDiscountModel>>& discountArray() const { return discountArray_; }
    void setDiscountArray(std::vector<std::shared_ptr<VLDiscountModel>> coupons) { discountArray_ = std::move(coupons); }
    const VLDiscountListKind& kind() const { return kind_; }
    bool isReceivable() const { return kind_.ticketState == nullptr; }

    long tableViewNumberOfRowsInSection(UITableView& table, long section) override;
    std::optional<CGFloat> tableViewHeightForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;

private:
    void takePage(const Value& reply, long page);
    void claim(long row);

    VLDiscountListKind kind_;
    std::vector<std::shared_ptr<VLDiscountModel>> discountArray_;
    VLListPaging paging_;
};

// "未使用": tickets not used yet, paged.
class VLNotUsedDiscountBoard : public VLDiscountListBoard {
public:
    VLNotUsedDiscountBoard() : VLDiscountListBoard({"Account/CusTicketList", "1", true, "1"}) {}
    std::string className() const override { return "VLNotUsedDiscountBoard"; }
};

// "可领取": coupon rules the customer does not hold yet, each with a claim button.
class VLNotReceiveDisBoard : public VLDiscountListBoard {
public:
    VLNotReceiveDisBoard() : VLDiscountListBoard({"Activity/TicketRuleList", nullptr, true, "4"}) {}
    std::string className() const override { return "VLNotReceiveDisBoard"; }
};

// "已使用": tickets spent on orders, paged.
class VLAlreadyDisBoard : public VLDiscountListBoard {
public:
    VLAlreadyDisBoard() : VLDiscountListBoard({"Account/CusTicketList", "2", false, "2"}) {}
    std::string className() const override { return "VLAlreadyDisBoard"; }
};

// "已过期": tickets past their last day, paged.
class VLExpiredDisBoard : public VLDiscountListBoard {
public:
    VLExpiredDisBoard() : VLDiscountListBoard({"Account/CusTicketList", "3", false, "3"}) {}
    std::string className() const override { return "VLExpiredDisBoard"; }
};
