/*
 * Draws the price sort's arrow as two 10×5 images stacked 10 points apart. setType picks both
 * images from a three-row table, one row per state, and the arrow starts in state 0.
 */
#include "Catalogue/GoodsList/VLFilterArrow.h"

#include "uikit/UIImageView.h"
#include "uikit/graphics/UIImage.h"

VLFilterArrow::VLFilterArrow(CGRect frame) : UIView(frame) {
    top_ = std::make_shared<UIImageView>(CGRectMake(0, 0, 10, 5));
    bottom_ = std::make_shared<UIImageView>(CGRectMake(0, 10, 10, 5));
    addSubview(top_);
    addSubview(bottom_);
    setType(0);
}

void VLFilterArrow::setType(unsigned type) {
    static const char* const pictures[3][2] = {{"1-3-2", "1-3-1"}, {"1-3-3", "1-3-1"}, {"1-3-2", "1-3-4"}};
    // Out-of-range types are ignored, so the table is never indexed past its three rows.
    if (type > 2) return;
    top_->setImage(UIImage::imageNamed(pictures[type][0]));
    bottom_->setImage(UIImage::imageNamed(pictures[type][1]));
}
