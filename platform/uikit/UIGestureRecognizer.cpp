/*
 * Runs a process-wide competition between the recognisers of one touch sequence. The window calls
 * beginTouchSequence with the recognisers reached, feeds them touches, and calls endTouchSequence
 * when the fingers lift. Subclasses report progress through setState, which checks shouldBegin,
 * exclusion by other active members and waiting on others. A wish that must wait is parked in
 * pending_. failNow then releases those waiting, and recognizedNow makes conflicting members fail
 * and cancels the view's touches once per sequence. Recognisers still waiting stay in the arena
 * after a sequence so that a later one can settle them.
 */
#include "uikit/UIGestureRecognizer.h"

#include <algorithm>

#include "uikit/UIView.h"

// The recognisers taking part in the current touch sequence, plus those still waiting
// from an earlier one (a double tap between its taps).
struct UIGestureRecognizer::Arena {
    // Ordered with recognisers carried over from the previous sequence first, then newly reached
    // ones.
    std::vector<std::shared_ptr<UIGestureRecognizer>> members;
    // A non-null callback means a sequence is running; endTouchSequence clears it.
    std::function<void()> cancelViewTouches;
    // Makes sure the view's touches are cancelled at most once per sequence; it stays set until
    // the next sequence begins.
    bool viewTouchesCancelled = false;
};

UIGestureRecognizer::Arena& UIGestureRecognizer::arena() {
    // A function-local static, so every recogniser in the process shares one arena.
    static Arena a;
    return a;
}

UIGestureRecognizer::UIGestureRecognizer(Action action) {
    // The constructor's action gets a null target, so removeTarget with a real target never
    // removes it.
    if (action) actions_.emplace_back(nullptr, std::move(action));
}

UIGestureRecognizer::~UIGestureRecognizer() = default;

std::shared_ptr<UIView> UIGestureRecognizer::view() const {
    // view_ is a raw pointer; this returns an owning pointer, or null when no view is set or the
    // view is no longer owned by a shared pointer.
    return view_ ? std::dynamic_pointer_cast<UIView>(view_->weak_from_this().lock()) : nullptr;
}

void UIGestureRecognizer::addTarget(const void* target, Action action) {
    if (action) actions_.emplace_back(target, std::move(action));
}

void UIGestureRecognizer::removeTarget(const void* target) {
    // Clears the constructor's action as well.
    if (!target) actions_.clear();
    else std::erase_if(actions_, [&](auto& a) { return a.first == target; });
}

void UIGestureRecognizer::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // A recogniser still in Possible is left as it is; otherwise, actions see Cancelled only for a
    // continuing gesture, and the reset follows.
    if (!enabled && state_ != UIGestureRecognizerState::Possible) {
        bool continuing = state_ == UIGestureRecognizerState::Began || state_ == UIGestureRecognizerState::Changed;
        if (continuing) setState(UIGestureRecognizerState::Cancelled);
        resetToPossible();
    }
}

void UIGestureRecognizer::requireGestureRecognizerToFail(const std::shared_ptr<UIGestureRecognizer>& other) {
    // Null and self are ignored. Others are held weakly so that they may go away, and duplicates
    // are kept.
    if (other && other.get() != this) requiredToFail_.push_back(other);
}

namespace {
bool isDown(const UITouch& touch) {
    // Began, moved and stationary touches count as down.
    return touch.phase() != UITouchPhase::Ended && touch.phase() != UITouchPhase::Cancelled;
}
}  // namespace

// The middle of the fingers still down; once none is, where the last one was.
CGPoint UIGestureRecognizer::touchLocation() const {
    if (touches_.empty()) return startLocation_;
    CGPoint sum{0, 0};
    int count = 0;
    for (auto& t : touches_) {
        if (!isDown(*t)) continue;
        CGPoint p = t->locationInView(nullptr);
        sum.x += p.x;
        sum.y += p.y;
        ++count;
    }
    // For example, fingers at (0,0) and (10,20) give (5,10). With every finger lifted, the
    // last-added touch gives the position.
    if (count == 0) return touches_.back()->locationInView(nullptr);
    return {sum.x / count, sum.y / count};
}

CGPoint UIGestureRecognizer::locationInView(const UIView* view) const {
    CGPoint inWindow = touchLocation();
    return view ? view->convertPointFromView(inWindow, nullptr) : inWindow;
}

