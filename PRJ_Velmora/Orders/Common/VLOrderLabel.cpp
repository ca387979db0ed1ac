/*
 * Label helpers for the order screens. label makes a clear-background UILabel with the given text,
 * font and colour. textWidth measures the text with boundingRectWithSize, so a caller can fit a
 * label's frame to its content.
 */
#include "Orders/Common/VLOrderLabel.h"

#include <algorithm>

#include "uikit/UILabel.h"
#include "uikit/graphics/NSStringDrawing.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"

namespace orderstyle {

std::shared_ptr<UILabel> label(CGRect frame, const std::string& text, std::shared_ptr<UIFont> font,
                               std::shared_ptr<UIColor> colour) {
    auto label = std::make_shared<UILabel>(frame);
    label->setText(text);
    label->setFont(std::move(font));
    label->setTextColor(std::move(colour));
    label->setBackgroundColor(UIColor::clearColor());
    return label;
}

CGFloat textWidth(const std::string& text, const std::shared_ptr<UIFont>& font, CGFloat most) {
    NSTextAttributes attributes;
    attributes.font = font;
    // The box is at most `most` wide and 1000 high, so the text is measured within that width.
    const CGRect bounds = boundingRectWithSize(text, CGSizeMake(most, 1000), NSStringDrawingUsesLineFragmentOrigin,
                                               attributes);
    // The min keeps the answer within `most` even if the measured box comes back wider.
    return std::min(most, bounds.size.width);
}

}  // namespace orderstyle
