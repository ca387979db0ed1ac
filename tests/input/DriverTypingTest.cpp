// The UI driver types, presses return and answers alerts as a tester would, on the
// headless host.

#include <gtest/gtest.h>

#include <cstdlib>

#include "host/HeadlessHost.h"
#include "testing/UIDriver.h"
#include "uikit/UIViewController.h"
#include "uikit/UIWindow.h"
#include "uikit/alerts/UIAlertView.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/keyboard/UIKeyboard.h"
#include "uikit/text/UITextField.h"

namespace {

// A form that asks before it sends: account, password (return signs in) and a confirm.
class ConfirmForm : public UIViewController, public UITextFieldDelegate, public UIAlertViewDelegate {
public:
    // The two fields are stacked 60 points apart. The test finds them by placeholder or by text,
    // not through these members.
    std::shared_ptr<UITextField> account = std::make_shared<UITextField>(CGRectMake(61, 64, 220, 60));
    std::shared_ptr<UITextField> password = std::make_shared<UITextField>(CGRectMake(61, 124, 220, 60));
    std::string sent;

    void viewDidLoad() override {
        view()->setBackgroundColor(UIColor::whiteColor());
        account->setPlaceholder("手机号码");
        account->setReturnKeyType(UIReturnKeyType::Next);
        password->setPlaceholder("密码");
        password->setSecureTextEntry(true);
        password->setReturnKeyType(UIReturnKeyType::Go);
        // The delegates are held as shared pointers, so the form must already be owned by a
        // shared_ptr when its view loads; the test creates it with make_shared.
        auto self = std::dynamic_pointer_cast<ConfirmForm>(shared_from_this());
        account->setDelegate(self);
        password->setDelegate(self);
        view()->addSubview(account);
        view()->addSubview(password);
    }
    // Return in the account field moves focus to the password field. Return in the password field
    // shows the confirm alert with this form as its delegate.
    bool textFieldShouldReturn(UITextField& field) override {
        if (&field == account.get()) {
            password->becomeFirstResponder();
        } else {
            auto self = std::dynamic_pointer_cast<ConfirmForm>(shared_from_this());
            std::make_shared<UIAlertView>("提示", "确认登录?", self, "取消", std::vector<std::string>{"确定"})->show();
        }
        return true;
    }
    void alertViewClickedButtonAtIndex(UIAlertView&, long index) override {
        // Only index 1, the "确定" button, records the credentials; the cancel button leaves sent
        // empty.
        if (index == 1) sent = account->text() + "/" + password->text();
    }
};

TEST(DriverTypingTest, TypesIntoFieldsFoundByPlaceholderAndAnswersTheAlert) {
    HeadlessHost host;
    UIDriver driver(host);
    auto form = std::make_shared<ConfirmForm>();
    host.window()->setRootViewController(form);
    // Runs the queued work so the form's view is loaded and on screen before the driver searches
    // it.
    host.runPending();

    EXPECT_FALSE(driver.type("x")) << "nothing has the keyboard yet";
    ASSERT_TRUE(driver.tapText("手机号码"));
    ASSERT_TRUE(driver.type("13800138000"));
    ASSERT_TRUE(driver.pressReturn());
    ASSERT_TRUE(driver.type("secret1"));
    EXPECT_EQ(driver.findByText("13800138000"), form->account);
    driver.advance(UIKeyboard::kAnimationDuration);
    // A screenshot is written only when the screenshot directory variable is set in the
    // environment.
    if (const char* dir = std::getenv("VELMORA_SCREENSHOT_DIR")) driver.writeScreenshot(std::string(dir) + "/typing.png");
    ASSERT_TRUE(driver.pressReturn());
    // A title that is not on the alert gives false and leaves the alert open for the real answer.
    EXPECT_FALSE(driver.answerAlert("好"));
    ASSERT_TRUE(driver.answerAlert("确定"));
    EXPECT_EQ(form->sent, "13800138000/secret1");
    EXPECT_FALSE(driver.answerAlert("确定")) << "the alert has gone";
}

}  // namespace
