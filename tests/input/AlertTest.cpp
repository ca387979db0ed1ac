// Alerts and sheets as a user meets them: they cover the screen, buttons answer by
// index, and a synchronous confirm waits in a nested loop for the answer.

#include "InputTestSupport.h"

#include "uikit/UIViewController.h"
#include "uikit/alerts/AlertWindows.h"
#include "uikit/alerts/UIActionSheet.h"
#include "uikit/alerts/UIAlertController.h"
#include "uikit/alerts/UIAlertView.h"
#include "uikit/text/UITextField.h"

namespace {

// Records each delegate callback as a string so a test can compare the exact order. The clicked
// and did-dismiss entries also note whether the alert still has a superview at that moment, which
// is how the tests tell an alert still on screen from one already taken down.
struct AlertLog : UIAlertViewDelegate, UIActionSheetDelegate {
    std::vector<std::string> calls;
    bool enableFirstOther = true;
    void alertViewClickedButtonAtIndex(UIAlertView& alert, long index) override {
        calls.push_back("clicked " + std::to_string(index) + (alert.superview() ? " shown" : " gone"));
    }
    void alertViewWillDismissWithButtonIndex(UIAlertView&, long index) override {
        calls.push_back("will dismiss " + std::to_string(index));
    }
    void alertViewDidDismissWithButtonIndex(UIAlertView& alert, long index) override {
        calls.push_back("did dismiss " + std::to_string(index) + (alert.superview() ? " shown" : " gone"));
    }
    // Gates the first other button: it is enabled only while enableFirstOther is true and text
    // field 0 holds text. It reads textFieldAtIndex(0) directly, so it fits only alerts whose
    // style gives them a text field.
    bool alertViewShouldEnableFirstOtherButton(UIAlertView& alert) override {
        return enableFirstOther && !alert.textFieldAtIndex(0)->text().empty();
    }
    void actionSheetClickedButtonAtIndex(UIActionSheet&, long index) override {
        calls.push_back("sheet clicked " + std::to_string(index));
    }
    void actionSheetDidDismissWithButtonIndex(UIActionSheet&, long index) override {
        calls.push_back("sheet did dismiss " + std::to_string(index));
    }
};

// Each test covers the root view with a button the size of the 375×667 window. tapsUnderneath
// counts its touch-up-inside events, so any tap that gets past an alert shows up as a nonzero
// count.
class AlertTest : public InputTest {
public:
    void SetUp() override {
        InputTest::SetUp();
        board = std::make_shared<UIViewController>();
        window->setRootViewController(board);
        underneath = std::make_shared<UIButton>(CGRectMake(0, 0, 375, 667));
        underneath->addTarget(this, [this](UIControl&) { ++tapsUnderneath; }, UIControlEventTouchUpInside);
        board->view()->addSubview(underneath);
    }
    std::shared_ptr<UIViewController> board;
    std::shared_ptr<UIButton> underneath;
    int tapsUnderneath = 0;
    std::shared_ptr<AlertLog> log = std::make_shared<AlertLog>();
};

TEST_F(AlertTest, AButtonTellsItsIndexThenTheAlertLeavesTheScreen) {
    struct Case {
        std::string tapped;
        long index;
    };
    // The cancel title gets index 0 and the single other title gets index 1. Each round builds a
    // fresh alert and clears the log, so the three-entry sequence is checked once per index.
    for (auto c : {Case{"取消", 0}, Case{"确定", 1}}) {
        log->calls.clear();
        auto alert = std::make_shared<UIAlertView>("来自韦尔莫", "新品上架", log, "取消", std::vector<std::string>{"确定"});
        alert->show();
        // The button lookup that follows would fail if dropping the test's only reference had
        // destroyed the alert.
        alert.reset();  // the open alert keeps itself
        ASSERT_NE(button("确定"), nullptr);
        EXPECT_EQ(AlertWindows::openCount(), 1u);
        tapButton(c.tapped);
        std::string i = std::to_string(c.index);
        // The expected order for index 1 is "clicked 1 shown", "will dismiss 1", "did dismiss 1
        // gone": the click arrives while the alert is still attached, and the removal comes before
        // did-dismiss.
        EXPECT_EQ(log->calls, (std::vector<std::string>{"clicked " + i + " shown", "will dismiss " + i,
                                                        "did dismiss " + i + " gone"}));
        EXPECT_EQ(AlertWindows::openCount(), 0u);
        EXPECT_EQ(button(c.tapped), nullptr);
    }
}

TEST_F(AlertTest, NothingUnderAnOpenAlertCanBeTapped) {
    // With an empty cancel title and no other titles the alert has no buttons to tap, so only code
    // can close it.
    auto alert = std::make_shared<UIAlertView>("", "已提交", log, "", std::vector<std::string>{});
    alert->show();
    // The point (20, 20) lies on the covering button, but the alert's window in front takes the
    // tap.
    tapScreen({20, 20});
    EXPECT_EQ(tapsUnderneath, 0);
    // Dismissing from code reports will and did dismiss but no clicked entry, as the expected log
    // shows.
    alert->dismissWithClickedButtonIndex(0, true);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"will dismiss 0", "did dismiss 0 gone"}));
    // Once the alert is gone the same point reaches the button, so the first tap was blocked
    // rather than missed.
    tapScreen({20, 20});
    EXPECT_EQ(tapsUnderneath, 1);
}

