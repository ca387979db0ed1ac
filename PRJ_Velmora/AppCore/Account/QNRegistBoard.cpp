/*
 * Builds the register or reset form and drives it against the web API. The phone check stores the
 * accepted number in checkPassPhone_, and a repeating one-second timer counts delayTime_ down from
 * kCountdownStart on the resend button, sending the SMS on its first tick. Both submits go through
 * formIsValid and submit, which posts the checked number. Every server reply is judged by its Code
 * and shown by its Message. Network callbacks hold the board weakly, so a board that is already
 * gone drops its replies.
 */
#include "AppCore/Account/QNRegistBoard.h"

#include "AppCore/Account/AccountForm.h"
#include "AppCore/Account/FKUserHelper.h"
#include "AppCore/Base/QXViewBoard+HUD.h"
#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/Network/QNEncryption.h"
#include "AppCore/Network/VLSessionToken.h"
#include "AppCore/Network/ZWNetworkManager.h"
#include "AppCore/Settings/QNSettingModel.h"
#include "QXControls/Categories/UIImage/UIImage+Color.h"
#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"
#include "foundation/JSON.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "uikit/CALayer.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "uikit/UINavigationController.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/keyboard/UIKeyboard.h"
#include "uikit/scroll/UIScrollView.h"

using namespace accountform;

namespace {
// A phone number must have exactly this many characters, as textLength counts them, before it is
// sent to be checked.
const std::size_t kPhoneLength = 11;
// Where a paused timer waits (the platform's distant future).
const double kDistantFuture = 64092211200.0;

// Every endpoint here reports success as Code 200; a missing or non-numeric Code counts as
// failure.
bool isSuccess(const Value& reply) { return asInteger(reply["Code"]) == 200; }
std::string message(const Value& reply) { return asNSString(reply["Message"]).text(); }
}  // namespace

QNRegistBoard::QNRegistBoard(FinishBlock block) : block_(std::move(block)) {}

// The timer's block holds the board only weakly, so the board can be destroyed while the timer is
// still scheduled; invalidating it stops further ticks.
QNRegistBoard::~QNRegistBoard() {
    if (m_timer_) m_timer_->invalidate();
}

// Lays out three 60-point rows at y 0, 60 and 120 (phone, code, password), each with an icon and a
// hairline along its bottom edge, and puts the submit button below them at y 210.
void QNRegistBoard::viewDidLoad() {
    VLBaseBoard::viewDidLoad();
    setTitle(isFindPassWord_ ? "找回密码" : "注册");
    const CGFloat width = formWidth(*view());
    // Handlers capture weak references so that the views and the notification center do not keep
    // the board alive.
    auto self = sharedAs<QNRegistBoard>();
    std::weak_ptr<QNRegistBoard> weak = self;
    std::weak_ptr<UITextFieldDelegate> delegate = std::static_pointer_cast<UITextFieldDelegate>(self);

    container_ = addScrollingContainer(*this, m_scrollView_, [weak] {
        if (auto board = weak.lock()) board->onTap();
    });

    addRowIcon(*container_, "login_phone", 0);
    userName_ = addField(*container_, CGRectMake(61, 0, width - 71, 60), "手机号码", UIKeyboardType::NumberPad,
                         UIReturnKeyType::Next, delegate);
    addHairline(*container_, CGRectMake(51, 60, width - 41, 0.5));

    addRowIcon(*container_, "login_identifyingCode", 60);
    identifyingCode_ = addField(*container_, CGRectMake(61, 60, width - 71, 60), "验证码", UIKeyboardType::NumberPad,
                                UIReturnKeyType::Next, delegate);
    addHairline(*container_, CGRectMake(51, 120, width - 41, 0.5));
    resendBtn_ = UIButton::buttonWithType(UIButtonType::Custom);
    resendBtn_->setFrame(CGRectMake(width - 100, 70, 90, 40));
    resendBtn_->setTitle("获取验证码");
    resendBtn_->titleLabel()->setFont(UIFont::systemFontOfSize(14));
    resendBtn_->setBackgroundImage(imageWithColor(UIColor::colorWithRed(0, 0, 0, 0.5)));
    resendBtn_->layer()->setCornerRadius(3);
    resendBtn_->layer()->setMasksToBounds(true);
    // The resend button goes through sendCodeAction, so a number that was never checked, or was
    // edited after the check, is checked first.
    resendBtn_->addTarget(this, [weak](UIControl&) {
        if (auto board = weak.lock()) board->sendCodeAction();
    }, UIControlEventTouchUpInside);
    container_->addSubview(resendBtn_);

    addRowIcon(*container_, isFindPassWord_ ? "login_newpass" : "login_pass", 120);
    userPass_ = addField(*container_, CGRectMake(61, 120, width - 71, 60),
                         isFindPassWord_ ? "新密码(6-12位)" : "密码(6-12位)", UIKeyboardType::Default,
                         UIReturnKeyType::Go, delegate);
    userPass_->setSecureTextEntry(true);
    addHairline(*container_, CGRectMake(51, 180, width - 41, 0.5));

    // The same button either resets the password or registers, depending on isFindPassWord_ as it
    // is when tapped.
    addSubmitButton(*container_, CGRectMake(20, 210, width - 40, 40), [weak] {
        auto board = weak.lock();
        if (!board) return;
        if (board->isFindPassWord_) board->findPWD();
        else board->onRegistAction();
    });

    auto& center = NotificationCenter::defaultCenter();
    center.addObserver(self, &QNRegistBoard::keyboardWillShow, UIKeyboardWillShowNotification);
    center.addObserver(self, &QNRegistBoard::keyboardWillHide, UIKeyboardWillHideNotification);
}

