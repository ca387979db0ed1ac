#pragma once
// A view that shows a movable window onto content larger than itself: the content offset
// is the bounds origin. A finger drags it (rubber-banding past the edges when it bounces),
// a release with speed decelerates it, paging snaps it to whole pages, and the delegate
// hears about each step in the platform's order.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <functional>
#include <memory>
#include <vector>

#include "uikit/UIGestureRecognizer.h"
#include "uikit/UIView.h"

class UIScrollView;
class UIPanGestureRecognizer;

class UIScrollViewDelegate {
public:
    virtual ~UIScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(UIScrollView&) {}
    virtual void scrollViewWillBeginDragging(UIScrollView&) {}
    // Velocity in points per millisecond; the target may be changed.
    virtual void scrollViewWillEndDragging(UIScrollView&, CGPoint /*velocity*/, CGPoint* /*targetContentOffset*/) {}
    virtual void scrollViewDidEndDragging(UIScrollView&, bool /*willDecelerate*/) {}
    virtual void scrollViewWillBeginDecelerating(UIScrollView&) {}
    virtual void scrollViewDidEndDecelerating(UIScrollView&) {}
    virtual void scrollViewDidEndScrollingAnimation(UIScrollView&) {}
    virtual bool scrollViewShouldScrollToTop(UIScrollView&) { return true; }
    virtual void scrollViewDidScrollToTop(UIScrollView&) {}
};

// Watchers other than the delegate (a pull-to-refresh control on a list) follow the
// offset, the content size, the finger's pan and the lists' reloads. Held weakly.
class UIScrollViewObserver {
public:
    virtual ~UIScrollViewObserver() = default;
    virtual void scrollViewContentOffsetDidChange(UIScrollView&) {}
    virtual void scrollViewContentSizeDidChange(UIScrollView&) {}
    virtual void scrollViewPanStateDidChange(UIScrollView&, UIGestureRecognizerState) {}
    virtual void scrollViewDidReloadData(UIScrollView&) {}
};

inline constexpr CGFloat UIScrollViewDecelerationRateNormal = 0.998;
inline constexpr CGFloat UIScrollViewDecelerationRateFast = 0.99;

enum class UIScrollViewIndicatorStyle { Default, Black, White };

class UIScrollView : public UIView {
public:
    explicit UIScrollView(CGRect frame = CGRectZero);
    ~UIScrollView() override;
    std::string className() const override { return "UIScrollView"; }
    UIScrollView* contentScrollView() override { return this; }

    std::shared_ptr<UIScrollViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<UIScrollViewDelegate> delegate) { delegate_ = std::move(delegate); }

    CGPoint contentOffset() const { return bounds().origin; }
    void setContentOffset(CGPoint offset);
    // Animated: an eased move over 0.3 s ending in scrollViewDidEndScrollingAnimation.
    void setContentOffset(CGPoint offset, bool animated);
    CGSize contentSize() const { return contentSize_; }
    void setContentSize(CGSize size);
    UIEdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(UIEdgeInsets inset);
    UIEdgeInsets scrollIndicatorInsets() const { return indicatorInsets_; }
    void setScrollIndicatorInsets(UIEdgeInsets insets) { indicatorInsets_ = insets; }
    // Scrolls the least distance that shows the rectangle (content coordinates).
    void scrollRectToVisible(CGRect rect, bool animated);

    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled);
    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool enabled) { pagingEnabled_ = enabled; }
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool flag) { alwaysBounceVertical_ = flag; }
    bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
    void setAlwaysBounceHorizontal(bool flag) { alwaysBounceHorizontal_ = flag; }
    bool isDirectionalLockEnabled() const { return directionalLock_; }
    void setDirectionalLockEnabled(bool enabled) { directionalLock_ = enabled; }
    bool showsVerticalScrollIndicator() const { return showsVertical_; }
    void setShowsVerticalScrollIndicator(bool shows) { showsVertical_ = shows; }
    bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
    void setShowsHorizontalScrollIndicator(bool shows) { showsHorizontal_ = shows; }
    UIScrollViewIndicatorStyle indicatorStyle() const { return indicatorStyle_; }
    void setIndicatorStyle(UIScrollViewIndicatorStyle style) { indicatorStyle_ = style; }
    bool scrollsToTop() const { return scrollsToTop_; }
    void setScrollsToTop(bool flag) { scrollsToTop_ = flag; }
    CGFloat decelerationRate() const { return decelerationRate_; }
    void setDecelerationRate(CGFloat rate);
    bool delaysContentTouches() const { return delaysContentTouches_; }
    void setDelaysContentTouches(bool delays) { delaysContentTouches_ = delays; }
    bool canCancelContentTouches() const { return canCancelContentTouches_; }
    void setCanCancelContentTouches(bool cancels) { canCancelContentTouches_ = cancels; }

    // A finger is on the content / has moved it / the content moves on by itself.
    bool isTracking() const { return tracking_; }
    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }
    const std::shared_ptr<UIPanGestureRecognizer>& panGestureRecognizer() const { return pan_; }

    // The indicators show while the content moves; flashing shows them briefly.
    void flashScrollIndicators();
    // The status-bar tap: back to the top, animated, when the delegate agrees.
    void scrollToTop();

    void addObserver(std::weak_ptr<UIScrollViewObserver> observer);
    void removeObserver(const UIScrollViewObserver* observer);

    // The range the offset rests in: from -inset to content + inset - bounds.
    CGPoint minimumContentOffset() const;
    CGPoint maximumContentOffset() const;

    void layoutSubviews() override;
    void setFrame(CGRect frame) override;
    void setBounds(CGRect bounds) override;

