/*
 * Lays out the single detail row with the icon, title and time fixed and the content label growing
 * to fit. setDataNewsDetails measures the content at the label's width and 14-point font and gives
 * the label that height.
 */
#include "AppCore/News/VLNewsDetailsCell.h"

#include <cmath>

#include "AppCore/Base/VLScreen.h"
#include "AppCore/News/VLNewsModel.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/NSStringDrawing.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"

namespace {

constexpr CGFloat kIconX = 15, kIconSize = 33;

CGFloat textHeight(const std::string& text, CGFloat fontSize, CGFloat width) {
    NSTextAttributes attributes;
    attributes.font = UIFont::systemFontOfSize(fontSize);
    // The width is fixed, the height capped at 10000 and the result rounded up: a measured 41.3
    // becomes 42.
    return std::ceil(
        boundingRectWithSize(text, CGSizeMake(width, 10000), NSStringDrawingUsesLineFragmentOrigin, attributes).size.height);
}

}  // namespace

VLNewsDetailsCell::VLNewsDetailsCell(const std::string& reuseIdentifier) : VLNewsRowCell(reuseIdentifier) {
    const CGFloat W = VLScreen::share().width();
    // The icon is centred in a band as tall as a message-centre row, not in this taller row.
    imageView_ = std::make_shared<UIImageView>(CGRectMake(kIconX, (W / 5.14 - kIconSize) / 2, kIconSize, kIconSize));
    contentView()->addSubview(imageView_);
    titleLabel_ = addLabel(CGRectMake(63, 10, 140, 30), 16, UIColor::blackColor());
    // x is 15 + 33 + 15 = 63, the title's x, and the width leaves 10 points on the right; the
    // height stays 0 until a message is set.
    contentLabel_ = addLabel(CGRectMake(kIconX + kIconSize + 15, 40, W - 63 - 10, 0), 14, UIColor::blackColor());
    contentLabel_->setNumberOfLines(0);
    timeLabel_ = addLabel(CGRectMake(W - 10, 15, 0, 20), 13,
                          UIColor::colorWithRed(164 / 255.0, 165 / 255.0, 166 / 255.0, 1));
}

void VLNewsDetailsCell::setDataNewsDetails(const VLNewsModel& news) {
    const CGFloat W = VLScreen::share().width();
    // A msgType other than "1" or "2" sets no image and leaves whatever the image view held.
    if (news.msgType == "1") imageView_->setImage(UIImage::imageNamed("system"));
    else if (news.msgType == "2") imageView_->setImage(UIImage::imageNamed("discount"));
    titleLabel_->setText(news.title.value_or(""));
    auto content = news.content.value_or("");
    contentLabel_->setText(content);
    CGRect contentFrame = contentLabel_->frame();
    // The text is measured with the label's own width and font size, so the frame fits the wrapped
    // text.
    contentFrame.size.height = textHeight(content, 14, W - 63 - 10);
    contentLabel_->setFrame(contentFrame);
    showTime(news.time.value_or(""));
}
