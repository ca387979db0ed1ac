#include "Catalogue/Home/Feed/VLClassificationCell.h"

#include "AppCore/Base/VLScreen.h"
#include "Catalogue/Home/Feed/VLFeedPicture.h"
#include "QXControls/Categories/UIButton/UIButton+Block.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/UIButton.h"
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

constexpr CGFloat kRowHeight = 85;  // the home page's height for this row

}  // namespace

VLClassificationCell::VLClassificationCell(std::string reuseIdentifier)
    : UITableViewCell(UITableViewCellStyle::Default, std::move(reuseIdentifier)) {
    CGFloat W = VLScreen::share().width();
    contentView()->addSubview(feedBand(CGRectMake(0, kRowHeight - 15 - 15, W, 15)));
    CGFloat b = (W - 20 - 50) / 5;
    for (long i = 0; i < long(std::size(kEntries)); ++i) {
        auto button = UIButton::buttonWithType(UIButtonType::Custom);
        button->setFrame(CGRectMake(10 + (b + 10) * CGFloat(i), 5, b, 60));
        button->setBackgroundColor(UIColor::clearColor());
        button->setTitle(kEntries[i].title);
        button->setTitleColor(UIColor::blackColor());
        button->titleLabel()->setFont(UIFont::systemFontOfSize(12));
        button->setImage(UIImage::imageNamed(kEntries[i].image));
        button->setImageEdgeInsets(UIEdgeInsets{0, (b - 30) / 2, 30, (b - 30) / 2});
        button->setTitleEdgeInsets(UIEdgeInsets{40, -30, 20, 0});
        button->setContentVerticalAlignment(UIControlContentVerticalAlignment::Center);
        auto* self = this;
        addTouchUpInsideEventHandler(*button, [self, i](UIButton&) {
            if (self->classBlock_) self->classBlock_(i);
        });
        contentView()->addSubview(button);
        buttons_.push_back(button);
    }
}
