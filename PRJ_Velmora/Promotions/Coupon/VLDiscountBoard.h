#pragma once
// "抵用券": the coupon centre. A tab strip under the navigation bar and, below it, a
// paging scroll view with the four lists side by side ("未使用", "可领取", "已使用",
// "已过期"), each a child board. A tap on a tab or a swipe to a page shows that list and
// loads it again from its first page.

#include <memory>
#include <vector>

#include "AppCore/Base/VLTableViewBoard.h"

class KPColumn;
class KPSegmentControl;
class UIScrollView;

class VLDiscountBoard : public VLTableViewBoard {
public:
    std::string className() const override { return "VLDiscountBoard"; }
    void viewDidLoad() override;

    // Builds the scroll view, the four lists (which load at once) and the tab strip.
    void getCommit();
    void buildNewsCategories();
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;

    const std::vector<std::shared_ptr<KPColumn>>& communityArray() const { return communityArray_; }
    void setCommunityArray(std::vector<std::shared_ptr<KPColumn>> columns) { communityArray_ = std::move(columns); }
    int segmentIndex() const { return segmentIndex_; }
    void setSegmentIndex(int index) { segmentIndex_ = index; }
    const std::shared_ptr<KPSegmentControl>& segmentControl() const { return segmentControl_; }
    const std::shared_ptr<UIScrollView>& scrollerViews() const { return scrollerViews_; }

private:
    std::shared_ptr<KPSegmentControl> segmentControl_;
    std::shared_ptr<UIScrollView> scrollerViews_;
    std::vector<std::shared_ptr<KPColumn>> communityArray_;
    int segmentIndex_ = 0;
};
