/*
 * Makes a child controller's view fill its parent's view.
 */
#include "QXControls/Categories/UIViewController/UIViewController+Embed.h"

#include "uikit/UIViewController.h"

void embedFullscreenController(UIViewController& parent, const std::shared_ptr<UIViewController>& child) {
    if (!child) return;
    child->loadViewIfNeeded();
    parent.addChildViewController(child);
    parent.view()->addSubview(child->view());
    // The frame is set once to the parent's current bounds; nothing here keeps it matched when the
    // parent later resizes.
    child->view()->setFrame(parent.view()->bounds());
}
