/*
 * Drives the registration and password-reset board, reached through the login board, against the
 * test shop server and a host clock that the tests advance by hand. open pushes the login board
 * with a callback that records each sign-in answer, then taps the link that opens the registration
 * board in register or reset mode. requestCode and waitForOverlayToGo then leave the board with a
 * checked number and a clear form, ready for its fields to be filled. The tests check the resend
 * countdown, the order of form errors, the requests the server received and the colours drawn on
 * screen.
 */
#include "AccountsFixture.h"

#include <cstdlib>

#include "tests/support/ImagePixels.h"
#include "AppCore/Account/QNLoginBoard.h"
#include "AppCore/Account/QNRegistBoard.h"
#include "uikit/UIButton.h"

namespace {

// Keeps the login board and every answer its callback gave, so a test can tell a sign-in (true)
// from no answer at all and compare the top board after a reset.
class RegistBoardTest : public AccountsTest {
protected:
    // Opens the login board from the root, then registration (or reset) from it.
    std::shared_ptr<QNRegistBoard> open(bool reset) {
        // A registration that signs in leaves {true} in answers, while a reset leaves it empty.
        QNLoginBoard::pushLoginBoard(root, [this](bool signedIn) { answers.push_back(signedIn); });
        // One second of host time lets the push finish, so the login board is on top of nav.
        host.advance(1);
        login = std::dynamic_pointer_cast<QNLoginBoard>(nav->topViewController());
        // EXPECT_TRUE is used because gtest's fatal assertions only compile in functions returning
        // void.
        EXPECT_TRUE(login);
        tapText(reset ? "忘记密码" : "快速注册");
        host.advance(1);
        // Null when the top board is not a QNRegistBoard, which callers check with ASSERT_TRUE.
        return std::dynamic_pointer_cast<QNRegistBoard>(nav->topViewController());
    }
    void typeInto(const std::shared_ptr<UITextField>& field, const std::string& text) {
        // Tapping first makes the field the first responder, so the typed text goes to it and not
        // to whichever field had focus.
        ASSERT_TRUE(driver.tap(field));
        ASSERT_TRUE(driver.type(text));
    }
    // Checks the number and asks for a code; answers the code the server sent.
    std::string requestCode(QNRegistBoard& board, const std::string& phone) {
        typeInto(board.userName(), phone);
        // Each tap first checks the number with /Account/CheckUser and only then asks
        // /Common/SendSms for the code, which the countdown test counts as one request of each.
        EXPECT_TRUE(driver.tap(board.resendBtn()));
        // The server's answer shows as a success overlay.
        EXPECT_TRUE(waitFor([&] { return ProgressHUD::isVisible() && ProgressHUD::kind() == ProgressHUD::Kind::Success; }))
            << overlayText();
        // Empty when the server holds no code for the number, which makes the six-digit size check
        // in the first test fail.
        return server().smsCodeFor(phone).value_or("");
    }
    // Lets the overlay that covers the form go away.
    void waitForOverlayToGo() {
        // Five seconds outlast the success overlay, and the countdown test relies on them to move
        // the resend title from 58 to 53.
        host.advance(5);
        EXPECT_FALSE(ProgressHUD::isVisible());
    }
    std::string resendTitle(QNRegistBoard& board) { return board.resendBtn()->currentTitle(); }

