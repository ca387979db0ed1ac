/*
 * Draws the label as usual and then fills a one-point bar as wide as the text, placed by the text
 * alignment and the line type.
 */
#include "AppCore/Widgets/Small/UICustomLineLabel.h"

#include "uikit/graphics/NSStringDrawing.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIGraphics.h"

// Both setters ask for a redraw so that the change shows at once.
void UICustomLineLabel::setLineType(std::int32_t type) {
    lineType_ = type;
    setNeedsDisplay();
}

void UICustomLineLabel::setLineColor(const std::shared_ptr<UIColor>& color) {
    lineColor_ = color;
    setNeedsDisplay();
}

// The text is measured on one line with the label's font. In a label 100 wide with text 60 wide, a
// centred line starts at x 20 and a right-aligned one at x 40. In a label 20 high, the line lies
// at y 18 for down, y 10 for middle and y 2 for up or any other type.
CGRect UICustomLineLabel::lineRect(CGSize size) const {
    if (lineType_ == LineTypeNone) return CGRectZero;
    CGFloat tw = sizeWithFont(text(), font()).width;
    CGFloat x = 0;
    if (textAlignment() == NSTextAlignmentRight) x = size.width - tw;
    else if (textAlignment() == NSTextAlignmentCenter) x = (size.width - tw) / 2;
    CGFloat y = lineType_ == LineTypeDown ? size.height - 2 : lineType_ == LineTypeMiddle ? size.height / 2 : 2;
    return CGRectMake(x, y, tw, 1);
}

void UICustomLineLabel::drawRect(CGRect rect) {
    UILabel::drawRect(rect);
    if (lineType_ == LineTypeNone) return;
    auto context = UIGraphicsGetCurrentContext();
    if (!context) return;
    // An RGBA colour is drawn fully opaque; a colour of another space leaves the fill
    // as the label's own drawing left it.
    auto color = lineColor();
    if (color && color->numberOfComponents() == 4)
        context->setFillColor(UIColor::colorWithRed(color->red(), color->green(), color->blue(), 1));
    context->fillRect(lineRect(rect.size));
}
