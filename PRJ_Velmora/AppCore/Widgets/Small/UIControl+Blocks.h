#pragma once
// One block per control, called with the sender on the chosen control events; a later
// handler replaces the earlier block.

#include <functional>

#include "uikit/UIControl.h"

using UIControlActionHandler = std::function<void(UIControl& sender)>;

void addEventHandler(UIControl& control, UIControlActionHandler handler, UIControlEvents events);
// Calls the kept block with the sender; nothing when the control has none.
void callActionHandler(UIControl& control, UIControl& sender);
