#pragma once
// The "my" tab as the root of its navigation controller, against a fresh demo shop,
// signed in as the demo customer 10001 (小维); signedOut() starts a test without a user.

#include "../orders/SignedInFixture.h"

#include <filesystem>
#include <fstream>

#include "AppCore/Account/FKUserHelper.h"
#include "AppCore/Account/QNLoginBoard.h"
#include "AppCore/My/VLMyBoard.h"
#include "foundation/UserDefaults.h"
#include "kits/banner/MessageBanner.h"
#include "uikit/UIApplication.h"
#include "uikit/UILabel.h"
#include "uikit/scroll/UITableView.h"
#include "tests/support/SharedStateReset.h"

class MyTabTest : public SignedInTest {
protected:
    void SetUp() override {
        SignedInTest::SetUp();
        if (HasFatalFailure()) return;
        my->setIsTop(true);
        nav = UINavigationController::initWithRootViewController(my);
        host.window()->setRootViewController(nav);
        host.advance(0.5);
    }
    void TearDown() override {
        MessageBanner::dismiss();
        SignedInTest::TearDown();
    }

    static void signedOut() {
        FKUserHelper::signOut();
        resetSignedInUser();
    }
    // Back on the "my" board, as after the back item.
    void backToMy() {
        nav->popToRootViewControllerAnimated(false);
        host.advance(0.5);
    }
    // A row of the "my" list by its title, scrolled into view, tapped.
    void tapRow(const std::string& title) {
        auto scrolled = driver.scrollToText(my->tableView(), title);
        ASSERT_TRUE(scrolled) << title << ": " << scrolled.message;
        tapText(title);
    }
    std::string headerName() const { return my->userInfoCell()->name()->text(); }
    std::string topTitle() const { return nav->topViewController() ? nav->topViewController()->title() : ""; }

    std::shared_ptr<VLMyBoard> my = std::make_shared<VLMyBoard>();
};
