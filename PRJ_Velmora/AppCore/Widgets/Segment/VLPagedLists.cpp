/*
 * Puts one list controller's view per page into a horizontally paging scroll view, and then adds a
 * KPSegmentControl strip above it. The strip's block scrolls the pager to the touched tab's page
 * and then forwards the index. Because the strip is added after the pager, it lies on top of the
 * pager in the board's view.
 */
#include "AppCore/Widgets/Segment/VLPagedLists.h"

#include "AppCore/Base/VLBoardStyle.h"
#include "AppCore/Base/VLScreen.h"
#include "AppCore/Widgets/Segment/KPSegmentControl.h"
#include "uikit/UIViewController.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/scroll/UIScrollView.h"

namespace {

constexpr CGFloat kStripHeight = 44;

}  // namespace

VLPagedLists addPagedLists(UIViewController& board, const std::vector<std::shared_ptr<UIViewController>>& lists,
                           const std::vector<std::shared_ptr<KPColumn>>& titles, std::function<void(long)> selected) {
    const CGFloat width = VLScreen::share().width(), height = VLScreen::share().height();
    const CGFloat top = barsBottom();
    VLPagedLists paged;
    paged.pager = std::make_shared<UIScrollView>(CGRectMake(0, kStripHeight, width, height - kStripHeight));
    paged.pager->setPagingEnabled(true);
    paged.pager->setBackgroundColor(UIColor::clearColor());
    // With 3 lists on a 375-wide screen, the content is 1125 wide, so the pages start at 0, 375
    // and 750. A zero content height leaves no room for vertical scrolling.
    paged.pager->setContentSize({CGFloat(lists.size()) * width, 0});
    board.view()->addSubview(paged.pager);

    // For a screen 667 high with bars ending at 64, this gives 667 - 44 - 64 = 559. Each list sits
    // at y `top` inside the pager.
    const CGFloat listHeight = height - kStripHeight - top;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        board.addChildViewController(lists[i]);
        lists[i]->view()->setFrame(CGRectMake(CGFloat(i) * width, top, width, listHeight));
        paged.pager->addSubview(lists[i]->view());
    }

    // The strip's block holds the pager weakly, so the block does not keep the pager alive. Once
    // the pager is gone, only `selected` runs. Tab 2 on a 375-wide screen scrolls to x 750.
    std::weak_ptr<UIScrollView> weakPager = paged.pager;
    paged.tabs = KPSegmentControl::initWithFrame(
        CGRectMake(0, top, width, kStripHeight), [weakPager, width, selected = std::move(selected)](long index) {
            if (auto pager = weakPager.lock()) pager->setContentOffset({index * width, 0}, false);
            if (selected) selected(index);
        });
    paged.tabs->setSectionTitles(titles);
    board.view()->addSubview(paged.tabs);
    return paged;
}
