#pragma once
// Every view controller that is a table's delegate gives each cell about to be shown its
// stored separator inset and layout margins (zero when none is stored), so separator
// lines run across the full width. Installed for the whole process when QXControls loads.

#include "QXControls/QXControlsExport.h"
QXCONTROLS_EXPORT_BEGIN

#include "uikit/CGGeometry.h"

class UIView;
class UITableView;
class UIViewController;

// Other code may reach the stored inset under this key.
extern const char* const ES_INSETS_ASS_KEY;

void setSeparatorInsetZeroWithTableView(UIViewController& controller, UITableView& table);
// Stores the inset for the controller, then applies it to the table itself.
void setSeparatorInsetWithTableView(UIViewController& controller, UITableView& table, UIEdgeInsets inset);
// A table or a cell: its separator inset, then its layout margins; other views are left alone.
void setSeparatorInsetWithTarget(UIViewController& controller, UIView& target, UIEdgeInsets insets);
void setInset(UIViewController& controller, UIEdgeInsets inset);
UIEdgeInsets inset(const UIViewController& controller);

// Wraps every controller's will-display answer; once per process.
void UIViewController_SeparatorInset_load();

QXCONTROLS_EXPORT_END
