/*
 * Puts a grey, multi-line label over the text view's text area that does not take touches. The
 * label is hidden whenever the view holds committed or marked text, and every path that changes
 * the text, the marked text or the placeholder calls update.
 */
#include "kits/placeholder/PlaceholderTextView.h"

#include <algorithm>

#include "uikit/UILabel.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"

PlaceholderTextView::PlaceholderTextView(CGRect frame) : UITextView(frame), label_(std::make_shared<UILabel>()) {
    label_->setTextColor(UIColor::colorWithWhite(0.7, 1));
    label_->setNumberOfLines(0);
    label_->setFont(font());
    label_->setBackgroundColor(UIColor::clearColor());
    label_->setUserInteractionEnabled(false);
    addSubview(label_);
}

void PlaceholderTextView::setPlaceholder(std::string placeholder) {
    placeholder_ = std::move(placeholder);
    label_->setText(placeholder_);
    setNeedsLayout();
    update();
}

void PlaceholderTextView::setPlaceholderColor(std::shared_ptr<UIColor> color) { label_->setTextColor(std::move(color)); }

void PlaceholderTextView::setFont(std::shared_ptr<UIFont> font) {
    UITextView::setFont(font);
    // The label takes the view's font as it is after the change, so the placeholder lines up with
    // typed text.
    label_->setFont(this->font());
    setNeedsLayout();
}

void PlaceholderTextView::layoutSubviews() {
    UITextView::layoutSubviews();
    // Where the first line of text begins.
    const CGRect text = textRect();
    const CGSize fits = label_->sizeThatFits(CGSizeMake(text.size.width, text.size.height));
    // The label spans the text width and is only as tall as its wrapped text, up to the height of
    // the text area.
    label_->setFrame(CGRectMake(text.origin.x, text.origin.y, text.size.width, std::min(fits.height, text.size.height)));
}

void PlaceholderTextView::setText(std::string text) {
    UITextView::setText(std::move(text));
    update();
}

void PlaceholderTextView::markedTextDidChange() {
    UITextView::markedTextDidChange();
    update();
}

void PlaceholderTextView::didChangeText() {
    UITextView::didChangeText();
    update();
}

// Marked text counts as well, so the placeholder hides while input is still being composed.
void PlaceholderTextView::update() { label_->setHidden(!text().empty() || !markedText().empty()); }
