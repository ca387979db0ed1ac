// UIView's animation blocks: the block's changes are set at once, each layer keeps the
// animation of what changed, and the completion runs when the clock passes the end.

#include <algorithm>

#include "foundation/RunLoop.h"
#include "uikit/UIView.h"

namespace {
// Read when each animation call starts and when a legacy block commits; when false, changes get no
// animation and completions are scheduled for the start time instead of start plus duration.
bool gAnimationsEnabled = true;

// One entry per running animateKeyframesWithDuration call; addKeyframeWithRelativeStartTime takes
// its fractions of this start and length. Duration is zero when the outer call does not animate.
struct KeyframeContext {
    double beginTime;
    double duration;
    CAMediaTimingFunction curve;
};
// A stack so that nested keyframe calls each see their own context; the back is the innermost.
std::vector<KeyframeContext>& keyframeContexts() {
    static std::vector<KeyframeContext> stack;
    return stack;
}

// Reads bits 16 to 19, where the curve options sit: UIViewAnimationOptionCurveEaseOut is 2 << 16,
// giving 2 and EaseOut. Zero and any value above 3 fall to ease in-out.
CAMediaTimingFunction curveFor(UIViewAnimationOptions options) {
    switch ((options >> 16) & 0xF) {
        case 1: return CAMediaTimingFunction::EaseIn;
        case 2: return CAMediaTimingFunction::EaseOut;
        case 3: return CAMediaTimingFunction::Linear;
        default: return CAMediaTimingFunction::EaseInEaseOut;
    }
}

// An empty completion schedules nothing; a time already past runs on the next turn rather than
// immediately.
void finishAt(double when, UIView::Completion completion) {
    if (!completion) return;
    auto& loop = RunLoop::main();
    double wait = when - loop.now();
    auto done = [completion = std::move(completion)] { completion(true); };
    // The completion always runs on a later turn, never inside the call that started it.
    if (wait > 0) loop.dispatchAfter(wait, done);
    else loop.dispatchAsync(done);
}
}  // namespace

void UIView::animateWithDuration(double duration, const Animations& animations, Completion completion) {
    // Delay 0 and options 0, which curveFor maps to ease in-out.
    animateWithDuration(duration, 0, 0, animations, std::move(completion));
}

void UIView::animateWithDuration(double duration, double delay, UIViewAnimationOptions options,
                                 const Animations& animations, Completion completion) {
    // Negative values clamp to zero; a zero duration pushes a no-animation block, but the
    // completion still waits out the delay.
    duration = std::max(0.0, duration);
    delay = std::max(0.0, delay);
    double begin = RunLoop::main().now() + delay;
    // Every push is matched by the pop below even when animations is empty, so later changes do
    // not inherit this timing. With now 10, delay 0.5 and duration 1, the block starts at 10.5 and
    // the completion runs at 11.5.
    if (gAnimationsEnabled && duration > 0) CATransaction::pushAnimationBlock({begin, duration, curveFor(options)});
    else CATransaction::pushNoAnimation();
    if (animations) animations();
    CATransaction::popAnimationBlock();
    finishAt(begin + (gAnimationsEnabled ? duration : 0), std::move(completion));
}

void UIView::transitionWithView(const std::shared_ptr<UIView>& view, double duration, UIViewAnimationOptions options,
                                const Animations& animations, Completion completion) {
    // The new state shows at once; a cross-dissolve fades the view in over the duration.
    double begin = RunLoop::main().now();
    duration = std::max(0.0, duration);
    // The block's own changes never animate; only the cross-dissolve below does.
    performWithoutAnimation(animations);
    // Only the cross-dissolve value of the transition field, bits 20 to 23, has an effect; other
    // transitions just apply the end state, yet the completion still waits the duration.
    if (view && duration > 0 && gAnimationsEnabled &&
        (options & (0xFul << 20)) == UIViewAnimationOptionTransitionCrossDissolve) {
        // Read after the block ran, so this is the alpha it set; the view snaps to 0 without
        // animation and then animates back up to it.
        double alpha = view->alpha();
        performWithoutAnimation([&] { view->setAlpha(0); });
        CATransaction::pushAnimationBlock({begin, duration, curveFor(options)});
        view->setAlpha(alpha);
        CATransaction::popAnimationBlock();
    }
    finishAt(begin + (gAnimationsEnabled ? duration : 0), std::move(completion));
}

void UIView::transitionFromView(const std::shared_ptr<UIView>& fromView, const std::shared_ptr<UIView>& toView,
                                double duration, UIViewAnimationOptions options, Completion completion) {
    // The transition is applied to fromView's superview, or to toView when fromView has none.
    auto container = fromView ? fromView->superview() : nullptr;
    transitionWithView(
        container ? container : toView, duration, options,
        [&] {
            // Nothing changes in these cases, but the completion is still scheduled.
            if (!fromView || !toView || fromView == toView) return;
            if (options & UIViewAnimationOptionShowHideTransitionViews) {
                fromView->setHidden(true);
                toView->setHidden(false);
            } else if (container) {
                // toView takes fromView's place in the stacking order before fromView leaves; with
                // no container and no show/hide option, nothing is swapped.
                container->insertSubviewAbove(toView, fromView.get());
                fromView->removeFromSuperview();
            }
        },
        std::move(completion));
}

