#pragma once
// The header row of a group buy's page: the goods name, the group price and the struck-
// through market price, the "手机专享价" and group-size badges, the progress bar with its
// percentage knob and the joined count, followers, the freight note and monthly sales.

#include <memory>

#include "uikit/scroll/UITableViewCell.h"

class UIButton;
class UIColor;
class UICustomLineLabel;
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

    const std::shared_ptr<UILabel>& shopNameLabel() const { return shopNameLabel_; }
    const std::shared_ptr<UICustomLineLabel>& originalLabel() const { return originalLabel_; }
    const std::shared_ptr<UILabel>& presentLabel() const { return presentLabel_; }
    const std::shared_ptr<UILabel>& freightLabel() const { return freightLabel_; }
    const std::shared_ptr<UILabel>& monthlySalesLabel() const { return monthlySalesLabel_; }
    const std::shared_ptr<UILabel>& discountLabel() const { return discountLabel_; }
    const std::shared_ptr<UILabel>& phoneLabel() const { return phoneLabel_; }
    const std::shared_ptr<UILabel>& followLabel() const { return followLabel_; }
    const std::shared_ptr<UILabel>& groupNumberLab() const { return groupNumberLab_; }
    const std::shared_ptr<UIImageView>& groupImageV() const { return groupImageV_; }
    const std::shared_ptr<UIButton>& groupPercentView() const { return groupPercentView_; }
    const std::shared_ptr<UILabel>& currentNumberLab() const { return currentNumberLab_; }
    const std::shared_ptr<UIImageView>& sliderBackImage() const { return sliderBackImage_; }

private:
    void placeTop(CGFloat nameHeight);
    void showProgress(float joined, float needed);

    std::shared_ptr<UILabel> shopNameLabel_;
    std::shared_ptr<UICustomLineLabel> originalLabel_;
    std::shared_ptr<UILabel> presentLabel_, freightLabel_, monthlySalesLabel_, discountLabel_, phoneLabel_, followLabel_,
        groupNumberLab_;
    std::shared_ptr<UIImageView> groupImageV_;
    std::shared_ptr<UIButton> groupPercentView_;
    std::shared_ptr<UILabel> currentNumberLab_;
    std::shared_ptr<UIImageView> sliderBackImage_;
    std::shared_ptr<UIImageView> progressBox_;
    std::shared_ptr<UIView> band_;
    std::shared_ptr<UIColor> lineColor_;
};
