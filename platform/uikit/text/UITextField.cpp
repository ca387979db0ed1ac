/*
 * A one-line text field that draws its own border, text, placeholder and caret, and manages
 * optional left, right and clear-button side views. Edits flow through the EditableText base:
 * insertText splits out return presses and types the rest at the caret, and the base's hooks are
 * answered here by asking the delegate and then reporting through control events and
 * notifications. updateSubviews attaches or detaches the side views whenever the mode, editing
 * state or text changes, and both layout and drawing check which ones are attached to decide the
 * span the text gets.
 */
#include "uikit/text/UITextField.h"

#include <algorithm>
#include <cmath>

#include "uikit/graphics/CGContext.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIGraphics.h"
#include "uikit/text/TextCaret.h"
#include "uikit/text/TextEditing.h"

namespace {

constexpr CGFloat kClearButtonSize = 19;
// The clear button is a 19-point square centred in a 25-wide strip at the right edge, and the text
// is kept out of that strip.
constexpr CGFloat kClearButtonArea = 25;

// The grey circled cross that empties a field.
class ClearButton : public UIControl {
public:
    // Holds the field weakly, because the field holds this button through clearButton_ and a
    // strong pointer back would form a cycle.
    explicit ClearButton(std::weak_ptr<UITextField> field) : field_(std::move(field)) {
        setBackgroundColor(nullptr);
        setOpaque(false);
        setAccessibilityLabel("清除文本");
        addTarget(this, [](UIControl& sender) {
            // Once the field is gone the lock fails and a late tap does nothing.
            if (auto field = static_cast<ClearButton&>(sender).field_.lock()) field->clear();
        }, UIControlEventTouchUpInside);
    }
    std::string className() const override { return "UITextFieldClearButton"; }
    void drawRect(CGRect) override {
        auto context = UIGraphicsGetCurrentContext();
        if (!context) return;
        CGRect b = bounds();
        context->setFillColor(UIColor::colorWithWhite(0.7, 1));
        context->fillEllipseInRect(b);
        context->setStrokeColor(UIColor::whiteColor());
        context->setLineWidth(1.5);
        // Each arm of the cross starts 30% of the width in from the edges, which is 5.7 points on
        // a 19-point button.
        CGFloat inset = b.size.width * 0.3;
        context->strokeLine({b.minX() + inset, b.minY() + inset}, {b.maxX() - inset, b.maxY() - inset});
        context->strokeLine({b.maxX() - inset, b.minY() + inset}, {b.minX() + inset, b.maxY() - inset});
    }

private:
    std::weak_ptr<UITextField> field_;
};

// How far in from each side the text starts for each border style.
CGFloat borderInset(UITextBorderStyle style) {
    switch (style) {
    case UITextBorderStyle::RoundedRect: return 7;
    case UITextBorderStyle::Line:
    case UITextBorderStyle::Bezel: return 2;
    case UITextBorderStyle::None: break;
    }
    return 0;
}

}  // namespace

// The EditableText base is given this field itself as the responder it drives.
UITextField::UITextField(CGRect frame) : UIControl(frame), EditableText(static_cast<UIResponder&>(*this)) {
    setBackgroundColor(nullptr);
    setOpaque(false);
    setContentVerticalAlignment(UIControlContentVerticalAlignment::Center);
}

std::string UITextField::description() const {
    return "<UITextField text=\"" + text() + "\" placeholder=\"" + placeholder_ + "\">";
}

void UITextField::setText(std::string text) {
    // assignText drops any composition; when the text is the same, nothing is redrawn and no side
    // view changes.
    if (!assignText(std::move(text))) return;
    updateSubviews();
    setNeedsDisplay();
}

void UITextField::setPlaceholder(std::string placeholder) {
    placeholder_ = std::move(placeholder);
    setNeedsDisplay();
}

