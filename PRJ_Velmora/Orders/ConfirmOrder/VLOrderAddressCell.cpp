/*
 * The address cell builds its icon, receiver, phone and two-line address labels once, at fixed
 * positions from the screen width, and setDataAddress only rewrites their text. The discount cell
 * draws a grey band, icon, caption and arrow, and takes no data.
 */
#include "Orders/ConfirmOrder/VLOrderAddressCell.h"

#include "AppCore/Base/VLScreen.h"
#include "Orders/Address/VLAddressModel.h"
#include "Orders/Address/VLEntity.h"
#include "Orders/Common/VLOrderLabel.h"
#include "Orders/Common/VLOrderStyle.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"

VLOrderAddressCell::VLOrderAddressCell(std::string reuseIdentifier)
    : UITableViewCell(UITableViewCellStyle::Default, std::move(reuseIdentifier)) {
    // Right-side frames come from this width; on a 375-point screen the phone label spans x 245 to
    // 345, ending 30 points from the edge.
    const CGFloat width = VLScreen::share().width();
    auto icon = std::make_shared<UIImageView>(CGRectMake(15, 32, 20, 22));
    icon->setImage(UIImage::imageNamed("address"));
    contentView()->addSubview(icon);
    receiver_ =
        orderstyle::label(CGRectMake(50, 10, 130, 20), "收货人：", UIFont::systemFontOfSize(15), UIColor::blackColor());
    contentView()->addSubview(receiver_);
    phone_ = orderstyle::label(CGRectMake(width - 130, 10, 100, 20), "", UIFont::systemFontOfSize(15),
                               UIColor::darkGrayColor());
    phone_->setTextAlignment(NSTextAlignmentRight);
    contentView()->addSubview(phone_);
    address_ = orderstyle::label(CGRectMake(50, 35, width - 80, 40), "收货地址：", UIFont::boldSystemFontOfSize(13),
                                 UIColor::darkGrayColor());
    address_->setNumberOfLines(2);
    contentView()->addSubview(address_);
    // The stripe starts 10 points under the address label's bottom (35 + 40) and its 8 points end
    // at 93, matching kRowHeight.
    auto stripe = std::make_shared<UIImageView>(CGRectMake(0, 35 + 40 + 10, width, 8));
    stripe->setImage(UIImage::imageNamed("addressLine"));
    stripe->setBackgroundColor(orderstyle::lineGrey());
    contentView()->addSubview(stripe);
}

void VLOrderAddressCell::setDataAddress(const std::shared_ptr<VLAddressModel>& address) {
    // A null model leaves the labels as they were: the bare captions on a new cell, the last
    // address on a reused one.
    if (!address) return;
    receiver_->setText("收货人：" + address->name());
    phone_->setText(address->mobile());
    // The region names are joined with no separator, province through street, then the detail
    // address, and wrap to at most two lines.
    address_->setText("收货地址：" + regionName(address->province()) + regionName(address->city()) + regionName(address->area()) +
                      regionName(address->street()) + address->detailAddr());
}

VLOrderDiscountCell::VLOrderDiscountCell(std::string reuseIdentifier)
    : UITableViewCell(UITableViewCellStyle::Default, std::move(reuseIdentifier)) {
    const CGFloat width = VLScreen::share().width();
    // This 10-point band along the top sets the row apart from the one above, and the caption
    // starts at its lower edge.
    auto band = std::make_shared<UIView>(CGRectMake(0, 0, width, 10));
    band->setBackgroundColor(orderstyle::pageGrey());
    contentView()->addSubview(band);
    auto icon = std::make_shared<UIImageView>(CGRectMake(10, 16, 17, 18));
    icon->setImage(UIImage::imageNamed("discountOrder"));
    contentView()->addSubview(icon);
    contentView()->addSubview(orderstyle::label(CGRectMake(40, 10, 100, 30), "选择抵用券", UIFont::systemFontOfSize(14),
                                                UIColor::darkGrayColor()));
    auto arrow = std::make_shared<UIImageView>(CGRectMake(width - 25, 22, 12, 7));
    arrow->setImage(UIImage::imageNamed("收回列表"));
    contentView()->addSubview(arrow);
}
