/*
 * Draws a red triangle, filled and then stroked, with its right angle at the view's top-left and
 * both legs side_ long, over a cleared background.
 */
#include "Catalogue/Overseas/VLTriangleView.h"

#include "uikit/graphics/CGContext.h"
#include "uikit/graphics/UIGraphics.h"
#include "uikit/graphics/UIColor.h"

VLTriangleView::VLTriangleView(CGRect frame, double side) : UIView(frame), side_(side) {
    setBackgroundColor(UIColor::clearColor());
}

void VLTriangleView::drawRect(CGRect) {
    auto context = UIGraphicsGetCurrentContext();
    if (!context) return;
    context->setFillColor(UIColor::clearColor());
    context->fillRect(bounds());
    // The path is built twice because filling uses up the current path. For side 50 its corners
    // are (0,0), (50,0) and (0,50).
    auto path = [&] {
        context->beginPath();
        context->moveToPoint(CGPointMake(0, 0));
        context->addLineToPoint(CGPointMake(side_, 0));
        context->addLineToPoint(CGPointMake(0, side_));
        context->closePath();
    };
    context->setFillColor(UIColor::redColor());
    context->setStrokeColor(UIColor::redColor());
    path();
    context->fillPath();
    path();
    context->strokePath();
}
