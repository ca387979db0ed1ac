#pragma once
// Places a button's image left of (0), right of (1), above (2) or below (3) its title, a
// spacing apart, through the image and title edge insets. Measured from the current
// image and title: set both first, and call again after changing either.

#include "QXControls/QXControlsExport.h"
QXCONTROLS_EXPORT_BEGIN

#include "uikit/CGGeometry.h"

class UIButton;

void setImagePosition(UIButton& button, long position, CGFloat spacing);

QXCONTROLS_EXPORT_END
