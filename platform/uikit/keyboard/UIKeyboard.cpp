/*
 * Drives one on-screen keyboard shared by every text input. When an input becomes first responder,
 * a window of keys slides up from the bottom of the main screen; when it resigns, the window
 * slides down and then hides. Each show or hide posts its will-notifications at once and its
 * did-notifications after the animation, all carrying the begin and end frames. A generation
 * counter lets a later show, hide or reset cancel an earlier one's did-notifications, and HandOff
 * objects keep the keyboard up while focus moves between inputs.
 */
#include "uikit/keyboard/UIKeyboard.h"

#include "foundation/RunLoop.h"
#include "uikit/UIScreen.h"
#include "uikit/UIWindow.h"
#include "uikit/keyboard/UIKeyboardView.h"
#include "uikit/text/UIKeyInput.h"
#include "uikit/values/NSValue.h"

UIKeyboard& UIKeyboard::shared() {
    // Never destroyed: its window must not outlive the window registry at exit.
    static UIKeyboard* keyboard = new UIKeyboard;
    return *keyboard;
}

CGFloat UIKeyboard::heightFor(UIKeyboardType type) {
    // Number, phone and decimal pads have no bar above the keys, so they are kBarHeight shorter
    // than every other type.
    bool pad = type == UIKeyboardType::NumberPad || type == UIKeyboardType::PhonePad || type == UIKeyboardType::DecimalPad;
    return pad ? kKeysHeight : kKeysHeight + kBarHeight;
}

// While any HandOff is alive, a resign does not hide the keyboard, so it can pass straight to the
// next input.
UIKeyboard::HandOff::HandOff() { ++shared().handOffs_; }
UIKeyboard::HandOff::~HandOff() { --shared().handOffs_; }

void UIKeyboard::post(const NSNotificationName& name, CGRect begin, CGRect end) const {
    Value info = Value::dictionary({
        {UIKeyboardFrameBeginUserInfoKey, NSValue::valueWithCGRect(begin)},
        {UIKeyboardFrameEndUserInfoKey, NSValue::valueWithCGRect(end)},
        {UIKeyboardAnimationDurationUserInfoKey, kAnimationDuration},
        {UIKeyboardAnimationCurveUserInfoKey, kAnimationCurve},
    });
    // Posted with no sender object; observers read the frames and timing from the info dictionary.
    NotificationCenter::defaultCenter().postNotificationName(name, {}, info);
}

namespace {
// The keyboard's window: touches reach its keys, unless the keyboard outlived its input.
class KeyboardWindow : public UIWindow {
public:
    using UIWindow::UIWindow;
    std::string className() const override { return "UIKeyboardWindow"; }
    std::shared_ptr<UIView> hitTest(CGPoint point, UIEvent* event) override {
        // A stale keyboard is reset on the first touch and takes no part in that touch.
        if (UIKeyboard::shared().isStale()) {
            UIKeyboard::shared().reset();
            return nullptr;
        }
        return UIWindow::hitTest(point, event);
    }
};
}  // namespace

bool UIKeyboard::isStale() const {
    if (!visible_) return false;
    auto object = inputObject_.lock();
    // True when the keyboard is visible but its input object is gone or another responder holds
    // focus.
    return !object || UIResponder::currentFirstResponder().get() != object.get();
}

void UIKeyboard::ensureWindow() {
    if (window_) return;
    // Made once, on the first show, and kept for every later show.
    window_ = std::make_shared<KeyboardWindow>(CGRectZero);
    window_->setWindowLevel(UIWindowLevelKeyboard);
    window_->setBackgroundColor(nullptr);
    window_->setAccessibilityIdentifier("keyboard");
    // Sized by hand to the coming keyboard's height: growing with the window's slide
    // from one height to another would count the change twice and push the keys out.
    keysView_ = std::make_shared<UIKeyboardView>();
    window_->addSubview(keysView_);
}

void UIKeyboard::slideTo(CGRect frame) {
    UIView::animateWithDuration(kAnimationDuration, 0, UIViewAnimationOptionCurveEaseInOut,
                                [&] { window_->setFrame(frame); });
}

void UIKeyboard::inputDidBecomeFirstResponder(UIKeyInput& input) {
    ensureWindow();
    CGRect screen = UIScreen::mainScreen()->bounds();
    CGFloat height = heightFor(input.keyboardType());
    CGRect end = CGRectMake(0, screen.size.height - height, screen.size.width, height);
    // If the keyboard is already up, it slides from its current frame, so switching from a text
    // field to a number pad shrinks it from one height to the other. Otherwise it starts just
    // below the screen. For a screen 800 points high and a 300-point keyboard, begin y is 800 and
    // end y is 500.
    CGRect begin = visible_ ? frame_ : CGRectMake(0, screen.size.height, screen.size.width, height);
    input_ = &input;
    if (auto object = dynamic_cast<const NSObject*>(&input)) inputObject_ = object->weak_from_this();
    visible_ = true;
    frame_ = end;
    // Taken before the delayed block is queued, so any later show, hide or reset makes that block
    // do nothing.
    unsigned generation = ++generation_;

    post(UIKeyboardWillChangeFrameNotification, begin, end);
    post(UIKeyboardWillShowNotification, begin, end);
    keysView_->configure(input.keyboardType(), input.returnKeyType());
    UIView::performWithoutAnimation([&] {
        // A hidden window is first placed below the screen; a window already shown slides on from
        // wherever it is.
        if (window_->isHidden()) window_->setFrame(begin);
        keysView_->setFrame(CGRectMake(0, 0, end.size.width, end.size.height));
    });
    window_->setHidden(false);
    slideTo(end);
    // Capturing this is valid because shared() is never destroyed.
    RunLoop::main().dispatchAfter(kAnimationDuration, [this, generation, begin, end] {
        if (generation != generation_ || !visible_) return;
        post(UIKeyboardDidChangeFrameNotification, begin, end);
        post(UIKeyboardDidShowNotification, begin, end);
    });
}

void UIKeyboard::inputDidResignFirstResponder(UIKeyInput& input) {
    // Nothing changes on a resign from an input that has already handed the keyboard to another,
    // or on a resign during a HandOff.
    if (!visible_ || &input != input_ || handOffs_ > 0) return;
    CGRect begin = frame_;
    CGRect end = CGRectOffset(begin, 0, begin.size.height);
    // The offset keeps width and height. The origin is then set to the screen's current bottom
    // edge, so the slide ends just off screen.
    end.origin.y = UIScreen::mainScreen()->bounds().size.height;
    visible_ = false;
    input_ = nullptr;
    inputObject_.reset();
    unsigned generation = ++generation_;
    post(UIKeyboardWillChangeFrameNotification, begin, end);
    post(UIKeyboardWillHideNotification, begin, end);
    slideTo(end);
    RunLoop::main().dispatchAfter(kAnimationDuration, [this, generation, begin, end] {
        // The window is hidden only if no show arrived during the slide.
        if (generation != generation_ || visible_) return;
        window_->setHidden(true);
        post(UIKeyboardDidChangeFrameNotification, begin, end);
        post(UIKeyboardDidHideNotification, begin, end);
    });
}

void UIKeyboard::reset() {
    // Bumped so that the delayed did-notifications of an earlier show or hide are dropped.
    ++generation_;
    visible_ = false;
    input_ = nullptr;
    inputObject_.reset();
    frame_ = CGRectZero;
    if (!window_) return;
    window_->setHidden(true);
    // A slide still under way belongs to the clock it began on, which a new host replaces.
    window_->layer()->removeAllAnimations();
    keysView_->layer()->removeAllAnimations();
}
