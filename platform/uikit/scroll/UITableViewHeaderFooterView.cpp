/*
 * Builds a section header or footer whose label sits inside a content view, styled from the
 * grouped and footer flags, and places the label on each layout pass. The content view is inserted
 * at index 0 on the first move to a superview or the first layout, whichever runs first.
 */
#include "uikit/scroll/UITableViewHeaderFooterView.h"

#include "uikit/UILabel.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"

UITableViewHeaderFooterView::UITableViewHeaderFooterView(std::string reuseIdentifier, bool grouped, bool footer)
    : reuseIdentifier_(std::move(reuseIdentifier)), grouped_(grouped), footer_(footer) {
    setBackgroundColor(grouped ? UIColor::clearColor() : UIColor::colorWithWhite(0.97, 1));
    contentView_ = std::make_shared<UIView>();
    contentView_->setBackgroundColor(UIColor::clearColor());
    textLabel_ = std::make_shared<UILabel>();
    textLabel_->setBackgroundColor(UIColor::clearColor());
    // In a grouped table a footer uses 13-point text and a header 14; a plain table uses bold 14
    // for both.
    textLabel_->setFont(grouped ? UIFont::systemFontOfSize(footer ? 13 : 14) : UIFont::boldSystemFontOfSize(14));
    textLabel_->setTextColor(grouped ? UIColor::colorWithWhite(0.43, 1) : UIColor::colorWithWhite(0.2, 1));
    // Zero lines lets a footer's text wrap freely, while a header stays on one line.
    textLabel_->setNumberOfLines(footer ? 0 : 1);
    contentView_->addSubview(textLabel_);
}

// The content view joins once the view is shared (not yet inside the constructor).
void UITableViewHeaderFooterView::willMoveToSuperview(UIView* newSuperview) {
    UIView::willMoveToSuperview(newSuperview);
    // Checking the superview first makes repeated moves harmless, and index 0 puts the content
    // view beneath the other subviews.
    if (contentView_->superview().get() != this) insertSubview(contentView_, 0);
}

void UITableViewHeaderFooterView::layoutSubviews() {
    // Layout can run before any move to a superview, so the content view is attached here as well.
    if (contentView_->superview().get() != this) insertSubview(contentView_, 0);
    CGRect b = bounds();
    contentView_->setFrame(b);
    // A grouped header's text sits at its bottom, close to the rows it names.
    CGFloat h = grouped_ && !footer_ ? std::min<CGFloat>(b.size.height, 24) : b.size.height;
    // A grouped header 40 tall gets h = 24 and y = 16, so its label sits at the bottom; a plain
    // header or any footer fills the full height.
    CGFloat y = grouped_ && !footer_ ? b.size.height - h : 0;
    // Leaves a 15-point margin on each side; the width stops at 0 for views narrower than 30.
    textLabel_->setFrame({{15, y}, {std::max<CGFloat>(0, b.size.width - 30), h}});
}
