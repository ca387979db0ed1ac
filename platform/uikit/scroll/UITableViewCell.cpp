/*
 * Builds and lays out one table row. Labels and the image view are made on first use inside a
 * content view, and the accessory sits at the right edge. The selected background, separator and
 * delete button are added or removed as state changes. Setters mostly record state and call
 * setNeedsLayout, and layoutSubviews works out every frame from the current bounds. Selection and
 * highlight share one path, updateSelectionLook. The content view is attached late, from
 * willMoveToSuperview or from layout.
 */
#include "uikit/scroll/UITableViewCell.h"

#include <algorithm>
#include <cmath>

#include "uikit/UIButton.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"
#include "uikit/scroll/UITableViewCellAccessory.h"

namespace {
// kSideMargin is the gap at the left edge, at the right edge and before the accessory.
// kIndentationWidth is added once per indentation level, so level 2 starts the text at 15 + 20 =
// 35.
constexpr CGFloat kSideMargin = 15;
constexpr CGFloat kSeparatorHeight = 0.5;
constexpr CGFloat kIndentationWidth = 10;
}  // namespace

// The content view is made here at the starting 320 by 44 bounds but is not yet a subview;
// attachContentView adds it later.
UITableViewCell::UITableViewCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UIView(CGRectMake(0, 0, 320, 44)), style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {
    setBackgroundColor(UIColor::whiteColor());
    contentView_ = std::make_shared<UIView>(bounds());
    contentView_->setBackgroundColor(UIColor::clearColor());
    contentView_->setOpaque(false);
}

// The content view joins the cell once the cell is shared (a view made inside a
// constructor cannot yet be anyone's superview).
void UITableViewCell::attachContentView() {
    // The early return keeps repeated layouts and moves from inserting the view again. With an
    // attached background view the content view goes at index 1, just above it; otherwise it goes
    // at 0, below every other subview.
    if (contentView_->superview().get() == this) return;
    insertSubview(contentView_, backgroundView_ && backgroundView_->superview().get() == this ? 1 : 0);
}

void UITableViewCell::willMoveToSuperview(UIView* newSuperview) {
    // Attaching here puts the content view in place before the cell joins a superview, even if no
    // layout has run yet.
    UIView::willMoveToSuperview(newSuperview);
    attachContentView();
}

std::shared_ptr<UILabel> UITableViewCell::textLabel() {
    // Value2 gets 12-point right-aligned text and every other style gets 17. The white highlighted
    // colour is used by updateSelectionLook only in the Blue selection style. setNeedsLayout is
    // needed because frames are set only in layoutSubviews.
    if (!textLabel_) {
        textLabel_ = std::make_shared<UILabel>();
        textLabel_->setFont(UIFont::systemFontOfSize(style_ == UITableViewCellStyle::Value2 ? 12 : 17));
        if (style_ == UITableViewCellStyle::Value2) {
            textLabel_->setTextColor(UIColor::colorWithRed(0, 122 / 255.0, 1, 1));
            textLabel_->setTextAlignment(NSTextAlignmentRight);
        }
        textLabel_->setHighlightedTextColor(UIColor::whiteColor());
        textLabel_->setBackgroundColor(UIColor::clearColor());
        contentView_->addSubview(textLabel_);
        setNeedsLayout();
    }
    return textLabel_;
}

std::shared_ptr<UILabel> UITableViewCell::detailTextLabel() {
    // Default style answers null on every call, so callers must check the result before using it.
    if (style_ == UITableViewCellStyle::Default) return nullptr;
    if (!detailTextLabel_) {
        detailTextLabel_ = std::make_shared<UILabel>();
        switch (style_) {
            case UITableViewCellStyle::Value1:
                detailTextLabel_->setFont(UIFont::systemFontOfSize(17));
                detailTextLabel_->setTextColor(UIColor::colorWithWhite(0.56, 1));
                detailTextLabel_->setTextAlignment(NSTextAlignmentRight);
                break;
            case UITableViewCellStyle::Value2:
                detailTextLabel_->setFont(UIFont::boldSystemFontOfSize(12));
                break;
            default:
                detailTextLabel_->setFont(UIFont::systemFontOfSize(12));
                break;
        }
        detailTextLabel_->setBackgroundColor(UIColor::clearColor());
        contentView_->addSubview(detailTextLabel_);
        setNeedsLayout();
    }
    return detailTextLabel_;
}

