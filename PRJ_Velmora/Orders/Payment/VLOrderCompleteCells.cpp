/*
 * Builds the payment result rows from fixed frames. The success and failure banners share a red
 * background, white transparent labels and a dashed bottom edge at y 117. That edge fills the last
 * point of the 118-point banner height. The address row's stripe runs from y 115 for 8 points,
 * ending at its 123-point height. Label heights and widths come from measuring their text at a
 * fixed width.
 */
#include "Orders/Payment/VLOrderCompleteCells.h"

#include "AppCore/Base/VLScreen.h"
#include "AppCore/Config/VLAppConfig.h"
#include "Orders/Common/VLOrderStyle.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/NSStringDrawing.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"

namespace {

std::shared_ptr<UIColor> bannerRed() { return orderstyle::rgb(221, 10, 23); }

std::shared_ptr<UILabel> whiteLabel(CGRect frame, const std::string& text, std::shared_ptr<UIFont> font) {
    auto label = std::make_shared<UILabel>(frame);
    label->setText(text);
    label->setFont(std::move(font));
    label->setTextColor(UIColor::whiteColor());
    label->setBackgroundColor(UIColor::clearColor());
    return label;
}

// Measures text wrapped to the given width, with the height capped at 1000. The result sets label
// frames so the labels fit their text.
CGSize completeTextSize(const std::string& text, const std::shared_ptr<UIFont>& font, CGFloat width) {
    NSTextAttributes attributes;
    attributes.font = font;
    return boundingRectWithSize(text, CGSizeMake(width, 1000), NSStringDrawingUsesLineFragmentOrigin, attributes).size;
}

// A white dashed line (5 points drawn, 5 left out) along the banner's bottom edge.
void addDashedEdge(UIView& content) {
    const CGFloat width = VLScreen::share().width();
    auto strip = std::make_shared<UIView>(CGRectMake(0, 117, width, 1));
    strip->setBackgroundColor(bannerRed());
    // Dashes start every 10 points while x stays below the screen width. At width 375 that gives
    // 38 dashes, the last one starting at x 370.
    for (CGFloat x = 0; x < width; x += 10) {
        auto dash = std::make_shared<UIView>(CGRectMake(x, 0, 5, 1));
        dash->setBackgroundColor(UIColor::whiteColor());
        dash->layer()->setCornerRadius(0.5);
        strip->addSubview(dash);
    }
    content.addSubview(strip);
}

}  // namespace

VLOrderCompleteCell::VLOrderCompleteCell(std::string reuseIdentifier)
    : UITableViewCell(UITableViewCellStyle::Default, std::move(reuseIdentifier)) {
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    contentView()->setBackgroundColor(bannerRed());
    auto car = std::make_shared<UIImageView>(CGRectMake(250, 5, 56.5, 98));
    car->setImage(UIImage::imageNamed("汽车"));
    contentView()->addSubview(car);
    const std::string text = "恭喜您，订单已完成，宝贝很快就到您手上!";
    auto font = UIFont::boldSystemFontOfSize(15);
    // The message is measured at 150 points wide in bold 15. The order-number label is placed 10
    // points below the measured height, so it moves if the text wraps differently.
    CGFloat height = completeTextSize(text, font, 150).height;
    auto message = whiteLabel(CGRectMake(40, 20, 150, height), text, font);
    message->setNumberOfLines(2);
    contentView()->addSubview(message);
    orderLabel_ = whiteLabel(CGRectMake(40, 20 + height + 10, 200, 20), "", UIFont::systemFontOfSize(13));
    contentView()->addSubview(orderLabel_);
    addDashedEdge(*contentView());
}

// Only the order label changes per row. The message and car image are fixed at construction.
void VLOrderCompleteCell::setDataOrder(const std::string& orderNumber) { orderLabel_->setText("订单号：" + orderNumber); }

VLOrderPayFailCell::VLOrderPayFailCell(std::string reuseIdentifier)
    : UITableViewCell(UITableViewCellStyle::Default, std::move(reuseIdentifier)) {
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    contentView()->setBackgroundColor(bannerRed());
    auto car = std::make_shared<UIImageView>(CGRectMake(40, 25, 43, 30));
    car->setImage(UIImage::imageNamed("che"));
    contentView()->addSubview(car);
    auto font = UIFont::systemFontOfSize(18);
    // The title's width is measured from its own text, so the label is exactly as wide as "订单失败！".
    auto title = whiteLabel(CGRectMake(123, 20, completeTextSize("订单失败！", font, 150).width, 22), "订单失败！", font);
    contentView()->addSubview(title);
    contentView()->addSubview(whiteLabel(CGRectMake(123, 52, 200, 20), "请联系客服人员", UIFont::systemFontOfSize(14)));
    // The telephone number is read from the app configuration when the cell is built. A reused
    // cell keeps the number it was built with.
    contentView()->addSubview(
        whiteLabel(CGRectMake(123, 72, 200, 20), VLAppConfig::sharedInstance().servicePhone(), UIFont::systemFontOfSize(13)));
    addDashedEdge(*contentView());
}

VLAddressOrderCell::VLAddressOrderCell(std::string reuseIdentifier)
    : UITableViewCell(UITableViewCellStyle::Default, std::move(reuseIdentifier)) {
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    const CGFloat width = VLScreen::share().width();
    contentView()->setBackgroundColor(bannerRed());
    auto icon = std::make_shared<UIImageView>(CGRectMake(15, 32, 20, 22));
    icon->setImage(UIImage::imageNamed("地址"));
    contentView()->addSubview(icon);
    contentView()->addSubview(whiteLabel(CGRectMake(50, 10, 100, 20), "收件信息:", UIFont::systemFontOfSize(14)));
    receiver_ = whiteLabel(CGRectMake(50, 40, 130, 20), "收货人:", UIFont::systemFontOfSize(15));
    contentView()->addSubview(receiver_);
    // The phone label is right-aligned and ends 30 points before the screen edge: x = width − 130,
    // width 100.
    phone_ = whiteLabel(CGRectMake(width - 130, 40, 100, 20), "", UIFont::systemFontOfSize(15));
    phone_->setTextAlignment(NSTextAlignmentRight);
    contentView()->addSubview(phone_);
    address_ = whiteLabel(CGRectMake(50, 65, width - 80, 40), "收货地址：", UIFont::boldSystemFontOfSize(13));
    address_->setNumberOfLines(2);
    contentView()->addSubview(address_);
    // The stripe sits 10 points below the two-line address label: 65 + 40 + 10 = 115.
    auto stripe = std::make_shared<UIImageView>(CGRectMake(0, 65 + 40 + 10, width, 8));
    stripe->setImage(UIImage::imageNamed("addressLine"));
    stripe->setBackgroundColor(UIColor::whiteColor());
    contentView()->addSubview(stripe);
}

void VLAddressOrderCell::setDataAddress(const std::string& address, const std::string& phone, const std::string& name) {
    // Replaces the placeholder texts set at construction with prefixed values. The phone number is
    // shown as given.
    receiver_->setText("收货人：" + name);
    phone_->setText(phone);
    address_->setText("收货地址：" + address);
}
