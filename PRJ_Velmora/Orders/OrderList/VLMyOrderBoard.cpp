/*
 * Puts two paged lists, all orders and after-sale, under a tab strip built from two columns. A tap
 * on a tab is reported through a callback that records the selected index. A swipe that comes to
 * rest on the other page selects that page's tab on the same strip.
 */
#include "Orders/OrderList/VLMyOrderBoard.h"

#include "AppCore/Base/VLScreen.h"
#include "AppCore/Widgets/Segment/KPColumn.h"
#include "AppCore/Widgets/Segment/KPSegmentControl.h"
#include "AppCore/Widgets/Segment/VLPagedLists.h"
#include "Orders/AfterSale/VLApplyOrderBoard.h"
#include "Orders/OrderList/VLAllOrderBoard.h"
#include "uikit/scroll/UIScrollView.h"

void VLMyOrderBoard::viewDidLoad() {
    VLTableViewBoard::viewDidLoad();
    setTitle("我的订单");
    // Cleared first because buildNewsCategories appends, so a second load would otherwise leave
    // four columns for two lists.
    communityArray_.clear();
    getCommit();
}

void VLMyOrderBoard::getCommit() {
    // The columns must exist before addPagedLists reads communityArray_ for the tab titles.
    buildNewsCategories();
    std::weak_ptr<VLMyOrderBoard> weak = sharedAs<VLMyOrderBoard>();
    auto paged = addPagedLists(*this, {std::make_shared<VLAllOrderBoard>(), std::make_shared<VLApplyOrderBoard>()},
                               communityArray_, [weak](long index) {
                                   // Weak, so the callback does not keep the board alive;
                                   // segmentIndex_ is the value the swipe handler compares
                                   // against.
                                   if (auto board = weak.lock()) board->segmentIndex_ = index;
                               });
    scrollerViews_ = paged.pager;
    // Without this delegate, scrollViewDidEndDecelerating would not be called for the pager's
    // swipes.
    scrollerViews_->setDelegate(sharedAs<VLMyOrderBoard>());
    segmentControl_ = paged.tabs;
}

void VLMyOrderBoard::buildNewsCategories() {
    long index = 0;
    for (const char* title : {"全部订单", "评价/售后"}) {
        auto column = std::make_shared<KPColumn>();
        // Ids run 0 and 1 in the order of the titles.
        column->column_id = index++;
        column->column_name = title;
        communityArray_.push_back(column);
    }
}

// A swipe that comes to rest on the other list selects its tab.
void VLMyOrderBoard::scrollViewDidEndDecelerating(UIScrollView& scrollView) {
    // Scrolls of any other view, and swipes before the tabs exist, are ignored.
    if (&scrollView != scrollerViews_.get() || !segmentControl_) return;
    const CGFloat width = VLScreen::share().width();
    if (width <= 0) return;
    // Rounds to the nearest page: with width 375 and offset 200, 0.53 + 0.5 truncates to 1.
    const long page = static_cast<long>(scrollView.contentOffset().x / width + 0.5);
    // Nothing is set when the tab is already on that page, so a swipe back to the same page
    // selects nothing again.
    if (page != segmentIndex_) segmentControl_->setSelectedIndex(page);
}
