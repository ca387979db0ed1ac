/*
 * A tappable price sort control: a right-aligned label fills the left 70% and a direction arrow
 * sits 5 points after it, both passing touches to the control. setType stores the direction, hands
 * it to the arrow and colours the label accent for 1 or 2 and black for any other value.
 */
#include "Catalogue/GoodsList/VLSortFilterButton.h"

#include "Catalogue/GoodsList/VLFilterArrow.h"
#include "Catalogue/VLCatalogueColors.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"

VLSortFilterButton::VLSortFilterButton(CGRect frame) : UIControl(frame) {
    CGFloat w = frame.size.width, h = frame.size.height;
    title_ = std::make_shared<UILabel>(CGRectMake(0, 0, 0.7 * w, h));
    title_->setBackgroundColor(UIColor::clearColor());
    title_->setTextAlignment(NSTextAlignmentRight);
    title_->setFont(UIFont::systemFontOfSize(14));
    title_->setText("价格");
    title_->setUserInteractionEnabled(false);
    addSubview(title_);
    arrow_ = std::make_shared<VLFilterArrow>(CGRectMake(0.7 * w + 5, (h - 15) / 2, 10, 15));
    arrow_->setUserInteractionEnabled(false);
    addSubview(arrow_);
    // Must come after the arrow is made, since setType writes to arrow_.
    setType(0);
}

void VLSortFilterButton::setType(unsigned type) {
    type_ = type;
    arrow_->setType(type);
    title_->setTextColor(type == 1 || type == 2 ? vlAccentColor() : UIColor::blackColor());
}
