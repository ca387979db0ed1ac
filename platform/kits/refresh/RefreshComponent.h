#pragma once
// The common part of the pull-to-refresh controls: a strip of view that lives on a scroll
// view's content, watches its offset, and runs its action once it has entered the
// refreshing state, on the next turn of the main queue.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <functional>
#include <memory>

#include "uikit/UIView.h"
#include "uikit/scroll/UIScrollView.h"

enum class RefreshState { Idle, Pulling, Refreshing, NoMoreData };

class RefreshComponent : public UIView, public UIScrollViewObserver {
public:
    using Action = std::function<void()>;

    explicit RefreshComponent(CGFloat height);
    std::string className() const override { return "RefreshComponent"; }

    const Action& refreshingAction() const { return action_; }
    void setRefreshingAction(Action action) { action_ = std::move(action); }

    RefreshState state() const { return state_; }
    bool isRefreshing() const { return state_ == RefreshState::Refreshing; }
    // Enters the refreshing state and runs the action on the next turn of the main queue.
    void beginRefreshing();
    // Back to idle from any state.
    void endRefreshing();

    // How far the control is pulled into view, 0 to 1 (more when pulled further).
    CGFloat pullingPercent() const { return pullingPercent_; }
    // When on, the control's opacity follows the pull.
    bool automaticallyChangeAlpha() const { return automaticallyChangeAlpha_; }
    void setAutomaticallyChangeAlpha(bool on);

    // The scroll view it is attached to; nothing when detached.
    UIScrollView* scrollView() const { return scrollView_; }
    // Called by the attach operations of UIScrollView+Refresh.
    virtual void attachTo(UIScrollView& scrollView);
    virtual void detach();

protected:
    virtual void setState(RefreshState state);
    void setPullingPercent(CGFloat percent);
    // The text the control shows for a state; empty for none.
    virtual std::string textForState(RefreshState state) const = 0;
    virtual void showState();
    CGFloat height() const { return height_; }

private:
    Action action_;
    RefreshState state_ = RefreshState::Idle;
    CGFloat height_;
    CGFloat pullingPercent_ = 0;
    bool automaticallyChangeAlpha_ = false;
    UIScrollView* scrollView_ = nullptr;
};

VELMORA_PLATFORM_EXPORT_END
