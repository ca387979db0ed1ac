#include "Orders/OrderList/VLMyOrderBoard.h"

#include "AppCore/Base/VLBoardStyle.h"
#include "AppCore/Base/VLScreen.h"
#include "AppCore/Widgets/Segment/KPColumn.h"
#include "AppCore/Widgets/Segment/KPSegmentControl.h"
#include "Orders/AfterSale/VLApplyOrderBoard.h"
#include "Orders/OrderList/VLAllOrderBoard.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/scroll/UIScrollView.h"

namespace {

constexpr CGFloat kSegmentHeight = 44;

}  // namespace

void VLMyOrderBoard::viewDidLoad() {
    VLTableViewBoard::viewDidLoad();
    setTitle("我的订单");
    communityArray_.clear();
    getCommit();
}

void VLMyOrderBoard::getCommit() {
    const CGFloat width = VLScreen::share().width(), height = VLScreen::share().height();
    const CGFloat top = barsBottom();
    scrollerViews_ = std::make_shared<UIScrollView>(CGRect{0, 44, width, height - 44});
    scrollerViews_->setPagingEnabled(true);
    scrollerViews_->setBackgroundColor(UIColor::clearColor());
    scrollerViews_->setContentSize({2 * width, 0});
    scrollerViews_->setDelegate(sharedAs<VLMyOrderBoard>());
    view()->addSubview(scrollerViews_);

    // Each list ends at the screen's bottom edge, under the tab strip.
    const CGFloat listHeight = height - 44 - top;
    auto all = std::make_shared<VLAllOrderBoard>();
    addChildViewController(all);
    all->view()->setFrame({0, top, width, listHeight});
    scrollerViews_->addSubview(all->view());
    auto paid = std::make_shared<VLApplyOrderBoard>();
    addChildViewController(paid);
    paid->view()->setFrame({width, top, width, listHeight});
    scrollerViews_->addSubview(paid->view());

    buildNewsCategories();
    std::weak_ptr<VLMyOrderBoard> weak = sharedAs<VLMyOrderBoard>();
    segmentControl_ = KPSegmentControl::initWithFrame({0, top, width, kSegmentHeight}, [weak, width](long index) {
        auto board = weak.lock();
        if (!board) return;
        board->segmentIndex_ = index;
        board->scrollerViews_->setContentOffset({index * width, 0}, false);
    });
    segmentControl_->setSectionTitles(communityArray_);
    view()->addSubview(segmentControl_);
}

void VLMyOrderBoard::buildNewsCategories() {
    long index = 0;
    for (const char* title : {"全部订单", "评价/售后"}) {
        auto column = std::make_shared<KPColumn>();
        column->column_id = index++;
        column->column_name = title;
        communityArray_.push_back(column);
    }
}

// A swipe that comes to rest on the other list selects its tab.
void VLMyOrderBoard::scrollViewDidEndDecelerating(UIScrollView& scrollView) {
    if (&scrollView != scrollerViews_.get() || !segmentControl_) return;
    const CGFloat width = VLScreen::share().width();
    if (width <= 0) return;
    const long page = static_cast<long>(scrollView.contentOffset().x / width + 0.5);
    if (page != segmentIndex_) segmentControl_->setSelectedIndex(page);
}
