/*
 * Scrolls content by moving the view's bounds origin. A pan gesture drags the content,
 * rubber-banding past the edges. On release, recent samples give a velocity that picks a free or
 * paged target. A Motion object then moves the offset on a per-frame run-loop timer, either
 * decaying with edge springs or easing to a point. Every offset change passes through applyOffset,
 * which moves the indicator bars and tells the delegate and the observers. motion_, dragging_,
 * decelerating_ and scrollingAnimation_ together decide which callbacks end each phase.
 */
#include "uikit/scroll/UIScrollView.h"

#include <algorithm>
#include <cmath>

#include "foundation/RunLoop.h"
#include "uikit/UIPanGestureRecognizer.h"
#include "uikit/graphics/UIColor.h"

namespace {
// The timer interval for each Motion step, 60 times per second.
constexpr double kFrame = 1.0 / 60;
constexpr double kVelocityWindow = 0.1;   // seconds of drag that set the release speed
constexpr CGFloat kRubberBand = 0.5;      // how far content follows a finger past an edge
constexpr CGFloat kStopSpeed = 5;         // points per second below which motion ends
constexpr CGFloat kSpring = 12;           // angular frequency of the edge spring
// pagedTarget compares this with |velocity| / 1000, so 0.3 means 300 points per second.
constexpr CGFloat kPagingFlick = 0.3;     // points per millisecond that turn a page
constexpr double kAnimatedScroll = 0.3;
// The bar thickness in points; the corner radius is half of it, making the ends round.
constexpr double kIndicatorWidth = 2.5;

// A pan that also reports the finger going down, so moving content stops under it.
class ScrollPanGestureRecognizer : public UIPanGestureRecognizer {
public:
    using UIPanGestureRecognizer::UIPanGestureRecognizer;
    // Each hook runs after the base recogniser has handled the touches.
    std::function<void()> onTouchDown;
    std::function<void()> onTouchUp;
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override {
        UIPanGestureRecognizer::touchesBegan(touches, event);
        if (onTouchDown) onTouchDown();
    }
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override {
        UIPanGestureRecognizer::touchesEnded(touches, event);
        if (onTouchUp) onTouchUp();
    }
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override {
        UIPanGestureRecognizer::touchesCancelled(touches, event);
        if (onTouchUp) onTouchUp();
    }
};

// Lets the scroll view decide whether its pan may begin, whatever view the touch hit.
class PanGate : public UIGestureRecognizerDelegate {
public:
    explicit PanGate(std::function<bool()> decide) : decide_(std::move(decide)) {}
    // The decision is made fresh each time the pan asks, using the current translation and content
    // size.
    bool gestureRecognizerShouldBegin(UIGestureRecognizer&) override { return decide_(); }

private:
    std::function<bool()> decide_;
};

// If lo exceeds hi, lo wins.
CGFloat clampTo(CGFloat v, CGFloat lo, CGFloat hi) { return std::max(lo, std::min(hi, v)); }
bool finiteOffset(CGPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }
}  // namespace

// Content moving by itself, one frame at a time on the run loop's clock: either free
// deceleration with springs at the edges, or an eased move to a chosen offset.
class UIScrollView::Motion {
public:
    enum class Kind { Decelerate, Animate };
    // last_ starts at the creation time, so the first tick's dt covers the time since the motion
    // was made.
    Motion(UIScrollView& view, Kind kind, bool deceleration) : view_(view), kind_(kind), deceleration_(deceleration) {
        last_ = RunLoop::main().now();
    }
    ~Motion() { stop(); }