    // Set by open and compared with the top board once a reset has returned to it.
    std::shared_ptr<QNLoginBoard> login;
    std::vector<bool> answers;
};

TEST_F(RegistBoardTest, RegisteringWithTheServersCodeSignsInAndClosesBothBoards) {
    auto board = open(false);
    ASSERT_TRUE(board);
    EXPECT_EQ(board->title(), "注册");
    EXPECT_TRUE(driver.findByText("密码(6-12位)"));
    const std::string code = requestCode(*board, "13700137000");
    EXPECT_EQ(code.size(), 6u);
    // The board remembers the number that passed the check, and the form test shows that a submit
    // with any other number is refused.
    EXPECT_EQ(board->checkPassPhone(), "13700137000");

    waitForOverlayToGo();
    typeInto(board->identifyingCode(), code);
    ASSERT_TRUE(driver.pressReturn());  // Next moves to the password
    EXPECT_TRUE(board->userPass()->isFirstResponder());
    ASSERT_TRUE(driver.type("secret12"));
    ASSERT_TRUE(driver.pressReturn());  // Go submits
    // The wait overlay shows as soon as Go is pressed, before the registration request has an
    // answer.
    EXPECT_EQ(overlayText(), "请稍候...");
    ASSERT_TRUE(waitFor([&] { return !answers.empty(); })) << overlayText();
    // One more second lets both boards pop after the answer.
    host.advance(1);

    EXPECT_EQ(answers, std::vector<bool>{true});
    // Only root remains, so the registration board and the login board are both gone.
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    auto user = FKUser::sharedInstance();
    EXPECT_NE(user->userid(), 0);
    EXPECT_EQ(QNSettingModel::sharedInstance()->consumer(), user->userid());
    EXPECT_EQ(QNSettingModel::sharedInstance()->userName(), "13700137000");
    EXPECT_EQ(QNSettingModel::sharedInstance()->userPass(), "secret12");
    // Registration asks for its SMS with ActionType 0, while the reset test expects 1.
    for (const auto& request : server().requests()) {
        if (request.path == "/Common/SendSms") { EXPECT_EQ(request.field("ActionType"), "0"); }
        if (request.path == "/Account/Reg") {
            EXPECT_EQ(request.signature, testshop::SignatureStatus::Valid);
            EXPECT_EQ(request.field("ClientType"), "0");
        }
    }
}

TEST_F(RegistBoardTest, TheResendCountdownRunsOnTheClockAndIgnoresTapsMeanwhile) {
    auto board = open(false);
    requestCode(*board, "13700137001");
    // The title drops by one for each advanced second: 59 when the code is sent, 58 after one
    // second, then 53 after waitForOverlayToGo's five.
    EXPECT_EQ(resendTitle(*board), "59");
    host.advance(1);
    EXPECT_EQ(resendTitle(*board), "58");
    waitForOverlayToGo();
    EXPECT_EQ(resendTitle(*board), "53");

    // A tap while counting sends nothing.
    ASSERT_TRUE(driver.tap(board->resendBtn()));
    // A condition that never holds simply runs the driver for 0.3 s, which gives any request the
    // tap sent time to reach the server.
    driver.runUntil([] { return false; }, 0.3);
    EXPECT_EQ(requestsTo("/Common/SendSms"), 1);
    EXPECT_EQ(requestsTo("/Account/CheckUser"), 1);

    // 52 seconds from 53 leave 1, one more shows 0, and the next brings back the resend title with
    // delayTime set to 60 again.
    host.advance(52);
    EXPECT_EQ(resendTitle(*board), "1");
    host.advance(1);
    EXPECT_EQ(resendTitle(*board), "0");
    host.advance(1);
    EXPECT_EQ(resendTitle(*board), "重新发送");
    EXPECT_EQ(board->delayTime(), 60);
    host.advance(5);
    EXPECT_EQ(resendTitle(*board), "重新发送");  // the timer rests

    // The same number starts over without a new check.
    ASSERT_TRUE(driver.tap(board->resendBtn()));
    ASSERT_TRUE(waitFor([&] { return requestsTo("/Common/SendSms") == 2; }));
    EXPECT_EQ(resendTitle(*board), "59");
    EXPECT_EQ(requestsTo("/Account/CheckUser"), 1);

    // Leaving stops the countdown.
    board->popBoard();
    // 70 seconds would end any running countdown, so a title still at 59 shows that the timer
    // stopped when the board popped.
    host.advance(70);
    EXPECT_EQ(resendTitle(*board), "59");
}

TEST_F(RegistBoardTest, ResettingAPasswordAnswersNoAndLetsTheNewPasswordSignIn) {
    auto board = open(true);
    ASSERT_TRUE(board);
    EXPECT_EQ(board->title(), "找回密码");
    EXPECT_TRUE(driver.findByText("新密码(6-12位)"));
    const std::string code = requestCode(*board, "13900139000");
    waitForOverlayToGo();
    // Setting the text directly skips the return-key path that the first test covers.
    board->identifyingCode()->setText(code);
    board->userPass()->setText("newpass1");
    tapText("提  交");
    ASSERT_TRUE(waitFor([&] { return ProgressHUD::isVisible() && ProgressHUD::kind() == ProgressHUD::Kind::Success; }));
    EXPECT_EQ(nav->topViewController(), board);  // it stays a second
    // The reset board stays about a second under the success overlay before it pops back to login,
    // and 1.1 s passes that.
    host.advance(1.1);
    EXPECT_EQ(nav->topViewController(), login);
    // A reset signs nobody in, so the login callback has not answered.
    EXPECT_TRUE(answers.empty());
    for (const auto& request : server().requests()) {
        if (request.path == "/Common/SendSms") { EXPECT_EQ(request.field("ActionType"), "1"); }
    }

    login->userName()->setText("13900139000");
    login->userPass()->setText("newpass1");
    tapText("提  交");
    ASSERT_TRUE(waitFor([&] { return !answers.empty(); })) << overlayText();
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(FKUser::sharedInstance()->userid(), 10002);
}

TEST_F(RegistBoardTest, TheNumberCheckStopsAtTakenOrUnknownNumbers) {
    struct Case { bool reset; std::string phone, shown; };
    for (const Case& c : {Case{false, "13800138000", "该号码已被注册"}, Case{true, "13600136000", "该号码不存在"},
                          Case{false, "", "请输入手机号码"}, Case{false, "1380013800", "请输入正确的手机号码"}}) {
        SCOPED_TRACE(c.phone);
        auto board = open(c.reset);
        board->userName()->setText(c.phone);
        ASSERT_TRUE(driver.tap(board->resendBtn()));
        ASSERT_TRUE(waitFor([&] { return overlayText() == c.shown; })) << overlayText();
        // A failed check leaves no verified number, and the button keeps its idle title because no
        // countdown started.
        EXPECT_FALSE(board->checkPassPhone());
        EXPECT_EQ(resendTitle(*board), "获取验证码");
        // Returns to root and lets the overlay go before the next case opens the board again.
        nav->popToRootViewControllerAnimated(false);
        host.advance(5);
    }
    // No case reached the SMS step.
    EXPECT_EQ(requestsTo("/Common/SendSms"), 0);
}

TEST_F(RegistBoardTest, FormErrorsAreShownInOrderAndNothingIsSent) {
    auto board = open(false);
    requestCode(*board, "13700137002");
    waitForOverlayToGo();
    struct Case { std::string phone, code, password, shown; };
    // The cases follow the order of the board's checks: the number, whether it is the checked one,
    // the code, the password, then the password's length of 6 to 12. Each case breaks only the
    // rule it tests, and 12345 (5 characters) and 1234567890123 (13) fall just outside that
    // length.
    for (const Case& c : {Case{"", "123456", "secret12", "请输入手机号码"},
                          Case{"13700137003", "123456", "secret12", "请先验证该手机号码"},
                          Case{"13700137002", "", "secret12", "请输入正确的验证码"},
                          Case{"13700137002", "123456", "", "请输入密码"},
                          Case{"13700137002", "123456", "12345", "密码长度不正确"},
                          Case{"13700137002", "123456", "1234567890123", "密码长度不正确"}}) {
        board->userName()->setText(c.phone);
        board->identifyingCode()->setText(c.code);
        board->userPass()->setText(c.password);
        tapText("提  交");
        EXPECT_EQ(overlayText(), c.shown) << c.phone << " " << c.code << " " << c.password;
        waitForOverlayToGo();
    }
    EXPECT_EQ(requestsTo("/Account/Reg"), 0);

    // A wrong code is the server's to refuse; the form stays for another try.
    board->userName()->setText("13700137002");
    // Picks a six-digit code that differs from the one the server sent.
    board->identifyingCode()->setText("000000" == server().smsCodeFor("13700137002") ? "111111" : "000000");
    board->userPass()->setText("secret12");
    tapText("提  交");
    ASSERT_TRUE(waitFor([&] { return overlayText() == "验证码错误"; })) << overlayText();
    EXPECT_EQ(nav->topViewController(), board);
    // No registration went through, so nobody is signed in.
    EXPECT_EQ(FKUser::sharedInstance()->userid(), 0);
}

TEST_F(RegistBoardTest, TheFormIsDrawnInItsColours) {
    auto board = open(false);
    board->userName()->setText("13700137009");
    // Runs pending work so layout and drawing are done before the screenshot is taken.
    host.runPending();
    auto shot = driver.screenshot();
    ASSERT_TRUE(shot);
    // A named point of a view, in the picture's pixels.
    auto at = [&](const std::shared_ptr<UIView>& view, double x, double y) {
        // Converts to window coordinates (a nullptr target), then scales points to the
        // screenshot's pixels, so point 6 at scale 2 becomes pixel 12.
        CGPoint p = view->convertPointToView(CGPointMake(x, y), nullptr);
        return pixel(*shot, int(p.x * shot->scale()), int(p.y * shot->scale()));
    };
    auto submit = driver.findByText("提  交");
    ASSERT_TRUE(submit);
    EXPECT_EQ(at(submit, 6, 20), (RGBA{239, 46, 42, 255}));  // the red button, left of its title
    auto resend = board->resendBtn();
    RGBA grey = at(resend, 4, 20);  // black at half strength over white
    // Half-strength black over white gives about 128 in each channel, within 2 for rounding, and
    // equal red and blue show that the colour is grey.
    EXPECT_NEAR(grey.r, 128, 2);
    EXPECT_EQ(grey.r, grey.b);
    EXPECT_EQ(at(board->userName(), 200, 5), (RGBA{255, 255, 255, 255}));  // the white form
    // VELMORA_SCREENSHOT_DIR keeps the picture for a look.
    if (const char* dir = std::getenv("VELMORA_SCREENSHOT_DIR")) driver.writeScreenshot(std::string(dir) + "/regist_board.png");
}

}  // namespace
