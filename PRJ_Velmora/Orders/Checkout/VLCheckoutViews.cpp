/*
 * Builds the views both checkout boards put around their table, and applies the freight rule.
 * addPayBar stacks a note band and the pay bar at the bottom of the screen, each kBandHeight tall,
 * and returns the price and freight labels. setAmount then sizes the price label to its text and
 * slides the freight label after it, both when the bar is made and whenever the amount changes.
 * greyBand and titledBand make the section header and footer views.
 */
#include "Orders/Checkout/VLCheckoutViews.h"

#include <cstdio>
#include <cstdlib>

#include "AppCore/Base/VLAmount.h"
#include "AppCore/Base/VLScreen.h"
#include "Orders/Common/VLOrderLabel.h"
#include "Orders/Common/VLOrderStyle.h"
#include "uikit/UIButton.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"

namespace checkout {

namespace {
constexpr CGFloat kBandHeight = 50;

}  // namespace

// atoi reads only the leading whole number: "199.99" gives 199 and charges freight, "200.00" gives
// 200 and does not, and text that does not start with a number gives 0 and charges.
bool chargesFreight(const std::string& goodsTotal) { return std::atoi(goodsTotal.c_str()) < 200; }

std::string amountText(double amount, const std::string& goodsTotal) {
    char text[64];
    // Freight is judged on goodsTotal, not on amount: with a total of "150" the 10 is added to
    // amount before shownSum, and the result is printed with two decimals.
    std::snprintf(text, sizeof text, "￥%.2f", shownSum(amount + (chargesFreight(goodsTotal) ? 10 : 0)));
    return text;
}

PayBar addPayBar(UIView& view, const std::string& amount, bool freight, CGFloat priceWidthLimit,
                 std::function<void()> submit) {
    const auto& screen = VLScreen::share();
    // The note band sits 100 points above the bottom and the bar 50 above it, matching the height
    // layOutCheckout leaves below the table.
    auto note = std::make_shared<UIView>(CGRectMake(0, screen.height() - 2 * kBandHeight, screen.width(), kBandHeight));
    note->setBackgroundColor(UIColor::whiteColor());
    auto noteLabel = orderstyle::label(CGRectMake(15, 0, screen.width() - 30, kBandHeight),
                                       "注：每笔订单满200元包邮；未满200元，收取10元运费。（ 全场商品适用 ）",
                                       UIFont::systemFontOfSize(12), UIColor::darkGrayColor());
    // Two lines, so the long note can wrap inside its band.
    noteLabel->setNumberOfLines(2);
    note->addSubview(noteLabel);
    view.addSubview(note);

    auto bar = std::make_shared<UIView>(CGRectMake(0, screen.height() - kBandHeight, screen.width(), kBandHeight));
    bar->setBackgroundColor(UIColor::whiteColor());
    auto line = std::make_shared<UIView>(CGRectMake(0, 0, screen.width(), 0.5));
    line->setBackgroundColor(orderstyle::hairlineGrey());
    bar->addSubview(line);
    auto titleFont = UIFont::systemFontOfSize(13);
    bar->addSubview(orderstyle::label(CGRectMake(15, 5, orderstyle::textWidth("实付款：", titleFont, 80), 20),
                                      "实付款：", titleFont, UIColor::darkGrayColor()));
    PayBar payBar;
    // Starts with zero width; setAmount below gives it the width of its text.
    payBar.priceLabel =
        orderstyle::label(CGRectMake(15, 25, 0, 20), amount, UIFont::systemFontOfSize(14), orderstyle::red());
    payBar.priceLabel->setAccessibilityIdentifier("CheckoutAmount");
    bar->addSubview(payBar.priceLabel);
    // The freight wording is fixed here from `freight`; setAmount never changes it, so later
    // amount updates keep this text.
    payBar.freightLabel = orderstyle::label(CGRectMake(15, 25, 80, 20), freight ? "(含10元运费)" : "(含0元运费)",
                                            UIFont::systemFontOfSize(12), orderstyle::red());
    bar->addSubview(payBar.freightLabel);
    setAmount(payBar, amount, priceWidthLimit);

    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(CGRectMake(screen.width() - 150, 0, 150, kBandHeight));
    button->setBackgroundColor(orderstyle::red());
    button->setTitle("提交订单");
    button->setTitleColor(UIColor::whiteColor());
    button->titleLabel()->setFont(UIFont::systemFontOfSize(14));
    // The closure takes ownership of submit, and an empty function makes the tap do nothing.
    button->addTarget(button.get(), [submit = std::move(submit)](UIControl&) {
        if (submit) submit();
    }, UIControlEventTouchUpInside);
    bar->addSubview(button);
    view.addSubview(bar);
    return payBar;
}

void setAmount(PayBar& bar, const std::string& amount, CGFloat widthLimit) {
    bar.priceLabel->setText(amount);
    auto frame = bar.priceLabel->frame();
    // The width is capped at widthLimit, so a longer amount is drawn no wider than that limit.
    frame.size.width = orderstyle::textWidth(amount, bar.priceLabel->font(), widthLimit);
    bar.priceLabel->setFrame(frame);
    auto freight = bar.freightLabel->frame();
    // The freight label starts at the price's right edge: a price at x 15 that is 70 wide puts the
    // freight label at x 85.
    freight.origin.x = frame.origin.x + frame.size.width;
    bar.freightLabel->setFrame(freight);
}

std::shared_ptr<UIView> greyBand(CGFloat height) {
    auto band = std::make_shared<UIView>(CGRectMake(0, 0, VLScreen::share().width(), height));
    band->setBackgroundColor(orderstyle::pageGrey());
    return band;
}

std::shared_ptr<UIView> titledBand(const std::string& icon, const std::string& title, CGFloat height, CGFloat whiteTop,
                                   std::shared_ptr<UIColor> titleColor) {
    const CGFloat width = VLScreen::share().width();
    auto band = greyBand(height);
    // A 40-point white strip at whiteTop inside a grey band: a 60 band with whiteTop 10 leaves 10
    // grey above and 10 below, while a 40 band with 0 is all white.
    auto white = std::make_shared<UIView>(CGRectMake(0, whiteTop, width, 40));
    white->setBackgroundColor(UIColor::whiteColor());
    band->addSubview(white);
    // The separator lies on the strip's last point row, at y 39 of 40.
    auto line = std::make_shared<UIView>(CGRectMake(0, 39, width, 0.5));
    line->setBackgroundColor(orderstyle::lineGrey());
    white->addSubview(line);
    // Both frames centre the icon in the 40-point strip: (40 − 15) / 2 = 12.5 for the "已付款" icon,
    // and (40 − 18) / 2 = 11 for the others.
    auto image = std::make_shared<UIImageView>(icon == "已付款" ? CGRectMake(10, 12.5, 17, 15) : CGRectMake(10, 11, 17, 18));
    image->setImage(UIImage::imageNamed(icon));
    white->addSubview(image);
    white->addSubview(
        orderstyle::label(CGRectMake(40, 0, 100, 40), title, UIFont::systemFontOfSize(14), std::move(titleColor)));
    return band;
}

}  // namespace checkout