    // An axis already outside the range (released while rubber-banded) starts on the spring at
    // once instead of gliding.
    void decelerate(CGPoint velocity) {
        velocity_ = velocity;
        CGPoint rest = view_.restingOffset(view_.contentOffset());
        springX_ = view_.contentOffset().x != rest.x;
        springY_ = view_.contentOffset().y != rest.y;
    }
    void animate(CGPoint to, double duration, bool easeInOut) {
        from_ = view_.contentOffset();
        to_ = to;
        begin_ = RunLoop::main().now();
        duration_ = duration;
        easeInOut_ = easeInOut;
    }
    // The timer holds only a weak pointer. Once the view drops motion_, ticks find nothing and the
    // Motion is freed.
    void start(const std::shared_ptr<Motion>& self) {
        std::weak_ptr<Motion> weak = self;
        timer_ = NSTimer::timer(kFrame, true, [weak](NSTimer&) {
            if (auto motion = weak.lock()) motion->tick();
        });
        RunLoop::main().addTimer(timer_, RunLoopMode::Common);
    }
    // Calling stop again does nothing more, since the timer pointer is already reset.
    void stop() {
        if (timer_) timer_->invalidate();
        timer_.reset();
    }
    bool isDeceleration() const { return deceleration_; }
    // The content moved under a running glide (a pager re-centring itself): an eased glide
    // to a page goes on by the same distance, so it still ends on that page's edge.
    void shift(CGPoint delta) {
        // A free deceleration keeps integrating from whatever offset the view now has, so it needs
        // no shift.
        if (kind_ != Kind::Animate) return;
        from_ = {from_.x + delta.x, from_.y + delta.y};
        to_ = {to_.x + delta.x, to_.y + delta.y};
    }

private:
    void tick() {
        // keep holds the view alive, and self holds this Motion alive. Delegate callbacks reached
        // through applyOffset may drop either.
        auto keep = view_.weak_from_this().lock();
        auto self = view_.motion_;  // the delegate may stop or replace this motion
        double now = RunLoop::main().now();
        double dt = std::max(0.0, now - last_);
        last_ = now;
        bool done = kind_ == Kind::Animate ? stepAnimation(now) : stepPhysics(dt);
        // If the motion was stopped or replaced during the step, its end is not reported.
        if (view_.motion_.get() != this) return;
        if (done) view_.motionFinished(deceleration_);
    }

    bool stepAnimation(double now) {
        // t runs from 0 to 1, and a zero duration jumps straight to the end. The ease-out curve is
        // cubic: at t = 0.5, e = 1 - 0.125 = 0.875. The ease-in-out curve is quadratic on each
        // half.
        double t = duration_ > 0 ? std::min(1.0, (now - begin_) / duration_) : 1.0;
        double e = easeInOut_ ? (t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2) : 1 - std::pow(1 - t, 3);
        view_.applyOffset({from_.x + (to_.x - from_.x) * e, from_.y + (to_.y - from_.y) * e});
        return t >= 1;
    }

    // One axis: free deceleration inside the range, a critically damped spring back to the
    // edge outside it. Answers whether the axis has come to rest.
    bool stepAxis(CGFloat& x, CGFloat& v, bool& spring, CGFloat lo, CGFloat hi, double dt) {
        CGFloat rate = view_.decelerationRate_;
        if (!spring) {
            // The rate is a fraction kept per millisecond. For 0.998 over a 1/60 s frame, velocity
            // falls by 0.998^16.7, about 0.967. The position step is the exact integral of that
            // decay over dt.
            double decay = std::pow(rate, dt * 1000);
            x += v * (decay - 1) / (1000 * std::log(rate));
            v *= decay;
            // Crossing an edge either stops dead at it (no bounce) or hands this axis to the
            // spring for the rest of the motion.
            if (x < lo || x > hi) {
                if (!view_.bounces_) {
                    x = clampTo(x, lo, hi);
                    v = 0;
                    return true;
                }
                spring = true;
            } else if (std::fabs(v) < kStopSpeed) {
                v = 0;
                return true;
            }
            return false;
        }
        // The spring pulls toward the nearest edge. It is integrated in 1 ms substeps so a long
        // frame cannot overshoot wildly. With kSpring = 12, stiffness is 144 and damping 24, which
        // is critical damping.
        CGFloat target = clampTo(x, lo, hi);
        for (double left = dt; left > 0; left -= 0.001) {
            double h = std::min(0.001, left);
            CGFloat a = -kSpring * kSpring * (x - target) - 2 * kSpring * v;
            v += a * h;
            x += v * h;
        }
        // The axis snaps onto the edge once it is within half a point and slower than kStopSpeed.
        if (std::fabs(x - target) < 0.5 && std::fabs(v) < kStopSpeed) {
            x = target;
            v = 0;
            return true;
        }
        return false;
    }