// For a reset, the number must already have an account; for a registration, it must not. Only a
// number that passes is stored in checkPassPhone_, and then the code goes out.
void QNRegistBoard::checkPhone() {
    userName_->resignFirstResponder();
    const std::string phone = userName_->text();
    if (phone.empty()) return showWithStatus(*this, "请输入手机号码");
    if (textLength(phone) != kPhoneLength) return showWithStatus(*this, "请输入正确的手机号码");

    std::weak_ptr<QNRegistBoard> weak = sharedAs<QNRegistBoard>();
    ZWNetworkManager::JSON(
        VLAppConfig::sharedInstance().webApiBase() + "Account/CheckUser",
        QNEncryption::encryption(Value::dictionary({{"Phone", Value(phone)}}), "/Account/CheckUser"),
        [weak](const Value& reply) {
            NSLog("VL_CHECK_PHONE -> %s", reply.description().c_str());
            auto board = weak.lock();
            if (!board) return;
            // Code 200 says the number has no account yet.
            if (board->isFindPassWord_ && isSuccess(reply)) return showWithStatus(*board, "该号码不存在");
            // For a registration, any reply other than 200 is shown as the number already being
            // taken.
            if (!board->isFindPassWord_ && !isSuccess(reply)) return showWithStatus(*board, "该号码已被注册");
            // The number is read from the field again when the reply arrives, so an edit made
            // while the check was in flight is what gets stored.
            board->checkPassPhone_ = board->userName_->text();
            board->sendCodeAction();
        },
        [](const std::shared_ptr<NSError>&) {});
}

// Does nothing while a countdown is running (delayTime_ below kCountdownStart). If the field no
// longer matches the checked number, it checks again; that check calls back here once it passes.
void QNRegistBoard::sendCodeAction() {
    if (delayTime_ != kCountdownStart) return;
    if (checkPassPhone_ != userName_->text()) return checkPhone();
    // One repeating timer is made per board and is reused afterwards by moving its fire date
    // forward or back.
    if (!m_timer_) {
        std::weak_ptr<QNRegistBoard> weak = sharedAs<QNRegistBoard>();
        m_timer_ = NSTimer::scheduledTimer(1.0, true, [weak](NSTimer&) {
            if (auto board = weak.lock()) board->changeBtnState();
        });
    }
    // Moving the fire date to now makes the first tick, and with it the SMS, happen at once
    // instead of a second later.
    m_timer_->setFireDate(RunLoop::main().now());
}

// Example: the first tick turns 60 into 59 and sends the SMS; later ticks count 59 down to 0; the
// tick that finds 0 restores 60, shows "重新发送" and parks the timer. That is 61 ticks in all.
void QNRegistBoard::changeBtnState() {
    if (delayTime_ == kCountdownStart) {
        delayTime_ = kCountdownStart - 1;
        resendBtn_->setTitle(std::to_string(delayTime_));
        sendMessage();
    } else if (delayTime_ >= 1 && delayTime_ < kCountdownStart) {
        --delayTime_;
        resendBtn_->setTitle(std::to_string(delayTime_));
    } else {
        delayTime_ = kCountdownStart;
        resendBtn_->setTitle("重新发送");
        m_timer_->setFireDate(kDistantFuture);
    }
}

// ActionType 1 asks for a reset code and 0 for a registration code. The number sent is the checked
// one, not whatever is in the field now.
void QNRegistBoard::sendMessage() {
    Value parameters = Value::dictionary(
        {{"Phone", Value(checkPassPhone_.value_or(""))}, {"ActionType", Value(isFindPassWord_ ? 1 : 0)}});
    std::weak_ptr<QNRegistBoard> weak = sharedAs<QNRegistBoard>();
    ZWNetworkManager::JSON(
        VLAppConfig::sharedInstance().webApiBase() + "Common/SendSms",
        QNEncryption::encryption(parameters, "/Common/SendSms"),
        [weak](const Value& reply) {
            NSLog("sendMessage -> %s", reply.description().c_str());
            auto board = weak.lock();
            // Replies that are not dictionaries get no message at all.
            if (!board || !reply.isDictionary()) return;
            if (isSuccess(reply)) showSuccess(*board, message(reply));
            else showError(*board, message(reply));
        },
        [](const std::shared_ptr<NSError>&) {});
}

