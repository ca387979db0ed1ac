#include "AppCore/News/VLNewsCell.h"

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

std::shared_ptr<UIColor> rgb(int r, int g, int b) { return UIColor::colorWithRed(r / 255.0, g / 255.0, b / 255.0, 1); }

std::shared_ptr<UILabel> makeLabel(CGRect frame, CGFloat size, std::shared_ptr<UIColor> color) {
    auto label = std::make_shared<UILabel>(frame);
    label->setFont(UIFont::systemFontOfSize(size));
    label->setTextColor(std::move(color));
    label->setBackgroundColor(UIColor::clearColor());
    return label;
}

CGFloat textWidth(const std::string& text, CGFloat fontSize) {
    NSTextAttributes attributes;
    attributes.font = UIFont::systemFontOfSize(fontSize);
    return std::ceil(boundingRectWithSize(text, CGSizeMake(1000, 20), NSStringDrawingUsesLineFragmentOrigin, attributes)
                         .size.width);
}

}  // namespace

VLNewsCell::VLNewsCell(const std::string& reuseIdentifier)
    : UITableViewCell(UITableViewCellStyle::Default, reuseIdentifier) {
    const CGFloat W = VLScreen::share().width(), H = W / 5.14;
    imageView_ = std::make_shared<UIImageView>(CGRectMake(15, (H - 33) / 2, 33, 33));
    contentView()->addSubview(imageView_);
    titleLabel_ = makeLabel(CGRectMake(78, 10, 100, 30), 16, UIColor::darkGrayColor());
    contentView()->addSubview(titleLabel_);
    // 30 points right of the icon, under the title, 10 points from the right edge.
    const CGFloat contentX = 15 + 33 + 30;
    contentLabel_ = makeLabel(CGRectMake(contentX, 40, W - contentX - 10, 20), 14, rgb(164, 165, 166));
    contentView()->addSubview(contentLabel_);
    timeLabel_ = makeLabel(CGRectMake(W - 10, 15, 0, 20), 13, UIColor::darkGrayColor());
    contentView()->addSubview(timeLabel_);
    auto line = std::make_shared<UIView>(CGRectMake(78, H, W - 83, 0.5));
    line->setBackgroundColor(rgb(245, 246, 247));
    contentView()->addSubview(line);
}

void VLNewsCell::fillSetDataNews(const VLNewsModel& news) {
    std::string icon = "user_default_icon";
    if (news.msgType == "1") icon = "system";
    else if (news.msgType == "2") icon = "discount";
    imageView_->setImage(UIImage::imageNamed(icon));
    titleLabel_->setText(news.title.value_or(""));
    contentLabel_->setText(news.content.value_or(""));
    auto time = news.time.value_or("");
    timeLabel_->setText(time);
    const CGFloat width = std::min<CGFloat>(100, textWidth(time, 13));
    timeLabel_->setFrame(CGRectMake(VLScreen::share().width() - 10 - width, 15, width, 20));
}
