#pragma once
// A coupon drawn as a ticket: a white body with the amount, the scope, the rule and the
// validity, and a stub on the right whose look follows the cell's type, fixed at creation:
//   "1" not used: the amount on a red stub       "2" used: the "used" stamp on the stub
//   "3" expired: all in grey                     "4" to collect: amount and a claim button
//   any other ("5" at checkout): a white stub with a select button
// The cell never sends anything; taps go to its two blocks.

#include <functional>
#include <memory>
#include <string>

#include "uikit/scroll/UITableViewCell.h"

class UIButton;
class UIImageView;
class UILabel;
class VLDiscountModel;

class HPDiscountCell : public UITableViewCell {
public:
    using ButtonBlock = std::function<void(UIButton&)>;
    static constexpr CGFloat kRowHeight = 90;

    HPDiscountCell(std::string reuseIdentifier, std::string discountType);
    std::string className() const override { return "HPDiscountCell"; }

    void setDataDiscount(const std::shared_ptr<VLDiscountModel>& coupon);
    void initDiscountButtonBlock(ButtonBlock block) { disBlock_ = std::move(block); }
    void initSelectButtonBlock(ButtonBlock block) { selectBtnBlock_ = std::move(block); }
    void selectClick(UIButton& button);

    const std::string& discountType() const { return discountType_; }
    const std::shared_ptr<UILabel>& priceLable() const { return priceLable_; }
    const std::shared_ptr<UILabel>& currencyLable() const { return currencyLable_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& timeLable() const { return timeLable_; }
    const std::shared_ptr<UILabel>& redPriceLabel() const { return redPriceLabel_; }
    const std::shared_ptr<UIButton>& buttonLabel() const { return buttonLabel_; }
    const std::shared_ptr<UIView>& pill() const { return pill_; }
    const std::shared_ptr<UIImageView>& takenImageView() const { return takenImageView_; }
    const std::shared_ptr<UIButton>& selectedButton() const { return selectedButton_; }
    // The stub's colour, as its background shows it.
    std::shared_ptr<UIColor> stubColor() const;

private:
    std::string discountType_;
    std::shared_ptr<UIImageView> whiteImageView_, stubEdge_, takenImageView_;
    std::shared_ptr<UILabel> priceLable_, currencyLable_, titleLabel_, timeLable_, redPriceLabel_;
    std::shared_ptr<UIView> stub_, stubFill_, pill_;
    std::shared_ptr<UIButton> buttonLabel_, selectedButton_;
    ButtonBlock disBlock_, selectBtnBlock_;
};

// The one-row placeholder "暂无抵用券可用" for an order without a coupon.
class VLNoDisCell : public UITableViewCell {
public:
    explicit VLNoDisCell(std::string reuseIdentifier);
    std::string className() const override { return "VLNoDisCell"; }
};
