/*
 * Builds a cell from a content view plus optional background and selected-background views, all
 * sized to the cell's bounds. attachParts keeps them as the first subviews, in a fixed
 * back-to-front order. It runs whenever a part, the selection, the highlight or the superview
 * changes, and before each layout. The selected background appears only while the cell is selected
 * or highlighted.
 */
#include "uikit/scroll/UICollectionViewCell.h"

#include "uikit/graphics/UIColor.h"

UICollectionViewCell::UICollectionViewCell(CGRect frame) : UICollectionReusableView(frame) {
    contentView_ = std::make_shared<UIView>(bounds());
    contentView_->setBackgroundColor(UIColor::clearColor());
    contentView_->setOpaque(false);
}

// The parts join the cell once it is shared (a view made inside a constructor cannot yet
// be anyone's superview). Back to front: background, selected background, content.
void UICollectionViewCell::attachParts() {
    // index counts only the parts that are shown, so they fill subviews 0..n-1 in order. For
    // example, with no background view and selected, the selected background goes to slot 0 and
    // the content to slot 1. The position check only runs once the part is known to be a subview
    // of this cell.
    std::size_t index = 0;
    for (auto* part : {&backgroundView_, &selectedBackgroundView_, &contentView_}) {
        auto& view = *part;
        if (!view) continue;
        bool shown = part != &selectedBackgroundView_ || selected_ || highlighted_;
        if (!shown) {
            if (view->superview().get() == this) view->removeFromSuperview();
            continue;
        }
        if (view->superview().get() != this || subviews()[index] != view) insertSubview(view, index);
        ++index;
    }
}

void UICollectionViewCell::willMoveToSuperview(UIView* newSuperview) {
    UICollectionReusableView::willMoveToSuperview(newSuperview);
    attachParts();
}

// The old view is taken out first so it does not stay behind as a stray subview. Layout then gives
// the new one the cell's bounds.
void UICollectionViewCell::setBackgroundView(std::shared_ptr<UIView> view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    attachParts();
    setNeedsLayout();
}

void UICollectionViewCell::setSelectedBackgroundView(std::shared_ptr<UIView> view) {
    if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(view);
    attachParts();
    setNeedsLayout();
}

void UICollectionViewCell::setSelected(bool selected) {
    selected_ = selected;
    attachParts();
}

void UICollectionViewCell::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    attachParts();
}

// Clearing both flags takes the selected background out before the cell is handed out again.
void UICollectionViewCell::prepareForReuse() {
    selected_ = highlighted_ = false;
    attachParts();
}

// attachParts runs first, so a part added since the last pass also receives the bounds frame.
void UICollectionViewCell::layoutSubviews() {
    attachParts();
    for (auto* part : {&backgroundView_, &selectedBackgroundView_, &contentView_})
        if (*part) (*part)->setFrame(bounds());
}
