/*
 * Implements the layer's model state, implicit animations, one transition slot and the sublayer
 * tree. The animated setters share one macro: it compares the values, captures the old model value
 * and the value on screen, stores the new one, lets animate keep an animation when CATransaction
 * supplies a timing, and stamps the change. presentation() replays the kept animations against the
 * run loop clock, so the model always holds the final value while drawing sees the blend. Every
 * change stamps the process-wide count on this layer and each ancestor.
 */
#include "uikit/CALayer.h"

#include <algorithm>
#include <cmath>

#include "foundation/RunLoop.h"
#include "uikit/CATransition.h"
#include "uikit/graphics/UIColor.h"

namespace {
// The process-wide change count and the latest clock time at which an animation or transition
// ends; the count only increments, and the end time is only raised through std::max.
std::uint64_t gChangeCount = 0;
double gAnimationsEnd = 0;

double lerp(double a, double b, double t) { return a + (b - a) * t; }
}  // namespace

// The bounds are placed with the anchor point at the origin, transformed (identity skipped), then
// moved to position. For example, size 100x40, anchor (0.5,0.5) and position (60,30) give local
// (-50,-20,100,40) and frame (10,10,100,40).
CGRect CALayerState::frame() const {
    CGRect local = CGRectMake(-bounds.size.width * anchorPoint.x, -bounds.size.height * anchorPoint.y, bounds.size.width,
                              bounds.size.height);
    CGAffineTransform t = CATransform3DGetAffineTransform(transform);
    if (!t.isIdentity()) local = CGRectApplyAffineTransform(local, t);
    return CGRectOffset(local, position.x, position.y);
}

// Sublayers that others still own would keep raw pointers to this layer, and changed() walks up
// through them, so both links are cleared here.
CALayer::~CALayer() {
    for (auto& sub : sublayers_) {
        sub->superlayer_.reset();
        sub->superlayerInTree_ = nullptr;
    }
}

std::uint64_t CALayer::changeCount() { return gChangeCount; }
double CALayer::animationsEndTime() { return gAnimationsEnd; }

// Each layer from this one up gets the new count, so a subtree's count is the latest change
// anywhere under it.
void CALayer::changed() {
    ++gChangeCount;
    for (CALayer* layer = this; layer; layer = layer->superlayerInTree_) layer->subtreeChangeCount_ = gChangeCount;
}

CALayer::AnimatedValue CALayer::read(const CALayerState& s, Key key) {
    switch (key) {
        case Key::Bounds: return s.bounds;
        case Key::Position: return s.position;
        case Key::Transform: return s.transform;
        case Key::Opacity: return s.opacity;
        case Key::BackgroundColor: return s.backgroundColor;
        case Key::CornerRadius: return s.cornerRadius;
        case Key::BorderWidth: return s.borderWidth;
        case Key::ShadowOpacity: return s.shadowOpacity;
        case Key::ZPosition: return s.zPosition;
    }
    return 0.0;
}

// std::get throws on a mismatched alternative, so the value must come from read for the same key.
void CALayer::apply(CALayerState& s, Key key, const AnimatedValue& v) {
    switch (key) {
        case Key::Bounds: s.bounds = std::get<CGRect>(v); break;
        case Key::Position: s.position = std::get<CGPoint>(v); break;
        case Key::Transform: s.transform = std::get<CATransform3D>(v); break;
        case Key::Opacity: s.opacity = std::get<double>(v); break;
        case Key::BackgroundColor: s.backgroundColor = std::get<std::shared_ptr<UIColor>>(v); break;
        case Key::CornerRadius: s.cornerRadius = std::get<double>(v); break;
        case Key::BorderWidth: s.borderWidth = std::get<double>(v); break;
        case Key::ShadowOpacity: s.shadowOpacity = std::get<double>(v); break;
        case Key::ZPosition: s.zPosition = std::get<double>(v); break;
    }
}

