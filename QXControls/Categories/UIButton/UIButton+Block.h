#pragma once
// One touch-up-inside handler block per button; a second one replaces the first.

#include "QXControls/QXControlsExport.h"
QXCONTROLS_EXPORT_BEGIN

#include <functional>
#include <memory>

class UIButton;

using UIButtonHandler = std::function<void(UIButton& button)>;

void addTouchUpInsideEventHandler(UIButton& button, UIButtonHandler handler);
// Calls the stored handler with the button; nothing when none is stored.
void actionTouched(UIButton& button);

QXCONTROLS_EXPORT_END
