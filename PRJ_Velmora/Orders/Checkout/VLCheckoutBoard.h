#pragma once
// What the two checkout boards (confirm order, awaiting payment) have in common: a table of
// four sections (address, goods lines, pay mode, coupon) over the pay bar, the same goods
// rows, pay-mode row and section bands, WeChat Pay checked before submitting, and the
// payment result opened with the order number the hand-over answers. A WeChat Pay result
// is awaited while one of them is on top. Each board fills its address and coupon sections
// and submits in its own way.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AppCore/Base/VLTableViewBoard.h"

class UILabel;
class VLPayModeCell;
class VLProduct;

class VLCheckoutBoard : public VLTableViewBoard {
public:
    virtual void submit() = 0;

    std::uint64_t payMode() const { return payMode_; }
    const std::shared_ptr<UILabel>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<UILabel>& freightLabel() const { return freightLabel_; }

    long numberOfSectionsInTableView(UITableView&) override { return 4; }
    // The bands of every section but the coupon's, which a board gives itself.
    std::optional<CGFloat> tableViewHeightForHeaderInSection(UITableView&, long section) override;
    std::shared_ptr<UIView> tableViewViewForHeaderInSection(UITableView&, long section) override;
    std::optional<CGFloat> tableViewHeightForFooterInSection(UITableView&, long section) override;
    std::shared_ptr<UIView> tableViewViewForFooterInSection(UITableView&, long section) override;

protected:
    enum Section : long { AddressSection = 0, LinesSection = 1, PaySection = 2, CouponSection = 3 };
    static constexpr CGFloat kLineRowHeight = 120;

    // Titles the board and lays the table over the pay bar, which shows `amount` and submits.
    void layOutCheckout(const std::string& amount, bool freight, CGFloat amountWidthLimit);
    std::shared_ptr<UITableViewCell> lineCell(UITableView& table, long row);
    // The one pay-mode row, made at its first showing; it keeps payMode() current.
    std::shared_ptr<UITableViewCell> payModeCell(const std::string& orderType, bool isFromGroupBuy);
    // Registers with WeChat; when WeChat Pay is chosen and WeChat is missing, says so and
    // answers false.
    bool weChatPayReady();
    // What the hand-over's answer opens: the payment result of that order.
    void openOrderComplete(const std::string& orderNumber);

    std::vector<std::shared_ptr<VLProduct>> products_;
    std::uint64_t payMode_ = 0;
    std::shared_ptr<UILabel> priceLabel_, freightLabel_;

private:
    std::shared_ptr<VLPayModeCell> payCell_;
};
