#include "uikit/UILabel.h"

#include <cmath>

#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIGraphics.h"

UILabel::UILabel(CGRect frame) : UIView(frame) {
    setUserInteractionEnabled(false);
    setOpaque(false);
    // Text is laid out again for a new width, so a resize redraws.
    setContentMode(UIViewContentMode::Redraw);
}

std::string UILabel::description() const { return UIView::description() + " text=\"" + text() + "\""; }

const std::string& UILabel::text() const { return attributedText_ ? attributedText_->string() : text_; }

void UILabel::changed() {
    setNeedsDisplay();
    if (auto parent = superview()) parent->setNeedsLayout();
}

void UILabel::setText(std::string text) {
    if (!attributedText_ && text == text_) return;
    attributedText_.reset();
    text_ = std::move(text);
    changed();
}

void UILabel::setAttributedText(std::shared_ptr<NSAttributedString> text) {
    attributedText_ = std::move(text);
    text_.clear();
    changed();
}

std::shared_ptr<UIFont> UILabel::font() const { return font_ ? font_ : UIFont::systemFontOfSize(17); }
void UILabel::setFont(std::shared_ptr<UIFont> font) {
    font_ = std::move(font);
    changed();
}

std::shared_ptr<UIColor> UILabel::textColor() const { return textColor_ ? textColor_ : UIColor::blackColor(); }
void UILabel::setTextColor(std::shared_ptr<UIColor> color) {
    textColor_ = std::move(color);
    setNeedsDisplay();
}
void UILabel::setHighlightedTextColor(std::shared_ptr<UIColor> color) {
    highlightedTextColor_ = std::move(color);
    setNeedsDisplay();
}
void UILabel::setTextAlignment(NSTextAlignment alignment) {
    alignment_ = alignment;
    setNeedsDisplay();
}
void UILabel::setNumberOfLines(int lines) {
    numberOfLines_ = lines < 0 ? 0 : lines;
    changed();
}
void UILabel::setLineBreakMode(NSLineBreakMode mode) {
    lineBreakMode_ = mode;
    changed();
}
void UILabel::setEnabled(bool enabled) {
    enabled_ = enabled;
    setNeedsDisplay();
}
void UILabel::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    setNeedsDisplay();
}
void UILabel::setAdjustsFontSizeToFitWidth(bool adjusts) {
    adjustsFontSizeToFitWidth_ = adjusts;
    setNeedsDisplay();
}
void UILabel::setMinimumScaleFactor(CGFloat factor) {
    minimumScaleFactor_ = std::clamp(factor, 0.0, 1.0);
    setNeedsDisplay();
}

std::shared_ptr<UIFont> UILabel::effectiveFont(CGFloat width) const {
    auto base = font();
    if (!adjustsFontSizeToFitWidth_ || numberOfLines_ != 1 || width <= 0 || minimumScaleFactor_ <= 0) return base;
    // A single line shrinks toward the minimum scale until it fits.
    auto natural = TextLayout::make(text(), base, TextBox{0, NSLineBreakByClipping, 1, alignment_});
    if (!natural || natural->size().width <= width) return base;
    CGFloat scale = std::max(minimumScaleFactor_, width / natural->size().width);
    return base->fontWithSize(std::floor(base->pointSize() * scale * 2) / 2);
}

std::shared_ptr<const TextLayout> UILabel::layoutFor(CGFloat width, int lines) const {
    TextBox box{width, lineBreakMode_, lines, alignment_};
    auto f = effectiveFont(width);
    if (attributedText_) return TextLayout::make(*attributedText_, f, box);
    return TextLayout::make(text_, f, box);
}

CGSize UILabel::sizeThatFits(CGSize size) const {
    if (text().empty()) return {0, 0};
    // One line measures its whole length; more lines wrap at the width offered.
    CGFloat width = numberOfLines_ == 1 ? 0 : size.width;
    auto layout = layoutFor(width, numberOfLines_);
    if (!layout) return {0, 0};
    CGSize s = layout->size();
    return {std::ceil(s.width), std::ceil(s.height)};
}

CGSize UILabel::intrinsicContentSize() const {
    return sizeThatFits({preferredMaxLayoutWidth_ > 0 ? preferredMaxLayoutWidth_ : 0, 0});
}

// Our fonts' lines are a little taller than those the app's labels were sized for, so a
// label may be short of its text by part of a line. Lines that overflow by less than half
// a line all stay, centred, so the ink fits; beyond that only whole lines that fit are
// shown (at least one), the last one truncated, instead of half a line cut off.
std::shared_ptr<const TextLayout> UILabel::layoutWithin(CGSize size, int lines) const {
    auto layout = layoutFor(size.width, lines);
    if (!layout || layout->lineCount() <= 1) return layout;
    CGFloat line = layout->size().height / layout->lineCount();
    if (layout->size().height <= size.height + line / 2) return layout;
    int fit = std::max(1, int((size.height + line / 2) / line));
    return fit < layout->lineCount() ? layoutFor(size.width, fit) : layout;
}

CGRect UILabel::textRectForBounds(CGRect bounds, int lines) const {
    auto layout = layoutWithin(bounds.size, lines);
    CGFloat height = layout ? layout->size().height : 0;
    return CGRectMake(bounds.origin.x, bounds.origin.y + (bounds.size.height - height) / 2, bounds.size.width, height);
}

void UILabel::drawTextInRect(CGRect rect) {
    auto context = UIGraphicsGetCurrentContext();
    if (!context || text().empty()) return;
    auto layout = layoutWithin(rect.size, numberOfLines_);
    if (!layout) return;
    CGFloat y = rect.origin.y + (rect.size.height - layout->size().height) / 2;
    auto color = textColor();
    if (highlighted_ && highlightedTextColor_) color = highlightedTextColor_;
    if (!enabled_) color = color->colorWithAlphaComponent(color->alpha() * 0.44);
    context->saveGState();
    context->beginPath();
    context->addRect(rect);
    context->clip();
    layout->draw(*context, {rect.origin.x, y}, color);
    context->restoreGState();
}

void UILabel::drawRect(CGRect) { drawTextInRect(bounds()); }
