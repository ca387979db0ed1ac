#pragma once
// The header row of a goods page: the name in as many lines as it takes, the price, the
// struck-through old price, the "手机专享价" badge, followers, the freight note, monthly
// sales, and a grey band closing the row. Exactly nameHeight + 75 points high.

#include <memory>

#include "uikit/scroll/UITableViewCell.h"

class UICustomLineLabel;
class UILabel;
class UIColor;
class VLShopping;

class VLShopDetailsCell : public UITableViewCell {
public:
    VLShopDetailsCell(UITableViewCellStyle style, std::string reuseIdentifier);
    std::string className() const override { return "VLShopDetailsCell"; }

    void setDataShopNew(const std::shared_ptr<VLShopping>& goods);

    const std::shared_ptr<UILabel>& shopNameLabel() const { return shopNameLabel_; }
    const std::shared_ptr<UILabel>& presentLabel() const { return presentLabel_; }
    const std::shared_ptr<UICustomLineLabel>& originalLabel() const { return originalLabel_; }
    const std::shared_ptr<UILabel>& discountLabel() const { return discountLabel_; }
    const std::shared_ptr<UILabel>& phoneLabel() const { return phoneLabel_; }
    const std::shared_ptr<UILabel>& followLabel() const { return followLabel_; }
    const std::shared_ptr<UILabel>& freightLabel() const { return freightLabel_; }
    const std::shared_ptr<UILabel>& monthlySalesLabel() const { return monthlySalesLabel_; }
    const std::shared_ptr<UIView>& band() const { return band_; }

private:
    void place(CGFloat nameHeight, bool filled);

    std::shared_ptr<UILabel> shopNameLabel_, presentLabel_, discountLabel_, phoneLabel_, followLabel_, freightLabel_,
        monthlySalesLabel_;
    std::shared_ptr<UICustomLineLabel> originalLabel_;
    std::shared_ptr<UIColor> lineColor_;
    std::shared_ptr<UIView> band_;
};
