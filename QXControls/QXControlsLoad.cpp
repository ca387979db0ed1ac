// What QXControls changes for the whole process when it is loaded, before the app's entry
// point runs: the bar-item spacer, then the separator inset hook, then the script panels
// of every web view.

#include "QXControls/Categories/UINavigationItem/UINavigationItem+iOS7Spacing.h"
#include "QXControls/Categories/UIViewController/UIViewController+SeparatorInset.h"
#include "QXControls/Categories/UIWebView/UIWebView+JavaScriptAlert.h"

namespace {
struct LoadHooks {
    LoadHooks() {
        UINavigationItem_iOS7Spacing_load();
        UIViewController_SeparatorInset_load();
        UIWebView_JavaScriptAlert_load();
    }
} loadHooks;
}  // namespace