std::shared_ptr<UIColor> UITextField::placeholderColor() const {
    // Falls back to a fixed colour when none is set, so setting nullptr brings the default back.
    return placeholderColor_ ? placeholderColor_ : UIColor::colorWithRed(199 / 255.0, 199 / 255.0, 205 / 255.0, 1);
}

void UITextField::setPlaceholderColor(std::shared_ptr<UIColor> color) {
    placeholderColor_ = std::move(color);
    setNeedsDisplay();
}

// A 17-point system font is used when none is set.
std::shared_ptr<UIFont> UITextField::font() const { return font_ ? font_ : UIFont::systemFontOfSize(17); }

void UITextField::setFont(std::shared_ptr<UIFont> font) {
    font_ = std::move(font);
    setNeedsDisplay();
}

std::shared_ptr<UIColor> UITextField::textColor() const { return textColor_ ? textColor_ : UIColor::blackColor(); }

void UITextField::setTextColor(std::shared_ptr<UIColor> color) {
    textColor_ = std::move(color);
    setNeedsDisplay();
}

void UITextField::setTextAlignment(NSTextAlignment alignment) {
    alignment_ = alignment;
    setNeedsDisplay();
}

void UITextField::setBorderStyle(UITextBorderStyle style) {
    borderStyle_ = style;
    setNeedsLayout();
    setNeedsDisplay();
}

void UITextField::setSecureTextEntry(bool secure) {
    UIKeyInput::setSecureTextEntry(secure);
    setNeedsDisplay();
}

void UITextField::setClearButtonMode(UITextFieldViewMode mode) {
    clearButtonMode_ = mode;
    updateSubviews();
}

void UITextField::setLeftView(std::shared_ptr<UIView> view) {
    // The old view is detached only when a different one replaces it, so setting the same view
    // again keeps it attached.
    if (leftView_ && leftView_ != view) leftView_->removeFromSuperview();
    leftView_ = std::move(view);
    updateSubviews();
}

void UITextField::setLeftViewMode(UITextFieldViewMode mode) {
    leftViewMode_ = mode;
    updateSubviews();
}

void UITextField::setRightView(std::shared_ptr<UIView> view) {
    if (rightView_ && rightView_ != view) rightView_->removeFromSuperview();
    rightView_ = std::move(view);
    updateSubviews();
}

void UITextField::setRightViewMode(UITextFieldViewMode mode) {
    rightViewMode_ = mode;
    updateSubviews();
}

bool UITextField::showsView(UITextFieldViewMode mode) const {
    switch (mode) {
    case UITextFieldViewMode::Never: return false;
    // These modes depend on the editing state, so updateSubviews has to run again whenever editing
    // begins or ends.
    case UITextFieldViewMode::WhileEditing: return isEditing();
    case UITextFieldViewMode::UnlessEditing: return !isEditing();
    case UITextFieldViewMode::Always: return true;
    }
    // Reached only for a value outside the four enum cases.
    return false;
}

std::shared_ptr<UIControl> UITextField::clearButton() const {
    // Returns the button only while it is attached and visible, which is how sideViewsRoom decides
    // whether to keep its strip free.
    return clearButton_ && clearButton_->superview() && !clearButton_->isHidden() ? clearButton_ : nullptr;
}

// Which side views show depends on the mode, the editing state and (for the clear
// button) whether there is text; they are kept as subviews only while shown.
void UITextField::updateSubviews() {
    auto place = [this](const std::shared_ptr<UIView>& view, bool shown) {
        if (!view) return;
        if (shown && view->superview().get() != this) addSubview(view);
        if (!shown && view->superview().get() == this) view->removeFromSuperview();
    };
    // The clear button needs text to show, and when it shows it takes the place of the right view.
    bool clearShown = showsView(clearButtonMode_) && hasText();
    // Created the first time it is needed, then kept and only detached after that.
    if (clearShown && !clearButton_) clearButton_ = std::make_shared<ClearButton>(sharedAs<UITextField>());
    place(leftView_, showsView(leftViewMode_));
    place(rightView_, showsView(rightViewMode_) && !clearShown);
    place(clearButton_, clearShown);
    setNeedsLayout();
    setNeedsDisplay();
}

