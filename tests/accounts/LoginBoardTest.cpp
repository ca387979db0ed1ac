/*
 * Drives the login board against the shared in-process shop: open pushes it from the root board
 * with a block that records each answer and how many boards were stacked when it came. The tests
 * check that form errors stop before any request, that sign-ins fill the user and the settings,
 * and that refusals and replies without a user leave the board up. They also check that going back
 * answers once, and how the version, the keyboard and the navigation shape the board.
 */
#include "AccountsFixture.h"
#include "AppCore/Account/QNLoginBoard.h"
#include "AppCore/Account/QNThirdLoginView.h"
#include "AppCore/Launch/SKAppVersionModel.h"
#include "Orders/Address/VLAddressModel.h"
#include "foundation/NSBundle.h"
#include "uikit/UIBarButtonItem.h"
#include "uikit/UINavigationItem.h"
#include "uikit/keyboard/UIKeyboard.h"
#include "uikit/scroll/UIScrollView.h"
#include "tests/support/Screenshots.h"

namespace {

class LoginBoardTest : public AccountsTest {
protected:
    // Opens the login board from the root board as an action needing a user does.
    std::shared_ptr<QNLoginBoard> open() {
        // Recording the stack depth at answer time lets a test tell whether the board had been
        // popped before the block ran.
        QNLoginBoard::pushLoginBoard(root, [this](bool signedIn) {
            answers.push_back(signedIn);
            boardsWhenAnswered = nav->viewControllers().size();
        });
        // One step of the host's run loop lets the push finish before the top board is read.
        host.advance(1);
        return std::dynamic_pointer_cast<QNLoginBoard>(nav->topViewController());
    }
    void typeInto(const std::shared_ptr<UITextField>& field, const std::string& text) {
        ASSERT_TRUE(driver.tap(field));
        ASSERT_TRUE(driver.type(text));
    }
    std::vector<bool> answers;
    std::size_t boardsWhenAnswered = 0;
};

TEST_F(LoginBoardTest, FormErrorsAreShownAndNeverSent) {
    struct Case { std::string account, password, shown; };
    // The empty account is checked first, even with a valid password; the last case is five CJK
    // characters, fifteen bytes in UTF-8, refused like the five- and thirteen-character ones.
    for (const Case& c : {Case{"", "", "请输入账号"}, Case{"", "velmora123", "请输入账号"},
                          Case{"13800138000", "", "请输入密码"}, Case{"13800138000", "12345", "密码长度不正确"},
                          Case{"13800138000", "1234567890123", "密码长度不正确"},
                          Case{"13800138000", "密码密码密", "密码长度不正确"}}) {
        SCOPED_TRACE(c.account + " / " + c.password);
        auto board = open();
        ASSERT_TRUE(board);
        // The fields are filled directly rather than typed, so no keyboard or return key is
        // involved.
        board->userName()->setText(c.account);
        board->userPass()->setText(c.password);
        tapText("提  交");
        EXPECT_EQ(overlayText(), c.shown);
        EXPECT_EQ(ProgressHUD::kind(), ProgressHUD::Kind::Status);
        board->popBoard();
        // Waits out the status overlay before the next case opens a fresh board.
        host.advance(5);
    }
    host.advance(1);
    // Across all six cases nothing reached the server.
    EXPECT_EQ(requestsTo("/Account/Login"), 0);
}

TEST_F(LoginBoardTest, PasswordsOfSixAndTwelveCharactersAreSentAndARefusalSignsOut) {
    // Six and twelve characters are the edges the length check lets through, and the shop answers
    // both with its refusal.
    for (const std::string password : {"abcdef", "abcdefghijkl"}) {
        // A prior user id shows that the refusal signs the user out rather than merely leaving it
        // as it was.
        FKUser::sharedInstance()->setUserid(77);  // someone signed in before
        auto board = open();
        board->userName()->setText("13800138000");
        board->userPass()->setText(password);
        const int before = requestsTo("/Account/Login");
        tapText("提  交");
        // The waiting overlay shows at once, before the reply.
        EXPECT_EQ(overlayText(), "请稍后");
        ASSERT_TRUE(waitFor([&] { return overlayText() == "账号或密码错误"; })) << overlayText();
        EXPECT_EQ(requestsTo("/Account/Login"), before + 1);
        EXPECT_EQ(FKUser::sharedInstance()->userid(), 0);
        EXPECT_EQ(nav->topViewController(), board);  // the form stays for another try
        board->popBoard();
        host.advance(5);
    }
    // The typed password reaches the server's log masked.
    for (const auto& request : server().requests()) {
        // Every logged login request, for both passwords, must carry six asterisks instead of the
        // password.
        if (request.path == "/Account/Login") { EXPECT_EQ(request.field("Pwd"), "******"); }
    }
}

TEST_F(LoginBoardTest, ASignInFillsTheUserAndReportsYesOnceAfterThePop) {
    auto board = open();
    typeInto(board->userName(), "13800138000");
    // Return in the account field moves on to the password field...
    ASSERT_TRUE(driver.pressReturn());
    EXPECT_TRUE(board->userPass()->isFirstResponder());
    ASSERT_TRUE(driver.type("velmora123"));
    // ...and in the password field signs in.
    ASSERT_TRUE(driver.pressReturn());
    // The failure message shows only the password's length, not its text.
    ASSERT_TRUE(waitFor([&] { return !answers.empty(); }))
        << overlayText() << " / " << board->userName()->text() << " / " << board->userPass()->text().size();
    host.advance(1);

    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(boardsWhenAnswered, 1u);  // the login board had gone when the block heard it
    EXPECT_EQ(nav->topViewController(), root);
    EXPECT_FALSE(ProgressHUD::isVisible());

    auto user = FKUser::sharedInstance();
    // These values must match the demo data's customer for this phone and its default address.
    EXPECT_EQ(user->userid(), 10001);
    EXPECT_EQ(user->uname(), "小维");
    EXPECT_EQ(user->groupBuyPoints(), "120");
    ASSERT_TRUE(user->address());
    EXPECT_EQ(user->address()->name(), "王小维");
    EXPECT_EQ(user->address()->city()->name(), "上海市");
    EXPECT_EQ(user->address()->street()->entity_id(), 310104003);
    EXPECT_TRUE(user->address()->is_default());

    auto settings = QNSettingModel::sharedInstance();
    EXPECT_EQ(settings->consumer(), 10001);
    EXPECT_EQ(settings->userName(), "13800138000");
    // The settings keep the account and the password as typed, and the customer number as
    // consumer.
    EXPECT_EQ(settings->userPass(), "velmora123");
}

TEST_F(LoginBoardTest, GoingBackReportsNoOnce) {
    auto board = open();
    ASSERT_TRUE(board);
    // The back item, behind the bar's fixed spacer.
    std::shared_ptr<UIView> back;
    // Only the back item has a custom view; a bar item without one is skipped.
    for (const auto& item : board->navigationItem()->leftBarButtonItems())
        if (item->customView()) back = item->customView();
    ASSERT_TRUE(back);
    ASSERT_TRUE(driver.tap(back));
    host.advance(1);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(nav->topViewController(), root);
    board->popBoard();  // a second pop neither answers again nor takes the root away
    host.advance(1);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(LoginBoardTest, AReplyWithoutAUserRecordOnlyHidesTheOverlay) {
    // Data is a string rather than a user object, so the board has no user to fill.
    script("/Account/Login", R"({"Code":200,"Data":"ok","Message":""})");
    auto board = open();
    board->userName()->setText("13800138000");
    board->userPass()->setText("velmora123");
    tapText("提  交");
    ASSERT_TRUE(waitFor([&] { return !ProgressHUD::isVisible(); }));
    EXPECT_EQ(nav->topViewController(), board);
    EXPECT_TRUE(answers.empty());
    // No account is saved to the settings when no user came back.
    EXPECT_FALSE(QNSettingModel::sharedInstance()->userName());
}

TEST_F(LoginBoardTest, TheSocialRowShowsUnlessTheInstalledVersionIsHigher) {
    auto fetchVersion = [&](const char* installed) {
        // The bundle's short version is what the app reports as installed, to be set against the
        // record's 2.0.
        NSBundle::mainBundle()->setInfoDictionary(Value::dictionary({{"CFBundleShortVersionString", Value(installed)}}));
        server().setVersionRecord({{"DownloadUrl", "http://127.0.0.1/download"}, {"ForceUpdating", false},
                                   {"Version", "2.0"}, {"Description", ""}, {"StartupImg", ""}, {"NavUpdateTime", 0}});
        bool finished = false;
        SKAppVersionModel::sharedInstance()->getServiceVersionWithFinishBlock([&](bool) { finished = true; });
        ASSERT_TRUE(waitFor([&] { return finished; }));
    };
    // Equal versions are not higher, so the social row shows.
    fetchVersion("2.0");
    auto board = open();
    EXPECT_EQ(driver.findAllOfType<QNThirdLoginView>().size(), 1u);
    EXPECT_TRUE(driver.findByText("第三方登录"));
    board->popBoard();
    host.advance(1);

    fetchVersion("3.0");
    ASSERT_TRUE(SKAppVersionModel::sharedInstance()->isHigherVersion());
    open();
    EXPECT_TRUE(driver.findAllOfType<QNThirdLoginView>().empty());
    EXPECT_FALSE(driver.findByText("第三方登录"));
    // Puts the version model back to equal versions, since it is a shared instance that other
    // tests in the binary see.
    fetchVersion("2.0");
}

TEST_F(LoginBoardTest, PushingFromABoardOutsideANavigationControllerDoesNothing) {
    bool called = false;
    QNLoginBoard::pushLoginBoard(std::make_shared<VLBaseBoard>(), [&](bool) { called = true; });
    // A null board with an empty block is ignored as well.
    QNLoginBoard::pushLoginBoard(nullptr, {});
    host.advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_FALSE(called);
}

TEST_F(LoginBoardTest, TheFormShrinksAboveTheKeyboardAndATapOnItPutsTheKeyboardAway) {
    auto board = open();
    const CGFloat full = board->view()->bounds().size.height;
    ASSERT_TRUE(driver.tap(board->userName()));
    host.advance(1);
    ASSERT_TRUE(UIKeyboard::shared().isVisible());
    // The scroll view takes the board's full height less the keyboard's, so the form sits above
    // the keyboard.
    EXPECT_FLOAT_EQ(board->scrollView()->frame().size.height, full - UIKeyboard::shared().frame().size.height);

    ASSERT_TRUE(driver.tapPoint({340, 360}));  // an empty part of the form
    host.advance(1);
    EXPECT_FALSE(UIKeyboard::shared().isVisible());
    // Putting the keyboard away restores the full height.
    EXPECT_FLOAT_EQ(board->scrollView()->frame().size.height, full);
}

TEST_F(LoginBoardTest, Screenshot) {
    open();
    // Lets the layout settle before the picture is taken.
    host.advance(1);
    // Written next to the test binary's working folder for a person to look at.
    EXPECT_TRUE(driver.writeScreenshot(screenshotPath("login_board.png")));
}

}  // namespace