    // The motion finishes only when both axes report rest. An axis at rest keeps reporting rest,
    // since its velocity stays zero.
    bool stepPhysics(double dt) {
        CGPoint offset = view_.contentOffset();
        CGPoint lo = view_.minimumContentOffset(), hi = view_.maximumContentOffset();
        bool restX = stepAxis(offset.x, velocity_.x, springX_, lo.x, hi.x, dt);
        bool restY = stepAxis(offset.y, velocity_.y, springY_, lo.y, hi.y, dt);
        view_.applyOffset(offset);
        return restX && restY;
    }

    UIScrollView& view_;
    Kind kind_;
    bool deceleration_;
    std::shared_ptr<NSTimer> timer_;
    double last_ = 0;
    CGPoint velocity_;  // points per second, in offset space
    bool springX_ = false, springY_ = false;
    CGPoint from_, to_;
    double begin_ = 0, duration_ = 0;
    bool easeInOut_ = true;
};

UIScrollView::UIScrollView(CGRect frame) : UIView(frame) {
    // Clipping hides content scrolled outside the bounds.
    setClipsToBounds(true);
    auto pan = std::make_shared<ScrollPanGestureRecognizer>([this](UIGestureRecognizer& g) {
        handlePan(static_cast<UIPanGestureRecognizer&>(g));
    });
    // contentTouchBegan is told whether the touch stopped moving content.
    pan->onTouchDown = [this] {
        tracking_ = true;
        bool moving = motion_ != nullptr;
        if (moving) {
            // A finger on moving content holds it where it is.
            stopMotion();
            decelerating_ = scrollingAnimation_ = false;
            hideIndicatorsSoon();
        }
        contentTouchBegan(moving);
    };
    pan->onTouchUp = [this] { tracking_ = false; };
    // The gate is kept as a member, so it lives as long as this view.
    panGate_ = std::make_shared<PanGate>([this] { return panShouldBegin(); });
    pan->setDelegate(panGate_);
    // The content still gets its touches until the drag is recognised.
    pan_ = pan;
    addGestureRecognizer(pan_);
}

UIScrollView::~UIScrollView() {
    // The pan may outlive this view inside a touch sequence; it must not call back.
    pan_->removeTarget(nullptr);
    if (auto pan = std::dynamic_pointer_cast<ScrollPanGestureRecognizer>(pan_)) pan->onTouchDown = pan->onTouchUp = nullptr;
    if (motion_) motion_->stop();
    // A drag cut short by destruction would otherwise leave the run loop tracking.
    if (dragging_) RunLoop::main().setTracking(false);
}

// Frame and bounds changes both move the bars, because their position depends on size and offset.
void UIScrollView::setFrame(CGRect frame) {
    UIView::setFrame(frame);
    placeIndicators();
}

void UIScrollView::setBounds(CGRect bounds) {
    UIView::setBounds(bounds);
    placeIndicators();
}

// For example, a 64-point top inset allows offset y down to -64.
CGPoint UIScrollView::minimumContentOffset() const { return {-contentInset_.left, -contentInset_.top}; }

// For example, content 1000 tall in a 600-tall view with no insets gives a maximum y of 400.
// Content shorter than the view gives the minimum, so the range collapses to one point.
CGPoint UIScrollView::maximumContentOffset() const {
    CGSize size = bounds().size;
    CGPoint lo = minimumContentOffset();
    return {std::max(lo.x, contentSize_.width + contentInset_.right - size.width),
            std::max(lo.y, contentSize_.height + contentInset_.bottom - size.height)};
}

CGPoint UIScrollView::restingOffset(CGPoint offset) const {
    CGPoint lo = minimumContentOffset(), hi = maximumContentOffset();
    return {clampTo(offset.x, lo.x, hi.x), clampTo(offset.y, lo.y, hi.y)};
}

