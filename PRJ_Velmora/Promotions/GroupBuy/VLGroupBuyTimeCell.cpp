/*
 * Builds a fixed-size header row for the group-buy list and fills it from a VLGroupListModel. The
 * constructor lays out every view once from the screen width: a left half holding begainLab_, a
 * right half holding a countdown plate with three tagged figure labels, and freshTime_ below them.
 * setCellDataWithModell picks the two titles by TStatus and by whether Seconds is zero. It then
 * hands the whole seconds to countDownTimeWith, which finds the figure labels again by their tags.
 */
#include "Promotions/GroupBuy/VLGroupBuyTimeCell.h"

#include <cmath>

#include "AppCore/Base/VLRGBColor.h"
#include "AppCore/Base/VLScreen.h"
#include "Catalogue/VLCatalogueColors.h"
#include "Promotions/GroupBuy/VLGroupListModel.h"
#include "foundation/UnicodeText.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/NSAttributedString.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"

namespace {

std::shared_ptr<UILabel> whiteBoldLabel(CGRect frame, CGFloat size) {
    auto label = std::make_shared<UILabel>(frame);
    label->setFont(UIFont::boldSystemFontOfSize(size));
    label->setTextColor(UIColor::whiteColor());
    label->setTextAlignment(NSTextAlignmentCenter);
    return label;
}

std::shared_ptr<UIView> filled(CGRect frame, std::shared_ptr<UIColor> color) {
    auto view = std::make_shared<UIView>(frame);
    view->setBackgroundColor(std::move(color));
    return view;
}

}  // namespace

VLGroupBuyTimeCell::VLGroupBuyTimeCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    // Every frame comes from the screen width, not from the cell's bounds. With W = 375 each half
    // is 187.5 wide, and the plate starts at x = 187.5 + (187.5 - 107.5) / 2 = 227.5.
    const CGFloat W = VLScreen::share().width();
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    auto content = contentView();

    auto left = filled(CGRectMake(0, 0, W / 2, 50), vlAccentColor());
    content->addSubview(left);
    begainLab_ = whiteBoldLabel(CGRectMake(0, 0, W / 2, 50), 14);
    begainLab_->setNumberOfLines(0);
    left->addSubview(begainLab_);
    // The pointer hangs just below the 50-point left half, centred under it, and sits over the
    // grey strip added next.
    auto pointer = std::make_shared<UIImageView>(CGRectMake((W / 2 - 12) / 2, 50, 12, 6));
    pointer->setImage(UIImage::imageNamed("group_begain"));
    content->addSubview(pointer);
    content->addSubview(filled(CGRectMake(W / 2, 0, W / 2, 50), UIColor::blackColor()));
    content->addSubview(filled(CGRectMake(0, 50, W, 10), vlRGB(245, 246, 247)));

    // The plate is 61.5 high, so it runs past the 50-point black half into the grey strip.
    auto plate = std::make_shared<UIImageView>(CGRectMake(W / 2 + (W / 2 - 107.5) / 2, 0, 107.5, 61.5));
    plate->setImage(UIImage::imageNamed("group_cutdown"));
    content->addSubview(plate);
    countDownLab_ = whiteBoldLabel(CGRectMake(0, 0, 107.5, 20), 14);
    plate->addSubview(countDownLab_);
    for (int i = 0; i < 3; ++i) {
        // Boxes start at 17.5, 45 and 72.5, and each is 17.5 wide. The 10-wide colon after box i
        // therefore exactly fills the gap up to box i + 1.
        const CGFloat x = 17.5 + 27.5 * i;
        auto box = std::make_shared<UIImageView>(CGRectMake(x, 20, 17.5, 19));
        box->setImage(UIImage::imageNamed("group_time"));
        plate->addSubview(box);
        auto figure = whiteBoldLabel(CGRectMake(x, 20, 17.5, 19), 12);
        // The tag is the only link countDownTimeWith has to these labels. The tags must stay
        // kHoursTag, +1 and +2, in hour, minute, second order.
        figure->setTag(kHoursTag + i);
        plate->addSubview(figure);
        if (i < 2) {
            auto colon = whiteBoldLabel(CGRectMake(x + 17.5, 20, 10, 19), 12);
            colon->setText(":");
            plate->addSubview(colon);
        }
    }

    content->addSubview(filled(CGRectMake(15, 89.5, W - 30, 1), vlRGB(175, 176, 176)));
    // freshTime_ is added after the divider at 89.5 and has a white background. It hides the
    // middle of that line, which still shows on both sides of the text.
    freshTime_ = std::make_shared<UILabel>(CGRectMake((W - 166) / 2, 60, 166, 60));
    freshTime_->setFont(UIFont::systemFontOfSize(16));
    freshTime_->setTextColor(vlRGB(92, 92, 93));
    freshTime_->setBackgroundColor(UIColor::whiteColor());
    freshTime_->setTextAlignment(NSTextAlignmentCenter);
    content->addSubview(freshTime_);
    content->addSubview(filled(CGRectMake(0, 119.5, W, 0.5), vlRGB(204, 204, 204)));
}

void VLGroupBuyTimeCell::setCellDataWithModell(const std::shared_ptr<VLGroupListModel>& model) {
    if (!model) return;
    if (auto hourAndMinute = model->beginHourAndMinute()) {
        begainLab_->setText(*hourAndMinute + "\n即将开团");
        // With a value shaped HH:mm, substr takes its first two characters as the hour.
        // NSMakeRange(2, 2) then covers exactly those two characters, right after the
        // two-character prefix.
        auto line = std::make_shared<NSMutableAttributedString>("每日" + hourAndMinute->substr(0, 2) + "点 准时上新");
        NSTextAttributes hour;
        hour.font = UIFont::boldSystemFontOfSize(23);
        hour.foregroundColor = vlAccentColor();
        line->addAttributes(hour, NSMakeRange(2, 2));
        freshTime_->setAttributedText(line);
    }
    // A Seconds of zero counts as the next change of state being due. Nothing in this cell
    // advances it.
    const bool ended = model->Seconds == 0;
    if (model->TStatus != 0) {
        // Any non-zero TStatus overwrites the hour text set on begainLab_ above.
        setTitleOfimageWith(ended ? "团购结束" : "正在团购", ended ? "团购结束" : "距离团购结束");
    } else {
        // Before the opening, begainLab_ keeps the hour text unless the time has already run out.
        countDownLab_->setText("距离团购开始");
        if (ended) setTitleOfimageWith("团购开始", "团购开始");
    }
    // Negative and fractional values are clamped before the split: -3 becomes 0, and 59.9 becomes
    // 59.
    countDownTimeWith(static_cast<int>(std::max(0.0, std::trunc(model->Seconds))));
}

void VLGroupBuyTimeCell::setTitleOfimageWith(const std::string& begin, const std::string& countDown) {
    begainLab_->setText(begin);
    countDownLab_->setText(countDown);
}

void VLGroupBuyTimeCell::countDownTimeWith(int seconds) {
    // Worked example: 3725 seconds gives 1, 2 and 5. Hours are not capped at 24, so 90000 seconds
    // shows 25 hours.
    const int figures[] = {seconds / 3600, seconds % 3600 / 60, seconds % 60};
    for (int i = 0; i < 3; ++i)
        if (auto label = std::dynamic_pointer_cast<UILabel>(viewWithTag(kHoursTag + i)))
            label->setText(std::to_string(figures[i]));
}
