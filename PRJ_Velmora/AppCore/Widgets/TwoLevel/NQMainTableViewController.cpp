/*
 * Hands each scroll callback to the footer while the main list is shown, and to the lower page's
 * header while the lower page is shown; isResponseToScroll_ decides which. Each appearance places
 * the footer under the last row and adds the lower page's table, inside the main table, under the
 * footer. When the footer reports a pull up, pullUpRefreshDidFinish shifts the top inset onto the
 * lower page and switches the routing. When the header reports a pull down,
 * pullDownRefreshDidFinish clears the insets and switches it back.
 */
#include "AppCore/Widgets/TwoLevel/NQMainTableViewController.h"

#include <cstdlib>

#include "AppCore/Widgets/TwoLevel/NQSubTableViewController.h"
#include "uikit/UIDevice.h"
#include "uikit/UIScreen.h"
#include "uikit/graphics/UIColor.h"

namespace {
// The footer is exactly as tall as the distance a pull must pass to switch pages.
constexpr CGFloat kFooterHeight = NQRefreshView::kThreshold;
}

void NQMainTableViewController::viewDidLoad() {
    VLTableViewBoard::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    // Takes back what the bars add to the list's top inset.
    UIEdgeInsets inset = tableView()->contentInset();
    // The version string is read as a number: "7.1" gives -64 and "6.1" gives -44.
    inset.top = std::atof(UIDevice::currentDevice()->systemVersion().c_str()) >= 7 ? -64 : -44;
    tableView()->setContentInset(inset);
    // A list shorter than the screen can still be pulled up to the lower page.
    tableView()->setAlwaysBounceVertical(true);
    isResponseToScroll_ = true;
}

void NQMainTableViewController::viewDidAppear(bool animated) {
    VLTableViewBoard::viewDidAppear(animated);
    auto table = tableView();
    // The rows' height counts from the first layout on.
    table->layoutIfNeeded();
    CGFloat contentHeight = table->contentSize().height;
    // The footer is made only once, and later appearances reuse it. Setup runs only while it has
    // no superview, so it is never added twice.
    if (!pullFreshView_) {
        pullFreshView_ = NQPullUpRefreshView::initWithFrame(CGRectMake(0, contentHeight, view()->bounds().size.width, kFooterHeight));
        pullFreshView_->setBackgroundColor(UIColor::whiteColor());
    }
    if (!pullFreshView_->superview())
        pullFreshView_->setupWithOwner(table, std::static_pointer_cast<NQPullUpRefreshViewDelegate>(sharedAs<NQMainTableViewController>()));
    // The rows may have changed since the last appearance; the footer stays under their end.
    pullFreshView_->updateOffsetY(contentHeight);
    // The lower page begins right after the footer. With rows 800 high, its table starts at 800
    // plus the footer height and is as large as the screen.
    if (sub_) {
        sub_->setMainTableViewController(sharedAs<NQMainTableViewController>());
        CGRect screen = UIScreen::mainScreen()->bounds();
        sub_->tableView()->setFrame(CGRectMake(0, contentHeight + kFooterHeight, screen.size.width, screen.size.height));
        table->addSubview(sub_->tableView());
    }
    table->setContentSize(table->contentSize());
}

// This is null when there is no lower page, and the scroll handlers then do nothing in the
// lower-page state.
std::shared_ptr<NQPullDownRefreshView> NQMainTableViewController::lowerHeader() const {
    return sub_ ? sub_->pullFreshView() : nullptr;
}

void NQMainTableViewController::scrollViewWillBeginDragging(UIScrollView& scrollView) {
    if (isResponseToScroll_) {
        if (pullFreshView_) pullFreshView_->scrollViewWillBeginDragging(scrollView);
    } else if (auto header = lowerHeader()) {
        header->scrollViewWillBeginDragging(scrollView);
    }
}

void NQMainTableViewController::scrollViewDidScroll(UIScrollView& scrollView) {
    if (isResponseToScroll_) {
        if (pullFreshView_) pullFreshView_->scrollViewDidScroll(scrollView);
    } else if (auto header = lowerHeader()) {
        header->scrollViewDidScroll(scrollView);
    }
}

void NQMainTableViewController::scrollViewDidEndDragging(UIScrollView& scrollView, bool willDecelerate) {
    if (isResponseToScroll_) {
        if (pullFreshView_) pullFreshView_->scrollViewDidEndDragging(scrollView, willDecelerate);
    } else if (auto header = lowerHeader()) {
        header->scrollViewDidEndDragging(scrollView, willDecelerate);
    }
}

// Deceleration goes only to the footer; from here the lower page's header never hears of it.
void NQMainTableViewController::scrollViewDidEndDecelerating(UIScrollView& scrollView) {
    if (isResponseToScroll_ && pullFreshView_) pullFreshView_->scrollViewDidEndDecelerating(scrollView);
}

void NQMainTableViewController::pullUpRefreshDidFinish() {
    auto table = tableView();
    std::weak_ptr<NQMainTableViewController> weak = sharedAs<NQMainTableViewController>();
    // The completion holds the controller weakly and quits if it is gone by the time the animation
    // ends.
    UIView::animateWithDuration(
        0.3,
        [&] {
            UIEdgeInsets inset = table->contentInset();
            // A negative top inset of the rows' height plus the footer height moves the lowest
            // allowed offset to the lower page's top, so the main rows can no longer be scrolled
            // into view.
            inset.top = -(table->contentSize().height + kFooterHeight);
            table->setContentInset(inset);
        },
        [weak](bool) {
            auto self = weak.lock();
            if (!self) return;
            // From now on the lower page's header gets the scroll callbacks. Bouncing is off and
            // the footer is stopped and hidden.
            self->isResponseToScroll_ = false;
            self->tableView()->setBounces(false);
            if (auto footer = self->pullFreshView_) {
                footer->stopLoading();
                footer->setHidden(true);
            }
        });
}

void NQMainTableViewController::pullDownRefreshDidFinish() {
    // The header stops first, so its label is reset while the list moves back.
    if (auto header = lowerHeader()) header->stopLoading();
    auto table = tableView();
    UIView::animateWithDuration(0.3, [&] {
        // Zero insets let the main rows scroll into view again. The footer shows again and takes
        // the callbacks once more.
        table->setContentInset(UIEdgeInsetsZero);
        table->setContentSize(table->contentSize());
        // Only the insets change: the list keeps its offset.
        table->setBounces(true);
        isResponseToScroll_ = true;
        if (pullFreshView_) pullFreshView_->setHidden(false);
    });
}