namespace {
// One overload per variant alternative; std::visit in presentationValue picks the one for the
// stored type.
struct Mix {
    double t;
    double operator()(double a, double b) const { return lerp(a, b, t); }
    CGPoint operator()(CGPoint a, CGPoint b) const { return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)}; }
    CGRect operator()(CGRect a, CGRect b) const {
        return CGRectMake(lerp(a.origin.x, b.origin.x, t), lerp(a.origin.y, b.origin.y, t),
                          lerp(a.size.width, b.size.width, t), lerp(a.size.height, b.size.height, t));
    }
    // Reads the sixteen entries as consecutive doubles starting at m11 and blends each on its own.
    CATransform3D operator()(const CATransform3D& a, const CATransform3D& b) const {
        CATransform3D r;
        const double* pa = &a.m11;
        const double* pb = &b.m11;
        double* pr = &r.m11;
        for (int i = 0; i < 16; ++i) pr[i] = lerp(pa[i], pb[i], t);
        return r;
    }
    // A missing colour is clear; pattern colours switch half-way.
    std::shared_ptr<UIColor> operator()(const std::shared_ptr<UIColor>& a, const std::shared_ptr<UIColor>& b) const {
        // Pattern colours cannot be blended, so they switch at t = 0.5.
        if ((a && a->isPattern()) || (b && b->isPattern())) return t < 0.5 ? a : b;
        // At either end the input is returned as it is, with no new colour built.
        if (t <= 0) return a;
        if (t >= 1) return b;
        // A missing end takes the other end's RGB with alpha 0, so nothing-to-red fades red in
        // instead of passing through black; when both are missing the result is clear black.
        auto from = a ? a : UIColor::colorWithRed(b ? b->red() : 0, b ? b->green() : 0, b ? b->blue() : 0, 0);
        auto to = b ? b : UIColor::colorWithRed(from->red(), from->green(), from->blue(), 0);
        return UIColor::colorWithRed(lerp(from->red(), to->red(), t), lerp(from->green(), to->green(), t),
                                     lerp(from->blue(), to->blue(), t), lerp(from->alpha(), to->alpha(), t));
    }
};
}  // namespace

// Among this key's animations, the last one whose span [begin, begin+duration) holds now wins.
// Failing that, the first one still waiting is used, and failing that, the model.
CALayer::AnimatedValue CALayer::presentationValue(Key key) const {
    double now = RunLoop::main().now();
    const Animation* current = nullptr;
    const Animation* pending = nullptr;
    for (auto& a : animations_) {
        if (a.key != key) continue;
        if (a.timing.beginTime <= now) {
            if (now < a.timing.beginTime + a.timing.duration) current = &a;
        } else if (!pending) {
            pending = &a;
        }
    }
    if (current) {
        // The duration is never 0 here, because animate drops such timings. For example, begin 10,
        // duration 0.5 and now 10.2 give fraction 0.4, which the curve then reshapes into t.
        double fraction = (now - current->timing.beginTime) / current->timing.duration;
        double t = CAMediaTimingProgress(current->timing.curve, fraction);
        return std::visit(
            [&](const auto& from) -> AnimatedValue {
                using T = std::decay_t<decltype(from)>;
                // The to value holds the same alternative as from, since both were read for the
                // same key.
                return Mix{t}(from, std::get<T>(current->to));
            },
            current->from);
    }
    // An animation waiting for its delay holds the value it starts from.
    if (pending) return pending->from;
    return read(state_, key);
}

// Applies every animation that has not ended, including those still waiting for their delay.
CALayerState CALayer::presentation() const {
    CALayerState s = state_;
    double now = RunLoop::main().now();
    for (auto& a : animations_) {
        if (now < a.timing.beginTime + a.timing.duration) apply(s, a.key, presentationValue(a.key));
    }
    return s;
}

// Ended animations stay in the list until the next animate prunes them, so end times are checked,
// not just emptiness.
bool CALayer::hasRunningAnimations() const {
    if (animations_.empty()) return false;
    double now = RunLoop::main().now();
    return std::any_of(animations_.begin(), animations_.end(),
                       [&](const Animation& a) { return now < a.timing.beginTime + a.timing.duration; });
}

void CALayer::removeAllAnimations() {
    animations_.clear();
    changed();
}

