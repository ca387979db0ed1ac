/*
 * The list boards' life cycle runs the base step first, then the app's: the tab-bar rule, a table
 * without separators with the shared style, and page tracking. A pop also drops the board's
 * observers from the default notification center.
 */
#include "AppCore/Base/VLTableViewBoard.h"

#include "AppCore/Base/VLBoardStyle.h"
#include "AppCore/Base/VLPageTracking.h"
#include "foundation/NotificationCenter.h"
#include "kits/navbar/UINavigationBar+BackgroundHidden.h"
#include "uikit/UIBarButtonItem.h"
#include "uikit/UIButton.h"
#include "uikit/UINavigationBar.h"
#include "uikit/UINavigationController.h"

void VLTableViewBoard::setIsTop(bool isTop) {
    QXTableViewBoard::setIsTop(isTop);
    setHidesBottomBarWhenPushed(!isTop);
}

void VLTableViewBoard::viewDidLoad() {
    QXTableViewBoard::viewDidLoad();
    tableView()->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    backItem_ = applyBoardStyle(*this);
}

void VLTableViewBoard::viewWillAppear(bool animated) {
    QXTableViewBoard::viewWillAppear(animated);
    trackPageBegin(*this);
}

void VLTableViewBoard::viewWillDisappear(bool animated) {
    QXTableViewBoard::viewWillDisappear(animated);
    trackPageEnd(*this);
}

void VLTableViewBoard::popBoard() {
    QXTableViewBoard::popBoard();
    // Observers are removed after the base pop, so a popped board receives no further
    // notifications from the default center.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void VLTableViewBoard::setBackItemImage(std::shared_ptr<UIImage> image) {
    // A tab root has no back item, so there is nothing to change, and a custom view that is not a
    // button is left as it is.
    if (!backItem_) return;
    if (auto button = std::dynamic_pointer_cast<UIButton>(backItem_->customView())) button->setImage(std::move(image));
}

void VLTableViewBoard::hiddenNavigationBar(bool hidden) {
    auto nav = navigationController();
    // Outside a navigation controller there is no bar, so nothing changes.
    if (!nav) return;
    nav->navigationBar()->setTranslucent(hidden);
    setBackgroundHidden(*nav->navigationBar(), hidden);
}
