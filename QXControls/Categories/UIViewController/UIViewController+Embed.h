#pragma once
// A child view controller that covers its parent's view.

#include "QXControls/QXControlsExport.h"
QXCONTROLS_EXPORT_BEGIN

#include <memory>

class UIViewController;

void embedFullscreenController(UIViewController& parent, const std::shared_ptr<UIViewController>& child);

QXCONTROLS_EXPORT_END
