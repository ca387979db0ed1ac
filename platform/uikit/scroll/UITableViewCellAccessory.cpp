/*
 * Draws the check mark and the disclosure chevron as stroked paths, at the size the constructor
 * sets: 14 by 13 for the check mark and 8 by 13 otherwise. The view is transparent and ignores
 * touches, so taps reach the cell beneath.
 */
#include "uikit/scroll/UITableViewCellAccessory.h"

#include "uikit/graphics/CGContext.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIGraphics.h"

UITableViewCellAccessory::UITableViewCellAccessory(UITableViewCellAccessoryType type)
    : UIView(CGRectMake(0, 0, type == UITableViewCellAccessoryType::Checkmark ? 14 : 8, 13)), type_(type) {
    setOpaque(false);
    setUserInteractionEnabled(false);
    setBackgroundColor(UIColor::clearColor());
}

void UITableViewCellAccessory::drawRect(CGRect) {
    auto context = UIGraphicsGetCurrentContext();
    // Without a current context nothing is drawn. Points sit 1 inside the edges so the 2-point
    // round-capped line stays within bounds.
    if (!context) return;
    CGSize s = bounds().size;
    context->setLineWidth(2);
    context->setLineCap(kCGLineCapRound);
    context->setLineJoin(kCGLineJoinRound);
    context->beginPath();
    if (type_ == UITableViewCellAccessoryType::Checkmark) {
        context->setStrokeColor(UIColor::colorWithRed(0, 122 / 255.0, 1, 1));
        context->moveToPoint({1, s.height * 0.55});
        context->addLineToPoint({s.width * 0.38, s.height - 1});
        context->addLineToPoint({s.width - 1, 1});
    } else {
        context->setStrokeColor(UIColor::colorWithWhite(0.78, 1));
        context->moveToPoint({1, 1});
        context->addLineToPoint({s.width - 1, s.height / 2});
        context->addLineToPoint({1, s.height - 1});
    }
    context->strokePath();
}
