/*
 * The lower page's table gets a pull-down header that reports to the main page, and the table's
 * drag and scroll events are passed on to that header. viewDidLoad creates the header on first
 * use, places it above the table's top edge and attaches it once. The main page may be set before
 * or after that, and setMainTableViewController retargets an existing header's delegate.
 */
#include "AppCore/Widgets/TwoLevel/NQSubTableViewController.h"

#include "AppCore/Widgets/TwoLevel/NQMainTableViewController.h"
#include "AppCore/Widgets/TwoLevel/NQPullDownRefreshView.h"
#include "uikit/graphics/UIColor.h"

void NQSubTableViewController::setMainTableViewController(const std::shared_ptr<NQMainTableViewController>& main) {
    main_ = main;
    // A header made before the main page was known reports to it from now on.
    if (pullFreshView_) pullFreshView_->setDelegate(std::static_pointer_cast<NQPullDownRefreshViewDelegate>(main));
}

void NQSubTableViewController::viewDidLoad() {
    UITableViewController::viewDidLoad();
    auto table = tableView();
    table->setBackgroundColor(UIColor::clearColor());
    table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    // A lower page shorter than the screen can still be pulled back up.
    table->setAlwaysBounceVertical(true);
    if (!pullFreshView_) {
        // The frame starts kThreshold points above the content, at y -50 with height 50, so the
        // header shows only when the list is pulled down past its top.
        pullFreshView_ = NQPullDownRefreshView::initWithFrame(CGRectMake(0, -NQRefreshView::kThreshold, view()->bounds().size.width, NQRefreshView::kThreshold));
        pullFreshView_->setBackgroundColor(UIColor::whiteColor());
    }
    // The superview check keeps a repeated viewDidLoad from attaching the header twice.
    // main_.lock() may still be null here, and then setMainTableViewController supplies the
    // delegate later.
    if (!pullFreshView_->superview())
        pullFreshView_->setupWithOwner(table, std::static_pointer_cast<NQPullDownRefreshViewDelegate>(main_.lock()));
}

// This forward and the two below do nothing until viewDidLoad has made the header.
void NQSubTableViewController::scrollViewWillBeginDragging(UIScrollView& scrollView) {
    if (pullFreshView_) pullFreshView_->scrollViewWillBeginDragging(scrollView);
}

void NQSubTableViewController::scrollViewDidScroll(UIScrollView& scrollView) {
    if (pullFreshView_) pullFreshView_->scrollViewDidScroll(scrollView);
}

void NQSubTableViewController::scrollViewDidEndDragging(UIScrollView& scrollView, bool willDecelerate) {
    if (pullFreshView_) pullFreshView_->scrollViewDidEndDragging(scrollView, willDecelerate);
}