protected:
    // After every change of the offset, before the delegate hears of it; lists place
    // their rows here.
    virtual void contentOffsetDidChange() {}
    // Tells every live observer.
    void notifyObservers(const std::function<void(UIScrollViewObserver&)>& call);
    // A touch went down on the content; stoppedMotion when it caught moving content
    // (such a touch selects nothing).
    virtual void contentTouchBegan(bool /*stoppedMotion*/) {}

private:
    class Motion;
    friend class Motion;
    void handlePan(UIPanGestureRecognizer& pan);
    void handleDrag(UIPanGestureRecognizer& pan);
    bool panShouldBegin() const;
    void beginDrag();
    void dragBy(CGPoint delta);
    void endDrag(CGPoint velocity);
    CGPoint restingOffset(CGPoint offset) const;
    CGPoint pagedTarget(CGPoint velocity) const;
    CGPoint naturalTarget(CGPoint velocity) const;
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;
    void applyOffset(CGPoint offset);
    void stopMotion();
    // Stops content moving by itself where it is; answers whether anything was moving.
    bool stopScrolling();
    // Content stopped short of its motion's end: the bars fade as at any other end of a
    // scroll, unless a finger or a new motion took the content over meanwhile.
    void scrollingStopped();
    void motionFinished(bool decelerating);
    void showIndicators();
    void hideIndicatorsSoon();
    void placeIndicators();

    std::weak_ptr<UIScrollViewDelegate> delegate_;
    std::vector<std::weak_ptr<UIScrollViewObserver>> observers_;
    std::shared_ptr<UIPanGestureRecognizer> pan_;
    std::shared_ptr<UIGestureRecognizerDelegate> panGate_;
    std::shared_ptr<Motion> motion_;
    std::shared_ptr<UIView> verticalIndicator_;
    std::shared_ptr<UIView> horizontalIndicator_;
    CGSize contentSize_;
    UIEdgeInsets contentInset_;
    UIEdgeInsets indicatorInsets_;
    CGPoint lastTranslation_;
    // Recent drag positions (time, translation) for the release speed.
    struct Sample {
        double time;
        CGPoint translation;
    };
    Sample samples_[8]{};
    int sampleCount_ = 0;
    int lockedAxis_ = 0;  // 0 free, 1 horizontal, 2 vertical
    CGFloat decelerationRate_ = UIScrollViewDecelerationRateNormal;
    UIScrollViewIndicatorStyle indicatorStyle_ = UIScrollViewIndicatorStyle::Default;
    bool scrollEnabled_ = true;
    bool pagingEnabled_ = false;
    bool bounces_ = true;
    bool alwaysBounceVertical_ = false;
    bool alwaysBounceHorizontal_ = false;
    bool directionalLock_ = false;
    bool showsVertical_ = true;
    bool showsHorizontal_ = true;
    bool scrollsToTop_ = true;
    bool delaysContentTouches_ = true;
    bool canCancelContentTouches_ = true;
    bool tracking_ = false;
    bool dragging_ = false;
    bool decelerating_ = false;
    bool scrollingAnimation_ = false;
};

VELMORA_PLATFORM_EXPORT_END
