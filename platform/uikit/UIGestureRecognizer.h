#pragma once
// Gesture recognisers see a touch before its view does. The ones of the hit view and of
// its ancestors compete for each touch sequence: the first to recognise makes the others
// fail (unless their delegates allow both), a recogniser can wait for another to fail,
// and a recognised gesture cancels the touches in the view by default.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/Value.h"
#include "uikit/CGGeometry.h"
#include "uikit/UITouch.h"

class UIView;
class UIGestureRecognizer;

enum class UIGestureRecognizerState { Possible, Began, Changed, Ended, Cancelled, Failed };
inline constexpr UIGestureRecognizerState UIGestureRecognizerStateRecognized = UIGestureRecognizerState::Ended;

class UIGestureRecognizerDelegate {
public:
    virtual ~UIGestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(UIGestureRecognizer&) { return true; }
    virtual bool gestureRecognizerShouldReceiveTouch(UIGestureRecognizer&, UITouch&) { return true; }
    virtual bool gestureRecognizerShouldRecognizeSimultaneously(UIGestureRecognizer&, UIGestureRecognizer&) { return false; }
};

class UIGestureRecognizer : public NSObject {
public:
    using Action = std::function<void(UIGestureRecognizer&)>;

    explicit UIGestureRecognizer(Action action = {});
    ~UIGestureRecognizer() override;
    std::string className() const override { return "UIGestureRecognizer"; }

    // Target-action: each target's action runs on every state change it reports.
    void addTarget(const void* target, Action action);
    void removeTarget(const void* target);  // nullptr removes every action

    UIGestureRecognizerState state() const { return state_; }
    std::shared_ptr<UIView> view() const;
    UIView* viewPointer() const { return view_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }
    std::shared_ptr<UIGestureRecognizerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<UIGestureRecognizerDelegate> delegate) { delegate_ = std::move(delegate); }
    // This recogniser recognises only once the other has failed.
    void requireGestureRecognizerToFail(const std::shared_ptr<UIGestureRecognizer>& other);

    // Where the gesture is (the centroid of its touches), in the view's coordinates; a
    // missing view means the window.
    virtual CGPoint locationInView(const UIView* view) const;
    std::size_t numberOfTouches() const { return touches_.size(); }

    // For subclasses, and called by the window.
    virtual void touchesBegan(const UITouchSet& touches, UIEvent* event);
    virtual void touchesMoved(const UITouchSet& touches, UIEvent* event);
    virtual void touchesEnded(const UITouchSet& touches, UIEvent* event);
    virtual void touchesCancelled(const UITouchSet& touches, UIEvent* event);
    virtual void reset() {}

    // The window drives the competition between recognisers of one touch sequence.
    static void beginTouchSequence(const std::vector<std::shared_ptr<UIGestureRecognizer>>& recognizers,
                                   std::function<void()> cancelViewTouches);
    static void endTouchSequence();  // resets recognisers that have finished
    // Whether a recogniser of the current sequence has recognised and cancelled the view's touches.
    static bool viewTouchesCancelled();

protected:
    void setState(UIGestureRecognizerState state);
    // Window coordinates of the first touch.
    CGPoint touchLocation() const;
    CGPoint touchStartLocation() const { return startLocation_; }

private:
    friend class UIView;
    struct Arena;
    static Arena& arena();
    bool shouldBegin();
    bool waitsForAnotherToFail() const;
    void fire();
    void failNow();
    void recognizedNow();
    void applyPending();
    void resetToPossible();
    static bool simultaneous(UIGestureRecognizer& a, UIGestureRecognizer& b);

    UIGestureRecognizerState state_ = UIGestureRecognizerState::Possible;
    std::optional<UIGestureRecognizerState> pending_;
    UIView* view_ = nullptr;  // cleared by the view when it goes
    std::weak_ptr<UIGestureRecognizerDelegate> delegate_;
    std::vector<std::weak_ptr<UIGestureRecognizer>> requiredToFail_;
    std::vector<std::pair<const void*, Action>> actions_;
    UITouchSet touches_;
    CGPoint startLocation_;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
};

VELMORA_PLATFORM_EXPORT_END
