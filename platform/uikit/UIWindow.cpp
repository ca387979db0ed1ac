/*
 * Keeps a process-wide list of windows and the key window, and turns raw finger input into UITouch
 * and UIEvent objects for gesture recognisers and views. fingerDown starts or joins a touch
 * sequence, fingersMoved and fingerUp update it, and touchCancelled aborts it; each path goes
 * through deliver. A sequence ends in endSequence when the last finger lifts or is cancelled.
 * Recognisers are told first. Views are left out once cancelViewTouches has run, until the next
 * first finger resets the flag. setRootViewController and setHidden bracket view changes with the
 * controller's appearance transitions.
 */
#include "uikit/UIWindow.h"

#include <algorithm>
#include <cmath>

#include "foundation/RunLoop.h"
#include "uikit/UIApplication.h"
#include "uikit/UIGestureRecognizer.h"
#include "uikit/UIViewController.h"

namespace {
// The list holds raw pointers; constructors add to it and destructors remove, so it matches the
// live windows.
std::vector<UIWindow*>& registry() {
    // Never destroyed: windows held by other statics (the application's delegate) go away
    // after it at exit.
    static auto* windows = new std::vector<UIWindow*>;
    return *windows;
}
UIWindow* gKeyWindow = nullptr;

// Two taps count as one double tap when this close in time and place.
constexpr double kMultiTapInterval = 0.35;
constexpr double kMultiTapDistance = 20;
}  // namespace

UIWindow::UIWindow(CGRect frame) : UIView(frame) {
    registry().push_back(this);
    layer()->setHidden(true);  // a window shows once made visible
}

UIWindow::~UIWindow() {
    // Fingers still down end with the window, so the next touch starts afresh.
    if (!fingers_.empty()) UIGestureRecognizer::endTouchSequence();
    std::erase(registry(), this);
    if (gKeyWindow == this) gKeyWindow = nullptr;
}

// Only windows held by a shared_ptr at this moment are returned. The stable sort keeps creation
// order among windows of equal level, so the lowest level comes first.
std::vector<std::shared_ptr<UIWindow>> UIWindow::allWindows() {
    std::vector<std::shared_ptr<UIWindow>> result;
    for (auto* w : registry())
        if (auto shared = std::dynamic_pointer_cast<UIWindow>(w->weak_from_this().lock())) result.push_back(shared);
    std::stable_sort(result.begin(), result.end(), [](auto& a, auto& b) { return a->windowLevel_ < b->windowLevel_; });
    return result;
}

// Calls come in this order: the old controller begins disappearing, its view is removed, and the
// new view is sized to the window and begins appearing. Only then do both transitions end. The
// transitions happen only while the window is visible. Index 0 puts the root view below every
// other subview.
void UIWindow::setRootViewController(const std::shared_ptr<UIViewController>& controller) {
    if (controller == rootViewController_) return;
    auto old = rootViewController_;
    bool visible = !isHidden();
    if (old && visible) old->beginAppearanceTransition(false, false);
    if (old && old->isViewLoaded()) old->view()->removeFromSuperview();
    rootViewController_ = controller;
    if (controller) {
        auto view = controller->view();
        view->setFrame(bounds());
        view->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        if (visible) controller->beginAppearanceTransition(true, false);
        insertSubview(view, 0);
    }
    if (old && visible) old->endAppearanceTransition();
    if (controller && visible) controller->endAppearanceTransition();
}

// The root controller's appearance callbacks wrap the change, so a window being shown tells its
// root it will appear before the layer becomes visible.
void UIWindow::setHidden(bool hidden) {
    if (hidden == isHidden()) return;
    auto root = rootViewController_;
    if (root) root->beginAppearanceTransition(!hidden, false);
    UIView::setHidden(hidden);
    if (root) root->endAppearanceTransition();
}

void UIWindow::setFrame(CGRect frame) { UIView::setFrame(frame); }

void UIWindow::makeKeyWindow() { gKeyWindow = this; }
bool UIWindow::isKeyWindow() const { return gKeyWindow == this; }

// Layout runs after showing, so the root view is laid out before the first frame is drawn.
void UIWindow::makeKeyAndVisible() {
    makeKeyWindow();
    setHidden(false);
    layoutIfNeeded();
}

std::shared_ptr<UIResponder> UIWindow::nextResponder() const { return UIApplication::sharedApplication(); }

