#pragma once
// The header row of a goods page: the name in as many lines as it takes, the price, the
// struck-through old price, the "手机专享价" badge, followers, the freight note, monthly
// sales, and a grey band closing the row. Exactly nameHeight + 75 points high.

#include <memory>

#include "Catalogue/GoodsDetail/VLGoodsSummaryLabels.h"
#include "uikit/scroll/UITableViewCell.h"

class VLShopping;

class VLShopDetailsCell : public UITableViewCell {
public:
    VLShopDetailsCell(UITableViewCellStyle style, std::string reuseIdentifier);
    std::string className() const override { return "VLShopDetailsCell"; }

    void setDataShopNew(const std::shared_ptr<VLShopping>& goods);

    const std::shared_ptr<UILabel>& shopNameLabel() const { return labels_.name; }
    const std::shared_ptr<UILabel>& presentLabel() const { return labels_.present; }
    const std::shared_ptr<UICustomLineLabel>& originalLabel() const { return labels_.original; }
    const std::shared_ptr<UILabel>& discountLabel() const { return labels_.discount; }
    const std::shared_ptr<UILabel>& phoneLabel() const { return labels_.phone; }
    const std::shared_ptr<UILabel>& followLabel() const { return labels_.follow; }
    const std::shared_ptr<UILabel>& freightLabel() const { return labels_.freight; }
    const std::shared_ptr<UILabel>& monthlySalesLabel() const { return labels_.monthlySales; }
    const std::shared_ptr<UIView>& band() const { return labels_.band; }

private:
    void place(CGFloat nameHeight, bool filled);

    VLGoodsSummaryLabels labels_ = makeGoodsSummaryLabels();
};