// alwaysBounce lets short content still be dragged and bounce.
bool UIScrollView::canScrollHorizontally() const {
    return alwaysBounceHorizontal_ || contentSize_.width + contentInset_.left + contentInset_.right > bounds().size.width;
}

bool UIScrollView::canScrollVertically() const {
    return alwaysBounceVertical_ || contentSize_.height + contentInset_.top + contentInset_.bottom > bounds().size.height;
}

// The only place the offset changes. It is not clamped, so rubber-banding and springs can go out
// of range. A non-finite or unchanged offset sends no callbacks.
void UIScrollView::applyOffset(CGPoint offset) {
    if (!finiteOffset(offset)) return;
    CGRect b = bounds();
    if (b.origin == offset) return;
    b.origin = offset;
    UIView::setBounds(b);
    placeIndicators();
    contentOffsetDidChange();
    if (auto d = delegate()) d->scrollViewDidScroll(*this);
    notifyObservers([this](UIScrollViewObserver& o) { o.scrollViewContentOffsetDidChange(*this); });
}

void UIScrollView::addObserver(std::weak_ptr<UIScrollViewObserver> observer) {
    // Expired observers are pruned on each add. Adding the same observer twice means it is called
    // twice.
    std::erase_if(observers_, [](auto& w) { return w.expired(); });
    observers_.push_back(std::move(observer));
}

void UIScrollView::removeObserver(const UIScrollViewObserver* observer) {
    std::erase_if(observers_, [&](auto& w) {
        auto o = w.lock();
        return !o || o.get() == observer;
    });
}

void UIScrollView::notifyObservers(const std::function<void(UIScrollViewObserver&)>& call) {
    if (observers_.empty()) return;
    // The view is kept alive, and the list copied, because callbacks may release the view or
    // change observers_.
    auto keep = weak_from_this().lock();
    auto observers = observers_;  // an observer may add or remove others
    for (auto& w : observers)
        if (auto o = w.lock()) call(*o);
}

void UIScrollView::setContentOffset(CGPoint offset) {
    // A plain set ends a programmatic animation, but a deceleration goes on from there.
    bool stopped = motion_ && !motion_->isDeceleration() && stopScrolling();
    if (motion_) motion_->shift({offset.x - contentOffset().x, offset.y - contentOffset().y});
    applyOffset(offset);
    if (stopped) scrollingStopped();
}

// The animated path ignores non-finite offsets. It also does nothing but end the old motion when
// the offset is already there. Otherwise it eases over kAnimatedScroll seconds and ends with
// scrollViewDidEndScrollingAnimation.
void UIScrollView::setContentOffset(CGPoint offset, bool animated) {
    if (!animated) {
        bool stopped = stopScrolling();
        applyOffset(offset);
        if (stopped) scrollingStopped();
        return;
    }
    if (!finiteOffset(offset)) return;
    bool stopped = stopScrolling();
    if (offset == contentOffset()) {
        if (stopped) scrollingStopped();
        return;
    }
    scrollingAnimation_ = true;
    showIndicators();
    motion_ = std::make_shared<Motion>(*this, Motion::Kind::Animate, false);
    motion_->animate(offset, kAnimatedScroll, true);
    motion_->start(motion_);
}

void UIScrollView::setContentSize(CGSize size) {
    if (!std::isfinite(size.width) || !std::isfinite(size.height)) return;
    CGSize old = contentSize_;
    // Negative sizes become zero, and observers hear only of a real change.
    contentSize_ = {std::max<CGFloat>(0, size.width), std::max<CGFloat>(0, size.height)};
    placeIndicators();
    if (old != contentSize_) notifyObservers([this](UIScrollViewObserver& o) { o.scrollViewContentSizeDidChange(*this); });
    // As on the phone: setting the content size brings a resting list that stands outside
    // its range (after its insets changed) back to the nearest edge. A list being dragged,
    // or one still moving, is left to finish on its own.
    if (!dragging_ && !motion_) {
        CGPoint rest = restingOffset(contentOffset());
        if (rest != contentOffset()) applyOffset(rest);
    }
}