// When there is no timing or the duration is zero, nothing is kept and the model change shows at
// once. Finished animations are pruned here before the new one is added.
void CALayer::animate(Key key, AnimatedValue modelBefore, AnimatedValue shownBefore, AnimatedValue to) {
    auto timing = CATransaction::actionForChange(view_ != nullptr);
    if (!timing || timing->duration <= 0) return;
    double now = RunLoop::main().now();
    std::erase_if(animations_, [&](const Animation& a) { return now >= a.timing.beginTime + a.timing.duration; });
    // A change that starts now picks up from what is on screen; a delayed one from the
    // model value before this change (an earlier keyframe's end).
    AnimatedValue from = timing->beginTime <= now ? std::move(shownBefore) : std::move(modelBefore);
    animations_.push_back({key, std::move(from), std::move(to), *timing});
    CATransaction::noteAnimation(*timing);
    // Kept as a maximum, so it marks when the last animation started so far finishes.
    gAnimationsEnd = std::max(gAnimationsEnd, timing->beginTime + timing->duration);
}

// An equal value returns early, with no animation and no stamp. The on-screen value must be
// captured before the model is overwritten: with no animation running, presentationValue reads the
// model and would already see the new value.
#define VELMORA_ANIMATED_SET(KEY, FIELD, VALUE)          \
    do {                                                 \
        if (state_.FIELD == VALUE) return;               \
        AnimatedValue before = read(state_, Key::KEY);   \
        AnimatedValue shown = presentationValue(Key::KEY); \
        state_.FIELD = VALUE;                            \
        animate(Key::KEY, before, shown, read(state_, Key::KEY)); \
        changed();                                       \
    } while (0)

void CALayer::setBounds(CGRect bounds) {
    // Negative sizes become 0 before the comparison, so setting width -5 when it is already 0 does
    // nothing.
    bounds.size.width = std::max(0.0, bounds.size.width);
    bounds.size.height = std::max(0.0, bounds.size.height);
    VELMORA_ANIMATED_SET(Bounds, bounds, bounds);
}
void CALayer::setPosition(CGPoint position) { VELMORA_ANIMATED_SET(Position, position, position); }
void CALayer::setTransform(const CATransform3D& transform) { VELMORA_ANIMATED_SET(Transform, transform, transform); }
namespace {
double gTransitionsEnd = 0;
}  // namespace

// Starts the transition now. The !(x > 0) test also catches NaN, giving such a duration 0.25. The
// single slot replaces any earlier transition, whatever its key.
void CALayer::addAnimation(std::shared_ptr<CATransition> transition, const std::string& key) {
    if (!transition) return;
    transition->beginTime = RunLoop::main().now();
    if (!(transition->duration > 0)) transition->duration = 0.25;
    transitionKey_ = key;
    transition_ = std::move(transition);
    gTransitionsEnd = std::max(gTransitionsEnd, transition_->beginTime + transition_->duration);
    // Folding transitions into gAnimationsEnd makes animationsEndTime cover them as well.
    gAnimationsEnd = std::max(gAnimationsEnd, gTransitionsEnd);
    changed();
}

std::shared_ptr<CATransition> CALayer::animationForKey(const std::string& key) const {
    // Answers only for the key most recently added, and only while that transition is still
    // running.
    return transition_ && key == transitionKey_ && runningTransition() ? transition_ : nullptr;
}

std::shared_ptr<CATransition> CALayer::runningTransition() const {
    if (!transition_) return nullptr;
    double now = RunLoop::main().now();
    return now < transition_->beginTime + transition_->duration ? transition_ : nullptr;
}

// Stays true until the latest end of any transition ever added, even when its layer has since
// replaced it.
bool CALayer::anyTransitionRunning() { return RunLoop::main().now() < gTransitionsEnd; }

