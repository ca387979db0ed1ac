#include "AppCore/News/VLNewsDetailsCell.h"

#include <algorithm>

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

std::shared_ptr<UILabel> makeLabel(CGRect frame, CGFloat size, std::shared_ptr<UIColor> color) {
    auto label = std::make_shared<UILabel>(frame);
    label->setFont(UIFont::systemFontOfSize(size));
    label->setTextColor(std::move(color));
    label->setBackgroundColor(UIColor::clearColor());
    return label;
}

CGSize textSize(const std::string& text, CGFloat fontSize, CGFloat width) {
    NSTextAttributes attributes;
    attributes.font = UIFont::systemFontOfSize(fontSize);
    auto size = boundingRectWithSize(text, CGSizeMake(width, 10000), NSStringDrawingUsesLineFragmentOrigin, attributes).size;
    return CGSizeMake(std::ceil(size.width), std::ceil(size.height));
}

}  // namespace

VLNewsDetailsCell::VLNewsDetailsCell(const std::string& reuseIdentifier)
    : UITableViewCell(UITableViewCellStyle::Default, reuseIdentifier) {
    const CGFloat W = VLScreen::share().width();
    imageView_ = std::make_shared<UIImageView>(CGRectMake(kIconX, (W / 5.14 - kIconSize) / 2, kIconSize, kIconSize));
    contentView()->addSubview(imageView_);
    titleLabel_ = makeLabel(CGRectMake(63, 10, 140, 30), 16, UIColor::blackColor());
    contentView()->addSubview(titleLabel_);
    contentLabel_ = makeLabel(CGRectMake(kIconX + kIconSize + 15, 40, W - 63 - 10, 0), 14, UIColor::blackColor());
    contentLabel_->setNumberOfLines(0);
    contentView()->addSubview(contentLabel_);
    timeLabel_ = makeLabel(CGRectMake(W - 10, 15, 0, 20), 13,
                           UIColor::colorWithRed(164 / 255.0, 165 / 255.0, 166 / 255.0, 1));
    contentView()->addSubview(timeLabel_);
}

void VLNewsDetailsCell::setDataNewsDetails(const VLNewsModel& news) {
    const CGFloat W = VLScreen::share().width();
    if (news.msgType == "1") imageView_->setImage(UIImage::imageNamed("system"));
    else if (news.msgType == "2") imageView_->setImage(UIImage::imageNamed("discount"));
    titleLabel_->setText(news.title.value_or(""));
    auto content = news.content.value_or("");
    contentLabel_->setText(content);
    CGRect contentFrame = contentLabel_->frame();
    contentFrame.size.height = textSize(content, 14, W - 63 - 10).height;
    contentLabel_->setFrame(contentFrame);
    auto time = news.time.value_or("");
    timeLabel_->setText(time);
    const CGFloat width = std::min<CGFloat>(100, textSize(time, 13, 1000).width);
    timeLabel_->setFrame(CGRectMake(W - 10 - width, 15, width, 20));
}
