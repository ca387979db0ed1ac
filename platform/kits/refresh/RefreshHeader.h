#pragma once
// The pull-down header: above the content, it reads "下拉可以刷新" while pulled, "松开立即刷新"
// once pulled far enough, and on release refreshes with "正在刷新数据中...", holding the
// content down by its own height until the refresh ends. Under the state it shows the
// time of the last finished refresh.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>

#include "kits/refresh/RefreshComponent.h"

class UILabel;

class RefreshHeader : public RefreshComponent {
public:
    static constexpr CGFloat kHeight = 54;
    static std::shared_ptr<RefreshHeader> headerWithRefreshingBlock(Action action);

    RefreshHeader();
    std::string className() const override { return "RefreshHeader"; }

    const std::shared_ptr<UILabel>& stateLabel() const { return stateLabel_; }
    const std::shared_ptr<UILabel>& lastUpdatedTimeLabel() const { return lastUpdatedLabel_; }

    void attachTo(UIScrollView& scrollView) override;
    void detach() override;
    void layoutSubviews() override;

    void scrollViewContentOffsetDidChange(UIScrollView& scrollView) override;
    void scrollViewPanStateDidChange(UIScrollView& scrollView, UIGestureRecognizerState state) override;

protected:
    void setState(RefreshState state) override;
    std::string textForState(RefreshState state) const override;
    void showState() override;

private:
    std::shared_ptr<UILabel> stateLabel_;
    std::shared_ptr<UILabel> lastUpdatedLabel_;
    // The scroll view's own top inset, before the header adds its height while refreshing.
    CGFloat originalInsetTop_ = 0;
    bool insetAdded_ = false;
};

VELMORA_PLATFORM_EXPORT_END
