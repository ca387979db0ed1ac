#pragma once
// The footer under the two-level page's main list: it invites a pull up, says when a
// release will switch to the lower page, and on such a release starts loading and tells
// its delegate.

#include <memory>

#include "AppCore/Widgets/TwoLevel/NQRefreshView.h"

class UIImageView;

class NQPullUpRefreshViewDelegate {
public:
    virtual ~NQPullUpRefreshViewDelegate() = default;
    virtual void pullUpRefreshDidFinish() {}
};

class NQPullUpRefreshView : public NQRefreshView {
public:
    static std::shared_ptr<NQPullUpRefreshView> initWithFrame(CGRect frame);
    explicit NQPullUpRefreshView(CGRect frame) : NQRefreshView(frame) {}
    std::string className() const override { return "NQPullUpRefreshView"; }

    // Stores both and adds this view to the scroll view.
    void setupWithOwner(const std::shared_ptr<UIScrollView>& owner, std::weak_ptr<NQPullUpRefreshViewDelegate> delegate);
    std::shared_ptr<NQPullUpRefreshViewDelegate> delegate() const { return delegate_.lock(); }

    const std::shared_ptr<UIImageView>& refreshArrow() const { return refreshArrow_; }
    bool hasMore() const { return hasMore_; }
    void setHasMore(bool hasMore) { hasMore_ = hasMore; }

    // How much of the content lies below the visible part; negative once the list is
    // pulled beyond its last row.
    static CGFloat contentOffsetBottom(const UIScrollView& scrollView);
    void updateOffsetY(CGFloat y);

    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void scrollViewDidEndDragging(UIScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(UIScrollView& scrollView);

    void startLoading() override;
    void stopLoading() override;
    // The end of the stop animation.
    void stopLoadingComplete(bool finished);

private:
    bool releaseSwitches(const UIScrollView& scrollView) const;

    std::weak_ptr<NQPullUpRefreshViewDelegate> delegate_;
    std::shared_ptr<UIImageView> refreshArrow_;
    bool hasMore_ = true;
};
