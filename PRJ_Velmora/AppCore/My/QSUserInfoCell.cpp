/*
 * Lays out the profile header in the cell's content view and keeps it in step with the list.
 * setCellData switches the avatar and name between a signed-in user and the sign-in prompt.
 * onScroll resizes the background picture and shifts the content view according to the list's
 * vertical offset. Taps are forwarded to a weakly held delegate.
 */
#include "AppCore/My/QSUserInfoCell.h"

#include "AppCore/Account/FKUser.h"
#include "AppCore/Base/VLScreen.h"
#include "kits/imagecache/RemoteImage.h"
#include "uikit/UIControl.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"
#include "uikit/scroll/UIScrollView.h"

namespace {
constexpr const char* kDefaultAvatar = "默认头像";
constexpr const char* kSignInText = "点击登录";
}  // namespace

QSUserInfoCell::QSUserInfoCell(std::string reuseIdentifier)
    : UITableViewCell(UITableViewCellStyle::Default, std::move(reuseIdentifier)) {
    const CGFloat width = VLScreen::share().width();
    const CGFloat side = VLScreen::fixPix(67);

    bg_ = std::make_shared<UIImageView>(CGRectMake(0, 0, width, kHeaderHeight));
    bg_->setImage(UIImage::imageNamed("user_header_bg"));
    contentView()->addSubview(bg_);

    // With side 67 the control starts at (200 - 67 - 30) / 2 = 51.5 and is 40 points taller than
    // the avatar, so the tap area reaches below the avatar.
    userButton_ = std::make_shared<UIControl>(
        CGRectMake((width - side) / 2, (kHeaderHeight - side - 30) / 2, side, side + 40));
    userButton_->addTarget(this, [this](UIControl&) { onUserInfoButtonClicked(); }, UIControlEventTouchUpInside);
    contentView()->addSubview(userButton_);

    icon_ = std::make_shared<UIImageView>(CGRectMake(0, 0, side, side));
    icon_->setImage(UIImage::imageNamed(kDefaultAvatar));
    // A radius of half the side, together with masking, clips the avatar to a circle.
    icon_->layer()->setCornerRadius(side / 2);
    icon_->layer()->setMasksToBounds(true);
    userButton_->addSubview(icon_);

    // Centred under the avatar, 10 points below it.
    name_ = std::make_shared<UILabel>(CGRectMake((width - 200) / 2, userButton_->frame().origin.y + side + 10, 200, 30));
    name_->setBackgroundColor(UIColor::clearColor());
    name_->setFont(UIFont::systemFontOfSize(18));
    name_->setTextColor(UIColor::whiteColor());
    name_->setTextAlignment(NSTextAlignmentCenter);
    name_->setText(kSignInText);
    contentView()->addSubview(name_);
}

void QSUserInfoCell::setCellData(const FKUser& user) {
    if (user.userid() != 0) {
        setImageWithURL(icon_, user.uAvatar().value_or(""), UIImage::imageNamed(kDefaultAvatar));
        name_->setText(user.uname().value_or(""));
    } else {
        // Cancelling first keeps an avatar still loading for the previous user from replacing the
        // default picture.
        cancelImageLoad(*icon_);
        icon_->setImage(UIImage::imageNamed(kDefaultAvatar));
        name_->setText(kSignInText);
    }
}

void QSUserInfoCell::onScroll(const UIScrollView& scrollView) {
    const CGFloat width = VLScreen::share().width();
    const CGFloat y = scrollView.contentOffset().y;
    CGRect content = contentView()->frame();
    if (y < -kHeaderHeight) {
        // Pulled past the header's height: the picture grows with the pull, centred.
        const CGFloat grown = width * (y / -kHeaderHeight);
        bg_->setFrame(CGRectMake((width - grown) / 2, 0, grown, -y));
        if (content.origin.y != 0) {
            content.origin.y = 0;
            contentView()->setFrame(content);
        }
    } else {
        bg_->setFrame(CGRectMake(0, 0, width, kHeaderHeight));
        // The content moves by half of the offset past the header: at rest y = -136 moves it up 32
        // points, and at y = 0 it moves up 100.
        content.origin.y = -(y + kHeaderHeight) / 2;
        contentView()->setFrame(content);
    }
}

void QSUserInfoCell::onUserInfoButtonClicked() {
    // Nothing happens once the delegate is gone.
    if (auto listener = delegate()) listener->QSUserInfoCellOnUserBtnClicked();
}

void QSUserInfoCell::onMemberCardButtonClicked() {
    if (auto listener = delegate()) listener->QSUserInfoCellOnMemberCardBtnClicked();
}
