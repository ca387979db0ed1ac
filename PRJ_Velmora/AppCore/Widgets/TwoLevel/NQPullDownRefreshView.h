#pragma once
// The header over the two-level page's lower page: it invites a pull down back to the main
// list, says when a release will switch, and on such a release starts loading and tells its
// delegate.

#include <memory>

#include "AppCore/Widgets/TwoLevel/NQRefreshView.h"

class NQPullDownRefreshViewDelegate {
public:
    virtual ~NQPullDownRefreshViewDelegate() = default;
    virtual void pullDownRefreshDidFinish() {}
};

class NQPullDownRefreshView : public NQRefreshView {
public:
    static std::shared_ptr<NQPullDownRefreshView> initWithFrame(CGRect frame);
    explicit NQPullDownRefreshView(CGRect frame) : NQRefreshView(frame) {}
    std::string className() const override { return "NQPullDownRefreshView"; }

    // Stores both and adds this view to the scroll view.
    void setupWithOwner(const std::shared_ptr<UIScrollView>& owner, std::weak_ptr<NQPullDownRefreshViewDelegate> delegate);
    std::shared_ptr<NQPullDownRefreshViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<NQPullDownRefreshViewDelegate> delegate) { delegate_ = std::move(delegate); }

    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void scrollViewDidEndDragging(UIScrollView& scrollView, bool willDecelerate) override;

    void startLoading() override;
    void stopLoading() override;
    // The end of the stop animation.
    void stopLoadingComplete(bool finished);

private:
    std::weak_ptr<NQPullDownRefreshViewDelegate> delegate_;
};
