#pragma once
// One line of a paid order in the after-sale and review list: the goods with its colour,
// style and prices, and the buttons "申请售后" and, for a line that may still be
// reviewed, "晒单评价".

#include <functional>
#include <memory>
#include <string>

#include "uikit/scroll/UITableViewCell.h"

class UIButton;
class UICustomLineLabel;
class UIImageView;
class UILabel;
class VLProduct;

class VLApplyOrderCell : public UITableViewCell {
public:
    static constexpr long kEvaluateButtonTag = 3822;

    explicit VLApplyOrderCell(const std::string& reuseIdentifier);
    std::string className() const override { return "VLApplyOrderCell"; }

    void setProduct(const std::shared_ptr<VLProduct>& product);
    void clickApplyOrderBlock(std::function<void()> applyBlock, std::function<void()> evaluateBlock);

    const std::shared_ptr<UILabel>& title() const { return title_; }
    const std::shared_ptr<UILabel>& subscript() const { return subscript_; }
    const std::shared_ptr<UILabel>& price() const { return price_; }
    const std::shared_ptr<UICustomLineLabel>& oraganPrice() const { return oraganPrice_; }
    const std::shared_ptr<UIButton>& applyButton() const { return applyButton_; }
    const std::shared_ptr<UIButton>& evaluateButton() const { return evaluateButton_; }

private:
    std::shared_ptr<UIImageView> listImage_;
    std::shared_ptr<UILabel> title_, subscript_, price_;
    std::shared_ptr<UICustomLineLabel> oraganPrice_;
    std::shared_ptr<UIButton> applyButton_, evaluateButton_;
    std::function<void()> applyBlock_, evaluateBlock_;
};