void UIGestureRecognizer::touchesBegan(const UITouchSet& touches, UIEvent*) {
    // Fingers that lifted earlier in the sequence no longer count.
    std::erase_if(touches_, [](const std::shared_ptr<UITouch>& t) { return !isDown(*t); });
    // Measured after the purge, so a finger landing once all earlier ones lifted sets a new start
    // location.
    bool first = touches_.empty();
    for (auto& t : touches)
        if (std::find(touches_.begin(), touches_.end(), t) == touches_.end()) touches_.push_back(t);
    if (first && !touches.empty()) startLocation_ = touches.front()->locationInView(nullptr);
}
void UIGestureRecognizer::touchesMoved(const UITouchSet&, UIEvent*) {}
void UIGestureRecognizer::touchesEnded(const UITouchSet&, UIEvent*) {}
void UIGestureRecognizer::touchesCancelled(const UITouchSet&, UIEvent*) {
    // An Ended gesture is left alone here; setState would ignore the change anyway.
    if (state_ == UIGestureRecognizerState::Possible) setState(UIGestureRecognizerState::Failed);
    else if (state_ == UIGestureRecognizerState::Began || state_ == UIGestureRecognizerState::Changed)
        setState(UIGestureRecognizerState::Cancelled);
}

bool UIGestureRecognizer::simultaneous(UIGestureRecognizer& a, UIGestureRecognizer& b) {
    // Either delegate is enough, and each is asked with its own recogniser as the first argument.
    if (auto d = a.delegate(); d && d->gestureRecognizerShouldRecognizeSimultaneously(a, b)) return true;
    if (auto d = b.delegate(); d && d->gestureRecognizerShouldRecognizeSimultaneously(b, a)) return true;
    return false;
}

bool UIGestureRecognizer::shouldBegin() {
    if (!enabled_) return false;
    if (auto d = delegate(); d && !d->gestureRecognizerShouldBegin(*this)) return false;
    // Asked in order: enabled flag, delegate, own view, then the touched view, so the first
    // refusal wins.
    auto v = view();
    if (v && !v->gestureRecognizerShouldBegin(*this)) return false;
    // The touched view gets a say too: a control keeps a plain tap of an ancestor's
    // recogniser from stealing its own tap.
    if (!touches_.empty())
        if (auto touched = touches_.front()->view(); touched && touched != v && !touched->gestureRecognizerShouldBegin(*this))
            return false;
    return true;
}

bool UIGestureRecognizer::waitsForAnotherToFail() const {
    for (auto& w : requiredToFail_) {
        auto other = w.lock();
        // A destroyed or disabled recogniser never holds this one back, and neither does one
        // outside the current arena.
        if (!other || !other->enabled_) continue;
        auto& members = arena().members;
        bool taking = std::find(members.begin(), members.end(), other) != members.end();
        if (taking && other->state_ != UIGestureRecognizerState::Failed) return true;
    }
    return false;
}

void UIGestureRecognizer::fire() {
    auto keep = std::static_pointer_cast<UIGestureRecognizer>(shared_from_this());
    // Copied so an action may add or remove actions; keep holds the recogniser through the loop.
    auto actions = actions_;
    for (auto& a : actions) a.second(*this);
}

void UIGestureRecognizer::setState(UIGestureRecognizerState s) {
    using S = UIGestureRecognizerState;
    // While waiting, Began and Changed are dropped, Ended is remembered, and Failed or Cancelled
    // give up the wait and fail at once.
    if (pending_) {
        // Waiting for another to fail: remember how the gesture went meanwhile.
        if (s == S::Failed || s == S::Cancelled) {
            pending_.reset();
            failNow();
        } else if (s == S::Ended) {
            pending_ = S::Ended;
        }
        return;
    }
    // Only a first step out of Possible goes through the checks. For example, a single tap
    // required to wait on a double tap parks Ended here and fires only when the double tap fails.
    if (state_ == S::Possible && (s == S::Began || s == S::Ended)) {
        if (!shouldBegin()) {
            failNow();
            return;
        }
        for (auto& other : arena().members) {
            if (other.get() == this) continue;
            bool active = other->state_ == S::Began || other->state_ == S::Changed || other->state_ == S::Ended;
            // Any other member already recognising excludes this one unless a delegate allows
            // both.
            if (active && !simultaneous(*this, *other)) {
                failNow();
                return;
            }
        }
        if (waitsForAnotherToFail()) {
            pending_ = s;
            return;
        }
        state_ = s;
        // Other members are settled before the actions run, so actions already see them failed.
        recognizedNow();
        fire();
        return;
    }
    if (s == S::Failed) {
        failNow();
        return;
    }
    // Finished states absorb further changes; only a new sequence or a reset brings back Possible.
    if (state_ == S::Ended || state_ == S::Cancelled || state_ == S::Failed) return;
    state_ = s;
    fire();
}

