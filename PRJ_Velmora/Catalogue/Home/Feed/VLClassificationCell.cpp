/*
 * Lays out a fixed row of five icon buttons, one per kEntries item, over a grey band, all built
 * once in the constructor. Each button holds its own picture and label and reports its index
 * through classBlock_. The block is read at tap time, so one set after construction still takes
 * effect.
 */
#include "Catalogue/Home/Feed/VLClassificationCell.h"

#include "AppCore/Base/VLScreen.h"
#include "Catalogue/Home/Feed/VLFeedPicture.h"
#include "QXControls/Categories/UIButton/UIButton+Block.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/UIButton.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"

namespace {

struct QuickEntry {
    const char* title;
    const char* image;
};

constexpr QuickEntry kEntries[] = {
    {"抵用券", "coupon"}, {"团购", "purchase"}, {"扫一扫", "sweep"}, {"积分", "integral"}, {"商品分类", "more"},
};

constexpr CGFloat kClassificationRowHeight = 85;  // the home page's height for this row

}  // namespace

VLClassificationCell::VLClassificationCell(std::string reuseIdentifier)
    : UITableViewCell(UITableViewCellStyle::Default, std::move(reuseIdentifier)) {
    CGFloat W = VLScreen::share().width();
    // The band sits 30 points above the row's bottom: with a height of 85 it spans y 55 to 70.
    contentView()->addSubview(feedBand(CGRectMake(0, kClassificationRowHeight - 15 - 15, W, 15)));
    // Five buttons with 10-point gaps and a 10-point left edge: on a 375-point screen b is 61, and
    // the fifth button starts at 294 and ends 20 points short of the edge.
    CGFloat b = (W - 20 - 50) / 5;
    for (long i = 0; i < long(std::size(kEntries)); ++i) {
        auto button = UIButton::buttonWithType(UIButtonType::Custom);
        button->setFrame(CGRectMake(10 + (b + 10) * CGFloat(i), 5, b, 60));
        button->setBackgroundColor(UIColor::clearColor());
        // The picture centred in the top 30 points, the title under it across the whole
        // width: a button's own side-by-side layout would squeeze the title.
        auto picture = std::make_shared<UIImageView>(CGRectMake((b - 30) / 2, 0, 30, 30));
        picture->setImage(UIImage::imageNamed(kEntries[i].image));
        // Picture and label take no touches, so a tap on either reaches the button.
        picture->setUserInteractionEnabled(false);
        button->addSubview(picture);
        auto title = std::make_shared<UILabel>(CGRectMake(0, 38, b, 17));
        title->setText(kEntries[i].title);
        title->setTextColor(UIColor::blackColor());
        title->setFont(UIFont::systemFontOfSize(12));
        title->setTextAlignment(NSTextAlignmentCenter);
        title->setUserInteractionEnabled(false);
        button->addSubview(title);
        auto* self = this;
        // i is captured by value, so each button hands back its own index.
        addTouchUpInsideEventHandler(*button, [self, i](UIButton&) {
            if (self->classBlock_) self->classBlock_(i);
        });
        contentView()->addSubview(button);
        buttons_.push_back(button);
    }
}
