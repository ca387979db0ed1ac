#pragma once
// The app launched as on the phone into a headless window, against the demo shop on this
// machine, and run past its launch overlay until the feed's replies and pictures are in:
// what the benchmarks of the real home tab start from.

#include <memory>

#include "AppLaunch.h"
#include "DemoShop.h"
#include "TestShopServer.h"
#include "foundation/RunLoop.h"

namespace benchapp {

struct LaunchedApp {
    LaunchedApp() {
        testshop::ServerOptions options;
        options.dataDir = testshop::ServerOptions::demoDataDir();
        shop = std::make_unique<testshop::TestShopServer>(options);
        shop->start();
        pointAppAtShop(*shop);
        delegate = launchApp(host);
        app = UIApplication::sharedApplication();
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