// Changing the inset does not move the offset; the next setContentSize brings it back into range.
void UIScrollView::setContentInset(UIEdgeInsets inset) {
    contentInset_ = inset;
    placeIndicators();
}

void UIScrollView::setScrollEnabled(bool enabled) {
    scrollEnabled_ = enabled;
    pan_->setEnabled(enabled);
}

void UIScrollView::setDecelerationRate(CGFloat rate) {
    // Rates outside (0, 1) are ignored, since the physics divides by log(rate).
    if (std::isfinite(rate) && rate > 0 && rate < 1) decelerationRate_ = rate;
}

void UIScrollView::scrollRectToVisible(CGRect rect, bool animated) {
    // The part of the view not covered by the insets (bars over the content).
    CGRect visible = UIEdgeInsetsInsetRect(bounds(), contentInset_);
    CGPoint offset = bounds().origin;
    // Each axis moves by the least amount that brings the rect's far or near edge into view. If
    // the rect is larger than the visible area, its far edge wins. For example, with visible y
    // 0..600 and rect y 650..700, the offset moves down 100.
    if (rect.maxX() > visible.maxX()) offset.x += rect.maxX() - visible.maxX();
    else if (rect.minX() < visible.minX()) offset.x -= visible.minX() - rect.minX();
    if (rect.maxY() > visible.maxY()) offset.y += rect.maxY() - visible.maxY();
    else if (rect.minY() < visible.minY()) offset.y -= visible.minY() - rect.minY();
    setContentOffset(restingOffset(offset), animated);
}

void UIScrollView::scrollToTop() {
    if (!scrollsToTop_) return;
    if (auto d = delegate(); d && !d->scrollViewShouldScrollToTop(*this)) return;
    // Only y changes; it goes to the top edge the inset allows. The delegate hears
    // did-scroll-to-top right after the animation starts, not when it ends.
    setContentOffset({contentOffset().x, -contentInset_.top}, true);
    if (auto d = delegate()) d->scrollViewDidScrollToTop(*this);
}

bool UIScrollView::panShouldBegin() const {
    if (!scrollEnabled_) return false;
    // A pan across an axis the content cannot move along is left to others (a row's
    // swipe, an enclosing scroll view).
    CGPoint t = pan_->translationInView(this);
    // The axis with the larger translation so far decides; a tie counts as vertical.
    if (std::fabs(t.x) > std::fabs(t.y)) return canScrollHorizontally();
    return canScrollVertically();
}

void UIScrollView::handlePan(UIPanGestureRecognizer& pan) {
    // Handlers may release the view, so a strong reference is held for the whole call.
    auto keep = weak_from_this().lock();
    handleDrag(pan);
    auto state = pan.state();
    notifyObservers([this, state](UIScrollViewObserver& o) { o.scrollViewPanStateDidChange(*this, state); });
}

