#include "uikit/text/UITextView.h"

#include <cmath>

#include "uikit/UITouch.h"
#include "uikit/graphics/CGContext.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIGraphics.h"
#include "uikit/keyboard/UIKeyboard.h"
#include "uikit/text/TextCaret.h"
#include "uikit/text/TextEditing.h"

namespace {
constexpr CGFloat kLinePadding = 5;
}

UITextView::UITextView(CGRect frame) : UIView(frame) {
    setBackgroundColor(UIColor::whiteColor());
    setClipsToBounds(true);
}

std::string UITextView::description() const { return "<UITextView text=\"" + text_ + "\">"; }

void UITextView::setText(std::string text) {
    UIKeyInput::unmarkText();
    if (text == text_) return;
    text_ = std::move(text);
    setNeedsDisplay();
}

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
    if (!editable && isFirstResponder()) resignFirstResponder();
}

void UITextView::setTextContainerInset(UIEdgeInsets inset) {
    textContainerInset_ = inset;
    setNeedsDisplay();
}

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
    TextCaret::drawLines(*context, textRect(), text_, markedText(), style, isFirstResponder(),
                         text_.empty() && !hasMarkedText());
}

CGSize UITextView::sizeThatFits(CGSize size) const {
    CGFloat horizontal = textContainerInset_.left + textContainerInset_.right + 2 * kLinePadding;
    CGFloat vertical = textContainerInset_.top + textContainerInset_.bottom;
    CGFloat width = size.width > horizontal ? size.width - horizontal : 0;
    auto layout = TextLayout::make(text_, font(), TextBox{width, NSLineBreakByWordWrapping, 0});
    CGFloat height = layout && !text_.empty() ? layout->size().height : font()->lineHeight();
    return {size.width > 0 ? size.width : (layout ? std::ceil(layout->size().width) : 0) + horizontal,
            std::ceil(height + vertical)};
}

void UITextView::touchesBegan(const UITouchSet&, UIEvent*) {}

void UITextView::touchesEnded(const UITouchSet& touches, UIEvent*) {
    if (touches.empty()) return;
    CGPoint point = touches.front()->locationInView(this);
    if (pointInside(point, nullptr) && !isFirstResponder()) becomeFirstResponder();
}

// ---- first responder

bool UITextView::canBecomeFirstResponder() const { return editable_ && window() != nullptr; }

bool UITextView::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    auto keep = sharedAs<UITextView>();
    auto d = delegate();
    if (d && !d->textViewShouldBeginEditing(*this)) return false;
    {
        UIKeyboard::HandOff handOff;
        if (!UIResponder::becomeFirstResponder()) return false;
    }
    editing_ = true;
    setNeedsDisplay();
    if (d) d->textViewDidBeginEditing(*this);
    NotificationCenter::defaultCenter().postNotificationName(UITextViewTextDidBeginEditingNotification,
                                                             Value::object(keep));
    if (isFirstResponder()) UIKeyboard::shared().inputDidBecomeFirstResponder(*this);
    return true;
}

bool UITextView::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    auto keep = sharedAs<UITextView>();
    auto d = delegate();
    if (d && !d->textViewShouldEndEditing(*this)) return false;
    if (std::string marked = markedText(); !marked.empty()) {
        UIKeyInput::unmarkText();
        replace(TextEditing::caretRange(text_), marked);
    }
    if (!UIResponder::resignFirstResponder()) return false;
    editing_ = false;
    setNeedsDisplay();
    if (d) d->textViewDidEndEditing(*this);
    NotificationCenter::defaultCenter().postNotificationName(UITextViewTextDidEndEditingNotification,
                                                             Value::object(keep));
    UIKeyboard::shared().inputDidResignFirstResponder(*this);
    return true;
}

// ---- typing

void UITextView::insertText(const std::string& text) {
    auto keep = sharedAs<UITextView>();
    UIKeyInput::unmarkText();
    if (!text.empty()) replace(TextEditing::caretRange(text_), text);
}

void UITextView::deleteBackward() {
    if (hasMarkedText()) {
        std::string marked = markedText();
        setMarkedText(TextEditing::replacing(marked, TextEditing::lastCharacterRange(marked), ""));
        return;
    }
    if (!text_.empty()) replace(TextEditing::lastCharacterRange(text_), "");
}

bool UITextView::replace(NSRange range, const std::string& replacement) {
    auto keep = sharedAs<UITextView>();
    auto d = delegate();
    if (d && !d->textViewShouldChangeTextInRange(*this, range, replacement)) return false;
    text_ = TextEditing::replacing(text_, range, replacement);
    setNeedsDisplay();
    if (d) d->textViewDidChange(*this);
    NotificationCenter::defaultCenter().postNotificationName(UITextViewTextDidChangeNotification, Value::object(keep));
    return true;
}