void UIView::animateKeyframesWithDuration(double duration, double delay, UIViewAnimationOptions options,
                                          const Animations& animations, Completion completion) {
    duration = std::max(0.0, duration);
    double begin = RunLoop::main().now() + std::max(0.0, delay);
    bool animate = gAnimationsEnabled && duration > 0;
    // Pushed before the block runs so nested keyframe calls find it, and popped right after.
    keyframeContexts().push_back({begin, animate ? duration : 0, curveFor(options)});
    // Changes made outside any keyframe span the whole duration.
    if (animate) CATransaction::pushAnimationBlock({begin, duration, curveFor(options)});
    else CATransaction::pushNoAnimation();
    if (animations) animations();
    CATransaction::popAnimationBlock();
    keyframeContexts().pop_back();
    finishAt(begin + (animate ? duration : 0), std::move(completion));
}

void UIView::addKeyframeWithRelativeStartTime(double relativeStart, double relativeDuration, const Animations& animations) {
    if (!animations) return;
    // A context with zero duration means the outer call is not animating.
    if (keyframeContexts().empty() || keyframeContexts().back().duration <= 0) {
        animations();  // outside a keyframe animation the changes simply apply
        return;
    }
    auto& k = keyframeContexts().back();
    // Fractions are clamped so a keyframe stays inside the whole: start 0.8 with length 0.5
    // becomes length 0.2, so in a 2 s animation begun at 10 it runs from 11.6 to 12.0.
    double start = std::clamp(relativeStart, 0.0, 1.0);
    double length = std::clamp(relativeDuration, 0.0, 1.0 - start);
    if (length <= 0) {
        performWithoutAnimation(animations);
        return;
    }
    // Keyframes always use a linear curve, whatever the outer options say.
    CATransaction::pushAnimationBlock({k.beginTime + start * k.duration, length * k.duration, CAMediaTimingFunction::Linear});
    animations();
    CATransaction::popAnimationBlock();
}

void UIView::performWithoutAnimation(const Animations& actions) {
    if (!actions) return;
    CATransaction::pushNoAnimation();
    actions();
    CATransaction::popAnimationBlock();
}

namespace {
// Timing of one beginAnimations/commitAnimations pair, starting at the defaults the setters
// change.
struct LegacyBlock {
    double duration = 0.2;
    double delay = 0;
    CAMediaTimingFunction curve = CAMediaTimingFunction::EaseInEaseOut;
    double begunAt = 0;
    std::function<void()> didStop;
};
// Nested beginAnimations calls stack; every setter changes only the innermost entry.
std::vector<LegacyBlock>& legacyBlocks() {
    static std::vector<LegacyBlock> stack;
    return stack;
}
// Rewrites the innermost animation block from the innermost entry; the delay counts from begunAt,
// not from when the setter ran. Disabled animations or zero duration give duration 0, so changes
// land at once.
void applyLegacyTiming() {
    if (legacyBlocks().empty()) return;
    auto& b = legacyBlocks().back();
    if (!gAnimationsEnabled || b.duration <= 0) {
        CATransaction::setAnimationBlockTiming({0, 0, b.curve});
        return;
    }
    CATransaction::setAnimationBlockTiming({b.begunAt + b.delay, b.duration, b.curve});
}
}  // namespace

void UIView::beginAnimations(const std::string&) {
    double now = RunLoop::main().now();
    LegacyBlock b;
    b.begunAt = now;
    legacyBlocks().push_back(std::move(b));
    // Each entry has its own animation block so that commitAnimations pops exactly one.
    CATransaction::pushAnimationBlock({now, 0.2, CAMediaTimingFunction::EaseInEaseOut});
    applyLegacyTiming();
}

void UIView::commitAnimations() {
    if (legacyBlocks().empty()) return;
    auto b = std::move(legacyBlocks().back());
    legacyBlocks().pop_back();
    CATransaction::popAnimationBlock();
    // The handler runs at begunAt + delay + duration; without one nothing is scheduled.
    if (b.didStop) {
        auto handler = std::move(b.didStop);
        finishAt(b.begunAt + b.delay + (gAnimationsEnabled ? b.duration : 0), [handler](bool) { handler(); });
    }
}

void UIView::setAnimationDuration(double duration) {
    if (legacyBlocks().empty()) return;
    legacyBlocks().back().duration = std::max(0.0, duration);
    applyLegacyTiming();
}

void UIView::setAnimationDelay(double delay) {
    if (legacyBlocks().empty()) return;
    legacyBlocks().back().delay = std::max(0.0, delay);
    applyLegacyTiming();
}

void UIView::setAnimationCurve(UIViewAnimationCurve curve) {
    if (legacyBlocks().empty()) return;
    static const CAMediaTimingFunction curves[] = {CAMediaTimingFunction::EaseInEaseOut, CAMediaTimingFunction::EaseIn,
                                                   CAMediaTimingFunction::EaseOut, CAMediaTimingFunction::Linear};
    // Indexed by the enum's order, which matches this table's order.
    legacyBlocks().back().curve = curves[static_cast<int>(curve)];
    applyLegacyTiming();
}

// Changes here always start from what is on screen.
void UIView::setAnimationBeginsFromCurrentState(bool) {}

void UIView::setAnimationTransition(UIViewAnimationTransition, const std::shared_ptr<UIView>& view, bool) {
    // Only marks the view for redraw; the transition kind and cache flag are ignored.
    if (view) view->setNeedsDisplay();
}

void UIView::setAnimationDidStopHandler(std::function<void()> handler) {
    // Outside a beginAnimations block the handler is dropped.
    if (!legacyBlocks().empty()) legacyBlocks().back().didStop = std::move(handler);
}

bool UIView::areAnimationsEnabled() { return gAnimationsEnabled; }
void UIView::setAnimationsEnabled(bool enabled) { gAnimationsEnabled = enabled; }
