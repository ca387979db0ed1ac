#pragma once
// Sizing a label to its text within a maximum size, shrinking the font until the text
// fits the maximum height (down to a minimum font size).

#include "QXControls/QXControlsExport.h"
QXCONTROLS_EXPORT_BEGIN

#include "uikit/UILabel.h"

// A maximum height of 0 means "as wide as the screen less 40 points, any height"; a
// minimum height of 0 means no minimum size.
void adjustLabelToMaximumSize(UILabel& self, CGSize maximumSize, CGSize minimumSize, int minimumFontSize);
void adjustLabelToMaximumSize(UILabel& self, CGSize maximumSize, int minimumFontSize);
void adjustLabelSizeWithMinimumFontSize(UILabel& self, int minimumFontSize);
// Minimum font size 12.
void adjustLabel(UILabel& self);

QXCONTROLS_EXPORT_END
