#pragma once
// The on-screen keyboard: a panel that slides up from the bottom of the screen while a
// text input is first responder and slides away when it resigns, announcing both with
// the will/did show and hide notifications (begin and end frames in screen
// coordinates, animation duration and curve in the user info).
//
// Moving the first responder from one input to another keeps the keyboard up and
// announces will-show again with the new input's frame.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>

#include "foundation/NotificationCenter.h"
#include "uikit/CGGeometry.h"
#include "uikit/text/UITextInputTraits.h"

class UIKeyInput;
class UIKeyboardView;
class UIWindow;

inline const NSNotificationName UIKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline const NSNotificationName UIKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline const NSNotificationName UIKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline const NSNotificationName UIKeyboardDidHideNotification = "UIKeyboardDidHideNotification";
inline const NSNotificationName UIKeyboardWillChangeFrameNotification = "UIKeyboardWillChangeFrameNotification";
inline const NSNotificationName UIKeyboardDidChangeFrameNotification = "UIKeyboardDidChangeFrameNotification";
inline constexpr const char* UIKeyboardFrameBeginUserInfoKey = "UIKeyboardFrameBeginUserInfoKey";
inline constexpr const char* UIKeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
inline constexpr const char* UIKeyboardAnimationDurationUserInfoKey = "UIKeyboardAnimationDurationUserInfoKey";
inline constexpr const char* UIKeyboardAnimationCurveUserInfoKey = "UIKeyboardAnimationCurveUserInfoKey";

// Windows above the normal level: alerts, then the keyboard over them (so an alert's
// text field can be typed into).
inline constexpr double UIWindowLevelNormal = 0;
inline constexpr double UIWindowLevelAlert = 2000;
inline constexpr double UIWindowLevelKeyboard = 2500;

class UIKeyboard {
public:
    static UIKeyboard& shared();

    static constexpr double kAnimationDuration = 0.25;
    static constexpr int kAnimationCurve = 7;
    static constexpr CGFloat kKeysHeight = 216;
    // The suggestion bar above the keys; number pads have none.
    static constexpr CGFloat kBarHeight = 42;
    static CGFloat heightFor(UIKeyboardType type);

    // Up (or coming up) for an input.
    bool isVisible() const { return visible_; }
    // Where the keyboard rests, in screen coordinates; the zero rectangle while hidden.
    CGRect frame() const { return visible_ ? frame_ : CGRect{}; }
    // The input the keys type into, while the keyboard is up.
    UIKeyInput* input() const { return isStale() || !visible_ ? nullptr : input_; }
    // Up for an input that has gone or was made to resign without being asked (a forced
    // end of editing): the keyboard then goes down at the next touch.
    bool isStale() const;
    std::shared_ptr<UIWindow> window() const { return window_; }

    // Down at once, without notifications: a fresh start for a new host or test.
    void reset();

    // Text inputs call these as they become and stop being first responder.
    void inputDidBecomeFirstResponder(UIKeyInput& input);
    void inputDidResignFirstResponder(UIKeyInput& input);

    // While one input hands the first responder to another, the keyboard stays up.
    class HandOff {
    public:
        HandOff();
        ~HandOff();
        HandOff(const HandOff&) = delete;
        HandOff& operator=(const HandOff&) = delete;
    };

private:
    UIKeyboard() = default;
    void post(const NSNotificationName& name, CGRect begin, CGRect end) const;
    void ensureWindow();
    void slideTo(CGRect frame);

    std::shared_ptr<UIWindow> window_;
    std::shared_ptr<UIKeyboardView> keysView_;
    UIKeyInput* input_ = nullptr;
    std::weak_ptr<const NSObject> inputObject_;  // tells whether input_ is still alive
    CGRect frame_{};
    bool visible_ = false;
    int handOffs_ = 0;
    unsigned generation_ = 0;  // tells a finished slide whether it is still the latest
};

VELMORA_PLATFORM_EXPORT_END
