#pragma once
// The window: the root of a view tree on a screen. It holds the root view controller's
// view and delivers touches, one finger or several: hit-test, gesture recognisers, then
// the touched views and their responder chains.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "uikit/UIView.h"

class UIViewController;

class UIWindow : public UIView {
public:
    explicit UIWindow(CGRect frame = CGRectZero);
    ~UIWindow() override;
    std::string className() const override { return "UIWindow"; }

    std::shared_ptr<UIViewController> rootViewController() const { return rootViewController_; }
    void setRootViewController(const std::shared_ptr<UIViewController>& controller);

    void makeKeyAndVisible();
    void makeKeyWindow();
    bool isKeyWindow() const;
    double windowLevel() const { return windowLevel_; }
    void setWindowLevel(double level) { windowLevel_ = level; }
    void setHidden(bool hidden) override;
    void setFrame(CGRect frame) override;

    // Touches, in window coordinates. Each finger has a number of the caller's choosing.
    // The first finger down starts a touch sequence (hit-test, gesture recognisers);
    // further fingers join it, each with the view it lands on; the sequence ends when
    // the last finger lifts. Fingers that move together move in one event.
    void fingerDown(long finger, CGPoint point);
    void fingersMoved(const std::vector<std::pair<long, CGPoint>>& moves);
    void fingerMoved(long finger, CGPoint point) { fingersMoved({{finger, point}}); }
    void fingerUp(long finger, CGPoint point);
    std::size_t touchCount() const { return fingers_.size(); }

    // One finger (number 0): a new touch ends any touches still down by cancelling them.
    void touchBegan(CGPoint point);
    void touchMoved(CGPoint point) { fingerMoved(0, point); }
    void touchEnded(CGPoint point) { fingerUp(0, point); }
    // Cancels every finger down.
    void touchCancelled();
    bool isTouchDown() const { return !fingers_.empty(); }

    // Every live window, back to front by level.
    static std::vector<std::shared_ptr<UIWindow>> allWindows();

    std::shared_ptr<UIResponder> nextResponder() const override;

private:
    struct Finger {
        long number;
        std::shared_ptr<UITouch> touch;
    };
    std::shared_ptr<UITouch> touchOf(long finger) const;
    void deliver(UITouchPhase phase, const UITouchSet& touches);
    void cancelViewTouches();
    void endSequence();

    std::shared_ptr<UIViewController> rootViewController_;
    std::vector<Finger> fingers_;
    std::shared_ptr<UIEvent> event_;
    bool viewTouchesCancelled_ = false;
    double windowLevel_ = 0;
    double lastTapTime_ = -1e9;
    CGPoint lastTapPoint_;
    int lastTapCount_ = 0;
};

VELMORA_PLATFORM_EXPORT_END