TEST_F(AlertTest, ASynchronousConfirmWaitsInANestedLoopForItsAnswer) {
    // The cancel button, titled "Okay", has index 0 and maps to true. "Cancel" is the first other
    // button, at index 1, and maps to false.
    struct Confirm : UIAlertViewDelegate {
        bool answer = false;
        void alertViewClickedButtonAtIndex(UIAlertView&, long index) override {
            if (index == 0) answer = true;
            if (index == 1) answer = false;
        }
        // Shows the panel and waits for the user, as a page's confirm() does.
        bool ask(const std::shared_ptr<Confirm>& self, const std::string& message) {
            auto alert = std::make_shared<UIAlertView>("", message, self, "Okay", std::vector<std::string>{"Cancel"});
            alert->show();
            // Spins the main run loop until the alert is hidden or detached, with 5 as the limit.
            // The queued tap runs inside this nested loop, so answer is already set when ask
            // returns.
            RunLoop::main().runUntil([&] { return alert->isHidden() || !alert->superview(); }, 5);
            return answer;
        }
    };
    auto confirm = std::make_shared<Confirm>();
    // Asking for "Okay" twice, with "Cancel" between, shows that answer is overwritten each round
    // rather than left over from the round before.
    for (auto [tapped, expected] : {std::pair{"Okay", true}, std::pair{"Cancel", false}, std::pair{"Okay", true}}) {
        // The tap is queued before ask is called because ask blocks in its nested loop, and queued
        // work is what runs there.
        RunLoop::main().dispatchAsync([this, tapped = std::string(tapped)] { tapButton(tapped); });
        EXPECT_EQ(confirm->ask(confirm, "删除收藏?"), expected) << tapped;
    }
}

TEST_F(AlertTest, ATextInputAlertTakesTheKeyboardAndGatesItsFirstOtherButton) {
    auto alert = std::make_shared<UIAlertView>("修改昵称", "", log, "取消", std::vector<std::string>{"保存"});
    // The plain style gives exactly one field, as the nullptr at index 1 below confirms.
    alert->setAlertViewStyle(UIAlertViewStyle::PlainTextInput);
    alert->show();
    EXPECT_TRUE(alert->textFieldAtIndex(0)->isFirstResponder());
    EXPECT_TRUE(UIKeyboard::shared().isVisible());
    EXPECT_EQ(alert->textFieldAtIndex(1), nullptr);
    // "保存" is the first other button, so AlertLog's gate keeps it disabled while field 0 is empty.
    EXPECT_FALSE(button("保存")->isEnabled());
    type("小明");
    EXPECT_TRUE(button("保存")->isEnabled());
    tapButton("保存");
    EXPECT_EQ(alert->textFieldAtIndex(0)->text(), "小明");
    // Only the first entry is checked, because the dismiss entries follow it.
    EXPECT_EQ(log->calls.front(), "clicked 1 shown");
    EXPECT_FALSE(UIKeyboard::shared().isVisible());

    // Field styles are checked without showing the alert: in the login style, field 0 is plain and
    // field 1 is secure.
    auto login = std::make_shared<UIAlertView>("登录", "", log, "取消", std::vector<std::string>{"好"});
    login->setAlertViewStyle(UIAlertViewStyle::LoginAndPasswordInput);
    EXPECT_FALSE(login->textFieldAtIndex(0)->isSecureTextEntry());
    EXPECT_TRUE(login->textFieldAtIndex(1)->isSecureTextEntry());
}

