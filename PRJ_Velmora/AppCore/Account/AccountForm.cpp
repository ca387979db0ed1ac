/*
 * Shared building blocks for the account forms. Each add function creates one view, styles it,
 * inserts it into the given container and returns it when a caller needs it later. A board first
 * calls addScrollingContainer, which fills its out-parameter with a scroll view over the board's
 * view and returns a white container inside it; rows, fields, hairlines and the button are then
 * laid out in that container. The two fit functions change only the scroll view's height as the
 * keyboard comes and goes, so the container can still scroll above the keyboard.
 */
#include "AppCore/Account/AccountForm.h"

#include <cstdlib>

#include "AppCore/Base/UIView+ZWUtil.h"
#include "AppCore/Base/VLScreen.h"
#include "QXControls/Categories/UIImage/UIImage+Color.h"
#include "foundation/HostDevice.h"
#include "foundation/UnicodeText.h"
#include "uikit/CALayer.h"
#include "uikit/UIButton.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/UITapGestureRecognizer.h"
#include "uikit/UIViewController.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"
#include "uikit/keyboard/UIKeyboard.h"
#include "uikit/scroll/UIScrollView.h"
#include "uikit/values/NSValue.h"

namespace accountform {

std::shared_ptr<UIColor> accentColor() { return UIColor::colorWithRed(239 / 255.0, 46 / 255.0, 42 / 255.0, 1); }
std::shared_ptr<UIColor> separatorColor() { return UIColor::colorWithRed(220 / 255.0, 220 / 255.0, 220 / 255.0, 1); }

// Any positive screen width is used as it stands; only a width of 0 or less falls back to the
// view's bounds.
CGFloat formWidth(UIView& view) {
    // Before the window has set the screen metrics, the board's own view gives the width.
    return VLScreen::share().width() > 0 ? VLScreen::share().width() : view.bounds().size.width;
}

void addRowIcon(UIView& container, const std::string& imageName, CGFloat rowTop) {
    auto icon = std::make_shared<UIImageView>(UIImage::imageNamed(imageName));
    // The 21.5-point offset centres the 17-point icon in a 60-point row: (60 − 17) / 2 = 21.5.
    icon->setFrame(CGRectMake(20, rowTop + 21.5, 11, 17));
    container.addSubview(icon);
}

std::shared_ptr<UITextField> addField(UIView& container, CGRect frame, const std::string& placeholder,
                                      UIKeyboardType keyboard, UIReturnKeyType returnKey,
                                      const std::weak_ptr<UITextFieldDelegate>& delegate) {
    auto field = std::make_shared<UITextField>(frame);
    field->setBackgroundColor(UIColor::clearColor());
    field->setFont(UIFont::systemFontOfSize(16));
    field->setTextColor(UIColor::blackColor());
    field->setPlaceholder(placeholder);
    field->setPlaceholderColor(UIColor::grayColor());
    field->setKeyboardType(keyboard);
    field->setReturnKeyType(returnKey);
    field->setDelegate(delegate);
    container.addSubview(field);
    return field;
}

void addHairline(UIView& container, CGRect frame) { drawLineInRect(container, frame, separatorColor()); }

// The colour is set as a background image so that it fills the button, and clipsToBounds lets the
// 3-point corner radius cut that image. The action is moved into the target closure, which runs it
// on touch-up inside.
std::shared_ptr<UIButton> addSubmitButton(UIView& container, CGRect frame, std::function<void()> action) {
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(frame);
    button->setTitle("提  交");
    button->setBackgroundImage(imageWithColor(accentColor()));
    button->layer()->setCornerRadius(3);
    button->setClipsToBounds(true);
    button->addTarget(&container, [action = std::move(action)](UIControl&) { action(); }, UIControlEventTouchUpInside);
    container.addSubview(button);
    return button;
}

std::shared_ptr<UIView> addScrollingContainer(UIViewController& board, std::shared_ptr<UIScrollView>& scrollView,
                                              std::function<void()> onTap) {
    auto view = board.view();
    const CGFloat width = formWidth(*view);
    // Before version 7 the view starts under the bar, which is 44 points high without the status bar.
    const bool underStatusBar = std::strtol(HostDevice::current().systemVersion().c_str(), nullptr, 10) >= 7;
    scrollView = std::make_shared<UIScrollView>(view->bounds());
    // Example: a 568-high view on version 8 gets a content height of 568 − 64 = 504, while the
    // scroll view's frame still covers the whole view.
    scrollView->setContentSize(CGSizeMake(width, view->bounds().size.height - (underStatusBar ? 64 : 44)));
    view->addSubview(scrollView);

    auto container = std::make_shared<UIView>(scrollView->bounds());
    container->setBackgroundColor(UIColor::whiteColor());
    // onTap runs once per tap, when the recognizer reaches Ended, and not on the earlier states.
    auto tap = std::make_shared<UITapGestureRecognizer>([onTap = std::move(onTap)](UIGestureRecognizer& recognizer) {
        if (recognizer.state() == UIGestureRecognizerState::Ended) onTap();
    });
    container->addGestureRecognizer(tap);
    scrollView->addSubview(container);
    return container;
}

void fitScrollViewAboveKeyboard(UIView& view, UIScrollView& scrollView, const NSNotification& notification) {
    // The keyboard's end frame is converted with no source view given, and only its height is
    // used. Example: a 568-high view and a 216-high keyboard leave a 352-high scroll view, with
    // origin and width unchanged.
    CGRect keyboard = view.convertRectFromView(CGRectFromValue(notification.userInfo()[UIKeyboardFrameEndUserInfoKey]), nullptr);
    CGRect frame = scrollView.frame();
    frame.size.height = view.bounds().size.height - keyboard.size.height;
    scrollView.setFrame(frame);
}

void fitScrollViewToView(UIView& view, UIScrollView& scrollView) {
    CGRect frame = scrollView.frame();
    frame.size.height = view.bounds().size.height;
    scrollView.setFrame(frame);
}

// Example: "abc123" counts 6, and a character outside the Basic Multilingual Plane counts 2, so
// the UTF-8 byte count never decides a length.
std::size_t textLength(const std::string& text) { return utf16Length(text); }

}  // namespace accountform
