#pragma once
// What the two-level page's footer and header share: a bold 12-point centred label, a grey
// spinner that hides when stopped, the scroll view they sit in, and the loading and
// dragging flags that the scroll events move between idle and loading.

#include <memory>

#include "uikit/UIView.h"

class UIActivityIndicatorView;
class UILabel;
class UIScrollView;

class NQRefreshView : public UIView {
public:
    // How far a list is pulled past its edge before a release switches pages.
    static constexpr CGFloat kThreshold = 50;

    explicit NQRefreshView(CGRect frame);
    std::string className() const override { return "NQRefreshView"; }

    std::shared_ptr<UIScrollView> owner() const { return owner_.lock(); }
    const std::shared_ptr<UILabel>& refreshLabel() const { return refreshLabel_; }
    const std::shared_ptr<UIActivityIndicatorView>& refreshSpinner() const { return refreshSpinner_; }
    bool isLoading() const { return loading_; }
    bool isDragging() const { return dragging_; }

    // The pages forward their lists' scroll events.
    virtual void scrollViewWillBeginDragging(UIScrollView&);
    virtual void scrollViewDidScroll(UIScrollView&) = 0;
    virtual void scrollViewDidEndDragging(UIScrollView&, bool willDecelerate) = 0;

    virtual void startLoading() = 0;
    virtual void stopLoading() = 0;

protected:
    // Adds the label and spinner; called once the view is shared.
    void buildCommon();
    void setOwner(const std::shared_ptr<UIScrollView>& owner);

    std::weak_ptr<UIScrollView> owner_;
    std::shared_ptr<UILabel> refreshLabel_;
    std::shared_ptr<UIActivityIndicatorView> refreshSpinner_;
    bool loading_ = false;
    bool dragging_ = false;
};