void UIGestureRecognizer::failNow() {
    // Failing fires no actions.
    state_ = UIGestureRecognizerState::Failed;
    auto keep = std::static_pointer_cast<UIGestureRecognizer>(shared_from_this());
    // Those waiting for this one to fail may now go ahead.
    auto members = arena().members;
    for (auto& other : members)
        if (other->pending_ && !other->waitsForAnotherToFail()) other->applyPending();
}

void UIGestureRecognizer::applyPending() {
    auto wish = *pending_;
    // Cleared before setState so the call takes the normal path instead of the waiting branch.
    pending_.reset();
    setState(wish);
}

void UIGestureRecognizer::recognizedNow() {
    auto members = arena().members;
    for (auto& other : members) {
        if (other.get() == this) continue;
        bool waitsOnThis = false;
        for (auto& w : other->requiredToFail_)
            if (w.lock().get() == this) waitsOnThis = true;
        // A recogniser waiting on this one fails even if it had a pending wish; others in Began or
        // Changed are not touched.
        if (waitsOnThis) {
            other->pending_.reset();
            other->failNow();
        } else if (other->state_ == UIGestureRecognizerState::Possible && !other->pending_ && !simultaneous(*this, *other)) {
            other->failNow();
        }
    }
    auto& a = arena();
    // Only the first recogniser that cancels view touches triggers the callback in a sequence.
    if (cancelsTouchesInView_ && !a.viewTouchesCancelled) {
        a.viewTouchesCancelled = true;
        if (a.cancelViewTouches) a.cancelViewTouches();
    }
}

void UIGestureRecognizer::resetToPossible() {
    state_ = UIGestureRecognizerState::Possible;
    pending_.reset();
    touches_.clear();
    // The subclass hook runs last, after the base state is already cleared.
    reset();
}

void UIGestureRecognizer::beginTouchSequence(const std::vector<std::shared_ptr<UIGestureRecognizer>>& recognizers,
                                             std::function<void()> cancelViewTouches) {
    auto& a = arena();
    // The stored callback tells a further finger apart from a new sequence; joining keeps the
    // current state and callback.
    if (a.cancelViewTouches) {
        // A further finger while a sequence runs: its recognisers join the competition.
        for (auto& r : recognizers)
            if (std::find(a.members.begin(), a.members.end(), r) == a.members.end()) a.members.push_back(r);
        return;
    }
    auto previous = a.members;
    auto touchedAgain = [&](const std::shared_ptr<UIGestureRecognizer>& r) {
        return std::find(recognizers.begin(), recognizers.end(), r) != recognizers.end();
    };
    // One still waiting from an earlier sequence that this touch does not reach gives up.
    for (auto& r : previous)
        if (!touchedAgain(r) && r->state_ == UIGestureRecognizerState::Possible) {
            r->pending_.reset();
            r->failNow();
        }
    for (auto& r : previous)
        if (r->state_ != UIGestureRecognizerState::Possible) r->resetToPossible();
    std::vector<std::shared_ptr<UIGestureRecognizer>> members;
    for (auto& r : previous)
        if (touchedAgain(r)) members.push_back(r);
    for (auto& r : recognizers)
        if (std::find(members.begin(), members.end(), r) == members.end()) members.push_back(r);
    a.members = std::move(members);
    a.cancelViewTouches = std::move(cancelViewTouches);
    a.viewTouchesCancelled = false;
}

// Finished recognisers are reset. The rest keep their state and pending wish but lose their
// touches, and clearing the callback marks no sequence as running.
void UIGestureRecognizer::endTouchSequence() {
    auto& a = arena();
    auto members = a.members;
    std::vector<std::shared_ptr<UIGestureRecognizer>> still;
    for (auto& r : members) {
        auto s = r->state_;
        if (s == UIGestureRecognizerState::Ended || s == UIGestureRecognizerState::Cancelled ||
            s == UIGestureRecognizerState::Failed) {
            r->resetToPossible();
        } else {
            r->touches_.clear();
            still.push_back(r);  // waiting for a next tap or for another to fail
        }
    }
    a.members = std::move(still);
    a.cancelViewTouches = nullptr;
}

bool UIGestureRecognizer::viewTouchesCancelled() { return arena().viewTouchesCancelled; }