// The image view stays at a zero frame in layout until it holds an image.
std::shared_ptr<UIImageView> UITableViewCell::imageView() {
    if (!imageView_) {
        imageView_ = std::make_shared<UIImageView>();
        contentView_->addSubview(imageView_);
        setNeedsLayout();
    }
    return imageView_;
}

void UITableViewCell::prepareForReuse() {
    // The delete button goes first and without animation. Highlight and selection are then cleared
    // unanimated, which removes the selected background at once.
    hideDeleteButton(false);
    setHighlighted(false);
    setSelected(false);
}

void UITableViewCell::setBackgroundColor(std::shared_ptr<UIColor> color) { UIView::setBackgroundColor(std::move(color)); }

void UITableViewCell::setBackgroundView(std::shared_ptr<UIView> view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    // Index 0 puts the background under everything; attachContentView then places the content view
    // at 1, above it.
    if (backgroundView_) insertSubview(backgroundView_, 0);
    setNeedsLayout();
}

std::shared_ptr<UIView> UITableViewCell::selectedBackgroundView() {
    // Made with a light grey fill the first time anyone asks. After
    // setSelectedBackgroundView(nullptr), the next read makes a fresh default.
    if (!selectedBackgroundView_) {
        selectedBackgroundView_ = std::make_shared<UIView>();
        selectedBackgroundView_->setBackgroundColor(UIColor::colorWithWhite(0.85, 1));
    }
    return selectedBackgroundView_;
}

void UITableViewCell::setSelectedBackgroundView(std::shared_ptr<UIView> view) {
    if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(view);
    // If the cell is selected or highlighted, updateSelectionLook inserts the new view straight
    // away.
    updateSelectionLook(false);
}

void UITableViewCell::setAccessoryType(UITableViewCellAccessoryType type) {
    // The early return skips rebuilding for the same type. Chevron and check mark are drawn views,
    // the other non-None types get a detail button. While a custom accessoryView is set, the
    // standard one is built but not added.
    if (accessoryType_ == type) return;
    accessoryType_ = type;
    if (standardAccessory_) standardAccessory_->removeFromSuperview();
    standardAccessory_.reset();
    if (type == UITableViewCellAccessoryType::DisclosureIndicator || type == UITableViewCellAccessoryType::Checkmark)
        standardAccessory_ = std::make_shared<UITableViewCellAccessory>(type);
    else if (type != UITableViewCellAccessoryType::None)
        standardAccessory_ = UIButton::buttonWithType(UIButtonType::DetailDisclosure);
    if (standardAccessory_ && !accessoryView_) addSubview(standardAccessory_);
    setNeedsLayout();
}

void UITableViewCell::setAccessoryView(std::shared_ptr<UIView> view) {
    if (accessoryView_) accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(view);
    if (accessoryView_) {
        if (standardAccessory_) standardAccessory_->removeFromSuperview();
        addSubview(accessoryView_);
    } else if (standardAccessory_) {
        addSubview(standardAccessory_);
    }
    setNeedsLayout();
}

void UITableViewCell::setSelected(bool selected, bool animated) {
    selected_ = selected;
    updateSelectionLook(animated);
}

void UITableViewCell::setHighlighted(bool highlighted, bool animated) {
    highlighted_ = highlighted;
    updateSelectionLook(animated);
}

void UITableViewCell::updateSelectionLook(bool animated) {
    // The look is on when selected or highlighted, unless the selection style is None. The text
    // label turns highlighted only in the Blue style with a highlighted colour set, while the
    // detail label follows the on state directly.
    bool on = (selected_ || highlighted_) && selectionStyle_ != UITableViewCellSelectionStyle::None;
    if (textLabel_) textLabel_->setHighlighted(on && textLabel_->highlightedTextColor() &&
                                               selectionStyle_ == UITableViewCellSelectionStyle::Blue);
    if (detailTextLabel_) detailTextLabel_->setHighlighted(on);
    if (on) {
        auto view = selectedBackgroundView();
        view->setFrame(bounds());
        view->setAlpha(1);
        // Inserting below the content view keeps the labels above the grey. The alpha is reset to
        // 1 because a fade that was cut short may have left it at 0.
        if (view->superview().get() != this) insertSubviewBelow(view, contentView_.get());
        return;
    }
    auto view = selectedBackgroundView_;
    if (!view || !view->superview()) return;
    if (!animated) {
        view->removeFromSuperview();
        return;
    }
    // The grey fades out, then leaves; a selection made meanwhile keeps it.
    std::weak_ptr<UITableViewCell> self = sharedAs<UITableViewCell>();
    UIView::animateWithDuration(0.3, [view] { view->setAlpha(0); }, [self, view](bool) {
        auto cell = self.lock();
        if (cell && !cell->selected_ && !cell->highlighted_) view->removeFromSuperview();
    });
}