void CALayer::setZPosition(double z) {
    // Depths that are not finite are ignored, and the old value is kept.
    if (!std::isfinite(z)) return;
    VELMORA_ANIMATED_SET(ZPosition, zPosition, z);
}
void CALayer::setSublayerTransform(const CATransform3D& transform) {
    // Not animated: the value is stored and stamped at once.
    if (state_.sublayerTransform == transform) return;
    state_.sublayerTransform = transform;
    changed();
}
void CALayer::setOpacity(double opacity) {
    opacity = std::clamp(opacity, 0.0, 1.0);
    VELMORA_ANIMATED_SET(Opacity, opacity, opacity);
}
// shared_ptr compares pointers, so a different colour object with equal components still counts as
// a change and animates.
void CALayer::setBackgroundColor(std::shared_ptr<UIColor> color) { VELMORA_ANIMATED_SET(BackgroundColor, backgroundColor, color); }
void CALayer::setCornerRadius(double radius) {
    radius = std::max(0.0, radius);
    VELMORA_ANIMATED_SET(CornerRadius, cornerRadius, radius);
}
void CALayer::setBorderWidth(double width) {
    width = std::max(0.0, width);
    VELMORA_ANIMATED_SET(BorderWidth, borderWidth, width);
}
void CALayer::setShadowOpacity(double opacity) {
    opacity = std::clamp(opacity, 0.0, 1.0);
    VELMORA_ANIMATED_SET(ShadowOpacity, shadowOpacity, opacity);
}
#undef VELMORA_ANIMATED_SET

void CALayer::setAffineTransform(CGAffineTransform t) {
    CATransform3D m;
    // Only the 2D entries are set; m41 and m42 carry the translation.
    m.m11 = t.a; m.m12 = t.b; m.m21 = t.c; m.m22 = t.d; m.m41 = t.tx; m.m42 = t.ty;
    setTransform(m);
}

// Keeps the bounds origin and the anchor, setting the size and then the position, so the
// untransformed frame equals the rectangle. For example, (10,20,100,40) with a centred anchor
// gives size 100x40 and position (60,40). Each setter may animate on its own.
void CALayer::setFrame(CGRect frame) {
    frame = CGRectStandardize(frame);
    // The frame sets position and size; an existing transform is kept and applied around them.
    setBounds(CGRectMake(state_.bounds.origin.x, state_.bounds.origin.y, frame.size.width, frame.size.height));
    setPosition({frame.origin.x + frame.size.width * state_.anchorPoint.x,
                 frame.origin.y + frame.size.height * state_.anchorPoint.y});
}

void CALayer::setAnchorPoint(CGPoint anchor) {
    if (state_.anchorPoint == anchor) return;
    state_.anchorPoint = anchor;
    changed();
}
void CALayer::setHidden(bool hidden) {
    if (state_.hidden == hidden) return;
    state_.hidden = hidden;
    changed();
}
void CALayer::setMasksToBounds(bool masks) {
    if (state_.masksToBounds == masks) return;
    state_.masksToBounds = masks;
    changed();
}
void CALayer::setBorderColor(std::shared_ptr<UIColor> color) {
    // There is no equality check, so every call stamps a change.
    state_.borderColor = std::move(color);
    changed();
}
void CALayer::setShadowColor(std::shared_ptr<UIColor> color) {
    state_.shadowColor = std::move(color);
    changed();
}
void CALayer::setShadowOffset(CGSize offset) {
    state_.shadowOffset = offset;
    changed();
}
void CALayer::setShadowRadius(double radius) {
    state_.shadowRadius = std::max(0.0, radius);
    changed();
}
void CALayer::setContents(std::shared_ptr<UIImage> image) {
    // Goes through setNeedsDisplay so the display generation moves as well as the change count.
    state_.contents = std::move(image);
    setNeedsDisplay();
}

void CALayer::setNeedsDisplay() {
    ++displayGeneration_;
    changed();
}

// A layer cannot hold itself or one of its ancestors: that would make a cycle.
static bool isAncestorOrSelf(const CALayer* candidate, const CALayer* layer) {
    for (auto p = layer; p; p = p->superlayer().get())
        if (p == candidate) return true;
    return false;
}

// Only drops the entry; the removed layer's links and the change stamp are left to the callers.
void CALayer::removeSublayer(const CALayer* layer) {
    // Looked for from the back: taking every sublayer away, last first, costs a step each.
    auto it = std::find_if(sublayers_.rbegin(), sublayers_.rend(), [&](const auto& l) { return l.get() == layer; });
    // std::next(it).base() is the forward iterator at the same element.
    if (it != sublayers_.rend()) sublayers_.erase(std::next(it).base());
}

