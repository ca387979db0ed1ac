/*
 * Implements the base board. viewDidLoad makes the navigation bar opaque, then runs commonInit and
 * setUpSubViews in that order. viewWillDisappear goes through one process-wide hook table, whose
 * default entry calls the platform's own method. presentModalFrom sets transitType_ to 1, and the
 * two pop operations read it to choose between dismissing the navigation controller and popping.
 */
#include "QXControls/Utils/QXViewBoard/QXViewBoard.h"

#include "uikit/UINavigationBar.h"
#include "uikit/UINavigationController.h"

void QXViewBoard::viewDidLoad() {
    UIViewController::viewDidLoad();
    if (auto nav = navigationController()) nav->navigationBar()->setTranslucent(false);
    commonInit();
    setUpSubViews();
}

void QXViewBoard::viewWillDisappear(bool animated) { hooks().viewWillDisappear(*this, animated); }

QXViewBoard::Hooks& QXViewBoard::hooks() {
    // Built on the first call and shared by every board, so replacing this entry changes
    // viewWillDisappear for all of them.
    static Hooks hooks{{[](QXViewBoard& board, bool animated) { board.UIViewController::viewWillDisappear(animated); }}};
    return hooks;
}

void QXViewBoard::presentModalFrom(const std::shared_ptr<UIViewController>& presenter) {
    // Set before the null check, so a later pop dismisses even when nothing was presented.
    transitType_ = 1;
    auto nav = UINavigationController::initWithRootViewController(sharedAs<UIViewController>());
    if (presenter) presenter->presentViewController(nav, true);
}

void QXViewBoard::popBoard() {
    auto nav = navigationController();
    if (!nav) return;
    if (transitType_ == 1) nav->dismissViewController(true);
    else nav->popViewControllerAnimated(true);
}

void QXViewBoard::popToRoot() {
    auto nav = navigationController();
    if (!nav) return;
    if (transitType_ == 1) nav->dismissViewController(true);
    else nav->popToRootViewControllerAnimated(true);
}