void UIScrollView::handleDrag(UIPanGestureRecognizer& pan) {
    CGPoint t = pan.translationInView(this);
    double now = RunLoop::main().now();
    auto record = [&] {
        // Only the last 8 samples are kept; the oldest is dropped by shifting the rest down.
        if (sampleCount_ == 8) {
            std::move(samples_ + 1, samples_ + 8, samples_);
            --sampleCount_;
        }
        samples_[sampleCount_++] = {now, t};
    };
    switch (pan.state()) {
        case UIGestureRecognizerState::Began:
            sampleCount_ = 0;
            record();
            lastTranslation_ = {0, 0};
            beginDrag();
            // The content catches up with the finger for the distance it took to recognise.
            dragBy(t);
            lastTranslation_ = t;
            break;
        case UIGestureRecognizerState::Changed: {
            record();
            CGPoint delta{t.x - lastTranslation_.x, t.y - lastTranslation_.y};
            lastTranslation_ = t;
            dragBy(delta);
            break;
        }
        case UIGestureRecognizerState::Ended: {
            // Any movement since the last Changed state is applied before the release velocity is
            // measured.
            CGPoint delta{t.x - lastTranslation_.x, t.y - lastTranslation_.y};
            if (delta.x != 0 || delta.y != 0) dragBy(delta);
            record();
            // Speed over the last moments of the drag: a finger that stopped before lifting
            // releases with none.
            CGPoint velocity;
            // The oldest sample within kVelocityWindow of now is compared with the last one. The
            // sign is flipped because the offset moves opposite the finger. For example, 50 points
            // down in 0.05 s gives -1000 points per second in y. With no sample inside the window,
            // or no elapsed time, the velocity is zero.
            const Sample& last = samples_[sampleCount_ - 1];
            for (int i = 0; i < sampleCount_ - 1; ++i) {
                if (now - samples_[i].time > kVelocityWindow) continue;
                double dt = last.time - samples_[i].time;
                if (dt > 0)
                    velocity = {-(last.translation.x - samples_[i].translation.x) / dt,
                                -(last.translation.y - samples_[i].translation.y) / dt};
                break;
            }
            endDrag(velocity);
            break;
        }
        case UIGestureRecognizerState::Cancelled:
            // A cancelled drag releases with no speed, but it can still spring back from beyond an
            // edge.
            endDrag({0, 0});
            break;
        default:
            break;
    }
}

void UIScrollView::beginDrag() {
    stopMotion();
    decelerating_ = scrollingAnimation_ = false;
    dragging_ = true;
    // lockedAxis_ 0 means no axis chosen yet, 1 horizontal and 2 vertical.
    lockedAxis_ = 0;
    RunLoop::main().setTracking(true);
    showIndicators();
    if (auto d = delegate()) d->scrollViewWillBeginDragging(*this);
}

void UIScrollView::dragBy(CGPoint delta) {
    if (!dragging_) return;
    // With directional lock, the first movement picks the axis for the whole drag; ties go
    // vertical.
    if (directionalLock_ && lockedAxis_ == 0) lockedAxis_ = std::fabs(delta.x) > std::fabs(delta.y) ? 1 : 2;
    if (!canScrollHorizontally() || lockedAxis_ == 2) delta.x = 0;
    if (!canScrollVertically() || lockedAxis_ == 1) delta.y = 0;
    CGPoint offset = contentOffset();
    CGPoint lo = minimumContentOffset(), hi = maximumContentOffset();
    // Past an edge, a bouncing view moves only half the finger's step. For example, at a maximum
    // of 400, dragging 20 points gives 410, not 420.
    auto move = [&](CGFloat& x, CGFloat d, CGFloat min, CGFloat max) {
        CGFloat next = x - d;
        if (next < min || next > max) {
            if (!bounces_) next = clampTo(next, min, max);
            else next = x - d * kRubberBand;
        }
        x = next;
    };
    move(offset.x, delta.x, lo.x, hi.x);
    move(offset.y, delta.y, lo.y, hi.y);
    applyOffset(offset);
}

CGPoint UIScrollView::naturalTarget(CGPoint velocity) const {
    // reach is the total distance of the exponential decay per unit of velocity. For a rate of
    // 0.998, it is about 0.5 s, so 1000 points per second travels about 500 points.
    CGFloat reach = 1 / (-1000 * std::log(decelerationRate_));
    CGPoint o = contentOffset();
    return restingOffset({o.x + velocity.x * reach, o.y + velocity.y * reach});
}

CGPoint UIScrollView::pagedTarget(CGPoint velocity) const {
    CGSize page = bounds().size;
    CGPoint o = contentOffset();
    // Pages are the view's size, counted from offset 0. A flick faster than kPagingFlick goes to
    // the next page in its direction; otherwise the nearest page wins. For a 320 page at offset
    // 400, slow gives round(1.25) = 1, so 320; fast forward gives floor(1.25) + 1 = 2, so 640.
    // With content 1000, the last page index is ceil(3.125) - 1 = 3.
    auto axis = [](CGFloat x, CGFloat v, CGFloat size, CGFloat content) -> CGFloat {
        if (size <= 0) return x;
        CGFloat p = std::fabs(v) / 1000 > kPagingFlick ? (v > 0 ? std::floor(x / size) + 1 : std::ceil(x / size) - 1)
                                                       : std::round(x / size);
        CGFloat last = std::max<CGFloat>(0, std::ceil(content / size) - 1);
        return clampTo(p, 0, last) * size;
    };
    return restingOffset({axis(o.x, velocity.x, page.width, contentSize_.width),
                          axis(o.y, velocity.y, page.height, contentSize_.height)});
}

