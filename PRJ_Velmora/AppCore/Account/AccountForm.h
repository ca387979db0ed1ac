#pragma once
// The pieces the login and registration forms share: row icons, borderless fields,
// hairlines, the red submit button and the scroll view that makes room for the keyboard.

#include <functional>
#include <memory>
#include <string>

#include "uikit/UIView.h"
#include "uikit/text/UITextField.h"

class UIButton;
class UIColor;
class UIScrollView;
class UIViewController;
class NSNotification;

namespace accountform {

// A password's length in characters, at sign-in and registration alike.
inline constexpr std::size_t kMinPasswordLength = 6;
inline constexpr std::size_t kMaxPasswordLength = 12;

std::shared_ptr<UIColor> accentColor();     // RGB(239, 46, 42)
std::shared_ptr<UIColor> separatorColor();  // RGB(220, 220, 220)

// The screen width the forms are laid out for.
CGFloat formWidth(UIView& view);

// An 11 x 17 icon at (20, rowTop + 21.5).
void addRowIcon(UIView& container, const std::string& imageName, CGFloat rowTop);
// A clear field in system 16, black text, grey placeholder.
std::shared_ptr<UITextField> addField(UIView& container, CGRect frame, const std::string& placeholder,
                                      UIKeyboardType keyboard, UIReturnKeyType returnKey,
                                      const std::weak_ptr<UITextFieldDelegate>& delegate);
void addHairline(UIView& container, CGRect frame);
// "提  交" on the accent colour, corner radius 3.
std::shared_ptr<UIButton> addSubmitButton(UIView& container, CGRect frame, std::function<void()> action);
// A scroll view over the whole view with a white container inside; a tap on the
// container runs onTap.
std::shared_ptr<UIView> addScrollingContainer(UIViewController& board, std::shared_ptr<UIScrollView>& scrollView,
                                              std::function<void()> onTap);
// The scroll view's height: the view's less the keyboard's (its end frame), or the whole view.
void fitScrollViewAboveKeyboard(UIView& view, UIScrollView& scrollView, const NSNotification& keyboardNotification);
void fitScrollViewToView(UIView& view, UIScrollView& scrollView);
// The number of characters as the platform counts them (UTF-16 units).
std::size_t textLength(const std::string& text);

}  // namespace accountform
