#pragma once
// The header row of a group buy's page: the goods name, the group price and the struck-
// through market price, the "手机专享价" and group-size badges, the progress bar with its
// percentage knob and the joined count, followers, the freight note and monthly sales.

#include <memory>

#include "Catalogue/GoodsDetail/VLGoodsSummaryLabels.h"
#include "uikit/scroll/UITableViewCell.h"

class UIButton;
class UIImageView;
class UILabel;
class VLGroupListModel;
class VLShopping;

class VLGroupBuyDetilsCell : public UITableViewCell {
public:
    VLGroupBuyDetilsCell(UITableViewCellStyle style, std::string reuseIdentifier);
    std::string className() const override { return "VLGroupBuyDetilsCell"; }

    // The row's height for goods whose name is that high.
    static CGFloat rowHeight(CGFloat nameHeight);

    void setDataShopNew(const std::shared_ptr<VLShopping>& goods, const std::shared_ptr<VLGroupListModel>& groupBuy);

    const std::shared_ptr<UILabel>& shopNameLabel() const { return labels_.name; }
    const std::shared_ptr<UICustomLineLabel>& originalLabel() const { return labels_.original; }
    const std::shared_ptr<UILabel>& presentLabel() const { return labels_.present; }
    const std::shared_ptr<UILabel>& freightLabel() const { return labels_.freight; }
    const std::shared_ptr<UILabel>& monthlySalesLabel() const { return labels_.monthlySales; }
    const std::shared_ptr<UILabel>& discountLabel() const { return labels_.discount; }
    const std::shared_ptr<UILabel>& phoneLabel() const { return labels_.phone; }
    const std::shared_ptr<UILabel>& followLabel() const { return labels_.follow; }
    const std::shared_ptr<UILabel>& groupNumberLab() const { return groupNumberLab_; }
    const std::shared_ptr<UIImageView>& groupImageV() const { return groupImageV_; }
    const std::shared_ptr<UIButton>& groupPercentView() const { return groupPercentView_; }
    const std::shared_ptr<UILabel>& currentNumberLab() const { return currentNumberLab_; }
    const std::shared_ptr<UIImageView>& sliderBackImage() const { return sliderBackImage_; }

private:
    void placeTop(CGFloat nameHeight);
    void showProgress(float joined, float needed);

    VLGoodsSummaryLabels labels_ = makeGoodsSummaryLabels();
    std::shared_ptr<UILabel> groupNumberLab_;
    std::shared_ptr<UIImageView> groupImageV_;
    std::shared_ptr<UIButton> groupPercentView_;
    std::shared_ptr<UILabel> currentNumberLab_;
    std::shared_ptr<UIImageView> sliderBackImage_;
    std::shared_ptr<UIImageView> progressBox_;
};
