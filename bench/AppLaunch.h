#pragma once
// The app launched as on the phone into a headless window: the start every benchmark of a
// launched app shares. The caller points the app at its shop first.

#include <ctime>
#include <memory>

#include "AppCore/AppDelegate/AppDelegate.h"
#include "AppCore/AppDelegate/MainStoryboard.h"
#include "foundation/RunLoop.h"
#include "host/HeadlessHost.h"
#include "kits/imagecache/ImageDownloadCache.h"
#include "net/HTTPEngine.h"
#include "uikit/UIApplication.h"

namespace benchapp {

// No request or picture load under way.
inline bool settled() {
    return HTTPEngine::shared().activeCount() == 0 && ImageDownloadCache::shared().loadingCount() == 0;
}

// Launches the app in the host's window; answers its delegate.
inline std::shared_ptr<AppDelegate> launchApp(HeadlessHost& host) {
    host.clock().set(double(std::time(nullptr)));  // signed requests are fresh for the shop
    auto delegate = std::make_shared<AppDelegate>();
    delegate->setWindow(host.window());
    MainStoryboard::instantiateInitialWindow(*delegate);
    auto app = UIApplication::sharedApplication();
    app->setDelegate(delegate);
    app->launch();
    return delegate;
}

}  // namespace benchapp