CGRect UITextField::borderRectForBounds(CGRect bounds) const { return bounds; }

CGRect UITextField::leftViewRectForBounds(CGRect bounds) const {
    if (!leftView_) return CGRectZero;
    CGSize size = leftView_->frame().size;
    // Centred vertically at the left edge, at the view's own frame size.
    return CGRectMake(bounds.minX(), bounds.minY() + (bounds.size.height - size.height) / 2, size.width, size.height);
}

CGRect UITextField::rightViewRectForBounds(CGRect bounds) const {
    if (!rightView_) return CGRectZero;
    CGSize size = rightView_->frame().size;
    return CGRectMake(bounds.maxX() - size.width, bounds.minY() + (bounds.size.height - size.height) / 2, size.width,
                      size.height);
}

CGRect UITextField::clearButtonRectForBounds(CGRect bounds) const {
    // With bounds 200 by 30 this gives x = 200 - 25 + 3 = 178 and y = 5.5, a 19-point square.
    return CGRectMake(bounds.maxX() - kClearButtonArea + (kClearButtonArea - kClearButtonSize) / 2,
                      bounds.minY() + (bounds.size.height - kClearButtonSize) / 2, kClearButtonSize, kClearButtonSize);
}

// The span the side views leave: right of a shown left view, left of the clear button or a
// shown right view.
CGRect UITextField::sideViewsRoom(CGRect bounds) const {
    CGFloat left = bounds.minX();
    CGFloat right = bounds.maxX();
    if (leftView_ && leftView_->superview().get() == this) left = std::max(left, leftViewRectForBounds(bounds).maxX());
    // A shown clear button takes the right side in place of the right view, matching
    // updateSubviews.
    if (clearButton()) right = std::min(right, bounds.maxX() - kClearButtonArea);
    else if (rightView_ && rightView_->superview().get() == this) right = std::min(right, rightViewRectForBounds(bounds).minX());
    return CGRectMake(left, bounds.minY(), std::max<CGFloat>(0, right - left), bounds.size.height);
}

CGRect UITextField::textRectForBounds(CGRect bounds) const {
    CGFloat inset = borderInset(borderStyle_);
    CGRect room = sideViewsRoom(bounds);
    // Uses whichever is tighter, the side-view span or the border inset: width 200, a rounded
    // border (7) and a 20-wide left view give left 20 and right 193.
    CGFloat left = std::max(room.minX(), bounds.minX() + inset);
    CGFloat right = std::min(room.maxX(), bounds.maxX() - inset);
    return CGRectMake(left, bounds.minY(), std::max<CGFloat>(0, right - left), bounds.size.height);
}

CGRect UITextField::placeholderRectForBounds(CGRect bounds) const { return textRectForBounds(bounds); }
CGRect UITextField::editingRectForBounds(CGRect bounds) const { return textRectForBounds(bounds); }

void UITextField::layoutSubviews() {
    CGRect b = bounds();
    if (leftView_ && leftView_->superview().get() == this) leftView_->setFrame(leftViewRectForBounds(b));
    if (rightView_ && rightView_->superview().get() == this) rightView_->setFrame(rightViewRectForBounds(b));
    // Only attached views get frames; detached ones keep the frames they last had.
    if (clearButton_ && clearButton_->superview().get() == this) clearButton_->setFrame(clearButtonRectForBounds(b));
}

// Secure entry shows one bullet per code point instead of the text.
std::string UITextField::shownText() const { return isSecureTextEntry() ? TextEditing::bullets(text()) : text(); }

