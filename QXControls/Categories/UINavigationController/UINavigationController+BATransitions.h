#pragma once
// Push and pop with a classic view transition (flip or curl) over half a second.

#include "QXControls/QXControlsExport.h"
QXCONTROLS_EXPORT_BEGIN

#include <memory>

#include "uikit/UIView.h"

class UINavigationController;
class UIViewController;

void pushViewControllerWithTransition(UINavigationController& navigation, const std::shared_ptr<UIViewController>& controller,
                                      UIViewAnimationTransition transition);
std::shared_ptr<UIViewController> popViewControllerWithTransition(UINavigationController& navigation,
                                                                  UIViewAnimationTransition transition);

QXCONTROLS_EXPORT_END