void UITableViewCell::setSeparatorInset(UIEdgeInsets inset) {
    separatorInset_ = inset;
    setNeedsLayout();
}

void UITableViewCell::setLayoutMargins(UIEdgeInsets margins) {
    layoutMargins_ = margins;
    setNeedsLayout();
}

void UITableViewCell::setIndentationLevel(long level) {
    // Negative levels are clamped to 0.
    indentationLevel_ = std::max(0L, level);
    setNeedsLayout();
}

void UITableViewCell::setSeparator(UITableViewCellSeparatorStyle style, std::shared_ptr<UIColor> color, bool fullWidth) {
    separatorStyle_ = style;
    separatorFullWidth_ = fullWidth;
    // Style None detaches the line but keeps the view for the next call. The line ignores touches
    // so taps reach the cell.
    if (style == UITableViewCellSeparatorStyle::None) {
        if (separator_) separator_->removeFromSuperview();
        return;
    }
    if (!separator_) {
        separator_ = std::make_shared<UIView>();
        separator_->setUserInteractionEnabled(false);
    }
    separator_->setBackgroundColor(std::move(color));
    if (separator_->superview().get() != this) addSubview(separator_);
    setNeedsLayout();
}

void UITableViewCell::showDeleteButton(const std::string& title, std::function<void()> action) {
    // The button is made once per showing. Its old touch-up target is removed before the new one
    // is added, so a tap runs only the latest action. Layout runs at once so the button gets its
    // frame and the content moves aside straight away.
    if (!deleteButton_) {
        deleteButton_ = UIButton::buttonWithType(UIButtonType::Custom);
        deleteButton_->setBackgroundColor(UIColor::colorWithRed(1, 59 / 255.0, 48 / 255.0, 1));
        deleteButton_->setTitleColor(UIColor::whiteColor());
        addSubview(deleteButton_);
    }
    deleteButton_->setTitle(title);
    deleteButton_->setAccessibilityLabel(title);
    deleteButton_->removeTarget(nullptr, UIControlEventTouchUpInside);
    deleteButton_->addTarget(this, [action = std::move(action)](UIControl&) {
        if (action) action();
    }, UIControlEventTouchUpInside);
    setNeedsLayout();
    layoutIfNeeded();
}

void UITableViewCell::hideDeleteButton(bool) {
    if (!deleteButton_) return;
    deleteButton_->removeFromSuperview();
    // The button is destroyed, not hidden, so showingDeleteConfirmation turns false and the next
    // show builds a new button.
    deleteButton_.reset();
    setNeedsLayout();
    layoutIfNeeded();
}

