#pragma once
// Frame shortcuts on every view: each getter reads the frame, each setter changes one
// field of it and sets the frame again.

#include "QXControls/QXControlsExport.h"
QXCONTROLS_EXPORT_BEGIN

#include "uikit/UIView.h"

CGFloat left(const UIView& self);
void setLeft(UIView& self, CGFloat x);
CGFloat top(const UIView& self);
void setTop(UIView& self, CGFloat y);
CGFloat right(const UIView& self);
CGFloat bottom(const UIView& self);
CGFloat width(const UIView& self);
void setWidth(UIView& self, CGFloat width);
CGFloat height(const UIView& self);
void setHeight(UIView& self, CGFloat height);

QXCONTROLS_EXPORT_END
