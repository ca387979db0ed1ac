#pragma once
// Lists side by side in a paging scroll view under a tab strip, as the order and coupon
// centres show them. The pager lies under the bar from y 44 down; each list starts below
// the bars and ends at the screen's bottom edge, less the strip. A tab shows its list at
// once, without animation.

#include <functional>
#include <memory>
#include <vector>

class KPColumn;
class KPSegmentControl;
class UIScrollView;
class UIViewController;

struct VLPagedLists {
    std::shared_ptr<UIScrollView> pager;
    std::shared_ptr<KPSegmentControl> tabs;
};

// Adds the pager (the lists become the board's children) and then the strip to the board's
// view. `selected` runs after the pager has moved to the tab's page, also once while the
// strip is made, before this returns.
VLPagedLists addPagedLists(UIViewController& board, const std::vector<std::shared_ptr<UIViewController>>& lists,
                           const std::vector<std::shared_ptr<KPColumn>>& titles, std::function<void(long)> selected);