void UIScrollView::endDrag(CGPoint velocity) {
    if (!dragging_) return;
    dragging_ = false;
    RunLoop::main().setTracking(false);
    // Velocity on an axis that cannot scroll is dropped before the targets are computed.
    if (!canScrollHorizontally()) velocity.x = 0;
    if (!canScrollVertically()) velocity.y = 0;
    CGPoint natural = pagingEnabled_ ? pagedTarget(velocity) : naturalTarget(velocity);
    CGPoint target = natural;
    // The delegate receives the velocity in points per millisecond and may redirect the target. A
    // non-finite result falls back to the natural one.
    if (auto d = delegate()) d->scrollViewWillEndDragging(*this, {velocity.x / 1000, velocity.y / 1000}, &target);
    if (!finiteOffset(target)) target = natural;
    CGPoint o = contentOffset();
    bool outside = restingOffset(o) != o;
    bool moving = std::hypot(velocity.x, velocity.y) >= kStopSpeed * 10;
    bool targeted = pagingEnabled_ || target != natural;
    // Motion follows if the offset is out of range, or if a chosen target differs from the current
    // offset. A free release must be at least 50 points per second.
    bool decelerate = outside || (targeted ? target != o : moving);
    if (auto d = delegate()) d->scrollViewDidEndDragging(*this, decelerate);
    if (!decelerate) {
        hideIndicatorsSoon();
        return;
    }
    // The delegate may have started something of its own in the meantime.
    if (dragging_ || motion_) return;
    decelerating_ = true;
    if (auto d = delegate()) d->scrollViewWillBeginDecelerating(*this);
    // The delegate's will-begin-decelerating call may itself stop this or start a motion.
    if (!decelerating_ || motion_) return;
    if (targeted) {
        motion_ = std::make_shared<Motion>(*this, Motion::Kind::Animate, true);
        // A targeted glide eases out (0.3 s for paging, 0.4 s otherwise). It is flagged as
        // deceleration, so it ends with scrollViewDidEndDecelerating.
        motion_->animate(restingOffset(target), pagingEnabled_ ? 0.3 : 0.4, false);
    } else {
        motion_ = std::make_shared<Motion>(*this, Motion::Kind::Decelerate, true);
        motion_->decelerate(velocity);
    }
    motion_->start(motion_);
}

void UIScrollView::stopMotion() {
    if (!motion_) return;
    motion_->stop();
    motion_.reset();
}

// Returns whether anything was moving, so the caller knows to hide the bars.
bool UIScrollView::stopScrolling() {
    bool moving = motion_ || decelerating_;
    stopMotion();
    decelerating_ = scrollingAnimation_ = false;
    return moving;
}

void UIScrollView::scrollingStopped() {
    // The bars stay if a drag or another motion still needs them.
    if (!dragging_ && !motion_) hideIndicatorsSoon();
}

void UIScrollView::motionFinished(bool deceleration) {
    // motion_ is cleared before the delegate hears of the end, so a new motion it starts is not
    // dropped.
    stopMotion();
    hideIndicatorsSoon();
    if (deceleration) {
        decelerating_ = false;
        if (auto d = delegate()) d->scrollViewDidEndDecelerating(*this);
    } else {
        scrollingAnimation_ = false;
        if (auto d = delegate()) d->scrollViewDidEndScrollingAnimation(*this);
    }
}

void UIScrollView::layoutSubviews() {
    UIView::layoutSubviews();
    placeIndicators();
}

void UIScrollView::flashScrollIndicators() {
    showIndicators();
    hideIndicatorsSoon();
}

