#pragma once
// Finding the controller that owns a view, measuring a view's depth below an ancestor of
// some class, nudging a view down, and screenshots of the screen or of one view.

#include <functional>
#include <memory>
#include <type_traits>

#include "uikit/UIView.h"

class UIImageView;
class UIViewController;

// Whether a view is of a class (or a subclass of it).
using UIViewClassTest = std::function<bool(const UIView& view)>;
template <class ViewClass>
UIViewClassTest viewClass() {
    return [](const UIView& view) {
        if constexpr (std::is_base_of_v<ViewClass, UIView>)
            return true;  // every view is one; a cast would only compare a reference with null
        else
            return dynamic_cast<const ViewClass*>(&view) != nullptr;
    };
}

// The first controller up the responder chain, through superviews only; nothing when a
// view without a controller ends the chain.
std::shared_ptr<UIViewController> firstAvailableUIViewController(const UIView& self);
std::shared_ptr<UIViewController> traverseResponderChainForUIViewController(const UIView& self);

// offset plus the y origin of every superview up to and including the first of the class;
// when no superview is of the class, of every superview up to the root.
float traverseViewChainForView(const UIView& view, const UIViewClassTest& isOfClass, float offset);
float findViewOffsetToSuperviewClass(const UIView& self, const UIViewClassTest& isOfClass);

// Moves the view's frame down by the distance (up for a negative one).
void shiftViewPositionY(UIView& self, float distance);

// The key window at the screen's scale, without the status bar while it shows.
std::shared_ptr<UIImageView> screenshotForScreen();
// The view at the screen's scale, also when it is hidden.
std::shared_ptr<UIImageView> screenshotForView(UIView& view);
