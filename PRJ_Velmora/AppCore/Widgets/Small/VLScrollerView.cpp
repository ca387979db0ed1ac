/*
 * Sets the view's background to the system red when it is made.
 */
#include "AppCore/Widgets/Small/VLScrollerView.h"

#include "uikit/graphics/UIColor.h"

VLScrollerView::VLScrollerView(CGRect frame) : UIView(frame) { setBackgroundColor(UIColor::redColor()); }
