#pragma once
// The window: the root of a view tree on a screen. It holds the root view controller's
// view and delivers touches: hit-test, gesture recognisers, then the touched view and
// its responder chain.

#include <memory>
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

    // Touches, in window coordinates, one finger at a time (a new touch ends any touch
    // still down by cancelling it).
    void touchBegan(CGPoint point);
    void touchMoved(CGPoint point);
    void touchEnded(CGPoint point);
    void touchCancelled();
    bool isTouchDown() const { return touch_ != nullptr; }

    // Every live window, back to front by level.
    static std::vector<std::shared_ptr<UIWindow>> allWindows();

    std::shared_ptr<UIResponder> nextResponder() const override;

private:
    void deliver(UITouchPhase phase, CGPoint point);
    void cancelViewTouches();

    std::shared_ptr<UIViewController> rootViewController_;
    std::shared_ptr<UITouch> touch_;
    std::shared_ptr<UIEvent> event_;
    bool viewTouchesCancelled_ = false;
    double windowLevel_ = 0;
    double lastTapTime_ = -1e9;
    CGPoint lastTapPoint_;
    int lastTapCount_ = 0;
};
