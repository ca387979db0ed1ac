/*
 * Builds a picture row once and refills it per model in setCellData. Labels start at zero width at
 * their anchors and are measured and placed at each setting: the price from the left edge, the
 * time left from the right edge with the clock beside it, and the title after the price.
 * timeLeftText turns an end time into days, hours and minutes from a given now.
 */
#include "Catalogue/Home/Feed/VLNoTitleCell.h"

#include <cstdio>

#include "AppCore/Base/VLScreen.h"
#include "Catalogue/Router/VLAlbumModel.h"
#include "Catalogue/VLCatalogueColors.h"
#include "Catalogue/Web/VLWebUrlModel.h"
#include "QXControls/Categories/UIButton/UIButton+Block.h"
#include "foundation/DateFormatter.h"
#include "foundation/RunLoop.h"
#include "kits/textsize/TextMeasure.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/UIButton.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"

namespace {

std::shared_ptr<UILabel> noTitleLabel(CGRect frame, std::shared_ptr<UIColor> colour, CGFloat size) {
    auto made = std::make_shared<UILabel>(frame);
    made->setTextColor(std::move(colour));
    made->setFont(UIFont::systemFontOfSize(size));
    made->setBackgroundColor(UIColor::clearColor());
    return made;
}

}  // namespace

VLNoTitleCell::VLNoTitleCell(std::string reuseIdentifier)
    : UITableViewCell(UITableViewCellStyle::Default, std::move(reuseIdentifier)) {
    CGFloat W = VLScreen::share().width();
    // The picture keeps a width-to-height ratio of 2.26: on 375 points it is 345 by about 152.7.
    CGFloat pictureHeight = (W - 30) / 2.26;
    topImageView_ = feedPictureButton(CGRectMake(15, 10, W - 30, pictureHeight));
    contentView()->addSubview(topImageView_);

    CGFloat below = topImageView_->frame().maxY();
    priceLabel_ = noTitleLabel(CGRectMake(15, below + 5, 0, 20), vlAccentColor(), 13);
    contentView()->addSubview(priceLabel_);

    auto grey = UIColor::colorWithWhite(0.8, 1);
    // The title starts as wide as this text in 13 pt; setCellData only moves it and keeps this
    // width.
    CGFloat titleWidth = TextMeasure::width("亲亲我的母婴特卖", UIFont::systemFontOfSize(13), 200);
    titleLabel_ = noTitleLabel(CGRectMake(priceLabel_->frame().maxX() + 5, below + 5, titleWidth, 20), grey, 13);
    contentView()->addSubview(titleLabel_);

    // Zero width at the right margin; setCellData widens it leftward to fit its text.
    timeLabel_ = noTitleLabel(CGRectMake(W - 15, below + 5, 0, 20), grey, 12);
    timeLabel_->setTextAlignment(NSTextAlignmentRight);
    contentView()->addSubview(timeLabel_);

    // y below + 9 centres the 12-point clock on the 20-point label that starts at below + 5.
    clock_ = std::make_shared<UIImageView>(CGRectMake(W - 15 - 10 - 12, below + 9, 12, 12));
    clock_->setImage(UIImage::imageNamed("time"));
    contentView()->addSubview(clock_);
}

std::string VLNoTitleCell::timeLeftText(const std::string& endTime, double now) {
    // One reader for every row (main thread only): making one costs more than a row.
    static NSDateFormatter reader;
    // The format is set only on the first call, while it is still empty.
    if (reader.dateFormat().empty()) reader.setDateFormat("yyyy-MM-dd HH:mm:ss");
    Value end = reader.dateFromString(endTime);
    // Fractions of a second are dropped; an absent date gives 0 and so "剩余0天0小时0分".
    long long s = end.isAbsent() ? 0 : static_cast<long long>(end.dateValue() - now);
    long long days = s / 86400, r = s % 86400;
    char text[96];
    // 90061 seconds give 1 day and r = 3661, so 1 hour and 1 minute.
    std::snprintf(text, sizeof text, "剩余%lld天%lld小时%lld分", days, r / 3600, (r % 3600) / 60);
    return text;
}

void VLNoTitleCell::setCellData(const std::shared_ptr<NSObject>& model, VLFeedTapBlock block) {
    CGFloat W = VLScreen::share().width();
    auto font = UIFont::systemFontOfSize(13);
    showFeedPicture(*topImageView_, model);
    CGFloat top = priceLabel_->frame().origin.y;
    if (auto album = std::dynamic_pointer_cast<VLAlbumModel>(model)) {
        priceLabel_->setText(album->lowestPrice + "起");
        priceLabel_->setHidden(false);
        // Sized to the measured width of the "起" price text in 13 pt.
        priceLabel_->setFrame(CGRectMake(15, top, TextMeasure::width(priceLabel_->text(), font, 100), 20));
        titleLabel_->setText(album->title);
        std::string left = timeLeftText(album->endTime, RunLoop::main().now());
        CGFloat w = TextMeasure::width(left, font, 200);
        timeLabel_->setText(left);
        timeLabel_->setHidden(false);
        timeLabel_->setFrame(CGRectMake(W - 15 - w, top, w, 20));
        clock_->setHidden(false);
        // Keeps the clock 10 points left of the right-aligned time text, at its constructed
        // height.
        clock_->setFrame(CGRectMake(timeLabel_->frame().origin.x - 10 - 12, clock_->frame().origin.y, 12, 12));
    } else if (auto page = std::dynamic_pointer_cast<VLWebUrlModel>(model)) {
        titleLabel_->setText(page->titleStr.value_or(""));
        priceLabel_->setText("");
        // A web link has no price or time: the price collapses to zero width at x 15, so the title
        // moves to the edge.
        priceLabel_->setHidden(true);
        priceLabel_->setFrame(CGRectMake(15, top, 0, 20));
        timeLabel_->setHidden(true);
        clock_->setHidden(true);
    }
    // The title follows the price, so the two never overlap.
    auto titleFrame = titleLabel_->frame();
    titleFrame.origin.x = priceLabel_->isHidden() ? 15 : priceLabel_->frame().maxX() + 5;
    titleLabel_->setFrame(titleFrame);
    addTouchUpInsideEventHandler(*topImageView_, [model, block](UIButton&) {
        if (block) block(model);
    });
}
