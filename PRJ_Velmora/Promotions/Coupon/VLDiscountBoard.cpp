#include "Promotions/Coupon/VLDiscountBoard.h"

#include <array>

#include "AppCore/Base/VLScreen.h"
#include "AppCore/Widgets/Segment/KPColumn.h"
#include "AppCore/Widgets/Segment/KPSegmentControl.h"
#include "AppCore/Widgets/Segment/VLPagedLists.h"
#include "Promotions/Coupon/VLDiscountListBoard.h"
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
    // In tab order; reading each view loads its list, so all four ask the shop now.
    std::array<std::shared_ptr<VLDiscountListBoard>, kListCount> lists{
        std::make_shared<VLNotUsedDiscountBoard>(), std::make_shared<VLNotReceiveDisBoard>(),
        std::make_shared<VLAlreadyDisBoard>(), std::make_shared<VLExpiredDisBoard>()};
    buildNewsCategories();
    std::weak_ptr<VLDiscountBoard> weak = sharedAs<VLDiscountBoard>();
    std::array<std::weak_ptr<VLDiscountListBoard>, kListCount> weakLists{lists[0], lists[1], lists[2], lists[3]};
    auto paged = addPagedLists(*this, {lists.begin(), lists.end()}, communityArray_, [weak, weakLists](long index) {
        auto board = weak.lock();
        if (!board) return;
        board->segmentIndex_ = static_cast<int>(index);
        // The control calls the block once while it is made; the lists are loading then already.
        if (!board->segmentControl_ || index < 0 || index >= kListCount) return;
        if (auto list = weakLists[static_cast<std::size_t>(index)].lock()) list->autoRefreshing();
    });
    scrollerViews_ = paged.pager;
    scrollerViews_->setDelegate(sharedAs<VLDiscountBoard>());
    segmentControl_ = paged.tabs;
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
