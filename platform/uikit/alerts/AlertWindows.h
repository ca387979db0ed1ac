#pragma once
// Alerts and sheets sit in windows of their own above the app's, one per alert, the
// screen dimmed behind them, so nothing under them can be touched while they show. An
// open window keeps its content alive: a caller may drop its alert after showing it.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>

class UIView;
class UIWindow;

namespace AlertWindows {

// A screen-sized window at the alert level holding the content, shown in front.
std::shared_ptr<UIWindow> open(const std::shared_ptr<UIView>& content, double dimAlpha = 0.4);
// Closes the window holding the content (the content leaves it).
void close(const UIView& content);
// Closes every one without telling their delegates: a fresh start for a new host or test.
void closeAll();
// How many are open now.
std::size_t openCount();

}  // namespace AlertWindows

VELMORA_PLATFORM_EXPORT_END
