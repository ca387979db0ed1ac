/*
 * Draws the label's text as usual, then, for any nonzero line type, fills a one-point-high bar as
 * wide as the measured text and positioned by the label's alignment. The setters only store the
 * value and request a redraw.
 */
#include "AppCore/Widgets/UICustomLineLabel.h"

#include "kits/textsize/TextMeasure.h"
#include "uikit/graphics/CGContext.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIGraphics.h"

void UICustomLineLabel::setLineType(int type) {
    lineType_ = type;
    setNeedsDisplay();
}

void UICustomLineLabel::setLineColor(const std::shared_ptr<UIColor>& color) {
    lineColor_ = color;
    setNeedsDisplay();
}

void UICustomLineLabel::drawRect(CGRect rect) {
    UILabel::drawRect(rect);
    if (lineType_ == 0) return;
    auto context = UIGraphicsGetCurrentContext();
    if (!context) return;
    CGFloat textWidth = TextMeasure::width(text(), font(), 0);
    CGFloat w = rect.size.width, h = rect.size.height;
    // For a 100-point-wide label with 60 points of text, centred text starts the line at x 20,
    // right-aligned text at x 40, and any other alignment at 0.
    CGFloat x = textAlignment() == NSTextAlignmentRight ? w - textWidth
                : textAlignment() == NSTextAlignmentCenter ? (w - textWidth) / 2 : 0;
    CGFloat y = lineType_ == 3 ? h - 2 : lineType_ == 2 ? h / 2 : 2;
    CGFloat red = 0, green = 0, blue = 0, alpha = 1;
    auto color = lineColor();
    // The colour's alpha is read but replaced with 1. If the colour is gone or its components
    // cannot be read, textColor is used.
    if (color && color->getRed(&red, &green, &blue, &alpha)) context->setFillColor(UIColor::colorWithRed(red, green, blue, 1));
    else context->setFillColor(textColor());
    context->fillRect(CGRectMake(rect.origin.x + x, rect.origin.y + y, textWidth, 1));
}
