/*
 * Builds a cell whose clear, touch-blind content view is resized to the cell's bounds whenever the
 * frame changes.
 */
#include "QXControls/Utils/QXCollectionBoard/QXCollectionViewCell.h"

#include "uikit/graphics/UIColor.h"

QXCollectionViewCell::QXCollectionViewCell(CGRect frame) : UIView(frame) {
    contentView_ = std::make_shared<UIView>(bounds());
    contentView_->setBackgroundColor(UIColor::clearColor());
    contentView_->setUserInteractionEnabled(false);
    addSubview(contentView_);
}

void QXCollectionViewCell::setFrame(CGRect frame) {
    UIView::setFrame(frame);
    // The referenced content view may be null after setContentView; otherwise it follows the new
    // bounds.
    if (contentView_) contentView_->setFrame(bounds());
}
