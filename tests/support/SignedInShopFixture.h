#pragma once
// A fresh demo shop for each test, the app pointed at it and signed in through the app as
// the demo customer 10001 (unless the fixture asks otherwise), with the root board on
// screen to open the boards under test from.

#include <cstdint>
#include <memory>
#include <string>

#include "AppCore/Account/FKUser.h"
#include "AppCore/Account/FKUserHelper.h"
#include "AppCore/Settings/QNSettingModel.h"
#include "TestShopServer.h"
#include "foundation/Value.h"
#include "kits/hud/ProgressHUD.h"
#include "tests/support/DemoShop.h"
#include "tests/support/RootBoardFixture.h"
#include "tests/support/SharedStateReset.h"

class SignedInShopTest : public RootBoardTest {
protected:
    static constexpr std::int64_t kCustomer = 10001;
    static constexpr const char* kPhone = "13800138000";
    static constexpr const char* kPassword = "velmora123";

    void SetUp() override {
        auto options = demoShopOptions();
        configureShop(options);
        server = std::make_unique<testshop::TestShopServer>(options);
        server->start();
        pointAppAtShop(*server);
        if (signsInAtStart_) {
            signIn();
            if (HasFatalFailure()) return;
        }
        showRootBoard();
        server->clearRequests();
    }
    void TearDown() override {
        ProgressHUD::dismiss();
        server->stop();
    }

    // A fixture's own settings, over those of the demo shop.
    virtual void configureShop(testshop::ServerOptions&) {}

    // For fixtures whose tests sign in themselves; call in the constructor.
    void startSignedOut() { signsInAtStart_ = false; }

    // Signs the demo customer in through the app.
    void signIn() {
        signInAs(kPhone, kPassword);
        if (HasFatalFailure()) return;
        ASSERT_EQ(FKUser::sharedInstance()->userid(), kCustomer);
    }
    // Signs in through the app with the stored phone and password, as the silent sign-in at
    // start-up does, and forgets the requests so far.
    void signInAs(const std::string& phone, const std::string& password) {
        auto settings = QNSettingModel::sharedInstance();
        settings->setConsumer(0);
        settings->setUserName(phone);
        settings->setUserPass(password);
        resetSignedInUser();
        bool signedIn = false;
        FKUserHelper::sharedInstance()->getUserInfo(Value(), [&] { signedIn = true; });
        ASSERT_TRUE(waitFor([&] { return signedIn; })) << phone << " could not sign in";
        server->clearRequests();
    }

    int requestsTo(const std::string& path) const { return requestCount(*server, path); }
    // The last request for the path, or nullptr; valid until the next call.
    const testshop::ReceivedRequest* lastRequestTo(const std::string& path) const {
        static testshop::ReceivedRequest last;
        bool found = false;
        for (const auto& request : server->requests())
            if (request.path == path) last = request, found = true;
        return found ? &last : nullptr;
    }

    std::unique_ptr<testshop::TestShopServer> server;

private:
    bool signsInAtStart_ = true;
};
