#pragma once
// Depth-first walks over a view tree, a guided search for one view, and switching every
// control of a tree on or off.

#include "QXControls/QXControlsExport.h"
QXCONTROLS_EXPORT_BEGIN

#include <functional>
#include <memory>

#include "uikit/UIView.h"

// Answers true to search inside the subview; sets *stop to take the subview itself.
using QXViewSearchBlock = std::function<bool(UIView& subview, bool* stop)>;
using QXViewBlock = std::function<void(UIView& view)>;

// Asks the block about each direct subview in order. A true answer narrows the search to
// inside that subview (whose result, possibly nothing, is the answer); a set stop flag
// makes that subview the answer.
std::shared_ptr<UIView> findViewRecursively(UIView& self, const QXViewSearchBlock& block);
// The receiver first, then each subview's tree in order.
void runBlockOnAllSubviews(UIView& self, const QXViewBlock& block);
// The receiver, its superview, and so on up to the root.
void runBlockOnAllSuperviews(UIView& self, const QXViewBlock& block);
// Controls get enabled or disabled; text views editable or read-only.
void enableAllControlsInViewHierarchy(UIView& self);
void disableAllControlsInViewHierarchy(UIView& self);

QXCONTROLS_EXPORT_END
