/*
 * Multi-line editable text built on EditableText, which holds the text and marked text and drives
 * editing through startEditing, finishEditing and typeAtCaret. The should-hooks overridden here
 * pass each question to the delegate, and the did-hooks redraw, tell the delegate and post a
 * notification whose object is this view. Drawing passes the text, the marked text and the
 * first-responder state to TextCaret::drawLines inside textRect.
 */
#include "uikit/text/UITextView.h"

#include <cmath>

#include "uikit/UITouch.h"
#include "uikit/graphics/CGContext.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIGraphics.h"
#include "uikit/text/TextCaret.h"

namespace {
constexpr CGFloat kLinePadding = 5;
}

// EditableText is given this view as its UIResponder; the cast selects that base.
UITextView::UITextView(CGRect frame) : UIView(frame), EditableText(static_cast<UIResponder&>(*this)) {
    setBackgroundColor(UIColor::whiteColor());
    // Clipping keeps lines that run past the bounds from drawing outside the view.
    setClipsToBounds(true);
}

std::string UITextView::description() const { return "<UITextView text=\"" + text() + "\">"; }

void UITextView::setText(std::string text) {
    // Redraws only when assignText returns true.
    if (assignText(std::move(text))) setNeedsDisplay();
}

// font_ stays null, so the size-12 system font is fetched again on each call until a font is set.
std::shared_ptr<UIFont> UITextView::font() const { return font_ ? font_ : UIFont::systemFontOfSize(12); }

void UITextView::setFont(std::shared_ptr<UIFont> font) {
    font_ = std::move(font);
    setNeedsDisplay();
}

std::shared_ptr<UIColor> UITextView::textColor() const { return textColor_ ? textColor_ : UIColor::blackColor(); }

void UITextView::setTextColor(std::shared_ptr<UIColor> color) {
    textColor_ = std::move(color);
    setNeedsDisplay();
}

void UITextView::setTextAlignment(NSTextAlignment alignment) {
    alignment_ = alignment;
    setNeedsDisplay();
}

void UITextView::setEditable(bool editable) {
    editable_ = editable;
    // Turning editing off while the view is first responder also ends the current editing.
    if (!editable && isFirstResponder()) resignFirstResponder();
}

void UITextView::setTextContainerInset(UIEdgeInsets inset) {
    textContainerInset_ = inset;
    setNeedsDisplay();
}

// With the default inset {8, 0, 8, 0} and bounds of 200 by 100, the padding gives left and right
// insets of 5, so the text goes in {5, 8, 190, 84}.
CGRect UITextView::textRect() const {
    UIEdgeInsets inset = textContainerInset_;
    inset.left += kLinePadding;
    inset.right += kLinePadding;
    return UIEdgeInsetsInsetRect(bounds(), inset);
}

void UITextView::drawRect(CGRect) {
    auto context = UIGraphicsGetCurrentContext();
    if (!context) return;
    TextCaret::Style style{font(), textColor(), alignment_, 1};
    // The last flag is true only when there is neither text nor marked text.
    TextCaret::drawLines(*context, textRect(), text(), markedText(), style, isFirstResponder(),
                         !hasText() && !hasMarkedText());
}

CGSize UITextView::sizeThatFits(CGSize size) const {
    CGFloat horizontal = textContainerInset_.left + textContainerInset_.right + 2 * kLinePadding;
    CGFloat vertical = textContainerInset_.top + textContainerInset_.bottom;
    // The room left for text is never negative: a proposed width of 6 with the default inset,
    // which takes 10, lays out at width 0.
    CGFloat width = size.width > horizontal ? size.width - horizontal : 0;
    auto layout = TextLayout::make(text(), font(), TextBox{width, NSLineBreakByWordWrapping, 0});
    // An empty view still takes one line: with a line height of 14.3 and the default inset, the
    // height is ceil(14.3 + 16) = 31.
    CGFloat height = layout && hasText() ? layout->size().height : font()->lineHeight();
    // A positive proposed width is kept as it is; otherwise the width is the rounded-up layout
    // width plus the insets and padding.
    return {size.width > 0 ? size.width : (layout ? std::ceil(layout->size().width) : 0) + horizontal,
            std::ceil(height + vertical)};
}

// Does nothing; a tap is acted on when its touch ends.
void UITextView::touchesBegan(const UITouchSet&, UIEvent*) {}

void UITextView::touchesEnded(const UITouchSet& touches, UIEvent*) {
    if (touches.empty()) return;
    CGPoint point = touches.front()->locationInView(this);
    // Only the first touch counts, and only if it ends inside the view, so a touch that is dragged
    // outside does not start editing.
    if (pointInside(point, nullptr) && !isFirstResponder()) becomeFirstResponder();
}

// ---- first responder

bool UITextView::canBecomeFirstResponder() const { return editable_ && window() != nullptr; }

bool UITextView::becomeFirstResponder() { return startEditing(); }

bool UITextView::resignFirstResponder() { return finishEditing(); }

bool UITextView::shouldBeginEditing() {
    auto d = delegate();
    // With no delegate, editing may begin.
    return !d || d->textViewShouldBeginEditing(*this);
}

void UITextView::didBeginEditing() {
    // Redraws because drawRect passes the first-responder state to the caret drawing.
    setNeedsDisplay();
    if (auto d = delegate()) d->textViewDidBeginEditing(*this);
    NotificationCenter::defaultCenter().postNotificationName(UITextViewTextDidBeginEditingNotification,
                                                             Value::object(sharedAs<UITextView>()));
}

bool UITextView::shouldEndEditing() {
    auto d = delegate();
    return !d || d->textViewShouldEndEditing(*this);
}

void UITextView::didEndEditing() {
    setNeedsDisplay();
    if (auto d = delegate()) d->textViewDidEndEditing(*this);
    NotificationCenter::defaultCenter().postNotificationName(UITextViewTextDidEndEditingNotification,
                                                             Value::object(sharedAs<UITextView>()));
}

// ---- typing

void UITextView::insertText(const std::string& text) {
    // Holds the view for the whole call, because typing calls out to the delegate and observers,
    // which may release it.
    auto keep = sharedAs<UITextView>();
    // Runs even for an empty string; only a non-empty string is typed at the caret.
    UIKeyInput::unmarkText();
    if (!text.empty()) typeAtCaret(text);
}

bool UITextView::shouldChangeText(NSRange range, const std::string& replacement) {
    auto d = delegate();
    return !d || d->textViewShouldChangeTextInRange(*this, range, replacement);
}

void UITextView::didChangeText() {
    // The view is redrawn before the delegate and then the observers hear of the change.
    setNeedsDisplay();
    if (auto d = delegate()) d->textViewDidChange(*this);
    NotificationCenter::defaultCenter().postNotificationName(UITextViewTextDidChangeNotification,
                                                             Value::object(sharedAs<UITextView>()));
}