void CALayer::insertSublayer(const std::shared_ptr<CALayer>& layer, std::size_t index) {
    // A null layer, this layer or one of its ancestors is refused.
    if (!layer || isAncestorOrSelf(layer.get(), this)) return;
    // The pointer is copied first: the caller's reference may be an element of the old parent's
    // list, which removeFromSuperlayer erases.
    auto keep = layer;
    layer->removeFromSuperlayer();
    // Any index past the end appends.
    index = std::min(index, sublayers_.size());
    sublayers_.insert(sublayers_.begin() + static_cast<std::ptrdiff_t>(index), keep);
    // weak_from_this is empty unless this layer is owned by a shared_ptr, and then superlayer()
    // reports none even though the raw link is set.
    keep->superlayer_ = std::static_pointer_cast<CALayer>(weak_from_this().lock());
    keep->superlayerInTree_ = this;
    changed();
}

// size()+1 is clamped down, so this appends.
void CALayer::addSublayer(const std::shared_ptr<CALayer>& layer) { insertSublayer(layer, sublayers_.size() + 1); }

void CALayer::insertSublayerBelow(const std::shared_ptr<CALayer>& layer, const CALayer* sibling) {
    if (layer.get() == sibling) return;
    // A layer already here is taken out first, so the sibling's index is counted without it.
    if (layer && layer->superlayer().get() == this) removeSublayer(layer.get());
    auto it = std::find_if(sublayers_.begin(), sublayers_.end(), [&](auto& l) { return l.get() == sibling; });
    // A sibling that is not found puts the layer at the back, index 0.
    insertSublayer(layer, it == sublayers_.end() ? 0 : static_cast<std::size_t>(it - sublayers_.begin()));
}

void CALayer::insertSublayerAbove(const std::shared_ptr<CALayer>& layer, const CALayer* sibling) {
    if (layer.get() == sibling) return;
    if (layer && layer->superlayer().get() == this) removeSublayer(layer.get());
    auto it = std::find_if(sublayers_.begin(), sublayers_.end(), [&](auto& l) { return l.get() == sibling; });
    // A sibling that is not found puts the layer at the front, the end of the list.
    insertSublayer(layer, it == sublayers_.end() ? sublayers_.size() : static_cast<std::size_t>(it - sublayers_.begin()) + 1);
}

// Both links are cleared before the parent's list is touched. The parent is stamped separately
// because this layer's upward walk no longer reaches it.
void CALayer::removeFromSuperlayer() {
    auto parent = superlayer_.lock();
    superlayer_.reset();
    superlayerInTree_ = nullptr;
    if (!parent) return;
    parent->removeSublayer(this);
    parent->changed();  // its sublayers changed
    changed();
}

std::shared_ptr<CALayer> CALayer::sublayerNamed(std::string_view name) const {
    for (auto& l : sublayers_)
        if (l->name_ == name) return l;
    return nullptr;
}

// Undoes the bounds origin and anchor offset, applies the 2D transform and adds the position. For
// example, bounds (0,0,100,40) with a centred anchor, position (60,40) and identity map (0,0) to
// (10,20).
CGPoint CALayer::convertPointToSuperlayer(CGPoint p) const {
    const auto& s = state_;
    CGPoint local{p.x - s.bounds.origin.x - s.bounds.size.width * s.anchorPoint.x,
                  p.y - s.bounds.origin.y - s.bounds.size.height * s.anchorPoint.y};
    CGPoint moved = CGPointApplyAffineTransform(local, affineTransform());
    return {moved.x + s.position.x, moved.y + s.position.y};
}

// Reverses convertPointToSuperlayer step by step, using the inverted 2D transform.
CGPoint CALayer::convertPointFromSuperlayer(CGPoint p) const {
    const auto& s = state_;
    CGPoint local{p.x - s.position.x, p.y - s.position.y};
    CGPoint unmoved = CGPointApplyAffineTransform(local, CGAffineTransformInvert(affineTransform()));
    return {unmoved.x + s.bounds.origin.x + s.bounds.size.width * s.anchorPoint.x,
            unmoved.y + s.bounds.origin.y + s.bounds.size.height * s.anchorPoint.y};
}
