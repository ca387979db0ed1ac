#pragma once
// Showing a view by its visibility rather than its hiddenness, and emptying it.

#include "QXControls/QXControlsExport.h"
QXCONTROLS_EXPORT_BEGIN

#include "uikit/UIView.h"

bool visible(const UIView& self);
void setVisible(UIView& self, bool visible);
// Every subview leaves the view; a view without subviews stays as it is.
void removeAllSubviews(UIView& self);

QXCONTROLS_EXPORT_END
