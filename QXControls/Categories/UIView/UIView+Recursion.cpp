/*
 * Walks a view tree depth first with a block, searches it for one view by the block's answers, and
 * turns every control in a tree on or off. Each walk copies a subview list before visiting it, so
 * changes the block makes to that list do not disturb the walk.
 */
#include "QXControls/Categories/UIView/UIView+Recursion.h"

#include "uikit/UIControl.h"
#include "uikit/text/UITextView.h"

namespace {

void setControlsEnabled(UIView& root, bool enabled) {
    runBlockOnAllSubviews(root, [enabled](UIView& view) {
        // Controls are checked first, so a view that is a control is never also treated as a text
        // view.
        if (auto* control = dynamic_cast<UIControl*>(&view))
            control->setEnabled(enabled);
        else if (auto* textView = dynamic_cast<UITextView*>(&view))
            textView->setEditable(enabled);
    });
}

}  // namespace

std::shared_ptr<UIView> findViewRecursively(UIView& self, const QXViewSearchBlock& block) {
    if (!block) return nullptr;
    auto subviews = self.subviews();  // the block may change the tree
    for (auto& subview : subviews) {
        bool stop = false;
        // A true answer wins over the stop flag. The inner search's result is returned even when
        // it is null, so later siblings are never asked.
        if (block(*subview, &stop)) return findViewRecursively(*subview, block);
        if (stop) return subview;
    }
    return nullptr;
}

void runBlockOnAllSubviews(UIView& self, const QXViewBlock& block) {
    if (!block) return;
    // The receiver comes before its subviews.
    block(self);
    auto subviews = self.subviews();
    for (auto& subview : subviews) runBlockOnAllSubviews(*subview, block);
}

void runBlockOnAllSuperviews(UIView& self, const QXViewBlock& block) {
    if (!block) return;
    block(self);
    // The walk stops at the first view that has no superview.
    for (auto superview = self.superview(); superview; superview = superview->superview()) block(*superview);
}

void enableAllControlsInViewHierarchy(UIView& self) { setControlsEnabled(self, true); }

void disableAllControlsInViewHierarchy(UIView& self) { setControlsEnabled(self, false); }
