/*
 * The footer base: a fixed-height control whose full-size button shows the state's text and
 * forwards taps to stateTapped. Its position below the content is updated on attach, on each
 * content-size change and, when automatic hiding is on, on each table reload. A reload also hides
 * the footer when the table has no rows.
 */
#include "kits/refresh/RefreshFooter.h"

#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/scroll/UITableView.h"

RefreshFooter::RefreshFooter() : RefreshComponent(kHeight) {
    stateButton_ = UIButton::buttonWithType(UIButtonType::Custom);
    stateButton_->titleLabel()->setFont(UIFont::boldSystemFontOfSize(14));
    stateButton_->setTitleColor(UIColor::colorWithRed(90 / 255.0, 90 / 255.0, 90 / 255.0, 1));
    stateButton_->setBackgroundColor(UIColor::clearColor());
    // A tap goes to the virtual stateTapped, so each subclass decides what a tap does.
    stateButton_->addTarget(this, [this](UIControl&) { stateTapped(); }, UIControlEventTouchUpInside);
    addSubview(stateButton_);
}

void RefreshFooter::endRefreshingWithNoMoreData() { setState(RefreshState::NoMoreData); }

void RefreshFooter::resetNoMoreData() {
    // Only NoMoreData goes back to Idle; a footer in any other state is left as it is.
    if (state() == RefreshState::NoMoreData) setState(RefreshState::Idle);
}

void RefreshFooter::attachTo(UIScrollView& scrollView) {
    RefreshComponent::attachTo(scrollView);
    placeBelowContent(scrollView);
    showState();
}

void RefreshFooter::layoutSubviews() {
    RefreshComponent::layoutSubviews();
    stateButton_->setFrame(bounds());
}

void RefreshFooter::scrollViewDidReloadData(UIScrollView& scrollView) {
    if (!automaticallyHidden_) return;
    auto* table = dynamic_cast<UITableView*>(&scrollView);
    if (!table) return;
    long rows = 0;
    // Rows are counted across all sections; for any scroll view that is not a UITableView, the
    // hidden state is left unchanged.
    for (long s = 0, n = table->numberOfSections(); s < n; ++s) rows += table->numberOfRowsInSection(s);
    setHidden(rows == 0);
    placeBelowContent(scrollView);
}

void RefreshFooter::scrollViewContentSizeDidChange(UIScrollView& scrollView) { placeBelowContent(scrollView); }

void RefreshFooter::showState() { stateButton_->setTitle(textForState(state())); }
