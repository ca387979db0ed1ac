/*
 * Shows one review: avatar, nickname, time, text, and an optional row of picture thumbnails.
 * setDataCommentList rebuilds the thumbnail strip on every call, so reused cells drop the previous
 * review's pictures. A thumbnail tap opens a PhotoBrowser that uses the strip as its source view.
 * The cell acts as the browser's delegate and answers its requests for full-quality picture URLs.
 */
#include "Orders/Review/VLCommentCell.h"

#include "AppCore/Base/VLScreen.h"
#include "Catalogue/VLCatalogueColors.h"
#include "Orders/Review/VLCommentModel.h"
#include "QXControls/Categories/UIButton/UIButton+Block.h"
#include "kits/imagecache/RemoteImage.h"
#include "uikit/UIButton.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"

namespace {

std::shared_ptr<UILabel> clearLabel(CGRect frame, CGFloat size) {
    auto label = std::make_shared<UILabel>(frame);
    label->setBackgroundColor(UIColor::clearColor());
    label->setFont(UIFont::systemFontOfSize(size));
    return label;
}

}  // namespace

VLCommentCell::VLCommentCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    // Frames are set once from the screen width at construction. Only the separator line is moved
    // again on layout.
    CGFloat W = VLScreen::share().width();
    avatar_ = std::make_shared<UIImageView>(CGRectMake(15, 15, 30, 30));
    avatar_->setBackgroundColor(UIColor::clearColor());
    nickName_ = clearLabel(CGRectMake(60, 15, W - 140, 30), 14);
    time_ = clearLabel(CGRectMake(W - 85, 15, 80, 30), 12);
    time_->setTextColor(UIColor::darkGrayColor());
    time_->setTextAlignment(NSTextAlignmentRight);
    text_ = clearLabel(CGRectMake(15, 60, W - 30, 20), 14);
    text_->setNumberOfLines(0);
    line_ = std::make_shared<UIView>(CGRectMake(15, 0, W - 15, 0.5));
    line_->setBackgroundColor(UIColor::colorWithRed(217 / 255.0, 217 / 255.0, 217 / 255.0, 1));
    contentView()->addSubview(avatar_);
    contentView()->addSubview(nickName_);
    contentView()->addSubview(time_);
    contentView()->addSubview(text_);
    contentView()->addSubview(line_);
}

void VLCommentCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    auto size = contentView()->bounds().size;
    // Keeps the half-point separator on the bottom edge whatever height the row ends up with.
    line_->setFrame(CGRectMake(15, size.height - 0.5, size.width - 15, 0.5));
}

void VLCommentCell::setDataCommentList(const std::shared_ptr<VLCommentModel>& review) {
    review_ = review;
    // The old strip is removed before the null check. A null review therefore clears the pictures
    // but leaves the previous labels as they were.
    if (strip_) strip_->removeFromSuperview();
    strip_ = nullptr;
    if (!review) return;
    setImageWithURL(avatar_, review->headUrl, UIImage::imageNamed("user_default_icon"));
    nickName_->setText(review->nickName);
    time_->setText(review->createTime);
    text_->setText(review->reviewText);
    auto frame = text_->frame();
    // The text height comes from the model's offsetHeight and is not measured here.
    frame.size.height = review->offsetHeight;
    text_->setFrame(frame);
    if (!review->commentType) return;

    // The strip starts 75 points below the text's top offset plus its height. With offsetHeight 40
    // it sits at y 115, 15 points under text that ends at y 100.
    strip_ = std::make_shared<UIView>(CGRectMake(0, review->offsetHeight + 75, VLScreen::share().width(), 75));
    strip_->setBackgroundColor(UIColor::clearColor());
    std::weak_ptr<VLCommentCell> weak = std::static_pointer_cast<VLCommentCell>(shared_from_this());
    // At most kThumbnails thumbnails are shown, 75 points wide and 85 apart; thumbnail 2 starts at
    // x 185. Each button's tag is its picture index, which the tap handler passes on.
    for (std::size_t i = 0; i < review->pictureCount() && i < kThumbnails; ++i) {
        auto thumbnail = UIButton::buttonWithType(UIButtonType::Custom);
        thumbnail->setFrame(CGRectMake(15 + 85 * CGFloat(i), 0, 75, 75));
        thumbnail->setClipsToBounds(true);
        thumbnail->setTag(long(i));
        setImageWithURL(thumbnail, review->pictureURL(i));
        addTouchUpInsideEventHandler(*thumbnail, [weak](UIButton& button) {
            if (auto self = weak.lock()) self->openPicture(button.tag());
        });
        strip_->addSubview(thumbnail);
    }
    contentView()->addSubview(strip_);
}

void VLCommentCell::openPicture(long index) {
    if (!review_) return;
    // The browser is kept in browser_ and told about every picture of the review, even beyond the
    // thumbnails shown in the strip.
    browser_ = std::make_shared<PhotoBrowser>();
    browser_->setCurrentImageIndex(index);
    browser_->setSourceImagesContainerView(strip_);
    browser_->setImageCount(long(review_->pictureCount()));
    browser_->setDelegate(std::static_pointer_cast<VLCommentCell>(shared_from_this()));
    browser_->show();
}

std::string VLCommentCell::photoBrowserHighQualityImageURLForIndex(PhotoBrowser&, long index) {
    // Returns an empty URL when no review is set or the index is negative.
    return review_ && index >= 0 ? review_->pictureURL(std::size_t(index)) : std::string();
}