void UIScrollView::showIndicators() {
    // Bars are made lazily, and only on an axis whose content is larger than the view. Setting
    // alpha to 1 halts a fade in progress, since the fade's completion removes a bar only while
    // its alpha is still 0.
    auto make = [this](std::shared_ptr<UIView>& bar) {
        if (!bar) {
            bar = std::make_shared<UIView>();
            bar->setUserInteractionEnabled(false);
            bar->layer()->setCornerRadius(kIndicatorWidth / 2);
        }
        bar->setBackgroundColor(indicatorStyle_ == UIScrollViewIndicatorStyle::White
                                    ? UIColor::colorWithWhite(1, 0.5)
                                    : UIColor::colorWithWhite(0, 0.35));
        bar->setAlpha(1);
        if (bar->superview().get() != this) addSubview(bar);
    };
    if (showsVertical_ && contentSize_.height > bounds().size.height) make(verticalIndicator_);
    if (showsHorizontal_ && contentSize_.width > bounds().size.width) make(horizontalIndicator_);
    placeIndicators();
}

void UIScrollView::hideIndicatorsSoon() {
    // A bar that is not a subview is skipped. The fade holds each bar strongly, while the removal
    // holds it weakly.
    for (auto* bar : {&verticalIndicator_, &horizontalIndicator_}) {
        auto view = *bar;
        if (!view || !view->superview()) continue;
        std::weak_ptr<UIView> weak = view;
        UIView::animateWithDuration(0.25, 0.5, 0, [view] { view->setAlpha(0); }, [weak](bool) {
            if (auto v = weak.lock(); v && v->alpha() == 0) v->removeFromSuperview();
        });
    }
}

// The bars keep to the visible edge and show which part of the content is in view.
void UIScrollView::placeIndicators() {
    CGRect b = bounds();
    if (verticalIndicator_ && verticalIndicator_->superview().get() == this) {
        // The track leaves 3 points at each end. The length is the visible share of the content,
        // at least 7 points. Progress is clamped, so rubber-banding cannot push the bar off its
        // track. For example, a 600-tall view over 1800 of content gives a track of 594 and a
        // length of 198. At offset 600, progress is 0.5, so the bar sits 201 points below the
        // visible top.
        CGFloat track = b.size.height - indicatorInsets_.top - indicatorInsets_.bottom - 6;
        CGFloat total = std::max<CGFloat>(1, contentSize_.height + contentInset_.top + contentInset_.bottom);
        CGFloat length = std::max<CGFloat>(7, track * std::min<CGFloat>(1, b.size.height / total));
        CGFloat progress = clampTo((b.origin.y + contentInset_.top) / std::max<CGFloat>(1, total - b.size.height), 0, 1);
        verticalIndicator_->setFrame({{b.maxX() - kIndicatorWidth - 2 - indicatorInsets_.right,
                                       b.origin.y + 3 + indicatorInsets_.top + (track - length) * progress},
                                      {kIndicatorWidth, length}});
        // Bars are kept above all other subviews.
        if (subviews().back() != verticalIndicator_) bringSubviewToFront(verticalIndicator_.get());
    }
    if (horizontalIndicator_ && horizontalIndicator_->superview().get() == this) {
        CGFloat track = b.size.width - indicatorInsets_.left - indicatorInsets_.right - 6;
        CGFloat total = std::max<CGFloat>(1, contentSize_.width + contentInset_.left + contentInset_.right);
        CGFloat length = std::max<CGFloat>(7, track * std::min<CGFloat>(1, b.size.width / total));
        CGFloat progress = clampTo((b.origin.x + contentInset_.left) / std::max<CGFloat>(1, total - b.size.width), 0, 1);
        horizontalIndicator_->setFrame({{b.origin.x + 3 + indicatorInsets_.left + (track - length) * progress,
                                         b.maxY() - kIndicatorWidth - 2 - indicatorInsets_.bottom},
                                        {length, kIndicatorWidth}});
        if (subviews().back() != horizontalIndicator_) bringSubviewToFront(horizontalIndicator_.get());
    }
}
