/*
 * Gives the message rows shared helpers: addLabel builds a clear system-font label and adds it to
 * the content view, and showTime sets the time text and then resizes its label from the measured
 * text width.
 */
#include "AppCore/News/VLNewsRowCell.h"

#include <algorithm>
#include <cmath>

#include "AppCore/Base/VLScreen.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/NSStringDrawing.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"

std::shared_ptr<UILabel> VLNewsRowCell::addLabel(CGRect frame, CGFloat fontSize, std::shared_ptr<UIColor> colour) {
    auto label = std::make_shared<UILabel>(frame);
    label->setFont(UIFont::systemFontOfSize(fontSize));
    label->setTextColor(std::move(colour));
    label->setBackgroundColor(UIColor::clearColor());
    contentView()->addSubview(label);
    return label;
}

void VLNewsRowCell::showTime(const std::string& time) {
    timeLabel_->setText(time);
    NSTextAttributes attributes;
    attributes.font = timeLabel_->font();
    // Measures on one line at most 1000 points wide and 20 high, in the label's own font.
    CGFloat measured = boundingRectWithSize(time, CGSizeMake(1000, 20), NSStringDrawingUsesLineFragmentOrigin, attributes)
                           .size.width;
    // Rounds the width up and caps it at 100. A width of 57.3 becomes 58, and on a 320-point
    // screen the label then starts at x 252.
    const CGFloat width = std::min<CGFloat>(100, std::ceil(measured));
    timeLabel_->setFrame(CGRectMake(VLScreen::share().width() - 10 - width, 15, width, 20));
}
