/*
 * Builds a three-way sort bar and reports each change of sort to the owner's block as a field name
 * and an order. Newest and sales are plain buttons whose selected state marks the choice; price is
 * a VLSortFilterButton whose type holds the direction. choose and turnPrice keep the three
 * exclusive, update typeString_ and order_, then call the block.
 */
#include "Catalogue/GoodsList/VLSortFilterView.h"

#include "Catalogue/GoodsList/VLSortFilterButton.h"
#include "Catalogue/VLCatalogueColors.h"
#include "QXControls/Categories/UIButton/UIButton+Block.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIFont.h"

namespace {

std::shared_ptr<UIButton> sortButton(const char* title, CGRect frame) {
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(frame);
    button->setTitle(title);
    button->setTitleColor(UIColor::blackColor());
    // Unselected titles stay black and selected ones take the accent colour, so setSelected alone
    // shows the choice.
    button->setTitleColor(vlAccentColor(), UIControlStateSelected);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(14));
    return button;
}

}  // namespace

VLSortFilterView::VLSortFilterView(CGRect frame, SortBlock block) : UIView(frame), block_(std::move(block)) {
    setBackgroundColor(UIColor::whiteColor());
    CGFloat third = frame.size.width / 3, h = frame.size.height;
    newest_ = sortButton("最新", CGRectMake(0, 0, third, h));
    // Matches the default typeString_ of "new" with an empty order.
    newest_->setSelected(true);
    sales_ = sortButton("销量", CGRectMake(third, 0, third, h));
    price_ = std::make_shared<VLSortFilterButton>(CGRectMake(third * 2, 0, third, h));
    addSubview(newest_);
    addSubview(sales_);
    addSubview(price_);
    // The handlers hold the bar weakly: the bar owns its buttons.
    auto* self = this;
    addTouchUpInsideEventHandler(*newest_, [self](UIButton&) { self->choose(self->newest_, "new"); });
    addTouchUpInsideEventHandler(*sales_, [self](UIButton&) { self->choose(self->sales_, "sellcount"); });
    price_->addTarget(this, [self](UIControl&) { self->turnPrice(); }, UIControlEventTouchUpInside);
}

void VLSortFilterView::choose(const std::shared_ptr<UIButton>& button, const char* typeString) {
    // A tap on the button already chosen changes nothing and does not call the block.
    if (button->isSelected()) return;
    newest_->setSelected(button == newest_);
    sales_->setSelected(button == sales_);
    price_->setType(0);
    typeString_ = typeString;
    order_.clear();
    if (block_) block_(typeString_, order_);
}

void VLSortFilterView::turnPrice() {
    newest_->setSelected(false);
    sales_->setSelected(false);
    // Moves 0 or 2 to 1 and 1 to 2: the first tap sorts ascending, the next descending, then
    // ascending again.
    price_->setType(price_->type() == 1 ? 2 : 1);
    typeString_ = "price";
    order_ = price_->type() == 1 ? "ASC" : "DESC";
    if (block_) block_(typeString_, order_);
}