void UITextField::drawRect(CGRect) {
    auto context = UIGraphicsGetCurrentContext();
    if (!context) return;
    CGRect b = bounds();
    if (borderStyle_ == UITextBorderStyle::RoundedRect) {
        context->setFillColor(UIColor::whiteColor());
        context->setStrokeColor(UIColor::colorWithWhite(0.8, 1));
        context->setLineWidth(0.5);
        context->beginPath();
        // Inset by a quarter point so the half-point stroke stays inside the bounds; the same path
        // is built once for the fill and again for the stroke.
        context->addRoundedRect(CGRectInset(b, 0.25, 0.25), 5);
        context->fillPath();
        context->beginPath();
        context->addRoundedRect(CGRectInset(b, 0.25, 0.25), 5);
        context->strokePath();
    } else if (borderStyle_ != UITextBorderStyle::None) {
        context->setStrokeColor(UIColor::colorWithWhite(borderStyle_ == UITextBorderStyle::Line ? 0 : 0.6, 1));
        context->setLineWidth(1);
        // Inset by half a point so the one-point line falls fully inside the bounds.
        context->strokeRect(CGRectInset(b, 0.5, 0.5));
    }
    // Marked text counts as content, so a composition in an empty field hides the placeholder.
    bool empty = !hasText() && !hasMarkedText();
    // While editing, the editing rect is used even for an empty field; otherwise the choice
    // between the placeholder rect and the text rect depends on content.
    CGRect rect = isEditing() ? editingRectForBounds(b) : (empty ? placeholderRectForBounds(b) : textRectForBounds(b));
    // A subclass's rectangle may reach under the side views; the text stops short of them.
    CGRect room = sideViewsRoom(b);
    CGFloat left = std::max(rect.minX(), room.minX()), right = std::min(rect.maxX(), room.maxX());
    rect = CGRectMake(left, rect.minY(), std::max<CGFloat>(0, right - left), rect.size.height);
    // A disabled field draws at 0.44 alpha, and an empty one draws in the placeholder colour.
    TextCaret::Style style{font(), empty ? placeholderColor() : textColor(), alignment_, isEnabled() ? 1.0 : 0.44};
    // The caret shows while the field is first responder; passing empty as isPlaceholder keeps the
    // caret at the placeholder's start.
    TextCaret::drawLine(*context, rect, empty ? placeholder_ : shownText(), empty ? std::string() : markedText(),
                        style, isFirstResponder(), empty);
}

CGSize UITextField::sizeThatFits(CGSize) const {
    // Measures the shown text, bullets when secure, or the placeholder when the field is empty.
    auto layout = TextLayout::make(hasText() ? shownText() : placeholder_, font(), {});
    CGFloat width = layout ? std::ceil(layout->size().width) : 0;
    CGFloat inset = borderInset(borderStyle_);
    if (leftView_ && showsView(leftViewMode_)) width += leftView_->frame().size.width;
    if (rightView_ && showsView(rightViewMode_)) width += rightView_->frame().size.width;
    // Rounded fields get 12 more points of height: a line height of 20.3 gives 21 + 12 = 33.
    CGFloat height = std::ceil(font()->lineHeight()) + (borderStyle_ == UITextBorderStyle::RoundedRect ? 12 : 0);
    // The border inset is added on both sides.
    return {width + 2 * inset, height};
}

void UITextField::setEnabled(bool enabled) {
    // Editing ends before the control is disabled.
    if (!enabled && isFirstResponder()) resignFirstResponder();
    UIControl::setEnabled(enabled);
    setNeedsDisplay();
}

void UITextField::endTrackingWithTouch(UITouch* touch, UIEvent* event) {
    UIControl::endTrackingWithTouch(touch, event);
    // A touch that ends inside the field starts editing; one dragged outside before release does
    // not.
    if (isTouchInside() && !isFirstResponder()) becomeFirstResponder();
}

// ---- first responder

bool UITextField::canBecomeFirstResponder() const { return isEnabled() && window() != nullptr; }

