// Typing, return keys and the keyboard's notifications, on a sign-in form like the
// app's: an account field (number pad, "next") and a password field (secure, "go").

#include "InputTestSupport.h"

#include "foundation/UnicodeText.h"
#include "uikit/UIButton.h"
#include "uikit/UIViewController.h"
#include "uikit/text/UITextField.h"
#include "uikit/text/UITextView.h"

namespace {

// SignInForm is the delegate of both of its fields. In viewDidLoad it hands itself to each field
// through shared_from_this, so it must already be owned by a shared_ptr when its view loads, as
// the fixture's make_shared arranges.
class SignInForm : public UIViewController, public UITextFieldDelegate {
public:
    std::shared_ptr<UITextField> account = std::make_shared<UITextField>(CGRectMake(61, 0, 220, 60));
    std::shared_ptr<UITextField> password = std::make_shared<UITextField>(CGRectMake(61, 60, 220, 60));
    // Holds, in call order, each change the delegate is asked about, each sign-in and each end of
    // editing; the tests compare it entry by entry.
    std::vector<std::string> log;
    // Counted in UTF-16 units. The default of 11 is the length of the number typed in the return
    // test; the range test lowers it to 4.
    std::size_t maxAccountLength = 11;

    void viewDidLoad() override {
        account->setPlaceholder("手机号码");
        account->setKeyboardType(UIKeyboardType::NumberPad);
        account->setReturnKeyType(UIReturnKeyType::Next);
        password->setPlaceholder("密码");
        password->setSecureTextEntry(true);
        password->setReturnKeyType(UIReturnKeyType::Go);
        // The delegate setters take a shared pointer, so the form's own shared_ptr is cast back to
        // SignInForm to pass itself.
        auto self = std::dynamic_pointer_cast<SignInForm>(shared_from_this());
        account->setDelegate(self);
        password->setDelegate(self);
        view()->addSubview(account);
        view()->addSubview(password);
    }
    // The change is logged as "change location,length 'text'" before the decision, so refused
    // changes appear in the log too.
    bool textFieldShouldChangeCharactersInRange(UITextField& field, NSRange range, const std::string& text) override {
        log.push_back("change " + std::to_string(range.location) + "," + std::to_string(range.length) + " '" + text + "'");
        if (&field != account.get()) return true;
        // With a limit of 4: the emoji arrives as 2,0 and gives 2+2-0 = 4, which is allowed; "b"
        // then arrives as 4,0 and gives 4+1-0 = 5, which is refused.
        return range.location + utf16Length(text) - range.length <= maxAccountLength;
    }
    bool textFieldShouldReturn(UITextField& field) override {
        // Return in the account field moves the keyboard to the password field instead of signing
        // in; return in the password field logs the sign-in with both texts.
        if (&field == account.get()) password->becomeFirstResponder();
        else log.push_back("sign in " + account->text() + "/" + password->text());
        return true;
    }
    void textFieldDidEndEditing(UITextField& field) override {
        // Any field that is not the account field is logged as "password".
        log.push_back(std::string("end ") + (&field == account.get() ? "account" : "password"));
    }
};

// Each test gets a fresh SignInForm as the window's root; the window, tap, type, pressReturn and
// advance come from InputTest.
class TextInputTest : public InputTest {
public:
    void SetUp() override {
        // The base SetUp runs first so the window exists before the form is set as its root.
        InputTest::SetUp();
        form = std::make_shared<SignInForm>();
        window->setRootViewController(form);
    }
    std::shared_ptr<SignInForm> form;
};

TEST_F(TextInputTest, TappingAFieldSlidesTheKeyboardInAndResigningSlidesItOut) {
    // The log collects the keyboard notifications posted after it is made, each with its end frame
    // and duration.
    KeyboardLog keyboard;
    tap(form->account);
    EXPECT_TRUE(form->account->isFirstResponder());
    EXPECT_TRUE(form->account->isEditing());
    ASSERT_EQ(keyboard.names(), std::vector<std::string>{UIKeyboardWillShowNotification});
    // A number pad has no suggestion bar.
    EXPECT_EQ(keyboard.entries[0].end, CGRectMake(0, 667 - 216, 375, 216));
    // Advancing by this duration lets the show animation finish and post the did-show
    // notification.
    EXPECT_DOUBLE_EQ(keyboard.entries[0].duration, 0.25);
    advance(0.25);
    EXPECT_EQ(keyboard.names().back(), UIKeyboardDidShowNotification);
    // 667 - 216 = 451: the pad's top edge when it rests on the bottom of a 375 by 667 screen.
    EXPECT_EQ(UIKeyboard::shared().frame(), CGRectMake(0, 451, 375, 216));

    form->account->resignFirstResponder();
    EXPECT_EQ(keyboard.names().back(), UIKeyboardWillHideNotification);
    // The hide ends just below the screen at y 667. isVisible is already false at will-hide,
    // before the animation has run.
    EXPECT_EQ(keyboard.entries.back().end, CGRectMake(0, 667, 375, 216));
    EXPECT_FALSE(UIKeyboard::shared().isVisible());
    advance(0.25);
    EXPECT_EQ(keyboard.names().back(), UIKeyboardDidHideNotification);
    // There are four entries: will show, did show, will hide and did hide.
    EXPECT_EQ(keyboard.entries.size(), 4u);
}

TEST_F(TextInputTest, ReturnInTheAccountFieldMovesOnAndInThePasswordFieldSignsIn) {
    KeyboardLog keyboard;
    tap(form->account);
    // Eleven digits is exactly maxAccountLength, so no digit is refused.
    type("13800138000");
    pressReturn();
    EXPECT_TRUE(form->password->isFirstResponder());
    // The keyboard stays up and says where it now rests: a text keyboard with its bar.
    EXPECT_EQ(keyboard.names(), (std::vector<std::string>{UIKeyboardWillShowNotification, UIKeyboardWillShowNotification}));
    // Moving between fields posts a second will-show with no hide in between. The text keyboard is
    // 258 high, so it rests at 667 - 258 = 409.
    EXPECT_EQ(keyboard.entries[1].end, CGRectMake(0, 667 - 258, 375, 258));
    type("secret1");
    pressReturn();
    // The last log entry comes from textFieldShouldReturn on the password field.
    EXPECT_EQ(form->log.back(), "sign in 13800138000/secret1");
    EXPECT_EQ(form->account->text(), "13800138000");
    EXPECT_EQ(form->password->text(), "secret1");
}

TEST_F(TextInputTest, TheDelegateSeesUTF16RangesAndCanRefuseAChange) {
    form->maxAccountLength = 4;
    tap(form->account);
    // The characters land at 0 ("a"), 1 ("中", one unit) and 2 (the emoji, two units); "b" would
    // land at 4 and is refused.
    type("a中😀b");
    EXPECT_EQ(form->account->text(), "a中😀");  // the emoji takes two units, so "b" would make five
    // Deleting backward removes the whole emoji: the delegate is asked about range 2,2 with empty
    // text.
    form->account->deleteBackward();
    EXPECT_EQ(form->account->text(), "a中");
    EXPECT_EQ(form->log, (std::vector<std::string>{"change 0,0 'a'", "change 1,0 '中'", "change 2,0 '😀'",
                                                   "change 4,0 'b'", "change 2,2 ''"}));
}

TEST_F(TextInputTest, TypingSendsEditingChangedAndPostsTheChangeButSettingTheTextDoesNot) {
    int changed = 0, posted = 0;
    form->account->addTarget(this, [&](UIControl&) { ++changed; }, UIControlEventEditingChanged);
    auto token = NotificationCenter::defaultCenter().addObserverForName(
        UITextFieldTextDidChangeNotification, Value::object(form->account), [&](const NSNotification&) { ++posted; });
    // Setting the text in code fires neither counter. Only the two typed characters count, each
    // once as an action and once as a notification, hence 2 and 2.
    form->account->setText("1");
    tap(form->account);
    type("23");
    EXPECT_EQ(form->account->text(), "123");
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(posted, 2);
}

TEST_F(TextInputTest, ReturnEndsEditingOnlyForAFieldThatActsOnIt) {
    auto field = std::make_shared<UITextField>(CGRectMake(0, 200, 300, 40));
    form->view()->addSubview(field);
    tap(field);
    // This field has no delegate and no exit target, so the first return leaves it editing.
    pressReturn();
    EXPECT_TRUE(field->isFirstResponder());
    int exits = 0;
    // Once a target for EditingDidEndOnExit is added, return sends that event once, ends editing
    // and takes the keyboard down.
    field->addTarget(this, [&](UIControl&) { ++exits; }, UIControlEventEditingDidEndOnExit);
    pressReturn();
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(UIKeyboard::shared().isVisible());
}

TEST_F(TextInputTest, TheClearButtonShowsWhileEditingWithTextAndEmptiesTheField) {
    auto field = std::make_shared<UITextField>(CGRectMake(0, 200, 300, 40));
    field->setClearButtonMode(UITextFieldViewMode::WhileEditing);
    form->view()->addSubview(field);
    tap(field);
    // In WhileEditing mode the button is absent while the field is empty, even while it is
    // editing.
    EXPECT_EQ(field->clearButton(), nullptr);
    type("昵称");
    ASSERT_NE(field->clearButton(), nullptr);
    // Clearing empties the text but keeps the field first responder. With the text empty, the
    // button goes away again.
    tap(field->clearButton());
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_EQ(field->clearButton(), nullptr);
}

TEST_F(TextInputTest, ADisabledOrRefusingFieldDoesNotTakeTheKeyboard) {
    form->account->setEnabled(false);
    // A disabled field neither takes first responder nor brings up the keyboard.
    tap(form->account);
    EXPECT_FALSE(form->account->isFirstResponder());
    EXPECT_FALSE(UIKeyboard::shared().isVisible());

    struct Refuses : UITextFieldDelegate {
        // Refusing to begin editing leaves the keyboard with no input attached.
        bool textFieldShouldBeginEditing(UITextField&) override { return false; }
    };
    auto refuses = std::make_shared<Refuses>();
    form->password->setDelegate(refuses);
    tap(form->password);
    EXPECT_FALSE(form->password->isFirstResponder());
    EXPECT_EQ(UIKeyboard::shared().input(), nullptr);
}

TEST_F(TextInputTest, AKeyboardLeftUpByAForcedEndOfEditingGoesAtTheNextTouch) {
    struct Stays : UITextFieldDelegate {
        // This delegate refuses every request to end editing.
        bool textFieldShouldEndEditing(UITextField&) override { return false; }
    };
    auto stays = std::make_shared<Stays>();
    form->account->setDelegate(stays);
    auto below = std::make_shared<UIButton>(CGRectMake(0, 600, 375, 60));
    int taps = 0;
    below->addTarget(this, [&](UIControl&) { ++taps; }, UIControlEventTouchUpInside);
    form->view()->addSubview(below);
    tap(form->account);
    advance(0.25);
    // A non-forced endEditing asks the delegate, is refused and returns false, so the keyboard
    // keeps its input.
    EXPECT_FALSE(window->endEditing(false));
    EXPECT_NE(UIKeyboard::shared().input(), nullptr);
    // A forced endEditing ignores the delegate and detaches the input.
    EXPECT_TRUE(window->endEditing(true));
    EXPECT_EQ(UIKeyboard::shared().input(), nullptr);
    // The tap below reaches the button (taps becomes 1) and also takes away the keyboard left up
    // by the forced end.
    tap(below);
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(UIKeyboard::shared().isVisible());
}

TEST_F(TextInputTest, CompositionIsCommittedByTheChosenTextOrWhenEditingEnds) {
    tap(form->password);
    // The test drives the keyboard's input directly to exercise marked text.
    UIKeyInput& input = *UIKeyboard::shared().input();
    // Marked text is not part of the field's text until it is committed.
    input.setMarkedText("zhong");
    EXPECT_EQ(form->password->text(), "");
    // Inserting the chosen text replaces the marked "zhong" and clears the marking.
    input.insertText("中");
    EXPECT_EQ(form->password->text(), "中");
    EXPECT_FALSE(input.hasMarkedText());
    input.setMarkedText("wen");
    // While composing, deleting backward trims the marked text and leaves the committed "中" alone.
    input.deleteBackward();
    EXPECT_EQ(input.markedText(), "we");
    // Resigning commits whatever is still marked, giving "中we".
    form->password->resignFirstResponder();
    EXPECT_EQ(form->password->text(), "中we");
}

TEST_F(TextInputTest, LeftViewIndentsTheTextAndKeepsItsWidth) {
    auto field = std::make_shared<UITextField>(CGRectMake(0, 200, 300, 30));
    field->setLeftView(std::make_shared<UIView>(CGRectMake(0, 0, 10, 30)));
    EXPECT_EQ(field->textRectForBounds(field->bounds()).origin.x, 0);  // the mode starts as never
    field->setLeftViewMode(UITextFieldViewMode::Always);
    // With the mode set to Always, the text starts after the left view's width of 10 and keeps 300
    // - 10 = 290 of the width.
    EXPECT_EQ(field->textRectForBounds(field->bounds()), CGRectMake(10, 0, 290, 30));
    // Setting a left view makes it a subview of the field.
    EXPECT_EQ(field->leftView()->superview(), field);
}

// The feedback form's text view: the return key ends editing instead of breaking the line.
class FeedbackForm : public UIViewController, public UITextViewDelegate {
public:
    std::shared_ptr<UITextView> text = std::make_shared<UITextView>(CGRectMake(15, 80, 345, 200));
    int changes = 0;
    void viewDidLoad() override {
        text->setReturnKeyType(UIReturnKeyType::Done);
        // Passes itself as the delegate through shared_from_this, as SignInForm does.
        text->setDelegate(std::dynamic_pointer_cast<FeedbackForm>(shared_from_this()));
        view()->addSubview(text);
    }
    // A lone newline ends editing and is refused, so no line break enters the text.
    bool textViewShouldChangeTextInRange(UITextView& view, NSRange, const std::string& replacement) override {
        if (replacement == "\n") {
            view.resignFirstResponder();
            return false;
        }
        return true;
    }
    void textViewDidChange(UITextView&) override { ++changes; }
};

TEST_F(TextInputTest, ReturnInTheFeedbackTextEndsEditingWithoutALineBreak) {
    auto feedback = std::make_shared<FeedbackForm>();
    window->setRootViewController(feedback);
    KeyboardLog keyboard;
    tap(feedback->text);
    ASSERT_TRUE(feedback->text->isFirstResponder());
    // Five characters make five changes. The return is refused, so it adds no change.
    type("扫码后闪退");
    pressReturn();
    EXPECT_EQ(feedback->text->text(), "扫码后闪退");
    EXPECT_EQ(feedback->changes, 5);
    EXPECT_FALSE(feedback->text->isFirstResponder());
    EXPECT_EQ(keyboard.names().back(), UIKeyboardWillHideNotification);

    // A text view that is not editable does not become first responder when tapped.
    feedback->text->setEditable(false);
    tap(feedback->text);
    EXPECT_FALSE(feedback->text->isFirstResponder());
}

TEST_F(TextInputTest, APlainTextViewTakesLineBreaks) {
    auto view = std::make_shared<UITextView>(CGRectMake(0, 0, 200, 100));
    form->view()->addSubview(view);
    tap(view);
    // Without a delegate, the newline is inserted like any other character.
    type("a\nb");
    EXPECT_EQ(view->text(), "a\nb");
    // Deleting backward removes only "b" and keeps the line break.
    view->deleteBackward();
    EXPECT_EQ(view->text(), "a\n");
}

}  // namespace
