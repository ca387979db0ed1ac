#pragma once
// What the two checkout boards (confirm order, awaiting payment) share: the bottom bar with
// the freight note and the amount, the section bands, and the freight rule.

#include <functional>
#include <memory>
#include <string>

#include "uikit/UIView.h"

class UILabel;

namespace checkout {

// 10 of freight when the whole units of the goods total are under 200.
bool chargesFreight(const std::string& goodsTotal);
// "￥%.2f" of the amount, plus 10 when the goods total charges freight.
std::string amountText(double amount, const std::string& goodsTotal);

struct PayBar {
    std::shared_ptr<UILabel> priceLabel, freightLabel;
};
// The note band and the pay bar under the table; the button runs submit.
PayBar addPayBar(UIView& view, const std::string& amount, bool freight, CGFloat priceWidthLimit,
                 std::function<void()> submit);
// Resizes the amount to its text and moves the freight label after it.
void setAmount(PayBar& bar, const std::string& amount, CGFloat widthLimit);

std::shared_ptr<UIView> greyBand(CGFloat height);
// The white band with the icon and title of a section ("支付方式", "抵用券"...).
std::shared_ptr<UIView> titledBand(const std::string& icon, const std::string& title, CGFloat height, CGFloat whiteTop,
                                   std::shared_ptr<UIColor> titleColor);

}  // namespace checkout
