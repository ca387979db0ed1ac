/*
 * Runs the same checks over both board base classes, each inside a navigation controller in a
 * headless host. The root board is flagged as a tab root. push adds a fresh board of the same
 * class and lets one second pass so the push settles. The cases cover tab-bar hiding, an overlay
 * left by another board, and whether a popped board still hears notifications.
 */
#include <gtest/gtest.h>

#include "AppCore/Base/QXViewBoard+HUD.h"
#include "AppCore/Base/VLBaseBoard.h"
#include "AppCore/Base/VLTableViewBoard.h"
#include "foundation/NotificationCenter.h"
#include "host/HeadlessHost.h"
#include "kits/hud/ProgressHUD.h"
#include "uikit/UINavigationController.h"
#include "uikit/UIWindow.h"

namespace {

template <class Board>
class AppBaseBoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the root is flagged as top; boards from push are not, which is what the first case
        // compares.
        root->setIsTop(true);
        nav = UINavigationController::initWithRootViewController(root);
        host.window()->setRootViewController(nav);
        host.runPending();
    }
    std::shared_ptr<Board> push() {
        auto board = std::make_shared<Board>();
        nav->pushViewController(board, false);
        host.advance(1);
        return board;
    }
    HeadlessHost host;
    std::shared_ptr<Board> root = std::make_shared<Board>();
    std::shared_ptr<UINavigationController> nav;
};

using Boards = ::testing::Types<VLBaseBoard, VLTableViewBoard>;
TYPED_TEST_SUITE(AppBaseBoardTest, Boards);

TYPED_TEST(AppBaseBoardTest, PushedBoardsHideTheTabBarAndTabRootsKeepIt) {
    EXPECT_FALSE(this->root->hidesBottomBarWhenPushed());
    EXPECT_TRUE(this->push()->hidesBottomBarWhenPushed());
}

TYPED_TEST(AppBaseBoardTest, ALeavingBoardHidesTheOverlayAnotherBoardShowed) {
    auto pushed = this->push();
    showLoadingWithStatus(*this->root, "加载中");
    // The overlay came from the root's call, yet popping the other board hides it.
    pushed->popBoard();
    this->host.advance(1);
    EXPECT_FALSE(ProgressHUD::isVisible());
}

TYPED_TEST(AppBaseBoardTest, OnlyTheTableBoardsPopEndsItsObservations) {
    auto pushed = this->push();
    int heard = 0;
    NotificationCenter::defaultCenter().addObserver(
        std::static_pointer_cast<void>(pushed), [&](const NSNotification&) { ++heard; }, "Ping");
    pushed->popBoard();
    this->host.advance(1);
    NotificationCenter::defaultCenter().postNotificationName("Ping");
    // A plain board still hears Ping after its pop, so heard is 1; a table board has stopped
    // observing, so heard stays 0.
    EXPECT_EQ(heard, (std::is_same_v<TypeParam, VLBaseBoard> ? 1 : 0));
    // The observer is removed by hand so it does not outlive this case.
    NotificationCenter::defaultCenter().removeObserver(pushed.get());
}

}  // namespace
