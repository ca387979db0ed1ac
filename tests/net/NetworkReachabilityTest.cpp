/*
 * Tests that the shared reachability manager reports the first status and each later change only
 * through the main run loop, and reports nothing after monitoring stops. A manual clock and a
 * probe that reads a local variable let the test set the network's state and the passing of time.
 * The manager is a singleton, so the probe, block and clock are reset at the end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/RunLoop.h"
#include "net/NetworkReachability.h"

TEST(NetworkReachabilityTest, ReportsTheFirstStatusAndEachChangeOnTheMainQueue) {
    // Time moves only when the test advances it, so the probes and deliveries happen just where
    // the test expects.
    RunLoop::main().setClock(std::make_shared<ManualClock>());
    auto& manager = NetworkReachabilityManager::sharedManager();
    auto status = NetworkReachabilityStatus::ReachableViaWiFi;
    std::vector<std::string> seen;
    manager.setProbe([&] { return status; });
    manager.setReachabilityStatusChangeBlock(
        [&](NetworkReachabilityStatus s) { seen.push_back(NetworkReachabilityStatusDescription(s)); });

    manager.startMonitoring();
    EXPECT_TRUE(seen.empty());  // delivered on the main queue, not inside the call
    RunLoop::main().advance(0);
    EXPECT_EQ(seen, (std::vector<std::string>{"Reachable via WiFi"}));
    EXPECT_TRUE(manager.isReachable());

    RunLoop::main().advance(60);  // no change, no word
    EXPECT_EQ(seen.size(), 1u);

    status = NetworkReachabilityStatus::NotReachable;
    // Within ten seconds a probe sees the change and reports it once.
    RunLoop::main().advance(10);
    EXPECT_EQ(seen, (std::vector<std::string>{"Reachable via WiFi", "Not Reachable"}));
    EXPECT_FALSE(manager.isReachable());

    // Once stopped, a new status is never reported.
    manager.stopMonitoring();
    status = NetworkReachabilityStatus::ReachableViaWWAN;
    RunLoop::main().advance(10);
    EXPECT_EQ(seen.size(), 2u);

    // Clears the probe and block, which capture this test's locals, so no later use of the shared
    // manager reaches them.
    manager.setProbe({});
    manager.setReachabilityStatusChangeBlock({});
    RunLoop::main().setClock(std::make_shared<SystemClock>());
}