// ---- touches

std::shared_ptr<UITouch> UIWindow::touchOf(long finger) const {
    for (auto& f : fingers_)
        if (f.number == finger) return f.touch;
    return nullptr;
}

// This runs at most once per sequence; the flag is cleared when a new first finger goes down.
// After that, deliver keeps sending to recognisers but not to views.
void UIWindow::cancelViewTouches() {
    if (viewTouchesCancelled_ || fingers_.empty()) return;
    viewTouchesCancelled_ = true;
    // Each view hears of its own touches.
    std::vector<std::pair<std::shared_ptr<UIView>, UITouchSet>> byView;
    for (auto& f : fingers_) {
        auto view = f.touch->view();
        if (!view) continue;
        auto found = std::find_if(byView.begin(), byView.end(), [&](auto& entry) { return entry.first == view; });
        if (found == byView.end()) byView.push_back({view, {f.touch}});
        else found->second.push_back(f.touch);
    }
    for (auto& [view, touches] : byView) view->touchesCancelled(touches, event_.get());
}

// This is the single-finger entry point: any fingers still down are cancelled, then finger 0
// starts a new sequence.
void UIWindow::touchBegan(CGPoint point) {
    if (!fingers_.empty()) touchCancelled();
    fingerDown(0, point);
}

// keep holds the window alive through recogniser and view callbacks.
void UIWindow::fingerDown(long finger, CGPoint point) {
    if (touchOf(finger)) return;  // already down
    if (UIApplication::sharedApplication()->isIgnoringInteractionEvents()) return;
    auto keep = sharedAs<UIWindow>();
    bool first = fingers_.empty();
    if (first) layoutIfNeeded();
    double now = RunLoop::main().now();
    auto touch = std::make_shared<UITouch>();
    touch->phase_ = UITouchPhase::Began;
    touch->timestamp_ = now;
    touch->location_ = touch->previousLocation_ = point;
    touch->window_ = keep;
    // Only a first finger can continue a multi-tap. For example, with a last tap at (100,100) with
    // count 1 at t=1.0, a finger at (110,105) at t=1.2 is about 11 points away and 0.2 s later, so
    // tapCount is 2.
    bool near = std::hypot(point.x - lastTapPoint_.x, point.y - lastTapPoint_.y) <= kMultiTapDistance;
    touch->tapCount_ = (first && now - lastTapTime_ <= kMultiTapInterval && near) ? lastTapCount_ + 1 : 1;
    auto hit = hitTest(point, nullptr);
    touch->view_ = hit;
    if (first) {
        event_ = std::make_shared<UIEvent>();
        viewTouchesCancelled_ = false;
    }
    event_->timestamp_ = now;
    fingers_.push_back({finger, touch});
    event_->touches_.push_back(touch);

    // Recognisers are gathered from the hit view up through its superviews, nearest first. A
    // disabled one, or one whose delegate refuses this touch, is left out.
    std::vector<std::shared_ptr<UIGestureRecognizer>> recognizers;
    for (auto v = hit; v; v = v->superview())
        for (auto& gr : v->gestureRecognizers()) {
            if (!gr->isEnabled()) continue;
            if (auto d = gr->delegate(); d && !d->gestureRecognizerShouldReceiveTouch(*gr, *touch)) continue;
            recognizers.push_back(gr);
        }
    touch->recognizers_ = recognizers;
    // The first finger starts the sequence; a further one's recognisers join it.
    std::weak_ptr<UIWindow> weak = keep;
    UIGestureRecognizer::beginTouchSequence(recognizers, [weak] {
        if (auto w = weak.lock()) w->cancelViewTouches();
    });
    deliver(UITouchPhase::Began, {touch});
}

// Moves for fingers not down, and repeated entries for the same finger, are skipped. Of
// [(1,p),(1,q)], only p is applied. previousLocation gets the prior location.
void UIWindow::fingersMoved(const std::vector<std::pair<long, CGPoint>>& moves) {
    UITouchSet touches;
    double now = RunLoop::main().now();
    for (auto& [finger, point] : moves) {
        auto touch = touchOf(finger);
        if (!touch || std::find(touches.begin(), touches.end(), touch) != touches.end()) continue;
        touch->previousLocation_ = touch->location_;
        touch->location_ = point;
        touch->timestamp_ = now;
        touches.push_back(touch);
    }
    if (touches.empty()) return;
    auto keep = sharedAs<UIWindow>();
    event_->timestamp_ = now;
    deliver(UITouchPhase::Moved, touches);
}

