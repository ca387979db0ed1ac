/*
 * Shows a push or pop as an old-style view transition on the navigation controller's view. The
 * controller's own animation is turned off, and the change runs inside an animation block, which
 * gives it the transition and timing.
 */
#include "QXControls/Categories/UINavigationController/UINavigationController+BATransitions.h"

#include "uikit/UINavigationController.h"

namespace {
// The change must happen between begin and commit for the transition to show it; the template
// hands back whatever the change returns.
template <class Change>
auto withTransition(UINavigationController& navigation, UIViewAnimationTransition transition, Change change) {
    UIView::beginAnimations();
    UIView::setAnimationDuration(0.5);
    UIView::setAnimationBeginsFromCurrentState(true);
    UIView::setAnimationTransition(transition, navigation.view(), true);
    auto result = change();
    UIView::commitAnimations();
    return result;
}
}  // namespace

void pushViewControllerWithTransition(UINavigationController& navigation, const std::shared_ptr<UIViewController>& controller,
                                      UIViewAnimationTransition transition) {
    withTransition(navigation, transition, [&] {
        // The controller animates nothing itself; the 0 only gives the template a value to return.
        navigation.pushViewController(controller, false);
        return 0;
    });
}

std::shared_ptr<UIViewController> popViewControllerWithTransition(UINavigationController& navigation,
                                                                  UIViewAnimationTransition transition) {
    return withTransition(navigation, transition, [&] { return navigation.popViewControllerAnimated(false); });
}