TEST_F(AlertTest, TheActionSheetNumbersDestructiveOthersThenCancelAndSlidesAway) {
    // The arguments are title, delegate, cancel, destructive and others. The destructive button
    // takes 0, the others follow from 1, and cancel comes last, here at 2.
    auto sheet = std::make_shared<UIActionSheet>("", log, "取消", "我要拍一下", std::vector<std::string>{"从媒体库选择"});
    EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
    EXPECT_EQ(sheet->firstOtherButtonIndex(), 1);
    EXPECT_EQ(sheet->cancelButtonIndex(), 2);
    sheet->showInView(board->view());
    // Advancing the manual clock by the slide duration completes the slide-in, so the frames are
    // final before they are measured.
    advance(UIActionSheet::kSlideDuration);
    // The cancel entry stands apart at the bottom of the screen.
    auto cancel = button("取消");
    ASSERT_NE(cancel, nullptr);
    CGRect cancelOnScreen = cancel->convertRectToView(cancel->bounds(), nullptr);
    // The cancel entry's bottom sits 8 points above the screen's bottom edge at 667, within half a
    // point.
    EXPECT_NEAR(cancelOnScreen.maxY(), 667 - 8, 0.5);
    EXPECT_LT(button("从媒体库选择")->convertRectToView(cancel->bounds(), nullptr).maxY(), cancelOnScreen.minY());

    // The point (187, 100) is high on the screen, over the dimmed backdrop and away from the
    // sheet's entries.
    tapScreen({187, 100});  // the dimmed area does nothing
    EXPECT_TRUE(sheet->isVisible());
    tapButton("从媒体库选择");
    // The click is reported at once; the did-dismiss entry appears only after the slide-out time
    // has passed.
    EXPECT_EQ(log->calls, std::vector<std::string>{"sheet clicked 1"});
    advance(UIActionSheet::kSlideDuration);
    EXPECT_EQ(log->calls.back(), "sheet did dismiss 1");
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(AlertWindows::openCount(), 0u);
}

TEST_F(AlertTest, AnAlertControllerRunsTheTappedActionAfterItIsDismissed) {
    std::vector<std::string> calls;
    auto controller = UIAlertController::alertControllerWithTitle("确认删除该地址吗?", "", UIAlertControllerStyle::Alert);
    // The "确定" handler records whether the board still presents anything when it runs, which is
    // how the test checks the timing of the action.
    controller->addAction(UIAlertAction::actionWithTitle("取消", UIAlertActionStyle::Cancel, [&](UIAlertAction&) { calls.push_back("cancel"); }));
    controller->addAction(UIAlertAction::actionWithTitle("确定", UIAlertActionStyle::Default, [&](UIAlertAction& a) {
        calls.push_back(a.title() + (board->presentedViewController() ? " presented" : " dismissed"));
    }));
    board->presentViewController(controller, true);
    // One second on the manual clock completes the presentation animation.
    advance(1);
    EXPECT_EQ(board->presentedViewController(), controller);
    tapScreen({20, 20});
    EXPECT_EQ(tapsUnderneath, 0);
    tapButton("确定");
    advance(1);
    // A single "确定 dismissed" entry means the handler ran only after the controller had been
    // dismissed, and the cancel handler never ran.
    EXPECT_EQ(calls, std::vector<std::string>{"确定 dismissed"});
    EXPECT_EQ(board->presentedViewController(), nullptr);
}

}  // namespace
