/*
 * Before each test, starts a demo shop server, points the app and the payment gateway at it, signs
 * in the demo customer and launches the full app in the headless host, waiting until a session
 * token and a named address exist. The shop reads its time as the start time plus `offset`, and
 * `advance` moves `offset` together with the host clock. TearDown dismisses any payment sheet and
 * the HUD, resets the app and stops the server. Helpers find the selected tab's top board, the
 * shop's orders and request counts for this customer, and save screenshots when VELMORA_SHOTS is
 * set.
 */
#pragma once
// The whole app against a fresh demo shop for each test, signed in as the demo customer
// 10001 (a default address in 浙江省), WeChat installed, the payment apps talking to the
// payment providers' service beside the shop. The shop's clock follows the app's manual clock, so waits and payment
// windows pass together.

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "AppCore/Account/FKUser.h"
#include "AppCore/AppDelegate/AppDelegate.h"
#include "AppCore/AppDelegate/MainStoryboard.h"
#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/Launch/QNLaunchScreen.h"
#include "AppCore/Network/VLSessionToken.h"
#include "AppCore/Settings/QNSettingModel.h"
#include "ShopState.h"
#include "TestShopServer.h"
#include "foundation/RunLoop.h"
#include "foundation/UserDefaults.h"
#include "Orders/Address/VLAddressModel.h"
#include "host/HeadlessHost.h"
#include "kits/hud/ProgressHUD.h"
#include "kits/payment/PaymentProvider.h"
#include "kits/payment/PaymentSheet.h"
#include "kits/wechat/WXApi.h"
#include "Orders/Payment/VLAliPayUtil.h"
#include "tests/support/AppOnScreenFixture.h"
#include "tests/support/DemoShop.h"
#include "uikit/UINavigationController.h"
#include "uikit/UITabBarController.h"
#include "uikit/UIWindow.h"
#include "tests/support/SharedStateReset.h"

class CheckoutTest : public AppOnScreenTest {
protected:
    static constexpr std::int64_t kCustomer = 10001;

    // Called after the demo options and the shop clock are set and before the server is built, so
    // a subclass can change the shop's options.
    virtual void configure(testshop::ServerOptions&) {}

    void SetUp() override {
        // The host clock starts at the same wall-clock second the shop's clock starts from.
        const auto start = static_cast<std::int64_t>(std::time(nullptr));
        host.clock().set(static_cast<double>(start));
        testshop::ServerOptions options = demoShopOptions();
        // The shop reads `offset` on each clock call, so later advances take effect without
        // restarting the server.
        options.clock = [this, start] { return start + offset.load(); };
        configure(options);
        server = std::make_unique<testshop::TestShopServer>(options);
        server->start();
        pointAppAtShop(*server);
        payment_provider::setGateway(server->paymentsBaseURL());
        WXApi::resetForTesting();
        ProgressHUD::dismiss();
        // A saved order id is cleared so it does not carry over from an earlier test.
        NSUserDefaults::standardUserDefaults().removeObjectForKey(VLOrderIDDefaultsKey);

        auto settings = QNSettingModel::sharedInstance();
        settings->setConsumer(kCustomer);
        settings->setUserName(std::string("13800138000"));
        settings->setUserPass(std::string("velmora123"));
        // The token and the signed-in user are cleared, so sign-in happens during launch with the
        // credentials set above.
        VLSessionToken::forget();
        resetSignedInUser();
        FKUser::sharedInstance()->setUserid(kCustomer);

        app = UIApplication::sharedApplication();
        app->reset();
        app->setSchemeInstalled(WXApi::kAppScheme, true);
        delegate = std::make_shared<AppDelegate>();
        delegate->setWindow(host.window());
        MainStoryboard::instantiateInitialWindow(*delegate);
        app->setDelegate(delegate);
        ASSERT_TRUE(app->launch(Value()));
        // Sign-in counts as done only once a token exists and the customer's address has a name;
        // the wait is limited to 30.
        ASSERT_TRUE(driver.runUntil([&] {
            auto address = FKUser::sharedInstance()->address();
            return VLSessionToken::token().has_value() && address && !address->name().empty();
        }, 30)) << "the demo customer did not sign in";
        // Lets timed steps that follow the launch run before the test body starts.
        host.advance(3);
        host.advance(0.8);
    }

    void TearDown() override {
        if (auto sheet = PaymentSheet::current()) sheet->dismiss();
        app->reset();
        ProgressHUD::dismiss();
        NSUserDefaults::standardUserDefaults().removeObjectForKey(VLOrderIDDefaultsKey);
        server->stop();
    }

    // Moves the app's and the shop's clocks together, running what falls due.
    void advance(double seconds) {
        // The shop moves only in whole seconds: advance(0.5) moves the host half a second and the
        // shop not at all.
        offset += static_cast<std::int64_t>(seconds);
        host.advance(seconds);
    }
    std::shared_ptr<UINavigationController> cartTab() const {
        // The cart is the fourth tab; at(3) throws if there are fewer tabs.
        return std::dynamic_pointer_cast<UINavigationController>(delegate->tabBarBoard()->viewControllers().at(3));
    }
    template <class Board>
    std::shared_ptr<Board> top() const {
        auto nav = delegate->selectedNavigationController();
        // Null when there is no selected navigation controller or its top board is not a Board.
        return nav ? std::dynamic_pointer_cast<Board>(nav->topViewController()) : nullptr;
    }
    std::vector<testshop::OrderRecord> orders() { return server->state().orders.list(kCustomer, false, 0, 100); }
    int requestsTo(const std::string& path) const { return requestCount(*server, path); }
    void shoot(const std::string& name) {
        // Screenshots are written only when the environment variable names a directory.
        if (const char* dir = std::getenv("VELMORA_SHOTS")) driver.writeScreenshot(std::string(dir) + "/" + name);
    }

    std::atomic<std::int64_t> offset{0};
    std::unique_ptr<testshop::TestShopServer> server;
    std::shared_ptr<UIApplication> app;
    std::shared_ptr<AppDelegate> delegate;
};
