#pragma once
// The coupon and gift panel of a goods page: every coupon rule of the shop as a ticket to
// collect ("点击领取", or "已领取" for one the shopper holds), and the goods' gifts below
// when it has any. It loads and collects itself and shows its messages on its host
// board's progress overlay.

#include <memory>
#include <vector>

#include "QXControls/Utils/QXTableViewBoard/QXTableView.h"
#include "foundation/Value.h"

class QXViewBoard;
class VLDiscountModel;
class VLShopping;

class VLDiscountView : public QXTableView, public UITableViewDataSource, public UITableViewDelegate {
public:
    // Made and loading at once: the rules request starts before the host is set.
    static std::shared_ptr<VLDiscountView> initWithFrame(CGRect frame, std::vector<std::shared_ptr<NSObject>> gifts,
                                                         bool havegift);
    explicit VLDiscountView(CGRect frame) : QXTableView(frame) {}
    std::string className() const override { return "VLDiscountView"; }

    void setDiscontentBoard(const std::shared_ptr<QXViewBoard>& board) { discontentBoard_ = board; }
    std::shared_ptr<QXViewBoard> discontentBoard() const { return discontentBoard_.lock(); }
    const std::vector<std::shared_ptr<VLDiscountModel>>& discountArray() const { return discountArray_; }
    const std::vector<std::shared_ptr<NSObject>>& goodsAry() const { return goodsAry_; }

    void getDataDiscount();
    void getTicket(const std::string& ruleId, const std::shared_ptr<VLDiscountModel>& coupon);

    long numberOfSectionsInTableView(UITableView& table) override;
    long tableViewNumberOfRowsInSection(UITableView& table, long section) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    std::optional<CGFloat> tableViewHeightForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    std::optional<CGFloat> tableViewHeightForHeaderInSection(UITableView& table, long section) override;
    std::shared_ptr<UIView> tableViewViewForHeaderInSection(UITableView& table, long section) override;

private:
    void takeRules(const Value& reply);
    void claim(std::size_t row);

    std::weak_ptr<QXViewBoard> discontentBoard_;
    std::vector<std::shared_ptr<VLDiscountModel>> discountArray_;
    std::vector<std::shared_ptr<NSObject>> goodsAry_;
    bool havegiftType_ = false;
};
