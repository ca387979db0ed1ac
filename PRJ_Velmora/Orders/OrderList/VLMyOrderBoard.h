#pragma once
// "我的订单": two lists side by side under a two-part tab strip, "全部订单" (every order)
// and "评价/售后" (paid orders offered for review and after-sale service). A tap on a tab
// shows its list at once; a swipe to the other list selects its tab.

#include <memory>
#include <vector>

#include "AppCore/Base/VLTableViewBoard.h"

class KPColumn;
class KPSegmentControl;
class UIScrollView;

class VLMyOrderBoard : public VLTableViewBoard {
public:
    std::string className() const override { return "VLMyOrderBoard"; }
    void viewDidLoad() override;

    // Builds the scroll view, the two lists and the tab strip.
    void getCommit();
    void buildNewsCategories();
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;

    const std::vector<std::shared_ptr<KPColumn>>& communityArray() const { return communityArray_; }
    long segmentIndex() const { return segmentIndex_; }
    const std::shared_ptr<KPSegmentControl>& segmentControl() const { return segmentControl_; }
    const std::shared_ptr<UIScrollView>& scrollerViews() const { return scrollerViews_; }

private:
    std::shared_ptr<KPSegmentControl> segmentControl_;
    std::shared_ptr<UIScrollView> scrollerViews_;
    std::vector<std::shared_ptr<KPColumn>> communityArray_;
    long segmentIndex_ = 0;
};
