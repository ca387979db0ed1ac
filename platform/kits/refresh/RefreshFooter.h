#pragma once
// The common part of the load-more footers: the no-more-data state, the state text on a
// button under the content, and hiding itself while its table holds no rows.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>

#include "kits/refresh/RefreshComponent.h"

class UIButton;

class RefreshFooter : public RefreshComponent {
public:
    static constexpr CGFloat kHeight = 44;

    RefreshFooter();
    std::string className() const override { return "RefreshFooter"; }

    // Shows "已经全部加载完毕" and stops firing until reset or ended.
    void endRefreshingWithNoMoreData();
    // From no more data back to idle.
    void resetNoMoreData();

    // When on (the default), the footer hides while its table has no rows, checked after
    // each reload of the table.
    bool automaticallyHidden() const { return automaticallyHidden_; }
    void setAutomaticallyHidden(bool on) { automaticallyHidden_ = on; }

    const std::shared_ptr<UIButton>& stateButton() const { return stateButton_; }

    void attachTo(UIScrollView& scrollView) override;
    void layoutSubviews() override;
    void scrollViewDidReloadData(UIScrollView& scrollView) override;
    void scrollViewContentSizeDidChange(UIScrollView& scrollView) override;

protected:
    void showState() override;
    virtual void placeBelowContent(UIScrollView& scrollView) = 0;
    // A tap on the state text.
    virtual void stateTapped() {}

private:
    std::shared_ptr<UIButton> stateButton_;
    bool automaticallyHidden_ = true;
};

VELMORA_PLATFORM_EXPORT_END