// Checks run in order and only the first failure is shown. The field must still equal the checked
// number, so a number changed after the code was sent is refused.
bool QNRegistBoard::formIsValid() {
    const std::string phone = userName_->text();
    const char* problem = nullptr;
    const std::size_t passLength = textLength(userPass_->text());
    if (phone.empty()) problem = "请输入手机号码";
    else if (checkPassPhone_ != phone) problem = "请先验证该手机号码";
    else if (identifyingCode_->text().empty()) problem = "请输入正确的验证码";
    else if (userPass_->text().empty()) problem = "请输入密码";
    else if (passLength < kMinPasswordLength || passLength > kMaxPasswordLength) problem = "密码长度不正确";
    if (problem) showWithStatus(*this, problem);
    return problem == nullptr;
}

void QNRegistBoard::onRegistAction() {
    userName_->resignFirstResponder();
    identifyingCode_->resignFirstResponder();
    userPass_->resignFirstResponder();
    if (formIsValid()) submit("Account/Reg");
}

void QNRegistBoard::findPWD() {
    userPass_->resignFirstResponder();
    if (formIsValid()) submit("Account/ChangPwd");
}

// The phone, the password and the reset flag are captured when the request goes out, so the reply
// is handled as it was sent, even if the fields or the mode change in the meantime.
void QNRegistBoard::submit(const std::string& path) {
    showLoadingWithStatus(*this, "请稍候...");
    const std::string phone = userName_->text();
    const std::string password = userPass_->text();
    // Loginname is the checked number. formIsValid has already made sure it matches the field.
    Value parameters = Value::dictionary({{"Loginname", Value(checkPassPhone_.value_or(""))},
                                          {"Pwd", Value(password)},
                                          {"SmsCode", Value(identifyingCode_->text())},
                                          {"ClientType", Value(0)}});
    std::weak_ptr<QNRegistBoard> weak = sharedAs<QNRegistBoard>();
    const bool reset = isFindPassWord_;
    ZWNetworkManager::JSON(
        VLAppConfig::sharedInstance().webApiBase() + path, QNEncryption::encryption(parameters, "/" + path),
        [weak, reset, phone, password](const Value& reply) {
            auto board = weak.lock();
            if (!board) return;
            hideHud(*board);
            if (!isSuccess(reply)) return showWithStatus(*board, message(reply));
            // After a reset, the finish block hears false at once and the board pops a second
            // later, which leaves the success message time to show.
            if (reset) {
                if (board->block_) board->block_(false);
                showSuccess(*board, message(reply));
                RunLoop::main().dispatchAfter(1, [weak] {
                    if (auto later = weak.lock()) later->popBoard();
                });
                return;
            }
            // If the sign-in data cannot be parsed, the board stays open with no message, because
            // the HUD has already been hidden.
            if (!FKUserHelper::LoginParseUserInfoDictionary(reply["Data"])) return;
            VLSessionToken::takeFromSignIn(reply["Data"]);
            auto settings = QNSettingModel::sharedInstance();
            // The phone and password are kept in the settings model, and the finish block hears
            // true before the board pops.
            settings->setUserName(phone);
            settings->setUserPass(password);
            if (board->block_) board->block_(true);
            board->popBoard();
        },
        [weak](const std::shared_ptr<NSError>&) {
            if (auto board = weak.lock()) hideHud(*board);
        });
}

void QNRegistBoard::onTap() {
    userName_->resignFirstResponder();
    identifyingCode_->resignFirstResponder();
    userPass_->resignFirstResponder();
}

// The phone and code fields both use the Next key, and both jump straight to the password field.
// The password field's Go key submits in the current mode.
bool QNRegistBoard::textFieldShouldReturn(UITextField& field) {
    if (field.returnKeyType() == UIReturnKeyType::Next) {
        userPass_->becomeFirstResponder();
    } else if (&field == userPass_.get()) {
        if (isFindPassWord_) findPWD();
        else onRegistAction();
    }
    return true;
}

void QNRegistBoard::keyboardWillShow(const NSNotification& notification) {
    fitScrollViewAboveKeyboard(*view(), *m_scrollView_, notification);
}

void QNRegistBoard::keyboardWillHide(const NSNotification&) { fitScrollViewToView(*view(), *m_scrollView_); }

void QNRegistBoard::popBoard() {
    if (m_timer_) m_timer_->setFireDate(kDistantFuture);
    NotificationCenter::defaultCenter().removeObserver(this);
    // Only while on top: once the opener has closed this board with itself, popping
    // again would take away a board underneath.
    auto nav = navigationController();
    // transitType presumably selects how the board is shown; whatever it means, only when it is 0
    // does this board need to be the navigation controller's top board.
    if (transitType() == 0 && (!nav || nav->topViewController().get() != this)) return;
    VLBaseBoard::popBoard();
}

// Pops first and then reports true to the finish block, whichever button was pressed.
void QNRegistBoard::alertViewClickedButtonAtIndex(UIAlertView&, long) {
    popBoard();
    if (block_) block_(true);
}
