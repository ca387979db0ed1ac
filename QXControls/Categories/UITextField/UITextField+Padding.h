#pragma once
// An empty left margin for a text field.

#include "QXControls/QXControlsExport.h"
QXCONTROLS_EXPORT_BEGIN

#include "uikit/CGGeometry.h"

class UITextField;

// The left view becomes an empty view of that width and the field's height, shown always.
void setLeftPadding(UITextField& field, CGFloat width);
// The left view's width, 0 without one.
CGFloat leftPadding(const UITextField& field);

QXCONTROLS_EXPORT_END
