// The cart tab needs a signed-in user: without one the login board comes first, on the
// tab the user is on, and a sign-in there goes on to the cart.

#include "ShellFixture.h"

#include "AppCore/Account/QNLoginBoard.h"
#include "uikit/text/UITextField.h"

namespace {

class CartGuardTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        launch();
        passLaunchOverlay();
    }
    std::shared_ptr<QNLoginBoard> loginBoardOn(std::size_t index) const {
        return std::dynamic_pointer_cast<QNLoginBoard>(tab(index)->topViewController());
    }
};

TEST_F(CartGuardTest, SignedOutTheCartTabPushesTheLoginBoardOnTheCurrentTab) {
    ASSERT_TRUE(driver.tapText("找好货"));
    ASSERT_TRUE(driver.tapText("购物车"));
    host.advance(1);
    EXPECT_EQ(tabs()->selectedIndex(), 1u);
    ASSERT_TRUE(loginBoardOn(1));
    EXPECT_EQ(tab(1)->viewControllers().size(), 2u);
    shoot("shell-cart-guard.png");

    // Going back leaves the user where they were.
    loginBoardOn(1)->popBoard();
    host.advance(1);
    EXPECT_EQ(tabs()->selectedIndex(), 1u);
    EXPECT_EQ(tab(1)->viewControllers().size(), 1u);
    EXPECT_EQ(tab(3)->viewControllers().size(), 1u);
}

TEST_F(CartGuardTest, ASignInFromTheGuardOpensTheCart) {
    ASSERT_TRUE(driver.tapText("购物车"));
    host.advance(1);
    auto login = loginBoardOn(0);
    ASSERT_TRUE(login);
    login->userName()->setText("13800138000");
    login->userPass()->setText("velmora123");
    ASSERT_TRUE(driver.tapText("提  交"));
    ASSERT_TRUE(driver.runUntil([&] { return tabs()->selectedIndex() == 3u; }, 20)) << overlayText();
    host.advance(1);
    EXPECT_EQ(FKUser::sharedInstance()->userid(), 10001);
    EXPECT_EQ(tab(0)->viewControllers().size(), 1u);
    EXPECT_EQ(tab(3)->topViewController()->className(), "VLShopBoard");
}

TEST_F(CartGuardTest, SignedInTheCartTabOpensAtOnce) {
    FKUser::sharedInstance()->setUserid(10001);
    ASSERT_TRUE(driver.tapText("购物车"));
    host.advance(1);
    EXPECT_EQ(tabs()->selectedIndex(), 3u);
    EXPECT_EQ(tab(0)->viewControllers().size(), 1u);
}

}  // namespace
