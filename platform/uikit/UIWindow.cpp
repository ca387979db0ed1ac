#include "uikit/UIWindow.h"

#include <algorithm>
#include <cmath>

#include "foundation/RunLoop.h"
#include "uikit/UIApplication.h"
#include "uikit/UIGestureRecognizer.h"
#include "uikit/UIViewController.h"

namespace {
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
    std::erase(registry(), this);
    if (gKeyWindow == this) gKeyWindow = nullptr;
}

std::vector<std::shared_ptr<UIWindow>> UIWindow::allWindows() {
    std::vector<std::shared_ptr<UIWindow>> result;
    for (auto* w : registry())
        if (auto shared = std::dynamic_pointer_cast<UIWindow>(w->weak_from_this().lock())) result.push_back(shared);
    std::stable_sort(result.begin(), result.end(), [](auto& a, auto& b) { return a->windowLevel_ < b->windowLevel_; });
    return result;
}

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

void UIWindow::makeKeyAndVisible() {
    makeKeyWindow();
    setHidden(false);
    layoutIfNeeded();
}

std::shared_ptr<UIResponder> UIWindow::nextResponder() const { return UIApplication::sharedApplication(); }

// ---- touches

void UIWindow::cancelViewTouches() {
    if (viewTouchesCancelled_ || !touch_) return;
    viewTouchesCancelled_ = true;
    if (auto view = touch_->view()) view->touchesCancelled({touch_}, event_.get());
}

void UIWindow::touchBegan(CGPoint point) {
    if (touch_) touchCancelled();
    if (UIApplication::sharedApplication()->isIgnoringInteractionEvents()) return;
    auto keep = sharedAs<UIWindow>();
    layoutIfNeeded();
    double now = RunLoop::main().now();
    auto touch = std::make_shared<UITouch>();
    touch->phase_ = UITouchPhase::Began;
    touch->timestamp_ = now;
    touch->location_ = touch->previousLocation_ = point;
    touch->window_ = keep;
    bool near = std::hypot(point.x - lastTapPoint_.x, point.y - lastTapPoint_.y) <= kMultiTapDistance;
    touch->tapCount_ = (now - lastTapTime_ <= kMultiTapInterval && near) ? lastTapCount_ + 1 : 1;
    auto hit = hitTest(point, nullptr);
    touch->view_ = hit;
    event_ = std::make_shared<UIEvent>();
    event_->timestamp_ = now;
    event_->touches_ = {touch};
    touch_ = touch;
    viewTouchesCancelled_ = false;

    std::vector<std::shared_ptr<UIGestureRecognizer>> recognizers;
    for (auto v = hit; v; v = v->superview())
        for (auto& gr : v->gestureRecognizers()) {
            if (!gr->isEnabled()) continue;
            if (auto d = gr->delegate(); d && !d->gestureRecognizerShouldReceiveTouch(*gr, *touch)) continue;
            recognizers.push_back(gr);
        }
    touch->recognizers_ = recognizers;
    std::weak_ptr<UIWindow> weak = keep;
    UIGestureRecognizer::beginTouchSequence(recognizers, [weak] {
        if (auto w = weak.lock()) w->cancelViewTouches();
    });
    deliver(UITouchPhase::Began, point);
}

void UIWindow::touchMoved(CGPoint point) {
    if (!touch_) return;
    deliver(UITouchPhase::Moved, point);
}

void UIWindow::touchEnded(CGPoint point) {
    if (!touch_) return;
    auto keep = sharedAs<UIWindow>();
    deliver(UITouchPhase::Ended, point);
    lastTapTime_ = RunLoop::main().now();
    lastTapPoint_ = point;
    lastTapCount_ = touch_ ? touch_->tapCount_ : 0;
    UIGestureRecognizer::endTouchSequence();
    touch_.reset();
}

void UIWindow::touchCancelled() {
    if (!touch_) return;
    auto keep = sharedAs<UIWindow>();
    deliver(UITouchPhase::Cancelled, touch_->location_);
    UIGestureRecognizer::endTouchSequence();
    touch_.reset();
    lastTapCount_ = 0;
}

void UIWindow::deliver(UITouchPhase phase, CGPoint point) {
    auto touch = touch_;
    if (phase != UITouchPhase::Began) {
        touch->previousLocation_ = touch->location_;
        touch->location_ = point;
        touch->timestamp_ = event_->timestamp_ = RunLoop::main().now();
    }
    touch->phase_ = phase;
    UITouchSet touches{touch};
    auto event = event_;
    for (auto& gr : touch->recognizers_) {
        auto s = gr->state();
        if (s == UIGestureRecognizerState::Failed || s == UIGestureRecognizerState::Ended ||
            s == UIGestureRecognizerState::Cancelled)
            continue;
        switch (phase) {
            case UITouchPhase::Began: gr->touchesBegan(touches, event.get()); break;
            case UITouchPhase::Moved:
            case UITouchPhase::Stationary: gr->touchesMoved(touches, event.get()); break;
            case UITouchPhase::Ended: gr->touchesEnded(touches, event.get()); break;
            case UITouchPhase::Cancelled: gr->touchesCancelled(touches, event.get()); break;
        }
    }
    auto view = touch->view();
    if (!view || viewTouchesCancelled_) return;
    switch (phase) {
        case UITouchPhase::Began: view->touchesBegan(touches, event.get()); break;
        case UITouchPhase::Moved:
        case UITouchPhase::Stationary: view->touchesMoved(touches, event.get()); break;
        case UITouchPhase::Ended: view->touchesEnded(touches, event.get()); break;
        case UITouchPhase::Cancelled: view->touchesCancelled(touches, event.get()); break;
    }
}
