#pragma once
// The app on a headless 375 × 667 screen against one in-process shop with the demo
// catalogue: a tab-root board in a navigation controller to open catalogue boards from.

#include <string>
#include <vector>

#include "AppCore/Config/VLAppConfig.h"
#include "TestShopServer.h"
#include "foundation/RunLoop.h"
#include "kits/hud/ProgressHUD.h"
#include "tests/support/DemoShop.h"
#include "tests/support/RootBoardFixture.h"
#include "uikit/graphics/UIColor.h"

class CatalogueTest : public RootBoardTest {
protected:
    void SetUp() override {
        server().clearRequests();
        server().clearScriptedReplies();
        VLAppConfig::sharedInstance().setWebApiBase(server().webBaseURL());
        showRootBoard();
    }
    void TearDown() override { ProgressHUD::dismiss(); }

    static testshop::TestShopServer& server() { return binaryWideShop(); }

    // The requests that reached the shop for a path ("/Product/ProductList").
    std::vector<testshop::ReceivedRequest> requestsTo(const std::string& path) const {
        std::vector<testshop::ReceivedRequest> found;
        for (auto& request : server().requests())
            if (request.path == path) found.push_back(request);
        return found;
    }
    // Waits until the loading overlay is gone: the list has its reply.
    bool settle() { return waitFor([] { return !ProgressHUD::isVisible(); }); }
};
