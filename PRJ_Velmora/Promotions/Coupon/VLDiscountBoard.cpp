#include "Promotions/Coupon/VLDiscountBoard.h"
#include "AppCore/Base/VLBoardStyle.h"

#include <array>
#include <cstdlib>

#include "AppCore/Base/VLScreen.h"
#include "AppCore/Widgets/Segment/KPColumn.h"
#include "AppCore/Widgets/Segment/KPSegmentControl.h"
#include "Promotions/Coupon/VLDiscountListBoard.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/UIDevice.h"
#include "uikit/scroll/UIScrollView.h"

namespace {

constexpr int kListCount = 4;


}  // namespace

void VLDiscountBoard::viewDidLoad() {
    VLTableViewBoard::viewDidLoad();
    setTitle("抵用券");
    communityArray_.clear();
    getCommit();
}

void VLDiscountBoard::getCommit() {
    const CGFloat width = VLScreen::share().width(), height = VLScreen::share().height();
    const CGFloat top = barsBottom();
    scrollerViews_ = std::make_shared<UIScrollView>(CGRect{0, 44, width, height - 44});
    scrollerViews_->setDelegate(sharedAs<VLDiscountBoard>());
    scrollerViews_->setPagingEnabled(true);
    scrollerViews_->setBackgroundColor(UIColor::clearColor());
    scrollerViews_->setContentSize({kListCount * width, 0});
    view()->addSubview(scrollerViews_);

    // In tab order; reading each view loads its list, so all four ask the shop now.
    std::array<std::shared_ptr<VLDiscountListBoard>, kListCount> lists{
        std::make_shared<VLNotUsedDiscountBoard>(), std::make_shared<VLNotReceiveDisBoard>(),
        std::make_shared<VLAlreadyDisBoard>(), std::make_shared<VLExpiredDisBoard>()};
    for (int i = 0; i < kListCount; ++i) {
        auto listView = lists[static_cast<std::size_t>(i)]->view();
        listView->setFrame({i * width, top, width, height - top - 44});
        scrollerViews_->addSubview(listView);
        addChildViewController(lists[static_cast<std::size_t>(i)]);
    }

    buildNewsCategories();
    std::weak_ptr<VLDiscountBoard> weak = sharedAs<VLDiscountBoard>();
    std::array<std::weak_ptr<VLDiscountListBoard>, kListCount> weakLists{lists[0], lists[1], lists[2], lists[3]};
    segmentControl_ = KPSegmentControl::initWithFrame({0, top, width, 44}, [weak, weakLists, width](long index) {
        auto board = weak.lock();
        if (!board) return;
        board->segmentIndex_ = static_cast<int>(index);
        board->scrollerViews_->setContentOffset({index * width, 0}, false);
        // The control calls the block once while it is made; the lists are loading then already.
        if (!board->segmentControl_ || index < 0 || index >= kListCount) return;
        if (auto list = weakLists[static_cast<std::size_t>(index)].lock()) list->autoRefreshing();
    });
    segmentControl_->setSectionTitles(communityArray_);
    view()->addSubview(segmentControl_);
}

void VLDiscountBoard::buildNewsCategories() {
    long index = 0;
    for (const char* title : {"未使用", "可领取", "已使用", "已过期"}) {
        auto column = std::make_shared<KPColumn>();
        column->column_id = index++;
        column->column_name = title;
        communityArray_.push_back(column);
    }
}

// A swipe that comes to rest on another page selects that page's tab.
void VLDiscountBoard::scrollViewDidEndDecelerating(UIScrollView& scrollView) {
    if (&scrollView != scrollerViews_.get() || !segmentControl_) return;
    const CGFloat width = VLScreen::share().width();
    if (width <= 0) return;
    const CGFloat page = scrollView.contentOffset().x / width;
    if (static_cast<CGFloat>(segmentIndex_) != page) segmentControl_->setSelectedIndex(static_cast<long>(page));
}
