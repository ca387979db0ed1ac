#pragma once
// On system version 7 and later, every bar-button item set on a navigation item through
// the four item setters is preceded by a fixed space of -15 points, moving the items
// toward the screen edge. Installed for the whole process when QXControls loads.

#include "QXControls/QXControlsExport.h"
QXCONTROLS_EXPORT_BEGIN

#include <memory>

#include "uikit/UINavigationItem.h"

// The device's system version is 7 or later, by numeric comparison of its parts; asked
// again on every call.
bool isIOS7(const UINavigationItem& item);
// A new fixed space of -15 points, never shared between navigation items.
std::shared_ptr<UIBarButtonItem> spacer(const UINavigationItem& item);

// Replaces the four setters with the spacing ones; once per process.
void UINavigationItem_iOS7Spacing_load();

QXCONTROLS_EXPORT_END
