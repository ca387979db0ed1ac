#pragma once
// The pull-up footer: below the end of the list, it fires when pulled up past its own
// height and released ("上拉可以加载更多", "松开立即加载更多"), holding itself in view while
// it loads.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>

#include "kits/refresh/RefreshFooter.h"

class RefreshBackFooter : public RefreshFooter {
public:
    static std::shared_ptr<RefreshBackFooter> footerWithRefreshingBlock(Action action);
    std::string className() const override { return "RefreshBackFooter"; }

    void detach() override;
    void scrollViewContentOffsetDidChange(UIScrollView& scrollView) override;
    void scrollViewPanStateDidChange(UIScrollView& scrollView, UIGestureRecognizerState state) override;

protected:
    void setState(RefreshState state) override;
    std::string textForState(RefreshState state) const override;
    void placeBelowContent(UIScrollView& scrollView) override;

private:
    // The offset at which the footer starts to show.
    CGFloat happenOffset(const UIScrollView& scroll) const;
    void releaseRoom();
    CGFloat addedInset_ = 0;
};

VELMORA_PLATFORM_EXPORT_END
