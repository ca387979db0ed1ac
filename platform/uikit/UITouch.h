#pragma once
// One finger on the screen and the event that carries it. The host and the UI driver
// make touches; the window delivers them through hit-testing, gesture recognisers and
// the responder chain.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <vector>

#include "foundation/Value.h"
#include "uikit/CGGeometry.h"

class UIView;
class UIWindow;
class UIGestureRecognizer;

enum class UITouchPhase { Began, Moved, Stationary, Ended, Cancelled };

class UITouch : public NSObject {
public:
    UITouchPhase phase() const { return phase_; }
    int tapCount() const { return tapCount_; }
    double timestamp() const { return timestamp_; }
    // The view hit when the touch began; it keeps receiving the touch wherever it moves.
    std::shared_ptr<UIView> view() const { return view_.lock(); }
    std::shared_ptr<UIWindow> window() const { return window_.lock(); }
    // Where the touch is (and was on the previous event), in the given view's coordinates;
    // a missing view means the window.
    CGPoint locationInView(const UIView* view) const;
    CGPoint previousLocationInView(const UIView* view) const;
    const std::vector<std::shared_ptr<UIGestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

private:
    friend class UIWindow;
    UITouchPhase phase_ = UITouchPhase::Began;
    int tapCount_ = 1;
    double timestamp_ = 0;
    CGPoint location_;          // window coordinates
    CGPoint previousLocation_;  // window coordinates
    std::weak_ptr<UIView> view_;
    std::weak_ptr<UIWindow> window_;
    std::vector<std::shared_ptr<UIGestureRecognizer>> recognizers_;
};

using UITouchSet = std::vector<std::shared_ptr<UITouch>>;

class UIEvent : public NSObject {
public:
    double timestamp() const { return timestamp_; }
    const UITouchSet& allTouches() const { return touches_; }

private:
    friend class UIWindow;
    double timestamp_ = 0;
    UITouchSet touches_;
};

VELMORA_PLATFORM_EXPORT_END
