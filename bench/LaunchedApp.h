#pragma once
// The app launched as on the phone into a headless window, against the demo shop on this
// machine, and run past its launch overlay until the feed's replies and pictures are in:
// what the benchmarks of the real home tab start from.

#include <ctime>
#include <memory>

#include "AppCore/AppDelegate/AppDelegate.h"
#include "AppCore/AppDelegate/MainStoryboard.h"
#include "DemoShop.h"
#include "TestShopServer.h"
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

struct LaunchedApp {
    LaunchedApp() {
        testshop::ServerOptions options;
        options.dataDir = testshop::ServerOptions::demoDataDir();
        shop = std::make_unique<testshop::TestShopServer>(options);
        shop->start();
        pointAppAtShop(*shop);
        host.clock().set(double(std::time(nullptr)));  // signed requests are fresh for the shop
        app = UIApplication::sharedApplication();
        delegate = std::make_shared<AppDelegate>();
        delegate->setWindow(host.window());
        MainStoryboard::instantiateInitialWindow(*delegate);
        app->setDelegate(delegate);
        app->launch();
        // Past the launch overlay, with the feed's replies and pictures in.
        for (int i = 0; i < 10; ++i) {
            host.advance(1);
            RunLoop::main().runUntil([] { return settled(); }, 30);
        }
    }

    std::unique_ptr<testshop::TestShopServer> shop;
    HeadlessHost host;
    std::shared_ptr<UIApplication> app;
    std::shared_ptr<AppDelegate> delegate;
};

}  // namespace benchapp
