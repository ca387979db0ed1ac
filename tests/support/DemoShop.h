#pragma once
// The in-process test shop with the demo data, as app tests run it, and what they ask of it.

#include <string>

#include "AppCore/Config/VLAppConfig.h"
#include "ShopUntilExit.h"
#include "TestShopServer.h"

// The demo customers and catalogue; quick password hashing (the stored form is the same).
inline testshop::ServerOptions demoShopOptions() {
    testshop::ServerOptions options;
    options.dataDir = testshop::ServerOptions::demoDataDir();
    options.passwordHashIterations = 1000;
    return options;
}

// The app's web and order APIs, its pictures and the order listener's certificate.
inline void pointAppAtShop(const testshop::TestShopServer& server) {
    auto& config = VLAppConfig::sharedInstance();
    config.setWebApiBase(server.webBaseURL());
    config.setOrderApiBase(server.orderBaseURL());
    config.setImageHost(server.imageBaseURL());
    config.setCAFile(server.caFilePath());
}

// How many requests for the path ("/Account/Login") reached the shop.
inline int requestCount(const testshop::TestShopServer& server, const std::string& path) {
    int count = 0;
    for (const auto& request : server.requests()) count += request.path == path;
    return count;
}

// One shop for the whole test binary, started by the first suite that asks; it lives until
// the binary ends, and stops as that end begins. Suites that share it clear what they read
// of it in SetUp.
inline testshop::TestShopServer& binaryWideShop() {
    static testshop::TestShopServer* shop = [] {
        auto* started = stoppedAtExit(new testshop::TestShopServer(demoShopOptions()));
        started->start();
        return started;
    }();
    return *shop;
}
