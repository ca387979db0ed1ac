#pragma once
// The app on a headless screen against one in-process shop server: a tab-root board in a
// navigation controller to open the account boards from, and a signed-out user.

#include <string>

#include "AppCore/Account/FKUser.h"
#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/Launch/SKAppVersionModel.h"
#include "AppCore/Network/VLSessionToken.h"
#include "AppCore/Settings/QNSettingModel.h"
#include "TestShopServer.h"
#include "foundation/RunLoop.h"
#include "foundation/UserDefaults.h"
#include "kits/hud/ProgressHUD.h"
#include "tests/support/DemoShop.h"
#include "tests/support/RootBoardFixture.h"
#include "tests/support/SharedStateReset.h"

class AccountsTest : public RootBoardTest {
protected:
    void SetUp() override {
        server().clearRequests();
        server().clearScriptedReplies();
        VLAppConfig::sharedInstance().setWebApiBase(server().webBaseURL());

        auto settings = QNSettingModel::sharedInstance();
        settings->setConsumer(0);
        settings->setUserName(std::nullopt);
        settings->setUserPass(std::nullopt);
        NSUserDefaults::standardUserDefaults().removeObjectForKey("TOKEN");
        VLSessionToken::forget();
        resetSignedInUser();
        resetVersionRecord();  // a newer install hides social sign-in

        showRootBoard();
    }
    void TearDown() override { ProgressHUD::dismiss(); }

    static testshop::TestShopServer& server() { return binaryWideShop(); }

    // Requests that reached the server for a path ("/Account/Login").
    int requestsTo(const std::string& path) const { return requestCount(server(), path); }
    void script(const std::string& path, std::string body) {
        testshop::ScriptedReply reply;
        reply.body = std::move(body);
        reply.contentType = "application/json";
        server().scriptReply(path, reply);
    }
};
