#pragma once
// The auto-loading footer: it sits right under the content, keeping room for itself, and
// loads more as soon as the list is scrolled to its end ("点击或上拉加载更多"; a tap on the
// text of an idle footer also fires it).

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>

#include "kits/refresh/RefreshFooter.h"

class RefreshAutoFooter : public RefreshFooter {
public:
    static std::shared_ptr<RefreshAutoFooter> footerWithRefreshingBlock(Action action);
    std::string className() const override { return "RefreshAutoFooter"; }

    void attachTo(UIScrollView& scrollView) override;
    void detach() override;
    void setHidden(bool hidden) override;

    void scrollViewContentOffsetDidChange(UIScrollView& scrollView) override;
    void scrollViewPanStateDidChange(UIScrollView& scrollView, UIGestureRecognizerState state) override;

protected:
    std::string textForState(RefreshState state) const override;
    void placeBelowContent(UIScrollView& scrollView) override;
    void stateTapped() override;

private:
    void reserveRoom(bool reserve);
    bool canFire() const;
    bool roomReserved_ = false;
};

VELMORA_PLATFORM_EXPORT_END
