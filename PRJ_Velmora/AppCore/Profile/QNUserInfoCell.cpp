/*
 * Lays out a profile row sized to fixPix(44): a title label on the left, a right-aligned text
 * label, a round avatar at the right edge and a thin line along the bottom. Colours follow night
 * mode when the cell is created. setTitleNameIconUrl shows either the text or the avatar, never
 * both.
 */
#include "AppCore/Profile/QNUserInfoCell.h"

#include "AppCore/Base/VLScreen.h"
#include "AppCore/Settings/QNSettingModel.h"
#include "Catalogue/VLCatalogueColors.h"
#include "kits/imagecache/RemoteImage.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"

QNUserInfoCell::QNUserInfoCell(std::string reuseIdentifier)
    : UITableViewCell(UITableViewCellStyle::Default, std::move(reuseIdentifier)) {
    const CGFloat width = VLScreen::share().width();
    const CGFloat height = VLScreen::fixPix(44);
    const bool night = QNSettingModel::sharedInstance()->isNightMode();

    title_ = std::make_shared<UILabel>(CGRectMake(20, 0, 200, height));
    title_->setFont(UIFont::systemFontOfSize(14));
    title_->setBackgroundColor(UIColor::clearColor());
    title_->setTextColor(night ? UIColor::whiteColor() : UIColor::grayColor());
    contentView()->addSubview(title_);

    // The text spans from x 80 to 20 points before the right edge, which is where the avatar ends
    // as well.
    text_ = std::make_shared<UILabel>(CGRectMake(80, 0, width - 100, height));
    text_->setFont(UIFont::systemFontOfSize(14));
    text_->setTextAlignment(NSTextAlignmentRight);
    text_->setBackgroundColor(UIColor::clearColor());
    text_->setTextColor(night ? UIColor::whiteColor() : UIColor::blackColor());
    contentView()->addSubview(text_);

    // The avatar leaves 7.5 points above and below. With a 44-point row the side is 29, and 7.5 +
    // 29 + 7.5 = 44.
    const CGFloat side = height - 15;
    icon_ = std::make_shared<UIImageView>(CGRectMake(width - 20 - side, 7.5, side, side));
    // A corner radius of half the side, with masking, makes the square image a circle.
    icon_->layer()->setCornerRadius(side / 2);
    icon_->layer()->setMasksToBounds(true);
    contentView()->addSubview(icon_);

    auto line = std::make_shared<UIView>(CGRectMake(0, height - 0.5, width, 0.5));
    line->setBackgroundColor(vlLineGreyColor());
    contentView()->addSubview(line);
}

void QNUserInfoCell::setTitleNameIconUrl(const std::string& title, const std::optional<std::string>& name,
                                         const std::optional<std::string>& iconUrl) {
    title_->setText(title);
    if (name) {
        text_->setText(*name);
        text_->setHidden(false);
        icon_->setHidden(true);
        // Cancelling the load means an avatar requested while this reused cell showed the picture
        // cannot arrive after the cell switches to text.
        cancelImageLoad(*icon_);
        return;
    }
    // A missing address becomes an empty text, and the placeholder image stays shown in that case.
    setImageWithURL(icon_, iconUrl.value_or(""), UIImage::imageNamed("user_default_icon"));
    text_->setHidden(true);
    icon_->setHidden(false);
}
