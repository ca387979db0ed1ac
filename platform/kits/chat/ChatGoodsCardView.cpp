/*
 * Lays out a fixed card from the goods: a 60-point picture on the left, a title and price to its
 * right, and an outlined button in the lower right that calls the given send block when tapped.
 * Every position comes from the frame's width with 12-point margins.
 */
#include "kits/chat/ChatGoodsCardView.h"

#include "kits/imagecache/RemoteImage.h"
#include "uikit/UIButton.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"

ChatGoodsCardView::ChatGoodsCardView(CGRect frame, const ChatGoodsInfo& goods, std::function<void()> send)
    : UIView(frame) {
    setBackgroundColor(UIColor::whiteColor());
    const CGFloat width = frame.size.width;
    picture_ = std::make_shared<UIImageView>(CGRectMake(12, 12, 60, 60));
    picture_->setBackgroundColor(UIColor::colorWithWhite(0.94, 1));
    // Without a URL, the grey background stands in for the picture.
    if (!goods.imageURL.empty()) setImageWithURL(picture_, goods.imageURL);
    addSubview(picture_);

    // Text starts at x = 82, which is the 12-point margin plus the 60-point picture plus a
    // 10-point gap, and ends 12 points from the right edge.
    title_ = std::make_shared<UILabel>(CGRectMake(82, 10, width - 82 - 12, 38));
    title_->setFont(UIFont::systemFontOfSize(14));
    title_->setTextColor(UIColor::darkGrayColor());
    title_->setNumberOfLines(2);
    title_->setText(goods.title);
    addSubview(title_);

    // 100 points narrower than the title, leaving room for the button beside it.
    price_ = std::make_shared<UILabel>(CGRectMake(82, 50, width - 82 - 100, 22));
    price_->setFont(UIFont::systemFontOfSize(15));
    price_->setTextColor(UIColor::colorWithRed(239 / 255.0, 46 / 255.0, 42 / 255.0, 1));
    price_->setText(goods.price);
    addSubview(price_);

    sendButton_ = UIButton::buttonWithType(UIButtonType::Custom);
    // The 80-point button sits 12 points from the right edge (width − 92). Its 26-point height
    // pairs with the 13-point corner radius to give fully rounded ends.
    sendButton_->setFrame(CGRectMake(width - 92, 48, 80, 26));
    sendButton_->setTitle("发送链接");
    sendButton_->setTitleColor(UIColor::colorWithRed(239 / 255.0, 46 / 255.0, 42 / 255.0, 1));
    sendButton_->titleLabel()->setFont(UIFont::systemFontOfSize(13));
    sendButton_->layer()->setCornerRadius(13);
    sendButton_->layer()->setBorderWidth(1);
    sendButton_->layer()->setBorderColor(UIColor::colorWithRed(239 / 255.0, 46 / 255.0, 42 / 255.0, 1));
    // The block is moved into the action, and an empty block makes the tap do nothing.
    sendButton_->addTarget(this, [send = std::move(send)](UIControl&) { if (send) send(); },
                           UIControlEventTouchUpInside);
    addSubview(sendButton_);
}