// Both go through EditableText so the delegate, responder and keyboard steps run in order.
bool UITextField::becomeFirstResponder() { return startEditing(); }

bool UITextField::resignFirstResponder() { return finishEditing(); }

bool UITextField::shouldBeginEditing() {
    auto d = delegate();
    // Without a delegate the field may always begin; the same holds for ending and changing below.
    return !d || d->textFieldShouldBeginEditing(*this);
}

void UITextField::didBeginEditing() {
    // Cleared without asking the delegate and without change events.
    if (clearsOnBeginEditing_) clearTextQuietly();
    // Brings side views with editing-dependent modes up to date before the delegate and observers
    // hear of it.
    updateSubviews();
    if (auto d = delegate()) d->textFieldDidBeginEditing(*this);
    sendActionsForControlEvents(UIControlEventEditingDidBegin);
    NotificationCenter::defaultCenter().postNotificationName(UITextFieldTextDidBeginEditingNotification,
                                                             Value::object(sharedAs<UITextField>()));
}

bool UITextField::shouldEndEditing() {
    auto d = delegate();
    return !d || d->textFieldShouldEndEditing(*this);
}

void UITextField::didEndEditing() {
    updateSubviews();
    if (auto d = delegate()) d->textFieldDidEndEditing(*this);
    sendActionsForControlEvents(UIControlEventEditingDidEnd);
    NotificationCenter::defaultCenter().postNotificationName(UITextFieldTextDidEndEditingNotification,
                                                             Value::object(sharedAs<UITextField>()));
}

// ---- typing

void UITextField::insertText(const std::string& text) {
    // Keeps the field alive while delegate callbacks and actions run during typing.
    auto keep = sharedAs<UITextField>();
    // Inserted text replaces the composition, so the marked text is dropped before typing.
    UIKeyInput::unmarkText();
    std::size_t start = 0;
    // Splits on newlines: each non-empty piece is typed at the caret and each "\n" becomes a
    // return press, so "ab\ncd" types "ab", presses return, then types "cd".
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!part.empty()) typeAtCaret(part);
        if (end == std::string::npos) break;
        // Return may resign the field, but later pieces are still typed, and the delegate is asked
        // about each one.
        pressReturn();
        start = end + 1;
    }
}

bool UITextField::shouldChangeText(NSRange range, const std::string& replacement) {
    auto d = delegate();
    return !d || d->textFieldShouldChangeCharactersInRange(*this, range, replacement);
}

void UITextField::didChangeText() {
    auto keep = sharedAs<UITextField>();
    // The clear button depends on there being text, so side views are updated after every change.
    updateSubviews();
    sendActionsForControlEvents(UIControlEventEditingChanged);
    NotificationCenter::defaultCenter().postNotificationName(UITextFieldTextDidChangeNotification, Value::object(keep));
}

void UITextField::pressReturn() {
    auto keep = sharedAs<UITextField>();
    auto d = delegate();
    if (d && !d->textFieldShouldReturn(*this)) return;
    // Like the platform, the keyboard goes away on return only for a field that acts on it.
    if (actionCount(UIControlEventEditingDidEndOnExit) == 0) return;
    // The actions run before resigning, so targets see the field while it is still first
    // responder.
    sendActionsForControlEvents(UIControlEventEditingDidEndOnExit);
    resignFirstResponder();
}

void UITextField::clear() {
    auto keep = sharedAs<UITextField>();
    auto d = delegate();
    // A refusal leaves both the text and the composition as they are.
    if (d && !d->textFieldShouldClear(*this)) return;
    // The composition is dropped even when the text is empty, so the clear button also ends a
    // composition in an empty field.
    UIKeyInput::unmarkText();
    if (!hasText()) return;
    // changeText skips shouldChangeText but still sends the change events and notification.
    changeText({});
}

// Redraws so the underlined composition shows its new content.
void UITextField::markedTextDidChange() { setNeedsDisplay(); }
