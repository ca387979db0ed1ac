/*
 * Lays out one message-centre row at a size fixed from the screen width, then fills it per
 * message. fillSetDataNews picks the icon from msgType and writes the title, content and time. It
 * sets every one of them, so a reused cell keeps nothing from its previous message.
 */
#include "AppCore/News/VLNewsCell.h"

#include "AppCore/Base/VLRGBColor.h"
#include "AppCore/Base/VLScreen.h"
#include "AppCore/News/VLNewsModel.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIImage.h"

VLNewsCell::VLNewsCell(const std::string& reuseIdentifier) : VLNewsRowCell(reuseIdentifier) {
    const CGFloat W = VLScreen::share().width(), H = W / 5.14;
    // H matches the board's row height, so the icon is centred vertically: on a 375-point screen H
    // is about 72.96 and the icon's top about 19.98.
    imageView_ = std::make_shared<UIImageView>(CGRectMake(15, (H - 33) / 2, 33, 33));
    contentView()->addSubview(imageView_);
    titleLabel_ = addLabel(CGRectMake(78, 10, 100, 30), 16, UIColor::darkGrayColor());
    // 30 points right of the icon, under the title, 10 points from the right edge.
    const CGFloat contentX = 15 + 33 + 30;
    contentLabel_ = addLabel(CGRectMake(contentX, 40, W - contentX - 10, 20), 14, vlRGB(164, 165, 166));
    timeLabel_ = addLabel(CGRectMake(W - 10, 15, 0, 20), 13, UIColor::darkGrayColor());
    // The line starts at the text's x of 78, ends 5 points short of the right edge, and runs along
    // the row's bottom.
    auto line = std::make_shared<UIView>(CGRectMake(78, H, W - 83, 0.5));
    line->setBackgroundColor(vlRGB(245, 246, 247));
    contentView()->addSubview(line);
}

void VLNewsCell::fillSetDataNews(const VLNewsModel& news) {
    std::string icon = "user_default_icon";
    if (news.msgType == "1") icon = "system";
    else if (news.msgType == "2") icon = "discount";
    imageView_->setImage(UIImage::imageNamed(icon));
    titleLabel_->setText(news.title.value_or(""));
    contentLabel_->setText(news.content.value_or(""));
    showTime(news.time.value_or(""));
}
