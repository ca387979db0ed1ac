#include "AppCore/Base/VLPageTracking.h"

#include "kits/monitor/CrashMonitor.h"
#include "uikit/UIViewController.h"

// The app's monitor id is the one the monitor was started with at launch.
void trackPageBegin(const UIViewController& board) {
    CrashMonitor::shared().pageBegin(CrashMonitor::shared().appID(), board.title());
}

void trackPageEnd(const UIViewController& board) {
    CrashMonitor::shared().pageEnd(CrashMonitor::shared().appID(), board.title());
}
