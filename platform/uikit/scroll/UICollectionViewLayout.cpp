/*
 * A bounds change needs a new measure only when its size differs; invalidating also schedules the
 * view's layout.
 */
#include "uikit/scroll/UICollectionViewLayout.h"

#include "uikit/scroll/UICollectionView.h"

bool UICollectionViewLayout::shouldInvalidateLayoutForBoundsChange(CGRect newBounds) const {
    return newBounds.size != preparedSize_;
}

void UICollectionViewLayout::invalidateLayout() {
    valid_ = false;
    if (collectionView_) collectionView_->setNeedsLayout();
}