// Ended is delivered while the touch is still in fingers_ and the event. The last lifted finger
// records the time, place and count that the next tap compares against.
void UIWindow::fingerUp(long finger, CGPoint point) {
    auto touch = touchOf(finger);
    if (!touch) return;
    auto keep = sharedAs<UIWindow>();
    touch->previousLocation_ = touch->location_;
    touch->location_ = point;
    touch->timestamp_ = event_->timestamp_ = RunLoop::main().now();
    deliver(UITouchPhase::Ended, {touch});
    bool last = fingers_.size() == 1;
    if (last) {
        lastTapTime_ = RunLoop::main().now();
        lastTapPoint_ = point;
        lastTapCount_ = touch->tapCount_;
    }
    std::erase_if(fingers_, [&](const Finger& f) { return f.touch == touch; });
    if (event_) std::erase(event_->touches_, touch);
    if (fingers_.empty()) endSequence();
}

// All remaining touches get Cancelled at once. Resetting lastTapCount_ makes the next tap count as
// 1.
void UIWindow::touchCancelled() {
    if (fingers_.empty()) return;
    auto keep = sharedAs<UIWindow>();
    UITouchSet touches;
    for (auto& f : fingers_) touches.push_back(f.touch);
    deliver(UITouchPhase::Cancelled, touches);
    fingers_.clear();
    endSequence();
    lastTapCount_ = 0;
}

void UIWindow::endSequence() {
    UIGestureRecognizer::endTouchSequence();
    event_.reset();
}

// The local copy keeps the event alive for the whole delivery even if a callback resets event_.
void UIWindow::deliver(UITouchPhase phase, const UITouchSet& touches) {
    for (auto& touch : touches) touch->phase_ = phase;
    auto event = event_;
    // Each recogniser once, with those of the touches that are its own.
    std::vector<std::shared_ptr<UIGestureRecognizer>> recognizers;
    for (auto& touch : touches)
        for (auto& gr : touch->recognizers_)
            if (std::find(recognizers.begin(), recognizers.end(), gr) == recognizers.end()) recognizers.push_back(gr);
    for (auto& gr : recognizers) {
        UITouchSet own;
        for (auto& touch : touches)
            if (std::find(touch->recognizers_.begin(), touch->recognizers_.end(), gr) != touch->recognizers_.end())
                own.push_back(touch);
        // A recogniser that has failed, ended or been cancelled gets no further touches in this
        // sequence.
        auto s = gr->state();
        bool finished = s == UIGestureRecognizerState::Failed || s == UIGestureRecognizerState::Ended ||
                        s == UIGestureRecognizerState::Cancelled;
        if (!finished) {
            switch (phase) {
                case UITouchPhase::Began: gr->touchesBegan(own, event.get()); break;
                case UITouchPhase::Moved:
                case UITouchPhase::Stationary: gr->touchesMoved(own, event.get()); break;
                case UITouchPhase::Ended: gr->touchesEnded(own, event.get()); break;
                case UITouchPhase::Cancelled: gr->touchesCancelled(own, event.get()); break;
            }
        }
    }
    if (viewTouchesCancelled_) return;
    // Each view once, with its own touches.
    std::vector<std::pair<std::shared_ptr<UIView>, UITouchSet>> byView;
    for (auto& touch : touches) {
        auto view = touch->view();
        if (!view) continue;
        auto found = std::find_if(byView.begin(), byView.end(), [&](auto& entry) { return entry.first == view; });
        if (found == byView.end()) byView.push_back({view, {touch}});
        else found->second.push_back(touch);
    }
    // The flag is checked again for each view, because a recogniser or an earlier view can cancel
    // view touches during this loop.
    for (auto& [view, own] : byView) {
        if (viewTouchesCancelled_) return;
        switch (phase) {
            case UITouchPhase::Began: view->touchesBegan(own, event.get()); break;
            case UITouchPhase::Moved:
            case UITouchPhase::Stationary: view->touchesMoved(own, event.get()); break;
            case UITouchPhase::Ended: view->touchesEnded(own, event.get()); break;
            case UITouchPhase::Cancelled: view->touchesCancelled(own, event.get()); break;
        }
    }
}