void UITableViewCell::layoutSubviews() {
    UIView::layoutSubviews();
    attachContentView();
    CGSize size = bounds().size;
    CGFloat shift = 0;
    if (deleteButton_) {
        // The button is at least 74 wide, or the title width plus 30: a 60-point title gives 90.
        // shift moves the content and the accessory left by that width.
        CGFloat width = std::max<CGFloat>(74, deleteButton_->sizeThatFits({0, 0}).width + 30);
        deleteButton_->setFrame({{size.width - width, 0}, {width, size.height}});
        shift = width;
    }
    if (backgroundView_) backgroundView_->setFrame(bounds());
    if (selectedBackgroundView_) selectedBackgroundView_->setFrame(bounds());

    CGFloat contentWidth = size.width;
    // A custom accessory view wins over the standard one. The size comes from its bounds, or from
    // sizeThatFits when they are empty. For a 320 by 44 cell with a 14 by 13 check mark and no
    // delete button: x = 291, y = round(15.5) = 16, contentWidth = 286. With a shift, the content
    // view starts at -shift, so its right edge still ends 5 points left of the accessory.
    if (auto accessory = accessoryView_ ? accessoryView_ : standardAccessory_) {
        CGSize a = accessory->bounds().size;
        if (a.width <= 0 || a.height <= 0) a = accessory->sizeThatFits(size);
        CGFloat x = size.width - kSideMargin - a.width - shift;
        accessory->setFrame({{x, std::round((size.height - a.height) / 2)}, a});
        contentWidth = x - 5 + shift;
    }
    contentView_->setFrame({{-shift, 0}, {std::max<CGFloat>(0, contentWidth), size.height}});

    CGFloat left = kSideMargin + indentationLevel_ * kIndentationWidth;
    CGFloat h = size.height;
    if (imageView_ && imageView_->image()) {
        CGSize s = imageView_->image()->size();
        // A taller image is scaled down to the row height, keeping its aspect: 60 by 88 in a
        // 44-high row becomes 30 by 44. The text then starts 15 past the image.
        if (s.height > h) s = {s.width * h / s.height, h};
        imageView_->setFrame({{left, std::round((h - s.height) / 2)}, s});
        left += s.width + kSideMargin;
    } else if (imageView_) {
        imageView_->setFrame(CGRectZero);
    }
    // right never falls below left, so label widths are never negative.
    CGFloat right = std::max(left, contentWidth - kSideMargin);
    CGFloat width = right - left;
    bool hasDetail = detailTextLabel_ && !detailTextLabel_->text().empty();
    switch (style_) {
        case UITableViewCellStyle::Default:
            if (textLabel_) textLabel_->setFrame({{left, 0}, {width, h}});
            break;
        case UITableViewCellStyle::Value1: {
            // The detail takes its natural width, capped at the full width, on the right. The text
            // gets the rest minus a 6-point gap.
            CGFloat detailWidth = hasDetail ? std::min(width, detailTextLabel_->sizeThatFits({0, 0}).width) : 0;
            if (detailTextLabel_) detailTextLabel_->setFrame({{right - detailWidth, 0}, {detailWidth, h}});
            if (textLabel_) textLabel_->setFrame({{left, 0}, {std::max<CGFloat>(0, width - detailWidth - 6), h}});
            break;
        }
        case UITableViewCellStyle::Value2:
            // Text is a fixed 67-wide column and the detail starts 73 from left.
            if (textLabel_) textLabel_->setFrame({{left, 0}, {67, h}});
            if (detailTextLabel_) detailTextLabel_->setFrame({{left + 73, 0}, {std::max<CGFloat>(0, width - 73), h}});
            break;
        case UITableViewCellStyle::Subtitle: {
            CGFloat textHeight = textLabel_ ? textLabel_->sizeThatFits({width, 0}).height : 0;
            CGFloat detailHeight = hasDetail ? detailTextLabel_->sizeThatFits({width, 0}).height : 0;
            // The two lines are centred as one block with a 2-point gap. With h 44, text 20 and
            // detail 15: top = round(3.5) = 4, and the detail sits at 26.
            CGFloat top = std::round((h - textHeight - detailHeight - (hasDetail ? 2 : 0)) / 2);
            if (textLabel_) textLabel_->setFrame({{left, top}, {width, textHeight}});
            if (detailTextLabel_) detailTextLabel_->setFrame({{left, top + textHeight + 2}, {width, detailHeight}});
            break;
        }
    }

    // The separator is laid out only while attached, that is, while its style is not None.
    // Negative insets are clamped to 0, and the line fills the bottom half point. It is raised on
    // every layout so subviews added later do not cover it. The delete button is raised after it
    // and so stays on top.
    if (separator_ && separator_->superview().get() == this) {
        CGFloat x = separatorFullWidth_ ? 0 : std::max<CGFloat>(0, separatorInset_.left);
        CGFloat w = size.width - x - (separatorFullWidth_ ? 0 : std::max<CGFloat>(0, separatorInset_.right));
        separator_->setFrame({{x, size.height - kSeparatorHeight}, {std::max<CGFloat>(0, w), kSeparatorHeight}});
        if (subviews().back() != separator_) bringSubviewToFront(separator_.get());
    }
    if (deleteButton_ && subviews().back() != deleteButton_) bringSubviewToFront(deleteButton_.get());
}
